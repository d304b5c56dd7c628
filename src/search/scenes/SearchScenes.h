#pragma once

namespace vorn {

// Registers the scenes of the search screens: "SearchController" and
// "SearchDetailViewController" of the storyboard "Search", and "ChooseGoodsViewController" of
// "Main"; the filter pages' nibs; and the shared widgets' nibs, among them the offer rows the
// result list shows (registerWidgetNibs). The scenes the search screens open (the goods detail,
// the goods list) are the storefront's. Safe to call more than once; start-up calls it.
void registerSearchScenes();

}  // namespace vorn
