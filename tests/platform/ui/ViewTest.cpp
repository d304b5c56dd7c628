/*
 * Exercises the view layer without a real screen: geometry, the view tree, layout and drawing
 * passes, touches, button titles, screen sizes and animation. A typical test builds a small tree,
 * changes it, and then compares what can be read at once with what shows up later. Marked layout
 * and drawing happen when runPending() turns the loop, and timed work happens when
 * clock().advance() moves the test clock, so the order of these calls is part of what is checked.
 * The view subclasses here count passes or build their subviews in their constructors, to reach
 * states that plain views do not show.
 */
#include <gtest/gtest.h>

#include "platform/core/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace {

class ViewTest : public vorn::test::AppTest {};

TEST_F(ViewTest, FrameBoundsAndCentreFollowEachOtherAndPointsConvertThroughTheTree) {
  // The centre is the origin plus half the size: 10 + 50 and 20 + 25 give (60, 45). Setting the
  // centre works backwards and leaves the size alone: 160 - 50 and 100 - 25 give the origin (110,
  // 75).
  auto outer = std::make_shared<ui::View>(ui::Rect{10, 20, 100, 50});
  EXPECT_EQ(outer->center(), (ui::Point{60, 45}));
  EXPECT_EQ(outer->bounds(), (ui::Rect{0, 0, 100, 50}));
  outer->setCenter({160, 100});
  EXPECT_EQ(outer->frame(), (ui::Rect{110, 75, 100, 50}));

  auto inner = std::make_shared<ui::View>(ui::Rect{5, 5, 10, 10});
  outer->addSubview(inner);
  // A null target converts up to the top of the tree, adding each origin on the way: 1 + 5 + 110 =
  // 116 and 1 + 5 + 75 = 81. Converting down into the subview subtracts its origin instead, hence
  // (-5, -5).
  EXPECT_EQ(inner->convertPoint({1, 1}, nullptr), (ui::Point{116, 81}));
  EXPECT_EQ(outer->convertPoint({0, 0}, inner.get()), (ui::Point{-5, -5}));
}

TEST_F(ViewTest, AutoresizingSharesASizeChangeAmongTheFlexiblePartsInProportion) {
  using namespace ui::Autoresizing;
  struct Case {
    const char* what;
    unsigned mask;
    ui::Rect after;  // the subview's frame once its superview went from 320 x 568 to 320 x 504
  };
  const Case cases[] = {
      {"no mask: it stays", None, {10, 100, 300, 400}},
      {"a flexible height takes it all", FlexibleHeight, {10, 100, 300, 336}},
      {"a flexible top margin: it keeps to the foot", FlexibleTopMargin, {10, 36, 300, 400}},
      {"a flexible bottom margin: it keeps to the top", FlexibleBottomMargin, {10, 100, 300, 400}},
      // Top margin 100, height 400, bottom margin 68 share 64 as 100:400.
      {"margin and height in proportion", FlexibleTopMargin | FlexibleHeight, {10, 87.2, 300, 348.8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto parent = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 568});
    auto child = std::make_shared<ui::View>(ui::Rect{10, 100, 300, 400});
    child->setAutoresizingMask(c.mask);
    parent->addSubview(child);
    // The superview also moves down by 64 here, which must not count: only the loss of 64 in
    // height is shared out. With margin and height both flexible, 500 points share it, so the
    // margin loses 12.8 (100 to 87.2) and the height 51.2 (400 to 348.8).
    parent->setFrame({0, 64, 320, 504});
    const auto f = child->frame();
    // The proportional results are fractions that floating point may miss by a hair, so the
    // vertical values get a tolerance. The width of the superview does not change, so the
    // horizontal ones must match exactly.
    EXPECT_NEAR(f.minY(), c.after.minY(), 1e-9);
    EXPECT_NEAR(f.height(), c.after.height(), 1e-9);
    EXPECT_EQ(f.minX(), 10);
    EXPECT_EQ(f.width(), 300);
  }
  // Unless the superview autoresizes nothing.
  auto parent = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 568});
  // The superview's switch outranks the mask of the subview, which would otherwise shrink with it
  // to a height of 336.
  parent->setAutoresizesSubviews(false);
  auto child = std::make_shared<ui::View>(ui::Rect{10, 100, 300, 400});
  child->setAutoresizingMask(FlexibleSize);
  parent->addSubview(child);
  parent->setFrame({0, 0, 320, 504});
  EXPECT_EQ(child->frame(), (ui::Rect{10, 100, 300, 400}));
}

