/*
 * Chooses which rows an order gets and describes them as configs, without making any cell. Both
 * builders look at a few fields of the order, pass a list of class names to section, and return
 * the two sections in display order. A null order is accepted: the choices then fall back to their
 * defaults and the configs carry the null on.
 */
#include "order/follow/detail/OrderDetailCoordinater.h"

#include "order/follow/records/OrderDetailModel.h"

namespace vorn {

namespace {

// A null name stands for a row left out, so callers can choose rows inside the list itself. The
// height goes on the first row that remains: with {"OrderDetailStatusCell", nullptr} the section
// has one row, and that row carries it.
OrderDetailCellConfig::Section section(std::initializer_list<const char*> classes, double height,
                                       const std::shared_ptr<OrderDetailModel>& model) {
  OrderDetailCellConfig::Section rows;
  for (const char* name : classes)
    if (name) rows.push_back(OrderDetailCellConfig::cellConfigWithClassName(name, model));
  if (!rows.empty()) rows.front()->sectionHeight = height;
  return rows;
}

}  // namespace

OrderDetailCellConfig::Sections OrderDetailCoordinater::getAccountDataSourceConfigWithModel(
    const std::shared_ptr<OrderDetailModel>& model) {
  // The nil test comes before intValue so that an order without a type counts as not paid.
  const bool paid = model && !model->orderType.isNilOrNull() && model->orderType.intValue() == OrderDetailModel::kPaid;
  return {section({paid ? "OrderDetailAccountStatusCell" : "OrderDetailStatusCell"}, 0, model),
          section({"OrderDetailGoodsInfoCell", "OrderDetailOrderIDCell", "OrderDetailPriceInfoCell",
                   "OrderDetailTotalPriceCell"},
                  10, model)};
}

OrderDetailCellConfig::Sections OrderDetailCoordinater::getNormalDataSourceConfigWithModel(
    const std::shared_ptr<OrderDetailModel>& model) {
  const bool cardSecrets = model && !model->CardType.isNilOrNull() && model->CardType.intValue() == 2;
  const bool unitPrice = model && !model->OrderPrice.isNilOrNull();
  return {section({"OrderDetailStatusCell", cardSecrets ? nullptr : "OrderDetailBuyerInfoCell"}, 0, model),
          section({"OrderDetailGoodsInfoCell", "OrderDetailOrderIDCell", unitPrice ? "OrderDetailPriceInfoCell" : nullptr,
                   "OrderDetailTotalPriceCell"},
                  10, model)};
}

}  // namespace vorn
