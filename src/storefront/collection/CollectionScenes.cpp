#include "storefront/collection/CollectionScenes.h"

#include "platform/ui/Storyboard.h"
#include "storefront/StorefrontNibs.h"
#include "storefront/collection/CollectionBgView.h"
#include "storefront/collection/CollectionController.h"
#include "storefront/collection/FootmarkController.h"

namespace vorn {

void registerCollectionScenes() {
  registerStorefrontNibs();
  CollectionBgView::registerNib();
  ui::Storyboard::registerScene<CollectionController>("MyVorn", "CollectionController");
  ui::Storyboard::registerScene<FootmarkController>("MyVorn", "FootmarkController");
}

}  // namespace vorn
