#pragma once

namespace vorn {

// Registers the nibs of the filter pages with the UI layer's nib registry:
// "SearchOrderDetail1View" (the sort page with its table), "SearchOrderDetail2View" (the game
// chooser page) and "SearchOrderDetail3View" (the sift page with its table and confirm button,
// then a sift row with its title and chip container) and "SearchOrderDetailCategory" (the older
// chooser's two tables). Safe to call more than once; the app
// calls it at start-up.
void registerSearchNibs();

}  // namespace vorn
