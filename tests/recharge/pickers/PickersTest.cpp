/*
 * Exercises two list pickers: one takes area records and shows them grouped by initial or as a
 * plain list, the other takes game records and always groups them here. A test hands a picker its
 * records before it is shown, lets the presentation finish with runPending(), then reads the
 * table's sections and rows or taps one. A tap hands the chosen record to a block in the first
 * picker and to a delegate in the second, and the picker then leaves the screen.
 */
#include <gtest/gtest.h>

#include "catalogue/records/DataGameAreaModel.h"
#include "foundation/app/BaseNavigationController.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "recharge/pickers/CategoryChooseController.h"
#include "recharge/pickers/PointFilterGameInfoController.h"
#include "recharge/records/DataGameCategoryModel.h"
#include "support/AppTest.h"

namespace vorn::test {
namespace {

// Ids count from 1 in each call, so records from separate calls can share an id; the tests that
// join several lists go by name.
DataGameAreaModel::List entries(std::initializer_list<const char*> names) {
  DataGameAreaModel::List list;
  int id = 1;
  for (const char* name : names) {
    auto entry = std::make_shared<DataGameAreaModel>();
    entry->Name = name;
    entry->Id = id++;
    list.push_back(entry);
  }
  return list;
}

class RechargePickersTest : public AppTest {
 protected:
  // The base class is set up first, and home becomes the root of a window because the pickers are
  // presented from it. TearDown lets go in the reverse order: window, home, then the base.
  void SetUp() override {
    AppTest::SetUp();
    home = std::make_shared<ui::ViewController>();
    window = ui::Window::makeKeyWindowWithRoot(home);
    runPending();
  }
  void TearDown() override {
    window.reset();
    home.reset();
    AppTest::TearDown();
  }
  // The records are given before the picker is presented. The returned pointer keeps the picker
  // alive, so a test about its lifetime has to give that pointer up.
  std::shared_ptr<PointFilterGameInfoController> present(const DataGameAreaModel::List& list, bool grouped) {
    auto picker = std::make_shared<PointFilterGameInfoController>();
    picker->gameInfoDataSource(list, grouped);
    picker->setNavTitle(grouped ? "游戏" : "游戏区");
    home->presentViewController(BaseNavigationController::withRoot(picker), false);
    runPending();
    return picker;
  }
  static std::vector<std::string> rows(ui::TableView& table, long section) {
    std::vector<std::string> names;
    for (long row = 0; row < table.numberOfRowsInSection(section); ++row) {
      // The row is brought into view before its cell is read, so rows below the visible part of
      // the table are read too.
      table.scrollToRowAtIndexPath(ui::IndexPath::indexPathForRow(row, section), ui::TableViewScrollPosition::None, false);
      names.push_back(table.cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(row, section))->textLabel()->text());
    }
    return names;
  }

