/*
 * Makes the home screen and its row cells creatable by name: each cell class goes into the
 * registry that IndexCellConfig looks up, and the screen is registered as a storyboard scene.
 */
#include "storefront/home/CycleScrollVeiwCell.h"
#include "storefront/home/IndexButtonViewCell.h"
#include "storefront/home/IndexCellConfig.h"
#include "storefront/home/IndexImageViewCell.h"
#include "storefront/home/IndexStartViewController.h"
#include "platform/ui/Storyboard.h"

namespace vorn {

namespace {

template <class Cell>
void registerCell(const char* className) {
  // The name must match the className of a row's config exactly, as it is the lookup key.
  IndexCellConfig::registerCellClass(className, [](const std::string& reuseIdentifier) {
    return std::make_shared<Cell>(ui::TableViewCellStyle::Default, reuseIdentifier);
  });
}

}  // namespace

void registerHomeScenes() {
  registerCell<CycleScrollVeiwCell>("CycleScrollVeiwCell");
  registerCell<IndexButtonViewCell>("IndexButtonViewCell");
  registerCell<IndexImageViewCell>("IndexImageViewCell");
  ui::Storyboard::registerScene<IndexStartViewController>("Main", "IndexStartViewController");
}

}  // namespace vorn
