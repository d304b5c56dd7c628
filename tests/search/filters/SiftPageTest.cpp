/*
 * Checks the sift page of the search panel: how its rows of chips are built and laid out, and what
 * a tap, a reset or damaged data does to the choice. The tests that tap chips compare two records,
 * the row's own selection, read as numbers from 100 upwards, and the filter fields the page hands
 * to the host's panel, such as lowPrice or Flag. Rows can also be appended by hand, and the table
 * must then be reloaded before their chips can be tapped. The bundle folder is shared state, so
 * the test that redirects it puts it back.
 */
#include <filesystem>
#include <fstream>

#include "FiltersTest.h"
#include "platform/core/Bundle.h"

namespace vorn::test {
namespace {

using platform::Json;

class SiftPageTest : public FiltersTest {
 protected:
  // The search panel with its sift page open (no game chosen: the two bundle rows).
  std::shared_ptr<SearchHost> openSiftPage() {
    auto host = show<SearchHost>();
    // EXPECT rather than ASSERT: a fatal gtest assertion may stand only in a function that returns
    // void.
    EXPECT_TRUE(host->tabs[2]->tap());
    finishAnimations(clock());  // the page opens or closes over 0.25 s
    return host;
  }
  static Json chips(int count) {
    Json list = Json::array();
    // These chips carry a title and no id, which is what lets a later test expect that tapping one
    // starts no request.
    for (int i = 0; i < count; ++i) list.push_back({{"title", "第" + std::to_string(i) + "项"}});
    return list;
  }
};

TEST_F(SiftPageTest, BundleRowsOfBothSiftTypes) {
  auto host = openSiftPage();
  // The page belongs to the host's panel, so host has to stay alive for as long as this reference
  // is used.
  auto& page = *host->panel->view3;
  EXPECT_EQ(page.siftType, 1u);
  EXPECT_EQ(rowTitles(page), (std::vector<std::string>{"价格区间", "服务保障"}));
  ASSERT_EQ(page.dataArr.size(), 2u);
  EXPECT_FALSE(page.dataArr[0]->isMultipleSelected);
  EXPECT_TRUE(page.dataArr[1]->isMultipleSelected);
  // The chips stand where the panels expect them.
  const char* lowPrices[] = {"1", "50", "100", "200", "500"};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(page.dataArr[0]->chipAt(i)["lowPrice"].stringValue(), lowPrices[i]);
  EXPECT_FALSE(page.dataArr[1]->chipAt(0)["hasNoStockAssurIcon"].isNil());
  EXPECT_FALSE(page.dataArr[1]->chipAt(1)["accountComplete"].isNil());
  EXPECT_EQ(page.dataArr[1]->chipAt(2)["Flag"].stringValue(), "!");
  EXPECT_EQ(page.dataArr[1]->chipAt(3)["Flag"].stringValue(), "v");
  EXPECT_EQ(page.dataArr[1]->chipAt(4)["Flag"].stringValue(), "~");

  // Type 2 is loaded on a page without a host. It offers the same five lower prices, but under the
  // key "lp" instead of "lowPrice", and its second row has other keys and flag letters, so the two
  // types can't share one reader of the chips.
  SearchOrderDetail3View goodsRows;
  goodsRows.setSiftType(2);
  ASSERT_EQ(goodsRows.dataArr.size(), 2u);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(goodsRows.dataArr[0]->chipAt(i)["lp"].stringValue(), lowPrices[i]);
  EXPECT_FALSE(goodsRows.dataArr[1]->chipAt(0)["Nakedico"].isNil());
  EXPECT_FALSE(goodsRows.dataArr[1]->chipAt(1)["Retrieveico"].isNil());
  EXPECT_EQ(goodsRows.dataArr[1]->chipAt(2)["Flag"].stringValue(), "a");
  EXPECT_EQ(goodsRows.dataArr[1]->chipAt(3)["Flag"].stringValue(), "h");
  EXPECT_EQ(goodsRows.dataArr[1]->chipAt(4)["Flag"].stringValue(), "f");
}

TEST_F(SiftPageTest, RowHeightsAndChipPlaces) {
  auto host = openSiftPage();
  auto& page = *host->panel->view3;
  struct Case {
    int chips;
    double height;
  };
  // A row is 60 high without chips, and each begun line of four adds 33: five chips need two
  // lines, 60 + 2 * 33 = 126. The counts lie on both sides of the line breaks (4 and 5, 8 and 9).
  for (const Case& c : {Case{0, 60}, Case{1, 93}, Case{4, 93}, Case{5, 126}, Case{8, 126}, Case{9, 159}, Case{12, 159}}) {
    SCOPED_TRACE(c.chips);
    auto row = page.configSiftModelWithDict(Json{{"title", "行"}, {"itemCount", c.chips}, {"itemArr", chips(c.chips)}});
    EXPECT_DOUBLE_EQ(row->CellHeight, c.height);
    // A new row has an empty object as its selection, not nil.
    EXPECT_TRUE(row->selectedItem.isObject());
    EXPECT_EQ(row->selectedItem.count(), 0u);
  }

  // The price row's five chips on a 320-point screen: 67.25 wide, 26 high, four to a line.
  auto table = page.tableView.lock();
  ASSERT_NE(table, nullptr);
  EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(ui::IndexPath::indexPathForRow(0, 0)).height(), 126);
  EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(ui::IndexPath::indexPathForRow(1, 0)).height(), 126);
  // Neighbouring centres are 74.25 apart: a chip of 67.25 and a gap of 7. The first is 7 + 67.25 /
  // 2 = 40.625, and the fifth chip returns to it on the next line.
  const double centres[] = {40.625, 114.875, 189.125, 263.375, 40.625};
  for (long i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    auto button = chip(page, 0, i);
    ASSERT_NE(button, nullptr);
    EXPECT_DOUBLE_EQ(button->frame().width(), 67.25);
    EXPECT_DOUBLE_EQ(button->frame().height(), 26);
    EXPECT_DOUBLE_EQ(button->center().x, centres[i]);
    // The second line is 33 lower, 26 for the chip and 7 for the gap: 13 + 33 = 46.
    EXPECT_DOUBLE_EQ(button->center().y, i < 4 ? 13 : 46);
    EXPECT_DOUBLE_EQ(button->cornerRadius(), 13);
    EXPECT_EQ(button->backgroundColor(), ui::Color::rgb255(242, 242, 242));
  }
}

