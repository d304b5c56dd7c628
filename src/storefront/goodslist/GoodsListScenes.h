#pragma once

namespace vorn {

// Registers the goods list (scene "CommodityListController" of "Main") and the storefront's row
// nibs. Safe to call more than once; the app calls it at start-up.
void registerGoodsListScenes();

}  // namespace vorn
