/*
 * Turns an order record into the row configs the order form lists, one builder per section.
 * Section headers have no object of their own: their title and height sit on the section's first
 * row. A null record still yields goods and input rows, but no choices.
 */
#include "recharge/point/PointOrderFillCoordinater.h"

#include "recharge/records/PointOrderFillModel.h"

namespace vorn {

namespace {

using Row = PointOrderFillModel::CellType;
constexpr double kRowHeight = 48;

std::shared_ptr<PointOrderFillCellConfig> row(const char* className, long long cellType,
                                              const std::shared_ptr<PointOrderFillModel>& model, double height = kRowHeight) {
  return PointOrderFillCellConfig::cellConfigWithClassName(className, cellType, model, height);
}

}  // namespace

PointOrderFillCellConfig::Section PointOrderFillCoordinater::cellConfigOfPointCommodityInfoWithModel(
    const std::shared_ptr<PointOrderFillModel>& model) {
  // Without a record the title row falls back to the plain 48 height instead of reading through
  // null.
  PointOrderFillCellConfig::Section rows{
      row("PointOrderFillGoodsInfoCell", Row::kTitle, model, model ? model->cellHeightOfTitle : kRowHeight),
      row("PointOrderFillGoodsInfoCell", Row::kSinglePrice, model), row("PointOrderFillQtyCell", Row::kQuantity, model)};
  rows.front()->sectionHeight = 0;
  return rows;
}

PointOrderFillCellConfig::Section PointOrderFillCoordinater::cellConfigOfPointFillChooseWithModel(
    const std::shared_ptr<PointOrderFillModel>& model) {
  PointOrderFillCellConfig::Section rows;
  // The conditions below read the record directly, so a null one has to leave here.
  if (!model) return rows;
  if (model->isGameAreaServer) {
    rows.push_back(row("PointOrderFillChooseCell", Row::kArea, model));
    rows.push_back(row("PointOrderFillChooseCell", Row::kServer, model));
  }
  if (!model->chargeTypeArray.empty()) rows.push_back(row("PointOrderFillChooseCell", Row::kChargeType, model));
  if (!model->userTypeArray.empty()) rows.push_back(row("PointOrderFillChooseCell", Row::kUserType, model));
  // Guards front(), which is undefined on an empty list. With no area or server asked and one
  // charge type, the charge type row carries the header.
  if (!rows.empty()) {
    rows.front()->sectionTitle = "收货信息";
    rows.front()->sectionHeight = 30;
  }
  return rows;
}

PointOrderFillCellConfig::Section PointOrderFillCoordinater::cellConfigOfPointFillInWithModel(
    const std::shared_ptr<PointOrderFillModel>& model) {
  PointOrderFillCellConfig::Section rows;
  if (model && model->accountTitle) rows.push_back(row("PointOrderFillInCell", Row::kAccount, model));
  if (model && model->gameUserNameTitle) rows.push_back(row("PointOrderFillInCell", Row::kGameUserName, model));
  if (model && model->gameTempPwdTitle) rows.push_back(row("PointOrderFillInCell", Row::kGameTempPwd, model));
  // Added without a condition, so front() below has a row even when the record is null.
  rows.push_back(row("PointOrderFillInCell", Row::kPhoneNumber, model));
  rows.front()->sectionHeight = 10;
  return rows;
}

}  // namespace vorn
