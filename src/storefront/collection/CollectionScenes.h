#pragma once

namespace vorn {

// Registers the favourites (scene "CollectionController" of "MyVorn") and footprints (scene
// "FootmarkController" of "MyVorn") screens, their empty-state nib "CollectionBgView" and the
// storefront's row nibs. Safe to call more than once; the app calls it at start-up.
void registerCollectionScenes();

}  // namespace vorn
