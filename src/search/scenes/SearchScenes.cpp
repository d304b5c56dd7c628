/*
 * Makes the search screens known to the storyboard registry under their storyboard and scene
 * names. Both nib sets are registered ahead of the scenes, so they are in place before a scene
 * registered here can be made.
 */
#include "search/scenes/SearchScenes.h"

#include "foundation/widgets/WidgetNibs.h"
#include "platform/ui/Storyboard.h"
#include "search/chooser/ChooseGoodsViewController.h"
#include "search/filters/SearchNibs.h"
#include "search/results/SearchController.h"
#include "search/results/SearchDetailViewController.h"

namespace vorn {

void registerSearchScenes() {
  registerSearchNibs();
  registerWidgetNibs();
  ui::Storyboard::registerScene<SearchController>("Search", "SearchController");
  ui::Storyboard::registerScene<SearchDetailViewController>("Search", "SearchDetailViewController");
  ui::Storyboard::registerScene<ChooseGoodsViewController>("Main", "ChooseGoodsViewController");
}

}  // namespace vorn
