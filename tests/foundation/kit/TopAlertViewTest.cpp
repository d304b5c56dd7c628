/*
 * Checks the bars that slide in at the top of a window or view, stay for a given time and slide
 * out again. The fixture sets up a key window with an empty screen; its helpers collect the bars
 * among the window's subviews and the warning lines of the rendered output. The two can differ, as
 * a bar waiting above the edge is a subview but is not rendered. Time is a manual clock that tests
 * move by hand, so they can look just before and just after a change.
 */
#include <algorithm>

#include "foundation/kit/TopAlertView.h"
#include "foundation/kit/UIKitHelper.h"
#include "platform/drive/Renderer.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace vorn::test {
namespace {

class TopAlertViewTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    screen = std::make_shared<ui::ViewController>();
    window = ui::Window::makeKeyWindowWithRoot(screen);
    // Work queued by the new window runs here and not in the middle of a test's first step.
    runPending();
  }
  // Bars come in the order of the window's subviews, so of two the newer one is last. Bars in
  // other parents are not found.
  std::vector<std::shared_ptr<TopAlertView>> bars() const {
    std::vector<std::shared_ptr<TopAlertView>> out;
    for (auto& v : window->subviews())
      if (auto bar = std::dynamic_pointer_cast<TopAlertView>(v)) out.push_back(bar);
    return out;
  }
  // Goes by what is rendered, not by the view tree, so it tells whether a warning can be seen.
  std::vector<std::string> warnings() const {
    std::vector<std::string> out;
    for (const auto& line : ui::Renderer::renderLines())
      if (line.rfind("warning:", 0) == 0) out.push_back(line);
    return out;
  }
  // Moves the manual clock and lets the ends of animations run.
  void advance(double seconds) {
    clock().advance(seconds);
    runPending();
  }

  std::shared_ptr<ui::ViewController> screen;
  std::shared_ptr<ui::Window> window;
};

TEST_F(TopAlertViewTest, WarningSlidesInStaysTwoSecondsAndLeaves) {
  // Empties the log so that its first entry is this bar's slide in and not an earlier animation.
  ui::Animations::clearLog();
  UIKitHelper::showWarningTopAlertNavViewOfMessage("网络无响应", 2.0);
  auto shown = bars();
  ASSERT_EQ(shown.size(), 1u);
  auto bar = shown[0];
  EXPECT_EQ(bar->type(), 1u);
  EXPECT_EQ(bar->duration, 2.0);
  EXPECT_EQ(bar->frame(), (ui::Rect{0, 0, 320, 64}));  // slid down 64 points from y -64
  EXPECT_EQ(bar->alpha(), 1.0);
  EXPECT_EQ(bar->backgroundColor(), ui::Color::rgb255(255, 102, 0));
  ASSERT_FALSE(ui::Animations::log().empty());
  const auto& spring = ui::Animations::log().front();
  EXPECT_EQ(spring.kind, "spring");
  EXPECT_EQ(spring.duration, 0.4);
  EXPECT_EQ(spring.damping, 0.8);
  EXPECT_EQ(spring.velocity, 1.0);
  EXPECT_EQ(spring.options, ui::AnimationOption::CurveLinear);
  EXPECT_EQ(warnings(), std::vector<std::string>{"warning: \"网络无响应\""});

  // The looks are at 1.99, 2.01, 2.38 and 2.41 s: still in place, sliding out, not yet gone, gone.
  advance(1.99);
  EXPECT_EQ(bars().size(), 1u);
  advance(0.02);  // hidden at 2.0: slides up over 0.4 s, then leaves the window
  EXPECT_EQ(bars().size(), 1u);
  EXPECT_EQ(warnings(), std::vector<std::string>{"warning: \"网络无响应\""}) << "on its way out";
  advance(0.37);
  EXPECT_EQ(bars().size(), 1u);
  advance(0.03);
  EXPECT_TRUE(bars().empty());
  EXPECT_TRUE(warnings().empty());
  // This pointer keeps the bar alive after the window has let it go, so its final state can still
  // be read.
  EXPECT_EQ(bar->alpha(), 0.0);
  EXPECT_EQ(bar->frame().origin.y, -64);
  EXPECT_EQ(ui::Animations::log().back().kind, "animate");
  EXPECT_EQ(ui::Animations::log().back().duration, 0.4);
}

