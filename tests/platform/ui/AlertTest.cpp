/*
 * Checks how alerts and action sheets reach the user, how they are answered by button title
 * through the driver, and what their delegate is told. The screen writes the calls to a shared
 * log, which a test takes and thereby empties. An answer logs the click and the coming dismissal
 * during the call, while the end of the dismissal waits for the next turn, so runPending must run
 * before it is looked for. The later tests cover alerts lying over one another and a window lying
 * over them.
 */
#include <gtest/gtest.h>

#include "Recording.h"
#include "platform/drive/Driver.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace {

using Calls = std::vector<std::string>;
using vorn::test::CallLog;

// Both delegate interfaces have dismissal methods of the same names, and overriding those of the
// alert would hide those of the sheet; the using declarations keep both visible. A sheet's
// dismissals are not logged, so its tests see just the click.
class AlertScreen : public ui::ViewController, public ui::AlertViewDelegate, public ui::ActionSheetDelegate {
 public:
  explicit AlertScreen(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
  using ui::ActionSheetDelegate::didDismissWithButtonIndex;
  using ui::ActionSheetDelegate::willDismissWithButtonIndex;
  void clickedButtonAtIndex(ui::AlertView& alert, int index) override {
    // The tag tells apart alerts whose buttons bear the same title.
    log_->add("alert " + std::to_string(alert.tag()) + " clicked " + std::to_string(index));
  }
  void willDismissWithButtonIndex(ui::AlertView&, int index) override { log_->add("willDismiss " + std::to_string(index)); }
  void didDismissWithButtonIndex(ui::AlertView&, int index) override { log_->add("didDismiss " + std::to_string(index)); }
  void clickedButtonAtIndex(ui::ActionSheet&, int index) override { log_->add("sheet clicked " + std::to_string(index)); }

 private:
  std::shared_ptr<CallLog> log_;
};

class AlertTest : public vorn::test::AppTest {
 protected:
  // The base class is set up first, and the pending work of showing the window is run, so that it
  // does not mix with what a test does next.
  void SetUp() override {
    AppTest::SetUp();
    screen = std::make_shared<AlertScreen>(log);
    window = ui::Window::makeKeyWindowWithRoot(screen);
    runPending();
  }
  std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
  std::shared_ptr<AlertScreen> screen;
  std::shared_ptr<ui::Window> window;
};

TEST_F(AlertTest, AnsweredByTitleTellsTheDelegateTheButtonIndexWithTheCancelButtonFirst) {
  auto alert = ui::AlertView::make("温馨提示", "您的帐号为快捷登录帐号，请直接用手机号快捷登录", screen, "取消", {"手机号快捷登录"});
  alert->setTag(7);
  alert->show();
  ASSERT_EQ(ui::AlertStack::shown().size(), 1u);
  EXPECT_EQ(alert->renderLine(),
            "alert: \"温馨提示\" \"您的帐号为快捷登录帐号，请直接用手机号快捷登录\" [取消] [手机号快捷登录]");

  // The weak pointer shows how long the alert lives once the test has let go of its own reference.
  std::weak_ptr<ui::AlertView> weakAlert = alert;
  alert.reset();  // the screen holds it while it shows
  ASSERT_TRUE(ui::Driver::answerAlert("手机号快捷登录"));
  EXPECT_EQ(log->take(), (Calls{"alert 7 clicked 1", "willDismiss 1"}));
  // The alert leaves the stack within the answer itself, before didDismiss is sent.
  EXPECT_TRUE(ui::AlertStack::shown().empty());
  runPending();
  EXPECT_EQ(log->take(), (Calls{"didDismiss 1"}));
  // Nothing holds the alert after its dismissal is over; a reference left behind in the stack or a
  // pending call would show here.
  EXPECT_TRUE(weakAlert.expired());
}

TEST_F(AlertTest, AnsweringWithAMissingButtonOrWithoutAnAlertIsAClearError) {
  auto result = ui::Driver::answerAlert("确定");
  EXPECT_FALSE(result);
  EXPECT_EQ(result.error, "no alert is shown");

  ui::AlertView::make("", "很抱歉", nullptr, "确定")->show();
  result = ui::Driver::answerAlert("取消");
  EXPECT_FALSE(result);
  EXPECT_EQ(result.error, "the alert \"\" has no button [取消] (buttons: [确定])");
  // The refused answer left the alert up, so the right title still works. It has no delegate, and
  // is answered all the same.
  EXPECT_TRUE(ui::Driver::answerAlert("确定"));
}

TEST_F(AlertTest, TheLastAlertShownIsAnsweredFirstAndBlocksTheScreenBeneath) {
  auto button = std::make_shared<ui::Button>(ui::Rect{0, 0, 100, 40});
  button->setName("okButton");
  int taps = 0;
  // Counting taps, rather than noting one, shows at the end that the blocked tap was dropped and
  // not delivered late.
  button->addTarget([&](ui::Control&) { ++taps; }, ui::ControlEvent::TouchUpInside);
  screen->view()->addSubview(button);

  auto first = ui::AlertView::make("一", "", screen, "确定");
  first->setTag(1);
  auto second = ui::AlertView::make("二", "", screen, "确定");
  second->setTag(2);
  first->show();
  second->show();
  auto blocked = ui::Driver::tap("okButton");
  EXPECT_FALSE(blocked);
  EXPECT_NE(blocked.error.find("alert: \"二\""), std::string::npos) << blocked.error;

  // Both alerts have a button of this title, so the same call made twice answers the upper one and
  // then the one beneath.
  ui::Driver::answerAlert("确定");
  ui::Driver::answerAlert("确定");
  auto calls = log->take();
  EXPECT_EQ(calls[0], "alert 2 clicked 0");
  // Each answer logs a click and a willDismiss, so the second click is at place 2. No turn runs
  // between the answers, so no didDismiss comes in between.
  EXPECT_EQ(calls[2], "alert 1 clicked 0");
  EXPECT_TRUE(ui::Driver::tap("okButton"));
  EXPECT_EQ(taps, 1);
}

TEST_F(AlertTest, ActionSheetPutsDestructiveFirstAndCancelLast) {
  auto sheet = ui::ActionSheet::make("请选择", screen, "取消", "", {"相机", "照片库"});
  // Indices follow the order on the sheet: 相机 is 0, 照片库 is 1, and the cancel button comes after
  // them as 2, where an alert would give it 0.
  EXPECT_EQ(sheet->cancelButtonIndex(), 2);
  sheet->showInView(screen->view());
  EXPECT_EQ(sheet->renderLine(), "sheet: \"请选择\" [相机] [照片库] [取消]");
  ASSERT_TRUE(ui::Driver::answerAlert("照片库"));
  EXPECT_EQ(log->take(), (Calls{"sheet clicked 1"}));

  auto withDestructive = ui::ActionSheet::make("", screen, "取消", "删除", {"保存图片"});
  EXPECT_EQ(withDestructive->destructiveButtonIndex(), 0);
  // The destructive button takes 0 and moves the other choices up by one.
  EXPECT_EQ(withDestructive->firstOtherButtonIndex(), 1);
  EXPECT_EQ(withDestructive->cancelButtonIndex(), 2);
}

TEST_F(AlertTest, DismissingInCodeSkipsTheClickButStillTellsOfTheDismissal) {
  auto alert = ui::AlertView::make("", "m", screen, "确定");
  alert->show();
  alert->dismissWithClickedButtonIndex(0, false);
  runPending();
  EXPECT_EQ(log->take(), (Calls{"willDismiss 0", "didDismiss 0"}));
}

}  // namespace