TEST_F(SiftPageTest, SingleChoiceRowKeepsOneChipAndASecondTapLeavesNone) {
  auto host = openSiftPage();
  auto& page = *host->panel->view3;
  tapChip(page, 0, 0);
  // A choice is recorded as 100 plus the chip's index, so chip 0 gives 100 and chip 1 gives 101.
  EXPECT_EQ(chosen(page, 0), (std::vector<long>{100}));
  tapChip(page, 0, 1);
  EXPECT_EQ(chosen(page, 0), (std::vector<long>{101}));
  EXPECT_EQ(host->panel->lowPrice.stringValue(), "50");
  // The rebuilt row shows it: the chosen chip orange with a white title, the others grey.
  EXPECT_TRUE(chip(page, 0, 1)->isSelected());
  EXPECT_EQ(chip(page, 0, 1)->backgroundColor(), ui::Color::rgb255(255, 102, 0));
  EXPECT_EQ(chip(page, 0, 1)->currentTitleColor(), ui::Color::whiteColor());
  EXPECT_FALSE(chip(page, 0, 0)->isSelected());

  tapChip(page, 0, 1);
  EXPECT_TRUE(chosen(page, 0).empty());
  // The host got an empty list: no price any more.
  EXPECT_TRUE(host->panel->lowPrice.isNil());
  EXPECT_TRUE(host->panel->highPrice.isNil());
}

TEST_F(SiftPageTest, MultipleChoiceRowTogglesOnlyTheTappedChip) {
  auto host = openSiftPage();
  auto& page = *host->panel->view3;
  tapChip(page, 1, 2);
  tapChip(page, 1, 4);
  tapChip(page, 1, 0);
  EXPECT_EQ(chosen(page, 1), (std::vector<long>{100, 102, 104}));
  // Chips 2 and 4 both write to Flag, so their marks are joined into one text, while chip 0 has a
  // field of its own. Taking chip 2 back must remove "!" and leave "~".
  EXPECT_EQ(host->panel->Flag.stringValue(), "!~");
  EXPECT_EQ(host->panel->hasNoStockAssurIcon.stringValue(), "1");
  tapChip(page, 1, 2);
  EXPECT_EQ(chosen(page, 1), (std::vector<long>{100, 104}));
  EXPECT_EQ(host->panel->Flag.stringValue(), "~");
  // The other row is untouched.
  EXPECT_TRUE(chosen(page, 0).empty());
}