TEST_F(ViewTest, SubviewsAreOwnedInOrderAndFoundByTagAndName) {
  auto parent = std::make_shared<ui::View>();
  auto a = std::make_shared<ui::View>();
  auto b = std::make_shared<ui::Label>();
  auto dot = std::make_shared<ui::View>();
  a->setTag(3002);
  b->setName("title");
  parent->addSubview(a);
  parent->addSubview(b);
  // The order goes from back to front. Inserting below a gives dot, a, b, and bringing dot to the
  // front then gives a, b, dot.
  parent->insertSubviewBelow(dot, a.get());
  ASSERT_EQ(parent->subviews().size(), 3u);
  EXPECT_EQ(parent->subviews()[0], dot);
  parent->bringSubviewToFront(dot.get());
  EXPECT_EQ(parent->subviews().back(), dot);
  EXPECT_EQ(parent->viewWithTag(3002), a);
  EXPECT_EQ(parent->find<ui::Label>("title"), b);
  EXPECT_EQ(b->superview(), parent);

  std::weak_ptr<ui::View> weakA = a;
  a.reset();
  EXPECT_FALSE(weakA.expired()) << "its superview owns it";
  // The pointer from lock() keeps the view alive while it is being removed and dies at the end of
  // this statement. As a was reset before, nothing owns the view after that.
  weakA.lock()->removeFromSuperview();
  EXPECT_TRUE(weakA.expired());
  parent.reset();
  EXPECT_EQ(b->superview(), nullptr) << "the superview link is weak";
}

// A view that makes its subviews while it is made, as an interface file's view does, and puts
// them in order once it is whole.
class MadeWithSubviews : public ui::View {
 public:
  // No shared_ptr owns this object while its constructor runs, so a link from a subview back to it
  // cannot come from such a pointer yet. The subviews end up as button, ring, which is the wrong
  // order on purpose.
  MadeWithSubviews() {
    ring = std::make_shared<ui::View>();
    button = std::make_shared<ui::View>();
    addSubview(button);
    addSubview(ring);
  }
  // The ring is a subview already, so this has to move it rather than insert it a second time:
  // button, ring becomes ring, button.
  void awakeFromNib() override { insertSubviewBelow(ring, button.get()); }
  std::shared_ptr<ui::View> ring, button;
};

TEST_F(ViewTest, ASubviewAddedWhileItsSuperviewWasMadeMovesWithinItAndIsNotAddedTwice) {
  auto made = std::make_shared<MadeWithSubviews>();
  made->awakeFromNib();
  ASSERT_EQ(made->subviews().size(), 2u);
  EXPECT_EQ(made->subviews()[0], made->ring);
  EXPECT_EQ(made->subviews()[1], made->button);
  EXPECT_EQ(made->ring->superview(), made);
  // Adding a view to the superview it already has brings it to the front and leaves the count at
  // two.
  made->addSubview(made->ring);
  EXPECT_EQ(made->subviews().size(), 2u);
  EXPECT_EQ(made->subviews().back(), made->ring);
}

// Counts its layout passes and draws a single rectangle over whatever area it is handed, so the
// recorded operation tells both that drawing took place and for which bounds.
class CountingView : public ui::View {
 public:
  int layouts = 0;
  void layoutSubviews() override { ++layouts; }
  void drawRect(const ui::Rect& rect, ui::GraphicsContext& context) override {
    context.fillRect(rect, ui::Color::rgb255(255, 102, 0));
  }
};