namespace {

// Under a window laid over the whole screen above the alerts (a lock), an alert lies unseen and
// untouched, whether it came before the cover or while it shows; one raised by the cover's own
// screen lies over it. As the cover goes, the alert under it comes before the user.
TEST_F(AlertTest, AnAlertUnderACoverIsNeitherSeenNorTouchedUntilTheCoverGoes) {
  auto before = ui::AlertView::make("之前", "", screen, "确定");
  before->show();
  bool seen = false;
  // The callback waits for the alert to be really in view, so being in the stack is not enough to
  // run it.
  before->whenOnScreen([&] { seen = true; });
  auto coverScreen = std::make_shared<AlertScreen>(log);
  auto cover = std::make_shared<ui::Window>();
  // One level above the alerts is what puts this window over those raised from the screen below.
  cover->setWindowLevel(ui::kWindowLevelAlert + 1);
  cover->setRootViewController(coverScreen);
  cover->setHidden(false);
  runPending();
  EXPECT_FALSE(seen);
  auto meanwhile = ui::AlertView::make("之间", "", screen, "确定");
  meanwhile->show();
  // inFront is empty while shown still counts both alerts: one is what the user can reach, the
  // other is what is up.
  EXPECT_FALSE(ui::AlertStack::inFront());
  const auto refused = ui::Driver::answerAlert("确定");
  EXPECT_FALSE(refused);
  EXPECT_NE(refused.error.find("lies under the window of"), std::string::npos) << refused.error;
  EXPECT_EQ(ui::AlertStack::shown().size(), 2u);

  // The cover's own question lies over it, and is answered.
  auto own = ui::AlertView::make("锁的问题", "", coverScreen, "取消");
  own->show();
  EXPECT_EQ(ui::AlertStack::inFront(), own);
  EXPECT_EQ(ui::AlertStack::top(), own);
  ASSERT_TRUE(ui::Driver::answerAlert("取消"));
  // With the cover's own alert gone there is again nothing to reach, as the two others still lie
  // under the cover.
  EXPECT_FALSE(ui::AlertStack::inFront());

  cover->setHidden(true);
  // The later of the two comes forward first. The earlier one stays unseen until that is answered,
  // which is why `seen` is checked after the next answer.
  EXPECT_EQ(ui::AlertStack::inFront(), meanwhile);
  ASSERT_TRUE(ui::Driver::answerAlert("确定"));
  runPending();
  EXPECT_TRUE(seen) << "the alert from before comes before the user once the one over it is answered";
  ASSERT_TRUE(ui::Driver::answerAlert("确定"));
  EXPECT_TRUE(ui::AlertStack::shown().empty());
}

}  // namespace
