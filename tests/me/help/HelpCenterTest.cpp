/*
 * Checks the help pages against a small question list written into a temporary bundle. A page
 * takes its type and title before its view loads, picks the group of questions with that name and
 * lists them closed. Opening and closing a question changes a flag on the question's model, and
 * both the cell and the row height follow it. The index page also carries buttons that push
 * further pages of the same class. The bundle has to be in place before a page is made.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "foundation/app/BaseNavigationController.h"
#include "me/help/HelpCenterCell.h"
#include "me/help/HelpCenterController.h"
#include "me/help/HelpCenterModel.h"
#include "platform/core/Bundle.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "support/AppTest.h"

namespace vorn::test {
namespace {

// A bundle of our own, so the tests do not follow the shipped questions.
const char* const kQuestions = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>IndexQuestion</key><array>
    <dict><key>title</key><string>Q1</string><key>content</key><string>line one\nline two</string>
          <key>image</key><string>helpPicture</string><key>descriptionInfo</key><string>note</string>
          <key>unknownKey</key><string>ignored</string></dict>
    <dict><key>title</key><string>Q2</string><key>content</key><string>plain</string></dict>
  </array>
  <key>NormalQuestion</key><array><dict><key>title</key><string>N1</string></dict></array>
  <key>AccountQuestion</key><array/>
</dict></plist>)";

// The bundle's path is process-wide state: SetUp points it at a directory under the test's home
// and TearDown clears it again, so later tests do not read this list.
class HelpCenterTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    const auto dir = home() / "bundle";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "HelpCenterPlist.plist") << kQuestions;
    // The list is written first: the stream is a temporary, closed at the end of its statement, so
    // the file is complete by the time the bundle points at it.
    platform::Bundle::setResourcesPath(dir);
    registerHelpCenterScenes();
  }
  void TearDown() override {
    platform::Bundle::setResourcesPath({});
    AppTest::TearDown();
  }

  // Type and title are set before view() is called, because loading the view is what fills the
  // list and the title. The screen is kept alive by the navigation member, which the next call to
  // page() replaces.
  std::shared_ptr<HelpCenterController> page(const std::string& type, const std::string& title = "") {
    auto screen = std::dynamic_pointer_cast<HelpCenterController>(
        ui::Storyboard::storyboardWithName("MyVorn")->instantiateViewControllerWithIdentifier("HelpCenterController"));
    screen->setHelpCenterType(type);
    screen->setNavTitle(title);
    navigation = BaseNavigationController::withRoot(screen);
    navigation->view();
    screen->view();
    runPending();
    return screen;
  }
  // Asks the table for the cell afresh. Cells are reused, so a test fetches its row again after
  // each change instead of trusting a pointer it got earlier.
  static std::shared_ptr<HelpCenterCell> row(HelpCenterController& screen, long index) {
    auto table = screen.tableView.lock();
    return std::dynamic_pointer_cast<HelpCenterCell>(
        table->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(index, 0)));
  }
  // Calls the selection handler directly, without a touch; each call on the same row would open or
  // close it in turn.
  static void tapRow(HelpCenterController& screen, long index) {
    auto table = screen.tableView.lock();
    screen.didSelectRowAtIndexPath(*table, ui::IndexPath::indexPathForRow(index, 0));
  }

  std::shared_ptr<ui::NavigationController> navigation;
};

TEST_F(HelpCenterTest, TheIndexPageListsItsQuestionsClosedAboveTheGroupButtons) {
  auto screen = page("IndexQuestion");
  EXPECT_EQ(screen->navigationItem()->title(), "帮助中心");
  ASSERT_EQ(screen->helpCenterDataSource.size(), 2u);
  // kQuestions is a raw string, so the list holds a backslash followed by an n. The expected text
  // here has a real line break, which means the two characters are turned into one on the way into
  // the model.
  EXPECT_EQ(screen->helpCenterDataSource[0]->content.stringValue(), "line one\nline two");
  EXPECT_EQ(screen->helpCenterDataSource[1]->content.stringValue(), "plain");

  auto table = screen->tableView.lock();
  EXPECT_EQ(table->numberOfRowsInSection(0), 2);
  // On the index page 180 points below the table are left to the group buttons.
  EXPECT_DOUBLE_EQ(table->frame().size.height, screen->view()->bounds().height() - 180);
  auto cell = row(*screen, 0);
  EXPECT_EQ(cell->titleLabel.lock()->text(), "Q1");
  // The model already holds the content, picture and note of Q1; a closed row leaves them out of
  // the cell and shows the title alone.
  EXPECT_EQ(cell->contentLabel.lock()->text(), "");
  EXPECT_EQ(cell->contentImage.lock()->image(), nullptr);
  EXPECT_EQ(cell->describeLabel.lock()->text(), "");
}

TEST_F(HelpCenterTest, AQuestionOpensInPlaceStaysOpenAndClosesAgain) {
  auto screen = page("IndexQuestion");
  auto table = screen->tableView.lock();
  const double closed = screen->heightForRowAtIndexPath(*table, ui::IndexPath::indexPathForRow(0, 0));

  tapRow(*screen, 0);
  auto cell = row(*screen, 0);
  EXPECT_EQ(cell->contentLabel.lock()->text(), "line one\nline two");
  EXPECT_NE(cell->contentImage.lock()->image(), nullptr);
  EXPECT_EQ(cell->describeLabel.lock()->text(), "note");
  // The row must grow by more than 150 points, which makes room for the picture as well as the two
  // lines and the note.
  EXPECT_GT(screen->heightForRowAtIndexPath(*table, ui::IndexPath::indexPathForRow(0, 0)), closed + 150);

  // Another row drawn in between (a reused cell) does not close it.
  EXPECT_EQ(row(*screen, 1)->contentLabel.lock()->text(), "");
  EXPECT_EQ(row(*screen, 0)->contentLabel.lock()->text(), "line one\nline two");

  // The row's own button closes it.
  row(*screen, 0)->showContentButton.lock()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
  cell = row(*screen, 0);
  // Whether a row is open is kept on the question's model, which is why drawing other rows in
  // between cannot lose it.
  EXPECT_FALSE(screen->helpCenterDataSource[0]->isShowDetail);
  EXPECT_EQ(cell->contentLabel.lock()->text(), "");
  EXPECT_EQ(cell->contentImage.lock()->image(), nullptr);
  EXPECT_DOUBLE_EQ(screen->heightForRowAtIndexPath(*table, ui::IndexPath::indexPathForRow(0, 0)), closed);
}

TEST_F(HelpCenterTest, GroupButtonsPushTheirPagesWhichReachTheBottom) {
  auto screen = page("IndexQuestion");
  auto button = screen->view()->find<ui::Button>("groupButton101");
  ASSERT_TRUE(button);
  button->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
  runPending();
  auto pushed = std::dynamic_pointer_cast<HelpCenterController>(navigation->topViewController());
  ASSERT_TRUE(pushed);
  pushed->view();
  runPending();
  EXPECT_EQ(pushed->helpCenterType, "NormalQuestion");
  EXPECT_EQ(pushed->navigationItem()->title(), "常见问题");
  ASSERT_EQ(pushed->helpCenterDataSource.size(), 1u);
  auto table = pushed->tableView.lock();
  // A pushed group page has no group buttons, so its table takes the full height instead of
  // stopping 180 points short.
  EXPECT_DOUBLE_EQ(table->frame().size.height, pushed->view()->bounds().height());
  EXPECT_FALSE(pushed->view()->find("groupButton101"));
}

TEST_F(HelpCenterTest, AGroupWithoutQuestionsIsAnEmptyPageWithItsTitle) {
  // Three ways to have no questions: a group with an empty array, a name that is not in the list,
  // and no name at all. For the last one group[0] is the terminating zero, so no title is passed
  // and the page falls back to "帮助中心".
  for (const char* group : {"AccountQuestion", "NoSuchGroup", ""}) {
    auto screen = page(group, group[0] ? "帐户问题" : "");
    EXPECT_TRUE(screen->helpCenterDataSource.empty()) << group;
    EXPECT_EQ(screen->tableView.lock()->numberOfRowsInSection(0), 0);
    EXPECT_EQ(screen->navigationItem()->title(), group[0] ? "帐户问题" : "帮助中心");
  }
}

TEST_F(HelpCenterTest, AMissingQuestionListLeavesThePageEmpty) {
  // Removed after SetUp wrote it but before the page is made, since the page reads the list while
  // loading.
  std::filesystem::remove(home() / "bundle" / "HelpCenterPlist.plist");
  EXPECT_TRUE(page("IndexQuestion")->helpCenterDataSource.empty());
}

}  // namespace
}  // namespace vorn::test
