/*
 * Registers the favourite and footprint row under its reuse identifier, then the shared widgets'
 * nibs.
 */
#include "storefront/StorefrontNibs.h"

#include "foundation/widgets/WidgetNibs.h"
#include "platform/ui/Nib.h"
#include "storefront/CollectionListCell.h"

namespace vorn {

void registerStorefrontNibs() {
  ui::Nib::registerView<CollectionListCell>(CollectionListCell::kIdentifier);
  registerWidgetNibs();
}

}  // namespace vorn