TEST_F(SiftPageTest, ResetEmptiesEveryRowIncludingHostRowsAndKeepsTheRows) {
  auto host = openSiftPage();
  auto& page = *host->panel->view3;
  // A third row that doesn't come from the bundle: the reset has to empty its choice too, yet
  // leave the row in place.
  page.dataArr.push_back(page.configSiftModelWithDict(
      Json{{"title", "商品类型"}, {"isMultipleSelected", false}, {"itemCount", 2}, {"itemArr", chips(2)}}));
  // The table has to pick up the appended row before tapChip can find its chips.
  if (auto table = page.tableView.lock()) table->reloadData();
  tapChip(page, 0, 3);
  tapChip(page, 1, 1);
  tapChip(page, 2, 1);
  ASSERT_EQ(chosen(page, 2), (std::vector<long>{101}));

  auto reset = std::dynamic_pointer_cast<ui::Button>(page.resetView()->find("resetButton"));
  ASSERT_NE(reset, nullptr);
  EXPECT_EQ(reset->currentTitle(), "重置");
  auto table = page.tableView.lock();
  table->scrollToRowAtIndexPath(ui::IndexPath::indexPathForRow(2, 0), ui::TableViewScrollPosition::Bottom, false);
  std::string error;
  ASSERT_TRUE(reset->tap(&error)) << error << shown();
  EXPECT_EQ(page.dataArr.size(), 3u);
  for (long row = 0; row < 3; ++row) EXPECT_TRUE(chosen(page, row).empty()) << row;
  EXPECT_TRUE(host->panel->lowPrice.isNil());
  EXPECT_TRUE(host->panel->accountComplete.isNil());
  // After a reset the panel's kind is 14, the code other tests use for all kinds of goods.
  EXPECT_EQ(host->panel->basicType.intValue(), 14);
  // The criteria are not touched by a reset.
  EXPECT_TRUE(host->calls.empty());
}

TEST_F(SiftPageTest, ARowWhoseCountRunsPastItsChipsShowsTheChipsItHas) {
  auto host = openSiftPage();
  auto& page = *host->panel->view3;
  page.dataArr.push_back(page.configSiftModelWithDict(
      Json{{"title", "商品类型"}, {"isMultipleSelected", false}, {"itemCount", 7}, {"itemArr", chips(2)}}));
  page.dataArr.push_back(page.configSiftModelWithDict(
      Json{{"title", "子类"}, {"isMultipleSelected", true}, {"itemCount", "x"}, {"itemArr", "not a list"}}));
  // The height follows the two chips present, one line and 60 + 33 = 93; the stated count of 7
  // would have given 126. The next row has no usable list and stays at the bare 60.
  EXPECT_DOUBLE_EQ(page.dataArr[2]->CellHeight, 93);
  EXPECT_DOUBLE_EQ(page.dataArr[3]->CellHeight, 60);
  auto table = page.tableView.lock();
  table->reloadData();
  EXPECT_NE(chip(page, 2, 1), nullptr);
  EXPECT_EQ(chip(page, 2, 2), nullptr);
  // A stale key past the chips is not handed on.
  page.dataArr[2]->selectedItem = Json{{"106", 106}};
  tapChip(page, 2, 0);
  EXPECT_EQ(chosen(page, 2), (std::vector<long>{100}));
  EXPECT_EQ(host->panel->subCateTitle.stringValue(), "第0项分类");
  EXPECT_EQ(host->panel->requestsUnderWay(), 0) << "a chip without an id asks for nothing";
}

TEST_F(SiftPageTest, MissingBundleListsLeaveThePagesEmpty) {
  const auto empty = home() / "emptyBundle";
  std::filesystem::create_directories(empty);
  // The temporary stream is closed at the end of this statement, so the text is in the file before
  // the bundle is read.
  std::ofstream(empty / "searchConditionProfile.plist") << "not a property list";
  // The resources path is set through a static call and would outlast this test, so a destructor
  // restores it however the scope is left.
  struct Restore {
    ~Restore() { platform::Bundle::setResourcesPath({}); }
  } restore;
  platform::Bundle::setResourcesPath(empty);
  SearchOrderDetail3View page;
  page.setSiftType(1);
  EXPECT_TRUE(page.dataArr.empty());

  // The host is created after the path was redirected, so its pages meet the unreadable list as
  // well.
  auto host = show<SearchHost>();
  host->criteria->sort = 2;
  host->panel->view1->setGoodType(0);
  EXPECT_EQ(host->panel->view1->dataArr.count(), 0u);
  EXPECT_EQ(host->criteria->sort.intValue(), 2) << "no option: nothing written";
  EXPECT_TRUE(host->tabs[1]->tap());
  finishAnimations(clock());  // the page opens or closes over 0.25 s
  // Opening a page without rows must still run its animation to the end and clear the flag.
  EXPECT_FALSE(host->panel->isAnimating);
}

}  // namespace
}  // namespace vorn::test
