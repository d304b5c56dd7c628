/*
 * Checks the screens on which a logged-in user sets, changes or switches off the pattern. Type 1
 * of the setting screen takes a new pattern twice; type 0 first asks for the current one and
 * counts misses in counters of its own, apart from those of the lock screen. Tests present a
 * screen over the tab bar, draw or tap, move the simulated clock past the timed displays, and then
 * read the message line, the stored settings and the analytics events. The fixture begins with a
 * stored pattern that is switched on, so a test of a first pattern has to remove it.
 */
#include "account/gesture/GestureIndicator.h"
#include "account/gesture/GestureLockTest.h"
#include "account/gesture/MeGesturePassWordManagerController.h"
#include "account/gesture/MeSetGesturePassWordController.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"

namespace vorn::test {
namespace {

class GestureSettingTest : public GestureLockTest {
 protected:
  // The type is set before the screen is presented, so the screen already has it when it appears.
  std::shared_ptr<MeSetGesturePassWordController> openSetting(long long type) {
    auto setting = std::make_shared<MeSetGesturePassWordController>();
    setting->setType(type);
    setting->reloadTable = [reloads = reloads] { ++*reloads; };
    present(setting);
    return setting;
  }
  std::shared_ptr<MeGesturePassWordManagerController> openSettings() {
    auto page = std::make_shared<MeGesturePassWordManagerController>();
    page->reloadTable = [reloads = reloads] { ++*reloads; };
    present(page);
    return page;
  }
  // Draws and lets the half-second error display run out.
  void drawAndWait(MeSetGesturePassWordController& setting, const std::string& pattern) {
    draw(*setting.gesturePassWord, pattern);
    clock().advance(0.5);
    runPending();
  }
  static std::string line(MeSetGesturePassWordController& setting) { return setting.messageLabel->text(); }

