/*
 * Covers a screen holding one button with progress overlays and toasts, then checks them in three
 * ways: whether a tap through the Driver reaches the button, what the Renderer prints, and which
 * callbacks have run. The fixture's screen, button and tap count are shared by the tests. Work
 * left for a later turn of the loop needs runPending(), and timed endings need clock().advance(),
 * so the tests look just before and just after each deadline.
 */
#include <gtest/gtest.h>

#include "platform/drive/Driver.h"
#include "platform/drive/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace {

class OverlayTest : public vorn::test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    screen = std::make_shared<ui::ViewController>();
    window = ui::Window::makeKeyWindowWithRoot(screen);
    buy = std::make_shared<ui::Button>(ui::Rect{20, 400, 280, 44});
    buy->setName("buyButton");
    buy->setTitle("立即购买");
    // Counting here tells a touch that reached the button from one the Driver refused.
    buy->addTarget([this](ui::Control&) { ++taps; }, ui::ControlEvent::TouchUpInside);
    screen->view()->addSubview(buy);
    runPending();
  }
  std::shared_ptr<ui::ViewController> screen;
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<ui::Button> buy;
  int taps = 0;
};

TEST_F(OverlayTest, AnOverlayOnAViewKeepsTouchesFromWhatItCoversUntilHidden) {
  auto overlay = ui::ProgressOverlay::showOnView(screen->view(), true);
  overlay->setLabelText("正在提交");
  // The leading spaces belong to the expected text, so the overlay's depth in the printed tree is
  // checked too.
  EXPECT_NE(ui::Renderer::render().find("    Overlay \"正在提交\" spinner\n"), std::string::npos);
  auto blocked = ui::Driver::tap("buyButton");
  EXPECT_FALSE(blocked);
  EXPECT_EQ(blocked.error, "buyButton is under ProgressOverlay of ViewController, which takes the touch a finger there would make");
  EXPECT_EQ(taps, 0);

  bool hidden = false;
  // The block must be set before the hide that is to run it. hideForView() takes the overlay out
  // of its superview at once, but the block waits for the loop.
  overlay->completionBlock = [&] { hidden = true; };
  EXPECT_TRUE(ui::ProgressOverlay::hideForView(screen->view(), true));
  EXPECT_FALSE(overlay->superview());
  EXPECT_FALSE(hidden) << "after the fade, on the next turn";
  runPending();
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(ui::Driver::tap("buyButton"));
  EXPECT_EQ(taps, 1);
  EXPECT_FALSE(ui::ProgressOverlay::hideForView(screen->view(), true)) << "none left";
}

TEST_F(OverlayTest, ATextOnlyOverlayGoesAfterItsDelay) {
  auto overlay = ui::ProgressOverlay::showOnView(screen->view(), true);
  overlay->setMode(ui::ProgressOverlayMode::Text);
  overlay->setLabelText("请正确输入支付密码");
  overlay->setMargin(10);
  // The delay of 2 counts from this call: at 1.9 the overlay is still found on the view, at 1.9 +
  // 0.2 = 2.1 it is gone.
  overlay->hide(true, 2);
  clock().advance(1.9);
  EXPECT_EQ(ui::ProgressOverlay::overlayForView(screen->view()), overlay);
  clock().advance(0.2);
  EXPECT_FALSE(ui::ProgressOverlay::overlayForView(screen->view()));
}

TEST_F(OverlayTest, TheSharedOverlayShowsItsStatusAndEndsInSuccessOrError) {
  ui::ProgressOverlay::showWithStatus("正在验证");
  EXPECT_TRUE(ui::ProgressOverlay::isVisible());
  EXPECT_EQ(ui::Renderer::renderLines().back(), "overlay: \"正在验证\"");
  const auto through = ui::Driver::tap("buyButton");
  EXPECT_TRUE(through) << "the shared overlay lets touches through: " << through.error;

  // The error replaces the status text in the same overlay and stays for the 1.5 given: still
  // visible at 1.4, gone at 1.6.
  ui::ProgressOverlay::dismissWithError("短信验证码错误", 1.5);
  EXPECT_EQ(ui::Renderer::renderLines().back(), "overlay: error \"短信验证码错误\"");
  clock().advance(1.4);
  EXPECT_TRUE(ui::ProgressOverlay::isVisible());
  clock().advance(0.2);
  EXPECT_FALSE(ui::ProgressOverlay::isVisible());

  ui::ProgressOverlay::show();
  ui::ProgressOverlay::dismissWithSuccess("注册成功");
  // No display time was given, so it follows from the text. 1.49 and then 1.51 fall on either side
  // of the expected 1.5.
  clock().advance(1.49);
  EXPECT_EQ(ui::Renderer::renderLines().back(), "overlay: success \"注册成功\"");
  clock().advance(0.02);
  EXPECT_FALSE(ui::ProgressOverlay::isVisible()) << "the display time of a short text is 1.5 seconds";

  ui::ProgressOverlay::showWithStatus("正在加载");
  ui::ProgressOverlay::dismiss();
  EXPECT_FALSE(ui::ProgressOverlay::isVisible());
  EXPECT_EQ(ui::ProgressOverlay::displayDurationForString(std::string(100, 'x')), 5.0);
  // 2.3 has no exact binary form, hence the comparison with a tolerance; 5.0 has one and can be
  // compared exactly.
  EXPECT_DOUBLE_EQ(ui::ProgressOverlay::displayDurationForString(std::string(30, 'x')), 2.3);
}

TEST_F(OverlayTest, ToastsComeOneAtATimeWithTheirCallbacks) {
  std::vector<std::string> log;
  auto options = ui::Toast::defaultOptions();
  options.kind = ui::ToastKind::NavigationBar;
  options.timeInterval = 1.0;
  options.text = "登录成功";
  ui::Toast::showNotification(
      options, [&] { log.push_back("in 1"); }, [&] { log.push_back("out 1"); });
  // The same options object is changed for the second toast. The first must still print its own
  // text and an empty subtitle, so a toast may not follow later changes to the caller's options.
  options.text = "已提交";
  options.subtitleText = "请稍候";
  ui::Toast::showNotification(
      options, [&] { log.push_back("in 2"); }, [&] { log.push_back("out 2"); });
  EXPECT_EQ(ui::Renderer::renderLines().back(), "toast: \"登录成功\" \"\"");
  // The toast on show is not counted as waiting, only the one behind it.
  EXPECT_EQ(ui::Toast::waiting(), 1u);
  runPending();
  EXPECT_EQ(log, std::vector<std::string>{"in 1"});
  clock().advance(0.9);
  EXPECT_EQ(log.size(), 1u);
  // 0.9 + 0.2 = 1.1 passes the interval of 1.0. The first toast's closing callback has to come
  // before the second's opening one.
  clock().advance(0.2);
  EXPECT_EQ(log, (std::vector<std::string>{"in 1", "out 1", "in 2"}));
  EXPECT_EQ(ui::Renderer::renderLines().back(), "toast: \"已提交\" \"请稍候\"");
  // Ends the second toast ahead of its interval. Its closing callback still runs, and with nothing
  // waiting no other toast follows.
  ui::Toast::dismissNotification(true);
  runPending();
  EXPECT_EQ(log.back(), "out 2");
  EXPECT_FALSE(ui::Toast::isShowingNotification());
}

}  // namespace
