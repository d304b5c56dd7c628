/*
 * Checks the pattern grid and its small preview without a screen around them. The fixture puts a
 * grid into a key window and a recording delegate behind it; tests feed touch points to the grid
 * and read back the strings handed to the delegate, the point images and the recorded drawing.
 * Points are numbered 0 to 8 row by row, and a pattern is the string of those digits in the order
 * reached. The delegate outlives the grids a test makes, so its list keeps growing until a test
 * clears it.
 */
#include <memory>
#include <string>
#include <vector>

#include "account/gesture/GestureButton.h"
#include "account/gesture/GestureIndicator.h"
#include "account/gesture/GesturePassWord.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace vorn::test {
namespace {

using State = ui::GestureRecognizerState;

struct Owner : GesturePassWordProtocolMethod {
  std::vector<std::string> patterns;
  void gesturePassWordInputFinished(const std::string& passWord) override { patterns.push_back(passWord); }
};

class GestureGridTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    window = std::make_shared<ui::Window>();
    window->makeKeyAndVisible();
    makeGrid();
  }
  // Adds a further grid on each call and leaves the former one in the window; `grid` names the
  // latest. The size follows the screen's width at the time of the call, so a new width has to be
  // set before.
  void makeGrid() {
    const ui::Size size = GesturePassWord::getPassWordSize();
    grid = std::make_shared<GesturePassWord>(ui::Rect(0, 100, size.width, size.height));
    window->addSubview(grid);
    // The grid is built in code, so the hook that a nib load would call is run by hand.
    grid->awakeFromNib();
    grid->setDelegate(owner);
  }
  // The finger at each of the points' centres in turn, then lifted.
  void draw(const std::vector<int>& points) {
    for (std::size_t i = 0; i < points.size(); ++i)
      grid->trackTouch(i == 0 ? State::Began : State::Changed, grid->gestureButtons[points[i]]->center());
    // Lifting at the last tracked point adds no point of its own. For an empty list this is the
    // sole event sent, and the delegate still gets a string, the empty one.
    grid->trackTouch(State::Ended, grid->currentPoint);
  }
  std::vector<std::string> images() const {
    std::vector<std::string> out;
    for (const auto& button : grid->gestureButtons) out.push_back(button->image()->name());
    return out;
  }

  std::shared_ptr<ui::Window> window;
  std::shared_ptr<GesturePassWord> grid;
  std::shared_ptr<Owner> owner = std::make_shared<Owner>();
};

TEST_F(GestureGridTest, PointsAreSizedAndPlacedByTheScreensWidth) {
  struct Case {
    double width;
    double side;
    double gap;
    double height;
  };
  // The gap is what three points leave of the width, split four ways: (320 - 3 * 70) / 4 = 27.5.
  // The height is 15 above, three points, two gaps and 20 below: 15 + 210 + 55 + 20 = 300.
  const Case cases[] = {{320, 70, 27.5, 300}, {375, 70, 41.25, 327.5}, {414, 92, 34.5, 380}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    ASSERT_TRUE(ui::Screen::mainScreen().setWidth(c.width));
    EXPECT_EQ(GesturePassWord::getPassWordSize(), (ui::Size{c.width, c.height}));
    makeGrid();
    ASSERT_EQ(grid->gestureButtons.size(), 9u);
    for (int i = 0; i < 9; ++i) {
      const auto& button = grid->gestureButtons[i];
      EXPECT_EQ(button->frame().size, (ui::Size{c.side, c.side}));
      EXPECT_DOUBLE_EQ(button->center().x, c.gap + c.side / 2 + (c.side + c.gap) * (i % 3));
      EXPECT_DOUBLE_EQ(button->center().y, c.side / 2 + 15 + (c.side + c.gap) * (i / 3));
      EXPECT_EQ(button->image()->name(), "GestureButton_Normal");
    }
  }
  EXPECT_EQ(grid->backgroundColor(), ui::Color::whiteColor());
}