TEST_F(ViewTest, LayoutRunsOncePerLoopTurnForMarkedViewsAndDrawingIsRecorded) {
  auto root = std::make_shared<ui::ViewController>();
  auto window = ui::Window::makeKeyWindowWithRoot(root);
  auto view = std::make_shared<CountingView>();
  // With this mode a change of size is expected to cause a new drawing. The test never calls
  // setNeedsDisplay(), so the recorded rectangle has to come from the resize below.
  view->setContentMode(ui::ContentMode::Redraw);
  root->view()->addSubview(view);
  runPending();
  EXPECT_EQ(view->layouts, 1);
  // Two reasons for layout in one turn, the mark and the new frame, must fold into one pass: the
  // count stays 1 until the loop runs and then becomes 2, not 3.
  view->setNeedsLayout();
  view->setFrame({0, 0, 50, 50});
  EXPECT_EQ(view->layouts, 1);
  runPending();
  EXPECT_EQ(view->layouts, 2);
  runPending();
  EXPECT_EQ(view->layouts, 2) << "nothing marked, no pass";
  ASSERT_EQ(view->drawing().ops().size(), 1u);
  EXPECT_EQ(view->drawing().ops()[0].kind, "fillRect");
  EXPECT_EQ(view->drawing().ops()[0].rect, (ui::Rect{0, 0, 50, 50}));
}

// The pass walks only the branches where something waits; what waits deep inside a branch, or
// was marked while out of the window, or inside a view that laid itself out while being made, is
// still reached.
class SelfMadeView : public CountingView {
 public:
  // Member initialisers run before the constructor body, so inner exists here although it is
  // declared further down. It is laid out once and then marked again, before this view has any
  // superview that could be told of the mark.
  SelfMadeView() {
    addSubview(inner);
    layoutIfNeeded();
    inner->setNeedsLayout();
  }
  std::shared_ptr<CountingView> inner = std::make_shared<CountingView>();
};

TEST_F(ViewTest, APassReachesEveryMarkedViewHoweverDeepOrWhereverItWasMarked) {
  auto root = std::make_shared<ui::ViewController>();
  auto window = ui::Window::makeKeyWindowWithRoot(root);
  auto a = std::make_shared<CountingView>();
  auto b = std::make_shared<CountingView>();
  auto deep = std::make_shared<CountingView>();
  root->view()->addSubview(a);
  root->view()->addSubview(b);
  b->addSubview(deep);
  runPending();
  ASSERT_EQ(deep->layouts, 1);
  deep->setNeedsLayout();
  runPending();
  EXPECT_EQ(deep->layouts, 2);
  EXPECT_EQ(b->layouts, 1) << "only what is marked";

  // Marked out of the window, inside a branch that is then put back.
  b->removeFromSuperview();
  // The mark has to outlast the time outside the window: this turn lays nothing out, and the turn
  // after b is put back under a does. Being added again also lays out b itself, which takes its
  // count from 1 to 2.
  deep->setNeedsLayout();
  runPending();
  EXPECT_EQ(deep->layouts, 2);
  a->addSubview(b);
  runPending();
  EXPECT_EQ(deep->layouts, 3);
  EXPECT_EQ(b->layouts, 2);

  // Marked while its superview was being made and had laid itself out already.
  auto made = std::make_shared<SelfMadeView>();
  ASSERT_EQ(made->inner->layouts, 1);
  a->addSubview(made);
  runPending();
  EXPECT_EQ(made->inner->layouts, 2);

  // Drawing goes the same way.
  deep->setContentMode(ui::ContentMode::Redraw);
  deep->setFrame({0, 0, 20, 20});
  // The resize and this call both ask for drawing, yet a single operation is expected, since one
  // turn draws the view once.
  deep->setNeedsDisplay();
  runPending();
  ASSERT_EQ(deep->drawing().ops().size(), 1u);
  EXPECT_EQ(deep->drawing().ops()[0].rect, (ui::Rect{0, 0, 20, 20}));
}

