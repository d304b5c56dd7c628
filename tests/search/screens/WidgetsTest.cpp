/*
 * Checks three small search widgets by what they expose: the drop-down's table and delegate call,
 * the hot-word button's styling, and the drawing operations of the search item. The views that
 * draw are put into a key window and pending work is run before their recorded operations are
 * read.
 */
#include "SearchScreensTest.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "foundation/widgets/NotesView.h"
#include "search/results/SearchItemMiddleContentView.h"
#include "search/results/hotSearchButton.h"

namespace vorn::test {
namespace {

class WidgetsTest : public AppTest {};

// Records the texts in the order they are handed over, so a second call for one tap would show up
// as an extra entry.
struct Chooser : NotesViewDelegate {
  std::vector<std::string> chosen;
  void chooseNum(const std::string& text) override { chosen.push_back(text); }
};

TEST_F(WidgetsTest, TheDropDownListsItsTextsAndHandsOnTheTappedOne) {
  auto notes = NotesView::initWithFrame({0, 0, 320, 150});
  // The local keeps the delegate alive until the tap below, whether or not the view holds on to
  // it.
  auto delegate = std::make_shared<Chooser>();
  notes->setDelegate(delegate);
  notes->reloadData({"九霄云梦录", "九霄云梦录装备", "九霄云梦录帐号"});
  auto window = ui::Window::makeKeyWindowWithRoot(std::make_shared<ui::ViewController>());
  window->rootViewController()->view()->addSubview(notes);
  runPending();
  auto table = notes->notesTableView.lock();
  ASSERT_NE(table, nullptr);
  // The table ends one point short of the view's 150, which leaves y = 149 for the bottom hairline
  // checked below.
  EXPECT_EQ(table->frame(), ui::Rect(0, 0, 320, 149));
  EXPECT_EQ(table->numberOfRowsInSection(0), 3);
  EXPECT_EQ(table->rectForRowAtIndexPath(ui::IndexPath::indexPathForRow(1, 0)).height(), 50);
  // Rows count from 0, so row 2 is the third text; the delegate receives the text itself and not
  // its index.
  ASSERT_TRUE(table->tapRow(ui::IndexPath::indexPathForRow(2, 0)));
  EXPECT_EQ(delegate->chosen, (std::vector<std::string>{"九霄云梦录帐号"}));
  // Hairlines along the top and the bottom edge.
  const auto& ops = notes->drawing().ops();
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_EQ(ops[0].rect, ui::Rect(0, 0, 320, 0));
  EXPECT_EQ(ops[1].rect, ui::Rect(0, 149, 320, 0));
  EXPECT_EQ(ops[1].color, ui::Color::rgb255(215, 217, 215));
}

TEST_F(WidgetsTest, AHotWordButtonStylesItselfWithItsTitle) {
  auto button = std::make_shared<hotSearchButton>();
  button->setTitle("九霄云梦录");
  EXPECT_EQ(button->currentTitle(), "九霄云梦录");
  EXPECT_DOUBLE_EQ(button->cornerRadius(), 13);
  EXPECT_DOUBLE_EQ(button->borderWidth(), 1);
  EXPECT_EQ(button->borderColor(), ui::Color::rgb255(199, 199, 204));
  EXPECT_EQ(button->titleEdgeInsets(), (ui::EdgeInsets{0, 13, 0, 13}));
  EXPECT_EQ(button->titleLabel()->font(), ui::Font::systemFontOfSize(12));
}

TEST_F(WidgetsTest, TheSearchItemDrawsItsImageAfterTheLastLine) {
  auto item = std::make_shared<SearchItemMiddleContentView>(ui::Rect{0, 0, 100, 80});
  auto window = ui::Window::makeKeyWindowWithRoot(std::make_shared<ui::ViewController>());
  window->rootViewController()->view()->addSubview(item);
  runPending();
  const auto& ops = item->drawing().ops();
  // The count is asserted before the operations are indexed. Their order matters too: the text
  // comes first, and the image is placed after it.
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_EQ(ops[0].kind, "text");
  EXPECT_EQ(ops[1].kind, "image");
  EXPECT_EQ(ops[1].text, "search_item");
  EXPECT_DOUBLE_EQ(ops[1].rect.width(), 13);
  EXPECT_GT(ops[1].rect.y(), 0) << "the digits take more than one line at this width";
}

}  // namespace
}  // namespace vorn::test