// The second warning arrives at 0.5 s and sends the first out, which takes 0.4 s. It slides in at
// 0.9 s and its two seconds count from there, so it starts to leave at 2.9 s and is gone at 3.3 s.
// Counted from the request it would already leave at 2.5 s.
TEST_F(TopAlertViewTest, SecondWarningReplacesTheFirstAndCountsFromItsOwnSlideIn) {
  const double start = clock().now();
  // To `seconds` after the first warning.
  auto at = [&](double seconds) { advance(start + seconds - clock().now()); };
  UIKitHelper::showWarningTopAlertNavViewOfMessage("第一条", 2.0);
  at(0.5);
  UIKitHelper::showWarningTopAlertNavViewOfMessage("第二条", 2.0);
  // The second waits above the edge while the first slides out.
  auto now = bars();
  ASSERT_EQ(now.size(), 2u);
  EXPECT_EQ(now[1]->frame().origin.y, -64);
  EXPECT_EQ(warnings(), std::vector<std::string>{"warning: \"第一条\""}) << "the first slides out";
  at(0.89);
  EXPECT_EQ(bars().size(), 2u);
  at(0.91);  // the first has slid out at 0.9 s: the second slides in
  now = bars();
  ASSERT_EQ(now.size(), 1u);
  EXPECT_EQ(now[0]->message(), "第二条");
  EXPECT_EQ(now[0]->frame().origin.y, 0);
  at(1.31);
  EXPECT_EQ(warnings(), std::vector<std::string>{"warning: \"第二条\""});

  at(2.1);  // the first's own timer went with it
  EXPECT_EQ(warnings(), std::vector<std::string>{"warning: \"第二条\""});
  at(2.89);  // 1.99 s after the second slid in
  EXPECT_EQ(bars().size(), 1u);
  at(2.91);
  EXPECT_EQ(bars().size(), 1u) << "sliding out";
  at(3.31);
  EXPECT_TRUE(bars().empty());
}

TEST_F(TopAlertViewTest, HidingTwiceRunsTheWaitingSlideInOnce) {
  auto parent = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 568});
  auto first = TopAlertView::showTopAlertWithFrame({0, -40, 320, 40}, 1, "a", 5, parent);
  int slideIns = 0;
  // The block runs when the bar has slid out. In this test it only counts its runs.
  first->nextTopAlertBlock = [&] { ++slideIns; };
  first->hide();
  // The bar is already on its way out; a second slide started here would reach its end too and run
  // the block again.
  first->hide();
  advance(0.4);
  EXPECT_EQ(slideIns, 1);
  // A block that was kept would hold on to whatever it had captured.
  EXPECT_FALSE(first->nextTopAlertBlock);
  EXPECT_TRUE(parent->subviews().empty());
}

// Each bar starts above the edge by its own height and has to remember that distance. The small
// bar is shown after the tall one, so a distance shared by all bars would be 30 when the tall one
// hides and would leave it at y -30.
TEST_F(TopAlertViewTest, BarsOfDifferentHeightsSlideBackByTheirOwnDistance) {
  auto parent = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 568});
  auto tall = TopAlertView::showTopAlertWithFrame({0, -64, 320, 64}, 1, "tall", 5, parent);
  // A parent of its own lets the small bar slide in at once, as the check on its position needs.
  auto other = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 568});
  auto small = TopAlertView::showTopAlertWithFrame({0, -30, 320, 30}, 0, "small", 5, other);
  EXPECT_EQ(small->frame().origin.y, 0);
  tall->hide();
  EXPECT_EQ(tall->frame().origin.y, -64);  // back where it started, not 30 points up
  EXPECT_EQ(small->slideDistance(), 30);
}

TEST_F(TopAlertViewTest, HiddenWindowWarningViewHidesEveryBar) {
  UIKitHelper::hiddenWindowWarningView();  // nothing to hide: nothing happens
  runPending();
  EXPECT_TRUE(bars().empty());
  UIKitHelper::showWarningTopAlertNavViewOfMessage("one", 2.0);
  UIKitHelper::showWarningTopAlertNavViewOfMessage("two", 2.0);
  // At this moment the first bar is sliding out and the second waits for it. Both have to be gone
  // after one slide of 0.4 s, and the end of the first must not bring the second in.
  UIKitHelper::hiddenWindowWarningView();
  advance(0.4);
  EXPECT_TRUE(bars().empty());
  EXPECT_TRUE(warnings().empty());
  // Goes past the two seconds asked for by either warning, so that a timer left behind would fire
  // here.
  advance(5);
  EXPECT_TRUE(bars().empty());
}

