#include "storefront/StorefrontNibs.h"

#include "platform/ui/Nib.h"
#include "storefront/CollectionListCell.h"
#include "foundation/widgets/CommodityListAccountIdCell.h"
#include "foundation/widgets/CommodityListEquipmentCell.h"
#include "foundation/widgets/CommodityListMoneyCell.h"

namespace vorn {

namespace {

template <class Cell>
void registerOfferRow() {
  ui::Nib::registerNib(Cell::kClassName, [](const std::shared_ptr<void>&) {
    auto cell = std::make_shared<Cell>(ui::TableViewCellStyle::Default, Cell::kClassName);
    cell->makeOutlets();
    return std::vector<std::shared_ptr<ui::View>>{cell};
  });
}

}  // namespace

void registerStorefrontNibs() {
  ui::Nib::registerView<CollectionListCell>(CollectionListCell::kIdentifier);
  registerOfferRow<CommodityListAccountIdCell>();
  registerOfferRow<CommodityListMoneyCell>();
  registerOfferRow<CommodityListEquipmentCell>();
}

}  // namespace vorn
