#pragma once

#include <memory>
#include <string>
#include <vector>

#include "SearchScreensTest.h"
#include "search/filters/SearchOrderDetail2View.h"

namespace vorn {
class ChooseGoodsViewController;
}

namespace vorn::test {

// Drives the game chooser page as a user would: taps on its tabs and rows.
class ChooserTest : public SearchScreensTest {
 protected:
  // The choose-goods screen for a kind of goods, shown as the home actions show it, once its
  // games are there.
  std::shared_ptr<ChooseGoodsViewController> openChooseGoods(long long kind);

  // The entries the page's table shows now, section by section, flattened.
  static std::vector<std::string> shownNames(SearchOrderDetail2View& page);
  static std::vector<std::string> indexTitles(SearchOrderDetail2View& page);
  // Taps the row that shows `name` and lets the replies arrive (but those `held` keeps back).
  void tapEntry(SearchOrderDetail2View& page, const std::string& name, const sim::Hold* held = nullptr);
  // Taps the tab of a level (1 kind ... 5 camp).
  void tapTab(SearchOrderDetail2View& page, unsigned long level, const sim::Hold* held = nullptr);
  static std::string tabTitle(SearchOrderDetail2View& page, unsigned long level);
};

}  // namespace vorn::test
