/*
 * Checks the lock that covers the app until the stored pattern is drawn. Tests ask the coordinator
 * for the lock, draw on its grid, move the simulated clock and then read the lock's line, the
 * stored counters and whether the coordinator still holds a lock. Misses and the start of a
 * lockout live in the user defaults under the user's id, which is why tests can seed them before
 * the lock opens. The lock can be left by the right pattern, by forgetting the pattern, by
 * choosing another user or by a logout, and each way leaves a different stored state.
 */
#include "account/gesture/GestureLockTest.h"
#include "account/gesture/MeGusturePassWordLoginController.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace vorn::test {
namespace {

class GestureLockScreenTest : public GestureLockTest {
 protected:
  // Returns what the coordinator holds afterwards: a new lock, the one already showing, or null
  // when there was nothing to ask for.
  std::shared_ptr<MeGusturePassWordLoginController> showLock() {
    coordinator->presentGestureViewController();
    runPending();
    return std::dynamic_pointer_cast<MeGusturePassWordLoginController>(coordinator->meGustureVC);
  }
  static std::string line(MeGusturePassWordLoginController& lock) { return lock.showLabel->text(); }
  // One wrong pattern (the stored one is 01258), with the half second after which the grid is back
  // to its normal look and ready for the next drawing.
  void miss(MeGusturePassWordLoginController& lock) {
    draw(*lock.GesturePassWord, "036");
    clock().advance(0.5);
    runPending();
  }
};

TEST_F(GestureLockScreenTest, FiveMissesLockTheGridForFiveMinutes) {
  auto lock = showLock();
  ASSERT_TRUE(lock);
  auto cover = ui::Window::coverAbove(ui::kWindowLevelAlert);
  ASSERT_TRUE(cover) << "the lock lies over the app's window and its alerts";
  EXPECT_EQ(cover->rootViewController(), lock);
  EXPECT_EQ(lock->passWordHeight, GesturePassWord::getPassWordSize().height);
  for (int n = 1; n <= 4; ++n) {
    draw(*lock->GesturePassWord, "036");
    EXPECT_EQ(line(*lock), "已输错" + std::to_string(n) + "次");
    EXPECT_EQ(lock->showLabel->textColor(), ui::Color::redColor());
    EXPECT_EQ(lock->GesturePassWord->gestureButtons[3]->image()->name(), "GestureButton_error");
    clock().advance(0.5);
    runPending();
    EXPECT_EQ(lock->GesturePassWord->gestureButtons[3]->image()->name(), "GestureButton_Normal");
    EXPECT_EQ(counter("gestureInputErrorCount"), n);
  }
  // The fifth miss is an empty pattern: a touch that reaches no point counts like a wrong one.
  draw(*lock->GesturePassWord, "");
  runPending();
  // The countdown starts at 299 seconds, not 300, and shows 299 less the seconds passed. It reads
  // zero for the last second, and the grid opens only at 298 + 1 + 1 = 300.
  EXPECT_EQ(line(*lock), "4分59秒");
  EXPECT_FALSE(lock->GesturePassWord->isUserInteractionEnabled());
  // What is stored is the second at which the lockout began, not the time left.
  EXPECT_EQ(counter("gestureErrorTimeCount"), nowSeconds());
  lock->GesturePassWord->drag(ui::Point{200, 0});
  EXPECT_EQ(counter("gestureInputErrorCount"), 5) << "touches on a locked grid do nothing";
  EXPECT_EQ(line(*lock), "4分59秒");

  clock().advance(298);
  runPending();
  EXPECT_EQ(line(*lock), "0分1秒");
  clock().advance(1);
  runPending();
  EXPECT_EQ(line(*lock), "0分0秒");
  clock().advance(1);
  runPending();
  EXPECT_EQ(line(*lock), "请输入手势密码");
  EXPECT_TRUE(lock->GesturePassWord->isUserInteractionEnabled());
  EXPECT_EQ(counter("gestureInputErrorCount"), 0);
  EXPECT_EQ(counter("gestureErrorTimeCount"), 0);
  miss(*lock);
  EXPECT_EQ(line(*lock), "已输错1次") << "a new count after the lockout";
}

TEST_F(GestureLockScreenTest, TheRightPatternAfterMissesUnlocksAndClearsTheCount) {
  auto lock = showLock();
  // Four misses are one short of a lockout, so the grid still takes the right pattern.
  for (int n = 0; n < 4; ++n) miss(*lock);
  draw(*lock->GesturePassWord, kPattern);
  EXPECT_EQ(line(*lock), "验证成功!");
  EXPECT_EQ(lock->showLabel->textColor(), ui::Color::greenColor());
  EXPECT_EQ(counter("gestureInputErrorCount"), 0);
  std::weak_ptr<ui::ViewController> weak = lock;
  // The test lets go of its own reference, so that the weak one can tell whether anything else
  // keeps the lock alive after it closes.
  lock.reset();
  runPending();
  EXPECT_TRUE(coordinator->meGustureVC) << "until the line's pulse has ended";
  clock().advance(0.61);  // up over 0.2 s, back over 0.2 s after 0.2 s
  EXPECT_FALSE(coordinator->meGustureVC);
  EXPECT_TRUE(weak.expired());
  EXPECT_TRUE(NetCenter::defaultCenter()->loginUser());
}

TEST_F(GestureLockScreenTest, StoredCountersCarryMissesAndLockoutsAcrossLaunches) {
  struct Case {
    long long misses;
    std::optional<long long> startedAgo;  // none: no lockout stored; below 0: a start ahead of now
    const char* shown;
    bool enabled;
  };
  // The time shown is 299 less the age of the start: 100 seconds ago gives 199, which is 3 minutes
  // 19. From an age of 300 on the lockout is over.
  const Case cases[] = {
      {3, std::nullopt, "您已输错3次", true},
      {5, 100, "3分19秒", false},
      {5, 300, "请输入手势密码", true},
      {5, 4000, "请输入手势密码", true},
      // The clock was set back an hour: the lockout runs its length from now, no longer.
      {5, -3600, "4分59秒", false},
      {5, -1, "4分59秒", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown + std::string(" ") + std::to_string(c.startedAgo.value_or(0)));
    setCounter("gestureInputErrorCount", c.misses);
    // A stored 0 stands for no lockout.
    setCounter("gestureErrorTimeCount", c.startedAgo ? nowSeconds() - *c.startedAgo : 0);
    auto lock = showLock();
    ASSERT_TRUE(lock);
    EXPECT_EQ(line(*lock), c.shown);
    EXPECT_EQ(lock->GesturePassWord->isUserInteractionEnabled(), c.enabled);
    // A start ahead of now is rewritten to now. Left as stored, a start 3600 seconds ahead would
    // stretch the five minutes by an hour.
    if (c.startedAgo && *c.startedAgo < 0) {
      EXPECT_EQ(counter("gestureErrorTimeCount"), nowSeconds()) << "the start is taken as now";
      clock().advance(299);
      runPending();
      EXPECT_EQ(line(*lock), "0分0秒");
      clock().advance(1);
      runPending();
      EXPECT_EQ(line(*lock), "请输入手势密码");
      EXPECT_TRUE(lock->GesturePassWord->isUserInteractionEnabled());
    }
    // An expired lockout is cleaned up as the lock opens, both counters together, so the old five
    // misses do not count against the next drawing.
    if (c.startedAgo && *c.startedAgo >= 300) {
      EXPECT_EQ(counter("gestureInputErrorCount"), 0);
      EXPECT_EQ(counter("gestureErrorTimeCount"), 0);
    }
    // Stored misses add up with new ones: 3 + 2 = 5 starts a lockout. The line still has its first
    // value after the half second that the last miss lets pass.
    if (c.misses == 3) {
      EXPECT_EQ(lock->showLabel->textColor(), ui::Color::redColor());
      miss(*lock);
      miss(*lock);
      EXPECT_EQ(line(*lock), "4分59秒") << "two more misses make five";
    }
    // Takes this lock away, since the next case would otherwise be handed the same one instead of
    // a lock that reads the new counters.
    lock->RemoveGusture();
    runPending();
  }
}

// The app becoming active again while the lock shows (background, a minute, active) asks for
// the lock once more: the one lock stays the only one, and whichever way it is left, nothing of
// it stays on the window.
TEST_F(GestureLockScreenTest, TheLockShowsOnceHoweverOftenItIsAskedFor) {
  struct Case {
    const char* what;
    std::function<void(MeGusturePassWordLoginController&)> leave;
    bool loggedInAfter;
  };
  const Case kCases[] = {
      {"forgotten pattern",
       [](MeGusturePassWordLoginController& lock) {
         lock.forgotButton->tap();
         ASSERT_TRUE(ui::AlertStack::answer("确定"));
       },
       false},
      {"another user", [](MeGusturePassWordLoginController& lock) { lock.otherUserButton->tap(); }, false},
      {"the right pattern",
       [this](MeGusturePassWordLoginController& lock) {
         draw(*lock.GesturePassWord, kPattern);
         // One second is longer than the 0.6 s pulse after which the lock goes.
         clock().advance(1);
       },
       true},
  };
  // Counts by the grid's name through the views of every window, so a lock left behind is found
  // even when the coordinator no longer holds it.
  auto locksOnWindow = [] {
    int n = 0;
    for (const auto& shown : ui::Window::windows())
      for (const auto& view : shown->subviews())
        if (view->find("GesturePassWord")) ++n;
    return n;
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // The cases before may have logged the user out and wiped the pattern and the switch, so each
    // case sets up all three again.
    if (!NetCenter::defaultCenter()->loginUser()) logIn(kUid);
    SettingProfileManager::saveGesturePassWord(kPattern, kUid);
    SettingProfileManager::setIsGesturePassWordOnWith(true, kUid);
    auto lock = showLock();
    ASSERT_TRUE(lock);
    // Asking again 61 seconds later must not move the stored date, which stays that of the first
    // showing.
    const auto shownAt = SettingProfileManager::getGesturePassWordLastDateByUid(kUid);
    clock().advance(61);
    EXPECT_EQ(showLock(), lock) << "the lock that shows stays the one";
    EXPECT_EQ(locksOnWindow(), 1);
    EXPECT_EQ(SettingProfileManager::getGesturePassWordLastDateByUid(kUid), shownAt);

    c.leave(*lock);
    runPending();
    EXPECT_FALSE(coordinator->meGustureVC);
    EXPECT_EQ(locksOnWindow(), 0) << "no lock with dead buttons is left";
    EXPECT_EQ(bool(NetCenter::defaultCenter()->loginUser()), c.loggedInAfter);
    // A way out that logs out presents the login on the tab bar; it is dismissed so that the next
    // case starts from bare tabs.
    if (auto login = loginScreen()) {
      tabs->dismissViewControllerAnimated(false);
      runPending();
    }
    lock->RemoveGusture();  // harmless once the lock is gone
    EXPECT_FALSE(coordinator->meGustureVC);
  }
}

TEST_F(GestureLockScreenTest, ALogoutOrAMissingPatternTakesTheLockAway) {
  auto lock = showLock();
  ASSERT_TRUE(coordinator->meGustureVC);
  // The lock goes within the logout call itself, before any pending work is run.
  NetCenter::defaultCenter()->LoginOut();
  EXPECT_FALSE(coordinator->meGustureVC);
  runPending();

  logIn(kUid);
  SettingProfileManager::saveGesturePassWord("", kUid);
  showLock();
  EXPECT_FALSE(coordinator->meGustureVC) << "nothing to ask for";
  EXPECT_FALSE(SettingProfileManager::getIsGesturePassWordOnWithUserId(kUid));
}

TEST_F(GestureLockScreenTest, ForgettingThePatternLogsOutTurnsTheLockOffAndShowsTheLogin) {
  // The setting screen keeps its own miss count; forgetting the pattern here clears that one too,
  // and the seeded 2 makes this visible.
  setCounter("gestureSetInputErrorCount", 2);
  auto lock = showLock();
  lock->forgotButton->tap();
  ASSERT_TRUE(ui::AlertStack::top());
  ASSERT_TRUE(ui::AlertStack::answer("取消"));
  EXPECT_TRUE(coordinator->meGustureVC);
  lock->forgotButton->tap();
  ASSERT_TRUE(ui::AlertStack::answer("确定"));
  runPending();
  EXPECT_FALSE(coordinator->meGustureVC);
  EXPECT_FALSE(NetCenter::defaultCenter()->loginUser());
  // The fixture selects tab 1, so 0 shows that the tab was changed.
  EXPECT_EQ(tabs->selectedIndex(), 0u);
  EXPECT_TRUE(loginScreen());
  EXPECT_FALSE(SettingProfileManager::getIsGesturePassWordOnWithUserId(kUid));
  EXPECT_EQ(SettingProfileManager::getGesturePassWordWith(kUid).value_or(""), "");
  EXPECT_EQ(counter("gestureSetInputErrorCount"), 0);
}

// Unlike forgetting the pattern, this asks no question and leaves pattern and switch stored for
// the user's next login; only the misses are cleared.
TEST_F(GestureLockScreenTest, AnotherUserLogsOutButKeepsThePattern) {
  setCounter("gestureInputErrorCount", 2);
  auto lock = showLock();
  lock->otherUserButton->tap();
  runPending();
  EXPECT_FALSE(coordinator->meGustureVC);
  EXPECT_FALSE(NetCenter::defaultCenter()->loginUser());
  EXPECT_TRUE(loginScreen());
  EXPECT_EQ(counter("gestureInputErrorCount"), 0);
  EXPECT_TRUE(SettingProfileManager::isGesturePassWord(kPattern, kUid));
  EXPECT_TRUE(SettingProfileManager::getIsGesturePassWordOnWithUserId(kUid));
}

}  // namespace
}  // namespace vorn::test
