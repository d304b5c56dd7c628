/*
 * Drives the payment sheet's custom transition on a real window and checks its durations, end
 * frames and aftermath. presentSheet() connects one animation object to the sheet through the
 * transitioning delegate; the tests then read that object's type and the animation log. Frames
 * hold their end values at once, while completion needs the clock to move on by the duration.
 */
#include <gtest/gtest.h>

#include "foundation/app/GlobalCoordinator.h"
#include "foundation/app/PaymentTransitionAnimation.h"
#include "foundation/app/TransitioningDelegate.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Transition.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace vorn::test {
namespace {

// The fixture keeps the delegate and the animation, so both outlive the sheet and can be read
// after it has gone.
class PaymentTransitionTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    detail = std::make_shared<ui::ViewController>();
    window = ui::Window::makeKeyWindowWithRoot(detail);
    runPending();
  }
  void TearDown() override {
    // The window and its root go before the base class takes down what they run on.
    window.reset();
    detail.reset();
    AppTest::TearDown();
  }
  // Presents a screen as the order detail presents the payment screen.
  std::shared_ptr<ui::ViewController> presentSheet() {
    auto sheet = std::make_shared<ui::ViewController>();
    animation = std::make_shared<PaymentTransitionAnimation>();
    // The second argument stays null because one object plays both directions: its type is
    // kPresent on the way up and kDismiss on the way down.
    delegate->setTransitionClass(animation, nullptr);
    sheet->setTransitioningDelegate(delegate);
    sheet->setModalPresentationStyle(ui::ModalPresentationStyle::Custom);
    EXPECT_TRUE(detail->presentViewController(sheet, true));
    return sheet;
  }

  std::shared_ptr<ui::ViewController> detail;
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<TransitioningDelegate> delegate = std::make_shared<TransitioningDelegate>();
  std::shared_ptr<PaymentTransitionAnimation> animation;
};

TEST_F(PaymentTransitionTest, TheSheetSlidesUpOverTheDetailAndDownAgainAfterwhichTheDetailIsCurrent) {
  // With the log emptied first, front() is this transition's first animation.
  ui::Animations::clearLog();
  auto sheet = presentSheet();
  ASSERT_FALSE(ui::Animations::log().empty());
  EXPECT_EQ(ui::Animations::log().front().duration, 0.25);
  EXPECT_EQ(animation->type, BaseAnimationController::kPresent);
  EXPECT_EQ(sheet->view()->frame(), (ui::Rect{0, 0, 320, 568})) << "risen into place";
  clock().advance(0.25);
  EXPECT_EQ(detail->presentedViewController(), sheet);
  EXPECT_FALSE(detail->view()->isHidden()) << "the detail stays behind the sheet";
  EXPECT_EQ(detail->view()->frame(), (ui::Rect{0, 0, 320, 568}));

  ui::Animations::clearLog();
  // The sheet is made current so that the last check proves the dismissal handed that place back
  // to the detail.
  GlobalCoordinator::sharedInstance()->setCurrentController(sheet);
  std::weak_ptr<ui::ViewController> weak = sheet;
  sheet->dismissViewControllerAnimated(true);
  EXPECT_EQ(animation->type, BaseAnimationController::kDismiss);
  ASSERT_FALSE(ui::Animations::log().empty());
  EXPECT_EQ(ui::Animations::log().front().duration, 0.25);
  EXPECT_EQ(sheet->view()->frame().y(), 568) << "sunk by the container's height";
  // Drops the test's own reference before the animation ends, so that the expired pointer shows
  // the transition released the sheet.
  sheet.reset();
  clock().advance(0.25);
  EXPECT_EQ(detail->presentedViewController(), nullptr);
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(GlobalCoordinator::sharedInstance()->currentController.lock(), detail);
}

TEST_F(PaymentTransitionTest, DurationsFollowTheType) {
  auto sheet = presentSheet();
  runPending();
  ui::TransitionContext::Setup setup;
  auto context = std::make_shared<ui::TransitionContext>(setup);
  const struct {
    int type;
    double duration;
  } cases[] = {{0, 0.25}, {1, 0.25}, {2, 0.5}, {3, 0.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // The type is set by hand, since presenting and dismissing would not reach all four values.
    animation->type = c.type;
    EXPECT_EQ(animation->transitionDuration(*context), c.duration);
  }
}

}  // namespace
}  // namespace vorn::test