  // Shared with the screens, which may outlive the test that opened them.
  std::shared_ptr<int> reloads = std::make_shared<int>(0);
};

TEST_F(GestureSettingTest, AFirstPatternNeedsFourPointsTwiceAndTurnsTheLockOn) {
  // Undoes what the fixture stored, so that the user has no pattern yet.
  SettingProfileManager::saveGesturePassWord("", kUid);
  SettingProfileManager::setIsGesturePassWordOnWith(false, kUid);
  auto setting = openSetting(1);
  EXPECT_TRUE(setting->forgetBtn->isHidden());

  draw(*setting->gesturePassWord, "012");
  EXPECT_EQ(line(*setting), "至少连四个点，请重新输入");
  EXPECT_EQ(setting->messageLabel->textColor(), ui::Color::redColor());
  EXPECT_TRUE(setting->messageLabel->layer().animationForKey("shake"));
  // The preview shows even a drawing that is refused as too short.
  EXPECT_EQ(setting->gestureIndicator->indicators[2]->backgroundColor(), GesturePassWord::normalColor());
  clock().advance(0.5);
  runPending();

  drawAndWait(*setting, "0125");
  EXPECT_EQ(line(*setting), "请再次输入确认手势密码");
  EXPECT_EQ(setting->messageLabel->textColor(), ui::Color::greenColor());
  // A second drawing that differs drops the first as well, so the next 0125 counts as a first
  // drawing again and is asked for once more. A short drawing in between has the same effect.
  drawAndWait(*setting, "0124");
  EXPECT_EQ(line(*setting), "输入错误，请重新输入");
  drawAndWait(*setting, "0125");
  EXPECT_EQ(line(*setting), "请再次输入确认手势密码") << "the mismatch dropped the first drawing";
  drawAndWait(*setting, "01");
  drawAndWait(*setting, "0125");
  EXPECT_EQ(line(*setting), "请再次输入确认手势密码") << "so did the short one";

  // Watches the screen while the test drops its own reference below; the weak one expires only if
  // nothing else holds the screen once it has closed.
  std::weak_ptr<ui::ViewController> weak = setting;
  draw(*setting->gesturePassWord, "0125");
  EXPECT_EQ(line(*setting), "设置成功!");
  setting.reset();
  // The clock is not moved here: a first pattern closes the screen with the pending work alone,
  // whereas a change waits for the line's pulse.
  runPending();
  EXPECT_FALSE(flow());
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(*reloads, 1) << "the user centre's table is refreshed";
  EXPECT_TRUE(SettingProfileManager::isGesturePassWord("0125", kUid));
  EXPECT_TRUE(SettingProfileManager::getIsGesturePassWordOnWithUserId(kUid));
}

TEST_F(GestureSettingTest, ChangingAsksForTheCurrentPatternThenANewOneTwice) {
  auto page = openSettings();
  ASSERT_TRUE(page->tableView()->tapRow({1, 0}));
  runPending();
  auto setting = std::dynamic_pointer_cast<MeSetGesturePassWordController>(top());
  ASSERT_TRUE(setting);
  EXPECT_EQ(setting->type, 0);
  EXPECT_EQ(events().back(), "GesturePassWordReset");
  EXPECT_EQ(line(*setting), "请输入原手势密码");
  EXPECT_FALSE(setting->forgetBtn->isHidden());

  drawAndWait(*setting, "3456");
  EXPECT_EQ(line(*setting), "原密码错误1次，请重新输入");
  EXPECT_EQ(counter("gestureSetInputErrorCount"), 1);
  // Drawn without the half-second wait, so that the clock steps below count from the moment of the
  // match: 0.59 is just short of the 0.6 s pulse, 0.61 just past it.
  draw(*setting->gesturePassWord, kPattern);
  EXPECT_EQ(line(*setting), "验证成功!");
  clock().advance(0.59);
  EXPECT_EQ(line(*setting), "验证成功!") << "until the line's pulse has ended, 0.6 s on";
  clock().advance(0.02);
  EXPECT_EQ(line(*setting), "请输入新的手势密码");
  EXPECT_EQ(counter("gestureSetInputErrorCount"), 0);

  drawAndWait(*setting, "3456");
  EXPECT_EQ(line(*setting), "请再次输入确认手势密码");
  drawAndWait(*setting, "3456");
  // With the half second already waited this makes 0.61 s since the second drawing.
  clock().advance(0.11);  // the line's pulse of 0.6 s
  EXPECT_FALSE(flow());
  EXPECT_TRUE(SettingProfileManager::isGesturePassWord("3456", kUid));
  EXPECT_EQ(events().back(), "GesturePassWordResetSuccess");
}

TEST_F(GestureSettingTest, MissesOfTheCurrentPatternHaveTheirOwnLockout) {
  // Seeds a running lockout of the lock screen; if both screens shared their counters, the grid
  // here would open disabled.
  setCounter("gestureErrorTimeCount", nowSeconds());  // the lock screen's lockout
  setCounter("gestureInputErrorCount", 5);
  auto setting = openSetting(0);
  runPending();
  EXPECT_TRUE(setting->gesturePassWord->isUserInteractionEnabled()) << "the lock screen's lockout is not this one";
  // Three points are too few for a new pattern, but while the current one is asked for they are
  // simply a miss, and the fifth starts the lockout.
  for (int n = 0; n < 5; ++n) drawAndWait(*setting, "678");
  EXPECT_EQ(line(*setting), "4分59秒");
  EXPECT_FALSE(setting->gesturePassWord->isUserInteractionEnabled());
  // Half a second has passed since the last miss, so the current second may be one later than the
  // stored one.
  EXPECT_NEAR(counter("gestureSetErrorTimeCount"), nowSeconds(), 1);
  EXPECT_EQ(counter("gestureInputErrorCount"), 5) << "the lock screen's count is left alone";
  clock().advance(300);
  runPending();
  // After a lockout the line has the general prompt, not the one for the current pattern that the
  // screen opened with.
  EXPECT_EQ(line(*setting), "请输入手势密码");
  EXPECT_TRUE(setting->gesturePassWord->isUserInteractionEnabled());
}

TEST_F(GestureSettingTest, AStoredLockoutResumesForNoLongerThanItsLength) {
  struct Case {
    long long startedAgo;  // below 0: a start ahead of now (the clock was set back)
    const char* shown;
    bool enabled;
  };
  // The three outcomes are an expired start, a running one (299 - 100 = 199 seconds, or 3 minutes
  // 19) and one ahead of now, which counts from now.
  const Case kCases[] = {{400, "请输入手势密码", true}, {100, "3分19秒", false}, {-3600, "4分59秒", false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.startedAgo);
    setCounter("gestureSetErrorTimeCount", nowSeconds() - c.startedAgo);
    setCounter("gestureSetInputErrorCount", 5);
    auto setting = openSetting(0);
    runPending();
    EXPECT_EQ(line(*setting), c.shown);
    EXPECT_EQ(setting->gesturePassWord->isUserInteractionEnabled(), c.enabled);
    // A full 300 seconds ends even the lockout whose start was ahead, and both counters are then
    // back at 0 in each case.
    clock().advance(300);
    runPending();
    EXPECT_EQ(line(*setting), "请输入手势密码") << "over within its length";
    EXPECT_TRUE(setting->gesturePassWord->isUserInteractionEnabled());
    EXPECT_EQ(counter("gestureSetErrorTimeCount"), 0);
    EXPECT_EQ(counter("gestureSetInputErrorCount"), 0);
    // Closes this screen so that the next case can present its own from the same tab bar.
    home->dismissViewControllerAnimated(false);
    runPending();
  }
}

TEST_F(GestureSettingTest, TheSwitchTurnsTheLockOffAndOnAndKeepsThePattern) {
  // Stores a date first, so that its absence after switching off shows that it was removed.
  SettingProfileManager::setGesturePassWordDateByUid(kUid, platform::Date::now());
  auto page = openSettings();
  EXPECT_TRUE(page->isGesturePassWordOnSwich->isOn());
  page->isGesturePassWordOnSwich->setOn(false);
  // The test sends the change event itself after setting the switch, as a user's flip would.
  page->isGesturePassWordOnSwich->sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
  EXPECT_FALSE(SettingProfileManager::getIsGesturePassWordOnWithUserId(kUid));
  EXPECT_FALSE(SettingProfileManager::getGesturePassWordLastDateByUid(kUid));
  EXPECT_EQ(events().back(), "GesturePassWordSwichOff");
  page->isGesturePassWordOnSwich->setOn(true);
  page->isGesturePassWordOnSwich->sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
  EXPECT_TRUE(SettingProfileManager::getIsGesturePassWordOnWithUserId(kUid));
  EXPECT_EQ(events().back(), "GesturePassWordSwichOn");
  EXPECT_TRUE(SettingProfileManager::isGesturePassWord(kPattern, kUid));
}

TEST_F(GestureSettingTest, TheSettingsPageClosesWithoutAPatternOrAfterALogout) {
  // Without a pattern there is nothing to manage: the page closes by itself once the pending work
  // runs, and still has the opener's table refreshed.
  SettingProfileManager::saveGesturePassWord("", kUid);
  openSettings();
  runPending();
  EXPECT_FALSE(flow());
  EXPECT_EQ(*reloads, 1);

  SettingProfileManager::saveGesturePassWord(kPattern, kUid);
  openSettings();
  ASSERT_TRUE(flow());
  NetCenter::defaultCenter()->LoginOut();
  runPending();
  EXPECT_TRUE(loginScreen()) << "the settings closed, the login shows in their place";
  EXPECT_EQ(tabs->selectedIndex(), 0u);
}

TEST_F(GestureSettingTest, ForgettingTheCurrentPatternLogsOutAndShowsTheLogin) {
  // Both pairs of counters get misses, so that the checks at the end can tell which one is
  // cleared.
  setCounter("gestureInputErrorCount", 2);
  setCounter("gestureSetInputErrorCount", 2);
  auto page = openSettings();
  ASSERT_TRUE(page->tableView()->tapRow({1, 0}));
  runPending();
  auto setting = std::dynamic_pointer_cast<MeSetGesturePassWordController>(top());
  ASSERT_TRUE(setting);
  // The test keeps neither screen alive while the flow closes; the setting screen is let go below,
  // after its last use.
  page.reset();
  setting->forgetBtn->tap();
  // The event is sent on the tap, before the question is answered.
  EXPECT_EQ(events().back(), "GesturePassWordForgetSet");
  ASSERT_TRUE(ui::AlertStack::answer("确定"));
  setting.reset();
  runPending();
  EXPECT_FALSE(NetCenter::defaultCenter()->loginUser());
  EXPECT_EQ(tabs->selectedIndex(), 0u);
  EXPECT_TRUE(loginScreen()) << "the flow closed and the login shows";
  EXPECT_FALSE(SettingProfileManager::getIsGesturePassWordOnWithUserId(kUid));
  EXPECT_EQ(SettingProfileManager::getGesturePassWordWith(kUid).value_or(""), "");
  EXPECT_EQ(counter("gestureSetInputErrorCount"), 0);
  EXPECT_EQ(counter("gestureInputErrorCount"), 2) << "the lock screen's pair stays";
}

}  // namespace
}  // namespace vorn::test
