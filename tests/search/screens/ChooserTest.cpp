/*
 * Works the chooser page through its table and tab buttons and reads back what they show. A test
 * opens the screen, then alternates taps with reads; a tap settles before it returns, so the next
 * read sees what the replies let through have changed. Page widgets are reached through weak
 * pointers, locked anew on each call.
 */
#include "ChooserTest.h"

#include "catalogue/records/DataGameListModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "search/chooser/ChooseGoodsViewController.h"

namespace vorn::test {

std::shared_ptr<ChooseGoodsViewController> ChooserTest::openChooseGoods(long long kind) {
  auto screen =
      ui::Storyboard::storyboardWithName("Main")->instantiate<ChooseGoodsViewController>("ChooseGoodsViewController");
  EXPECT_NE(screen, nullptr) << ui::Storyboard::lastError();
  // ASSERT_NE would not compile in a function that returns a value, so the failure is recorded
  // above and null is returned here.
  if (!screen) return nullptr;
  auto model = std::make_shared<DataGameListModel>();
  model->basictype = kind;
  screen->setModel(model);
  present(screen);
  settle();
  return screen;
}

std::vector<std::string> ChooserTest::shownNames(SearchOrderDetail2View& page) {
  std::vector<std::string> names;
  auto table = page.tableView.lock();
  if (!table) return names;
  // Reloading first makes the rows reflect the page's current data, not an earlier load.
  table->reloadData();
  for (long section = 0; section < table->numberOfSections(); ++section) {
    for (const auto& text : rowTexts(*table, section)) names.push_back(text);
  }
  return names;
}

std::vector<std::string> ChooserTest::indexTitles(SearchOrderDetail2View& page) {
  auto table = page.tableView.lock();
  if (!table) return {};
  table->reloadData();
  return table->sectionIndexTitles();
}

void ChooserTest::tapEntry(SearchOrderDetail2View& page, const std::string& name, const sim::Hold* held) {
  auto table = page.tableView.lock();
  ASSERT_NE(table, nullptr);
  // The position in dataArr serves as the index path, so the table must list its entries in that
  // same order. Of duplicate names, the first is tapped.
  for (std::size_t section = 0; section < page.dataArr.size(); ++section) {
    for (std::size_t row = 0; row < page.dataArr[section].size(); ++row) {
      if (page.dataArr[section][row]->valueForKey("Name").stringValue() != name) continue;
      std::string error;
      ASSERT_TRUE(table->tapRow(ui::IndexPath::indexPathForRow(static_cast<long>(row), static_cast<long>(section)), &error))
          << error;
      held ? settle(*held) : settle();
      // The tap may have refilled dataArr, so the loops must not go on.
      return;
    }
  }
  FAIL() << "no row " << name << " on level " << page.type;
}

namespace {

std::shared_ptr<ui::Button> tabOfLevel(SearchOrderDetail2View& page, unsigned long level) {
  switch (level) {
    case 1: return page.cateBtn.lock();
    case 2: return page.gameBtn.lock();
    case 3: return page.areaBtn.lock();
    case 4: return page.serverBtn.lock();
    // Any level outside 1 to 4, such as 0 or 9, also gives the camp tab.
    default: return page.campBtn.lock();
  }
}

}  // namespace

void ChooserTest::tapTab(SearchOrderDetail2View& page, unsigned long level, const sim::Hold* held) {
  auto tab = tabOfLevel(page, level);
  ASSERT_NE(tab, nullptr);
  std::string error;
  ASSERT_TRUE(tab->tap(&error)) << error;
  held ? settle(*held) : settle();
}

std::string ChooserTest::tabTitle(SearchOrderDetail2View& page, unsigned long level) {
  auto tab = tabOfLevel(page, level);
  return tab ? tab->currentTitle() : std::string();
}

}  // namespace vorn::test
