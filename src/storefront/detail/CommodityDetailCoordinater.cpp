/*
 * Decides which rows and sections an offer gets, as lists of CommodityDetailCellConfig.
 * sectionsWithModel puts the sections together, and the type number on a row tells the cell class
 * which variant to show, since several rows share a class. A null offer still gives the first and
 * the seller section.
 */
#include "storefront/detail/CommodityDetailCoordinater.h"

#include "net/records/LoginUser.h"
#include "session/NetCenter.h"

namespace vorn {

namespace {

using Rows = CommodityDetailCoordinater::Rows;

std::shared_ptr<CommodityDetailCellConfig> row(const char* className, const CommodityDetailCoordinater::Model& model,
                                               long long type) {
  return CommodityDetailCellConfig::cellConfigWithClassName(className, model, type);
}

// A titled section: the header's title and height ride on its first row.
Rows titled(Rows rows, const char* title) {
  // front() needs at least one row, which the callers below provide.
  rows.front()->sectionTitle = title;
  rows.front()->sectionHeight = 30;
  return rows;
}

}  // namespace

Rows CommodityDetailCoordinater::commodityDetailInfoSectionWithModel(const Model& model) {
  Rows rows;
  // An account offer (basic type 2) that can't be bought gives 101, 103, 110, 104, 105, 106.
  if (!commodityIsCanBuyWithModel(model)) rows.push_back(row("CommodityDetailStatusCell", model, 101));
  // A missing offer or type becomes -1, which matches neither test below and so gets the 103 title
  // without the 110 row.
  const long long basicType = model ? model->BasicType.value_or(-1) : -1;
  if (basicType == 1) rows.push_back(row("CommodityDetailMoneyTitleCell", model, 102));
  else rows.push_back(row("CommodityDetailEquipmentTitleCell", model, 103));
  if (basicType == 2) rows.push_back(row("CommodityDetailSignsCell", model, 110));
  rows.push_back(row("CommodityDetailInfoCell", model, 104));
  rows.push_back(row("CommodityDetailInfoCell", model, 105));
  rows.push_back(row("CommodityDetailInfoCell", model, 106));
  return rows;
}

Rows CommodityDetailCoordinater::sellerInfoDescribeWithModel(const Model& model) {
  return titled({row("CommodityDetailSignsCell", model, 113)}, "卖家商品描述");
}

Rows CommodityDetailCoordinater::commodityDetailAccountSecureInfoWithModel(const Model& model) {
  return titled({row("CommodityDetailCreditCell", model, 111), row("CommodityDetailInfoCell", model, 112)}, "安全信息");
}

Rows CommodityDetailCoordinater::commodityDeailSignsSectionWithModel(const Model& model) {
  return titled({row("CommodityDetailSignsCell", model, 107)}, "保障服务");
}

Rows CommodityDetailCoordinater::sellerInfoSectionWithModel(const Model& model) {
  return titled({row("CommodityDetailCreditCell", model, 109), row("CommodityDetailInfoCell", model, 108)}, "卖家信息");
}

std::vector<Rows> CommodityDetailCoordinater::sectionsWithModel(const Model& model) {
  std::vector<Rows> sections;
  sections.push_back(commodityDetailInfoSectionWithModel(model));
  // A missing description counts as an empty one, and neither gets a section.
  if (model && !model->Content.value_or("").empty()) sections.push_back(sellerInfoDescribeWithModel(model));
  // An unset BasicType compares unequal to 2, so no separate check is needed.
  if (model && model->BasicType == 2) sections.push_back(commodityDetailAccountSecureInfoWithModel(model));
  if (model && !model->Signs.empty()) sections.push_back(commodityDeailSignsSectionWithModel(model));
  sections.push_back(sellerInfoSectionWithModel(model));
  return sections;
}

// A missing offer can't be bought, and neither can one whose NotBuyStatus is set to anything but
// 0. The owner check applies only with a logged-in user and a known PostUserId; otherwise the
// offer counts as buyable.
bool CommodityDetailCoordinater::commodityIsCanBuyWithModel(const Model& model) {
  if (!model) return false;
  if (model->NotBuyStatus.value_or(0) != 0) return false;
  auto user = NetCenter::defaultCenter()->loginUser();
  if (user && user->isLogin && model->PostUserId && *model->PostUserId == user->UserID) return false;
  return true;
}

}  // namespace vorn