TEST_F(ViewTest, TouchesPassThroughViewsThatTakeNoneToTheResponderBeneath) {
  // Overrides the end of a touch without passing it on, so the count rises only when the touch has
  // climbed as far as the controller.
  class Catcher : public ui::ViewController {
   public:
    int ended = 0;
    void touchesEnded(const std::vector<ui::Touch>&) override { ++ended; }
  };
  auto screen = std::make_shared<Catcher>();
  auto window = ui::Window::makeKeyWindowWithRoot(screen);
  auto label = std::make_shared<ui::Label>(ui::Rect{0, 0, 100, 20});
  screen->view()->addSubview(label);
  EXPECT_TRUE(label->tap());
  EXPECT_EQ(screen->ended, 1) << "label -> root view -> its screen";

  auto hidden = std::make_shared<ui::Button>();
  hidden->setHidden(true);
  screen->view()->addSubview(hidden);
  std::string error;
  EXPECT_FALSE(hidden->tap(&error));
  EXPECT_NE(error.find("not shown"), std::string::npos) << error;
}

TEST_F(ViewTest, ButtonTitlesFallBackFromTheirStateToNormal) {
  auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
  button->setTitle("获取验证码");
  button->setTitle("(59)重新发送", ui::ControlStates::Disabled);
  EXPECT_EQ(button->currentTitle(), "获取验证码");
  button->setEnabled(false);
  EXPECT_EQ(button->currentTitle(), "(59)重新发送");
  // Disabled and selected now hold together and no title was set for that pair, so the disabled
  // title is still expected. Once enabled, the button is merely selected, a state without a title
  // of its own, and Normal's is used.
  button->setSelected(true);
  EXPECT_EQ(button->currentTitle(), "(59)重新发送");
  button->setEnabled(true);
  EXPECT_EQ(button->currentTitle(), "获取验证码");
}

TEST_F(ViewTest, TheMainScreenComesInThePhonesWidths) {
  EXPECT_EQ(ui::Screen::mainScreen().bounds(), (ui::Rect{0, 0, 320, 568}));
  EXPECT_TRUE(ui::Screen::mainScreen().setWidth(414));
  EXPECT_EQ(ui::Screen::mainScreen().bounds(), (ui::Rect{0, 0, 414, 736}));
  EXPECT_EQ(ui::Screen::mainScreen().scale(), 3);
  // A width that belongs to no known phone is refused and changes nothing, so the reads below
  // still find the 414 set before.
  EXPECT_FALSE(ui::Screen::mainScreen().setWidth(400));
  EXPECT_EQ(ui::Screen::mainScreen().bounds().width(), 414);
  EXPECT_EQ(ui::screenWidth(), 414);
}

TEST_F(ViewTest, AnimationsChangeTheModelAtOnceAndCompleteAtTheirEnds) {
  auto view = std::make_shared<ui::View>();
  std::vector<int> order;
  // The changes run before animate() returns, so alpha reads 0 with no time passed. The completion
  // waits for the duration: the second animation starts later but ends first, at 0.25, and the
  // first ends at 0.25 + 0.15 = 0.4.
  ui::View::animate(0.4, [&] { view->setAlpha(0); }, [&](bool finished) { order.push_back(finished ? 1 : -1); });
  ui::View::animate(0.25, [&] {}, [&](bool) { order.push_back(2); });
  EXPECT_EQ(view->alpha(), 0);
  runPending();
  EXPECT_TRUE(order.empty());
  clock().advance(0.25);
  EXPECT_EQ(order, std::vector<int>{2});
  clock().advance(0.15);
  EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

}  // namespace