  std::shared_ptr<ui::ViewController> home;
  std::shared_ptr<ui::Window> window;
};

// Chinese names are grouped by the first letter of their reading, 天龙 under T and 梦幻 under M, next
// to Latin names. A name that starts with a digit, such as 3国, goes to the hash at the end.
TEST_F(RechargePickersTest, TheGroupedPickerListsTheInitialsInAlphabeticalOrderThenTheHash) {
  auto picker = present(entries({"天龙", "梦幻", "Alpha", "3国", "meteor", "Apex"}), true);
  auto table = picker->tableView.lock();
  ASSERT_TRUE(table);
  EXPECT_EQ(picker->title(), "游戏");
  EXPECT_EQ(table->sectionIndexTitles(), (std::vector<std::string>{"A", "M", "T", "#"}));
  EXPECT_EQ(rows(*table, 0), (std::vector<std::string>{"Alpha", "Apex"})) << "the order they came in";
  EXPECT_EQ(rows(*table, 1), (std::vector<std::string>{"梦幻", "meteor"})) << "a small letter goes to its capital";
  EXPECT_EQ(rows(*table, 3), (std::vector<std::string>{"3国"}));
  // The record keeps the letter's place in the alphabet, counted from A as 0, so T is 19. The
  // group's place in the table is another number, here 2, because letters without records get no
  // section.
  EXPECT_EQ(picker->dataSource[2].front()->section, 19) << "T";
  EXPECT_EQ(table->rectForHeaderInSection(0).height(), PointFilterGameInfoController::kHeaderHeight);
  auto header = table->headerViewForSection(3);
  ASSERT_TRUE(header && !header->subviews().empty());
  EXPECT_EQ(std::dynamic_pointer_cast<ui::Label>(header->subviews().front())->text(), "#");
  EXPECT_FALSE(picker->searchField.lock()->isEnabled()) << "the picker offers no search";
}

TEST_F(RechargePickersTest, ALetterOfTheIndexJumpsToItsGroup) {
  DataGameAreaModel::List list;
  // Twenty records before the M group push it down the table, and twenty after it leave enough
  // content below for its header to reach the top. With a short list the table could not scroll
  // that far.
  for (int i = 0; i < 20; ++i) list.push_back(entries({"Alpha"}).front());
  for (const auto& entry : entries({"梦幻", "3国"})) list.push_back(entry);
  for (int i = 0; i < 20; ++i) list.push_back(entries({"天龙"}).front());
  auto picker = present(list, true);
  auto table = picker->tableView.lock();
  ASSERT_TRUE(table->tapSectionIndexTitle("M"));
  runPending();
  EXPECT_GT(table->contentOffset().y, 0);
  EXPECT_EQ(table->contentOffset().y, table->rectForHeaderInSection(1).origin.y) << "the M group at the top";
}

TEST_F(RechargePickersTest, ThePlainPickerKeepsTheCallersOrderWithoutHeadersOrIndex) {
  auto picker = present(entries({"双线二区", "双线一区", "Alpha"}), false);
  auto table = picker->tableView.lock();
  EXPECT_EQ(table->numberOfSections(), 1);
  EXPECT_TRUE(table->sectionIndexTitles().empty());
  // 双线二区 stays ahead of 双线一区, and Alpha stays last: neither sorting nor grouping touches a plain
  // list.
  EXPECT_EQ(rows(*table, 0), (std::vector<std::string>{"双线二区", "双线一区", "Alpha"}));
  EXPECT_EQ(table->rectForHeaderInSection(0).height(), 0);
}

TEST_F(RechargePickersTest, ATapHandsTheRecordOverOnceAndClosesThePicker) {
  auto list = entries({"天龙", "梦幻"});
  auto picker = present(list, true);
  std::vector<std::string> chosen;
  picker->setSeletedGameInfo([&](const std::shared_ptr<DataGameAreaModel>& entry) { chosen.push_back(entry->Name.stringValue()); });
  std::weak_ptr<PointFilterGameInfoController> weak = picker;
  // With the test's own pointer gone, the picker lives on what the presentation holds. The expiry
  // check further down would fail if the block or the table kept it alive.
  picker.reset();
  // Section 1 is the T group, since 梦幻 makes M section 0; the tap therefore chooses 天龙, although
  // it was first in the list.
  ASSERT_TRUE(weak.lock()->tableView.lock()->tapRow(ui::IndexPath::indexPathForRow(0, 1)));
  runPending();
  EXPECT_EQ(chosen, (std::vector<std::string>{"天龙"}));
  EXPECT_FALSE(home->presentedViewController());
  EXPECT_TRUE(weak.expired()) << "a closed picker is gone";

  // No block is set on this picker, so a tap has nobody to tell and must still close it.
  auto silent = present(list, false);
  ASSERT_TRUE(silent->tableView.lock()->tapRow(ui::IndexPath::indexPathForRow(1, 0)));
  runPending();
  EXPECT_FALSE(home->presentedViewController()) << "without a block the picker just closes";
}

// Writes each call down as "name#id", so one comparison covers what was handed over and how many
// times.
class Chooser : public CategoryChooseDelegate {
 public:
  std::vector<std::string> calls;
  void chooseGame(const std::string& name, const platform::Value& gameId) override {
    calls.push_back(name + "#" + gameId.stringValue());
  }
};

TEST_F(RechargePickersTest, TheGameChooserGroupsItsEntriesTellsTheChoiceAndGoesBack) {
  auto chooser = std::make_shared<CategoryChooseController>();
  for (const char* name : {"九霄云梦录", "3号星港", "阿露娜远航", "jade"}) {
    auto game = std::make_shared<DataGameCategoryModel>();
    game->Name = name;
    game->Id = std::string("id-") + name;
    chooser->dataArr.push_back(game);
  }
  chooser->titles = "选择游戏";
  auto delegate = std::make_shared<Chooser>();
  chooser->delegate = delegate;
  // The chooser is pushed above a plain root controller, which gives it a page to go back to; one
  // controller left on the stack proves the return.
  auto nav = BaseNavigationController::withRoot(std::make_shared<ui::ViewController>());
  home->presentViewController(nav, false);
  runPending();
  nav->pushViewController(chooser, false);
  runPending();
  EXPECT_EQ(chooser->title(), "选择游戏");
  auto table = chooser->tableView();
  EXPECT_EQ(table->sectionIndexTitles(), (std::vector<std::string>{"A", "J", "#"}));
  // 九霄云梦录 and jade share the J group in the order they were added, so row 1 is jade.
  EXPECT_EQ(table->numberOfRowsInSection(1), 2);
  ASSERT_TRUE(table->tapRow(ui::IndexPath::indexPathForRow(1, 1)));
  runPending();
  EXPECT_EQ(delegate->calls, (std::vector<std::string>{"jade#id-jade"}));
  EXPECT_EQ(nav->viewControllers().size(), 1u);

  // A chooser given no records has to come up with no sections and no index.
  auto empty = std::make_shared<CategoryChooseController>();
  nav->pushViewController(empty, false);
  runPending();
  EXPECT_EQ(empty->tableView()->numberOfSections(), 0);
  EXPECT_TRUE(empty->tableView()->sectionIndexTitles().empty());
}

}  // namespace
}  // namespace vorn::test