TEST_F(GestureGridTest, APatternHoldsEachPointOnceInTheOrderReached) {
  struct Case {
    std::vector<int> points;
    std::string pattern;
  };
  // A point reached again is dropped and keeps its first place: 6, 3, 0, 3, 4 gives 6304. So a
  // pattern has at most nine digits, however long the finger wanders.
  const Case cases[] = {
      {{}, ""},
      {{0, 1, 2, 5}, "0125"},
      {{6, 3, 0, 3, 4}, "6304"},
      {{4, 0, 1, 2, 5, 8, 7, 6, 3, 4, 0}, "401258763"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    owner->patterns.clear();
    draw(c.points);
    ASSERT_EQ(owner->patterns.size(), 1u);
    EXPECT_EQ(owner->patterns[0], c.pattern);
    EXPECT_EQ(grid->currentPassWord, "");
    grid->showNormailStatus();
  }
}

TEST_F(GestureGridTest, ASlowDragReachesEveryPointOnItsWayAndAFlickMaySkipOne) {
  // Along the top row from inside point 0 to the centre of point 2, in the platform's steps.
  const ui::Rect first = grid->gestureButtons[0]->frame();
  // At a width of 320 this starts at x = 27.5 + 3 = 30.5 and ends at 257.5, a drag of 227 that
  // passes over point 1.
  const ui::Point start{first.origin.x + 3, grid->gestureButtons[0]->center().y};
  const ui::Point end = grid->gestureButtons[2]->center();
  std::string error;
  ASSERT_TRUE(grid->drag(ui::Point{end.x - start.x, 0}, std::nullopt, start, &error)) << error;
  ASSERT_EQ(owner->patterns.size(), 1u);
  EXPECT_EQ(owner->patterns[0], "012");
  grid->showNormailStatus();

  // A flick samples the finger only at both ends.
  grid->trackTouch(State::Began, grid->gestureButtons[0]->center());
  // No sample falls on point 1, and the grid does not fill in what lies between two samples.
  grid->trackTouch(State::Changed, grid->gestureButtons[2]->center());
  grid->trackTouch(State::Ended, grid->gestureButtons[2]->center());
  EXPECT_EQ(owner->patterns.back(), "02");
}

TEST_F(GestureGridTest, TheErrorLookStaysUntilTheNormalOne) {
  grid->trackTouch(State::Began, grid->gestureButtons[0]->center());
  grid->trackTouch(State::Changed, grid->gestureButtons[4]->center());
  // At x = 10 the finger is left of the first column, so it reaches no point and a loose line
  // follows it from point 4.
  grid->trackTouch(State::Changed, ui::Point{10, 290});
  grid->displayIfNeeded();
  auto ops = grid->drawing().ops();
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_EQ(ops[0].kind, "line");
  EXPECT_EQ(ops[0].color, GesturePassWord::normalColor());
  EXPECT_EQ(ops[0].lineWidth, 5);
  EXPECT_EQ(ops[1].rect.origin, grid->gestureButtons[4]->center());
  // A line's rect is its start and a signed offset rather than a box; here the width is negative,
  // as the finger is left of point 4.
  EXPECT_EQ((ui::Point{ops[1].rect.origin.x + ops[1].rect.size.width, ops[1].rect.origin.y + ops[1].rect.size.height}),
            (ui::Point{10, 290}));
  grid->trackTouch(State::Ended, grid->currentPoint);

  grid->showErrorStatus();
  grid->displayIfNeeded();
  ASSERT_EQ(grid->drawing().ops().size(), 2u);
  EXPECT_EQ(grid->drawing().ops()[0].color, ui::Color::redColor());
  EXPECT_EQ(images()[0], "GestureButton_error");
  EXPECT_EQ(images()[4], "GestureButton_error");
  EXPECT_EQ(images()[1], "GestureButton_Normal");
  // A drawn point wears the error image though its active flag is already off, so the flag does
  // not tell which points were drawn.
  EXPECT_FALSE(grid->gestureButtons[0]->isActivie);

  grid->showNormailStatus();
  grid->displayIfNeeded();
  EXPECT_TRUE(grid->drawing().ops().empty());
  EXPECT_EQ(images(), std::vector<std::string>(9, "GestureButton_Normal"));
}

TEST_F(GestureGridTest, ThePreviewFillsTheDotsOfAPattern) {
  auto preview = std::make_shared<GestureIndicator>(ui::Rect(0, 0, 35, 35));
  preview->awakeFromNib();
  ASSERT_EQ(preview->indicators.size(), 9u);
  // Dots of 7 stand 14 apart: index 8 is column 2, row 2, with its centre at 2 * 14 + 3.5 = 31.5
  // both ways.
  EXPECT_EQ(preview->indicators[8]->center(), (ui::Point{2 * 14 + 3.5, 2 * 14 + 3.5}));
  EXPECT_EQ(preview->indicators[5]->center(), (ui::Point{2 * 14 + 3.5, 14 + 3.5}));
  EXPECT_EQ(preview->indicators[0]->frame().size, (ui::Size{7, 7}));
  EXPECT_EQ(preview->indicators[0]->borderWidth(), 1);

  auto filled = [&] {
    std::string out;
    for (const auto& dot : preview->indicators)
      out += dot->backgroundColor() == GesturePassWord::normalColor() ? 'x' : '.';
    return out;
  };
  preview->showWithPassWord("");
  EXPECT_EQ(filled(), ".........");
  preview->showWithPassWord("048");
  EXPECT_EQ(filled(), "x...x...x");
  preview->showWithPassWord("1");
  EXPECT_EQ(filled(), "xx..x...x") << "the others keep their colour";
  preview->showNormal();
  EXPECT_EQ(filled(), ".........");
}

}  // namespace
}  // namespace vorn::test
