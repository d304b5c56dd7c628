// The text view as a user types into it: each key is one change, and the line being typed stays
// in view once the text is longer than the view, whether typed, pasted or set, and whatever size
// the view is given meanwhile.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/NotificationCenter.h"
#include "platform/drive/Driver.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace {

// Five characters a line at the view's width: 5 x 17 points fill the 90 points between the margins.
constexpr const char* kLine = "卖家已发货";

class TextViewTest : public vorn::test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    root = std::make_shared<ui::ViewController>();
    window = ui::Window::makeKeyWindowWithRoot(root);
    view = std::make_shared<ui::TextView>(ui::Rect{10, 100, 100, 60});
    view->setName("text");
    view->setFont(ui::Font::systemFontOfSize(17));
    root->view()->addSubview(view);
    platform::NotificationCenter::defaultCenter().addObserver(
        this, ui::kTextViewTextDidChangeNotification, [this](const platform::Notification&) {
          ++changes;
          // As an input bar that follows its text reads the view on each change.
          offsetsSeen.push_back(view->contentOffset().y);
        });
    runPending();
  }
  void TearDown() override {
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    AppTest::TearDown();
  }
  static std::string lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += kLine;
    return text;
  }
  // Where the last line of the text lies against what the view shows of its content.
  ::testing::AssertionResult lastLineShows() {
    view->layoutIfNeeded();
    const double line = ui::TextMetrics::lineHeight(view->font());
    const double foot = view->contentSize().height - ui::TextView::kTextInset;
    const double top = view->contentOffset().y;
    const double bottom = top + view->bounds().height();
    if (foot - line >= top - 1e-6 && foot <= bottom + 1e-6) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the last line lies at y " << foot - line << "–" << foot
                                         << " of the content, the view shows y " << top << "–" << bottom;
  }
  double maxOffset() const { return view->maximumContentOffset().y; }

  std::shared_ptr<ui::ViewController> root;
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<ui::TextView> view;
  int changes = 0;
  std::vector<double> offsetsSeen;
};

TEST_F(TextViewTest, TypingIsOneChangeAKeyAndKeepsTheLineBeingTypedInView) {
  ASSERT_TRUE(view->becomeFirstResponder());
  ASSERT_TRUE(view->typeText("ab"));
  EXPECT_EQ(changes, 2) << "a change for each key";
  EXPECT_EQ(view->contentOffset().y, 0) << "a text that fits does not scroll";
  view->setText("");
  changes = 0;
  // Line after line, well past the view's height of two lines: each key leaves its line in view.
  for (int line = 1; line <= 6; ++line) {
    ASSERT_TRUE(view->typeText(kLine));
    SCOPED_TRACE("after " + std::to_string(line) + " lines");
    EXPECT_TRUE(lastLineShows());
    if (line > 2) {
      EXPECT_GT(view->contentOffset().y, 0) << "longer than the view: scrolled";
    }
    EXPECT_NEAR(view->contentOffset().y, maxOffset(), 1e-6) << "the caret's line and the inset below it show";
  }
  EXPECT_EQ(changes, 30);
  // Already in view when the change is told: the screen that reads it reads what shows.
  EXPECT_GT(offsetsSeen.back(), 0);
  // A new line begun with the return key shows too.
  ASSERT_TRUE(view->typeText("\n"));
  EXPECT_TRUE(lastLineShows());
  EXPECT_NEAR(view->contentOffset().y, maxOffset(), 1e-6);
}

TEST_F(TextViewTest, APastedOrSetTextShowsItsLastLineWhileTheViewIsEdited) {
  // Not edited: a text set in code shows from its start.
  view->setText(lines(6));
  EXPECT_EQ(view->contentOffset().y, 0);
  ASSERT_TRUE(view->becomeFirstResponder());
  view->setText("");
  ASSERT_TRUE(view->paste(lines(6)));
  EXPECT_EQ(changes, 1) << "a paste is one change";
  EXPECT_TRUE(lastLineShows());
  view->setText(lines(9));
  EXPECT_TRUE(lastLineShows());
  EXPECT_EQ(changes, 1) << "set in code: no change is told";
  // Emptied, it shows its first line again.
  view->setText("");
  EXPECT_EQ(view->contentOffset().y, 0);
  ASSERT_TRUE(view->typeText(lines(4)));
  ASSERT_TRUE(view->deleteAll());
  EXPECT_EQ(view->contentOffset().y, 0);
}

TEST_F(TextViewTest, AViewGivenANewSizeWhileEditedShowsNoRoomPastItsTextAndKeepsTheLineBeingTyped) {
  ASSERT_TRUE(view->becomeFirstResponder());
  ASSERT_TRUE(view->typeText(lines(5)));
  ASSERT_GT(view->contentOffset().y, 0);
  // Grown as high as its text (an input bar following its text): all of it shows, from the top.
  view->setFrame({10, 100, 100, view->contentSize().height});
  EXPECT_TRUE(lastLineShows());
  EXPECT_EQ(view->contentOffset().y, 0);
  // Shrunk again, and made narrower (its text wraps on more lines): the last line still shows.
  view->setFrame({10, 100, 70, 50});
  EXPECT_TRUE(lastLineShows());
  EXPECT_NEAR(view->contentOffset().y, maxOffset(), 1e-6);
}

TEST_F(TextViewTest, AFingerMayScrollBackWhileTheViewIsEdited) {
  ASSERT_TRUE(view->becomeFirstResponder());
  ASSERT_TRUE(view->typeText(lines(6)));
  ASSERT_TRUE(ui::Driver::swipe("text", "down", 500));
  view->layoutIfNeeded();
  EXPECT_EQ(view->contentOffset().y, 0) << "the first line, as the finger left it";
  // The next key brings the caret's line back.
  ASSERT_TRUE(view->typeText("。"));
  EXPECT_TRUE(lastLineShows());
}

TEST_F(TextViewTest, NoTypingReachesAViewThatIsNotEdited) {
  std::string error;
  EXPECT_FALSE(view->typeText("a", &error));
  EXPECT_EQ(error, "text is not being edited");
  EXPECT_FALSE(view->paste("a", &error));
  EXPECT_FALSE(view->deleteAll(&error));
  EXPECT_EQ(view->text(), "");
  EXPECT_EQ(changes, 0);
}

}  // namespace
