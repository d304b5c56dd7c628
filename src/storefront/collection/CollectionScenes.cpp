/*
 * Passes scene registration on to registerStorefrontNibs, which registers the row nibs.
 */
#include "storefront/collection/CollectionScenes.h"

#include "storefront/StorefrontNibs.h"

namespace vorn {

void registerCollectionScenes() { registerStorefrontNibs(); }

}  // namespace vorn