// The type picks the look: 1 is one centred white text, 0 an icon with a text to its right. An
// unknown type such as 5 still gives a view with the asked frame, but without content or colour.
TEST_F(TopAlertViewTest, LookOfEachType) {
  const double width = ui::Screen::mainScreen().bounds().size.width;
  auto warning = TopAlertView::topAlertViewWithFrame({0, 0, width, 64}, 1, "警告");
  ASSERT_EQ(warning->subviews().size(), 1u);
  auto label = std::dynamic_pointer_cast<ui::Label>(warning->subviews()[0]);
  ASSERT_TRUE(label);
  // The text keeps clear of the top 20 points and of 5 points at each side: 64 - 20 = 44 high and
  // width - 10 wide.
  EXPECT_EQ(label->frame(), (ui::Rect{5, 20, width - 10, 44}));
  EXPECT_EQ(label->textColor(), ui::Color::whiteColor());
  EXPECT_EQ(label->textAlignment(), ui::TextAlignment::Center);
  EXPECT_EQ(label->font(), ui::Font::systemFontOfSize(14));
  // Zero sets no limit, so a long message wraps.
  EXPECT_EQ(label->numberOfLines(), 0);
  EXPECT_EQ(label->text(), "警告");
  EXPECT_EQ(ui::Renderer::viewLine(*warning), "warning: \"警告\"");

  auto notice = TopAlertView::topAlertViewWithFrame({0, 0, width, 40}, 0, "提示");
  EXPECT_EQ(notice->backgroundColor(), ui::Color::rgb255(255, 233, 219));
  ASSERT_EQ(notice->subviews().size(), 2u);
  auto icon = std::dynamic_pointer_cast<ui::ImageView>(notice->subviews()[0]);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->frame(), (ui::Rect{15, 10, 20, 20}));
  EXPECT_EQ(icon->image()->name(), "PromptIcon");
  // As a template the image is drawn in the tint colour, which the next check finds to be the same
  // as the colour of the text.
  EXPECT_EQ(icon->image()->renderingMode(), ui::ImageRenderingMode::AlwaysTemplate);
  EXPECT_EQ(icon->tintColor(), ui::Color::rgb255(232, 96, 5));
  auto text = std::dynamic_pointer_cast<ui::Label>(notice->subviews()[1]);
  // The icon ends at 15 + 20 = 35. The text starts 5 points after it and stops 5 points before the
  // right side, which leaves width - 45.
  EXPECT_EQ(text->frame(), (ui::Rect{40, 0, width - 45, 40}));
  EXPECT_EQ(text->textColor(), ui::Color::rgb255(232, 96, 5));
  EXPECT_EQ(text->textAlignment(), ui::TextAlignment::Left);
  EXPECT_EQ(ui::Renderer::viewLine(*notice), "notice: \"提示\"");

  auto empty = TopAlertView::topAlertViewWithFrame({0, 0, 100, 20}, 5, "x");
  EXPECT_TRUE(empty->subviews().empty());
  EXPECT_FALSE(empty->backgroundColor());
  EXPECT_EQ(empty->frame(), (ui::Rect{0, 0, 100, 20}));
  // A strip is not shown by itself and never moves.
  runPending();
  advance(10);
  EXPECT_EQ(warning->frame(), (ui::Rect{0, 0, width, 64}));
}

// The search returns the first bar among the subviews, passing over plain views and the one bar
// named by the caller: with a left out it finds b. With no bar at all the result is null.
TEST_F(TopAlertViewTest, ViewWithParentViewSkipsTheGivenBarAndOtherViews) {
  auto parent = std::make_shared<ui::View>();
  parent->addSubview(std::make_shared<ui::View>());
  auto a = TopAlertView::topAlertViewWithFrame({}, 1, "a");
  auto b = TopAlertView::topAlertViewWithFrame({}, 1, "b");
  parent->addSubview(a);
  parent->addSubview(b);
  EXPECT_EQ(TopAlertView::viewWithParentView(parent, nullptr), a);
  EXPECT_EQ(TopAlertView::viewWithParentView(parent, a.get()), b);
  EXPECT_EQ(TopAlertView::viewWithParentView(std::make_shared<ui::View>(), nullptr), nullptr);
}

TEST_F(TopAlertViewTest, NoKeyWindowNoWarning) {
  // The window and its subviews stay as they are; it merely stops being the key window, which the
  // warning needs as its place. The call then does nothing.
  window->resignKeyWindow();
  UIKitHelper::showWarningTopAlertNavViewOfMessage("x", 2.0);
  EXPECT_TRUE(bars().empty());
}

}  // namespace
}  // namespace vorn::test
