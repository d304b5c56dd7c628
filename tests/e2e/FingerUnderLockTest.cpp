// Under the gesture lock vorn acts as a finger does: every command that stands for one is refused,
// saying that the lock takes every touch, and leaves the screen under it as it was: none pops,
// opens, picks, scrolls or types anything there. What arrives from outside still comes (the lock's
// own pass walks that). The table holds every command that stands for a finger, so that a new one
// meets the lock here too.
#include <set>
#include <string>
#include <vector>

#include "LockPass.h"
#include "ScreenText.h"
#include "support/AppTest.h"
#include "vorn/AppHost.h"
#include "vorn/Interpreter.h"

namespace vorn::test {
namespace {

// A screen reached by its road before the lock comes, and the commands refused over it.
struct Covered {
  const char* screen;
  const char* road;
  std::vector<const char*> commands;
};

const std::vector<Covered>& coveredScreens() {
  static const std::vector<Covered> all = {
      {"the mobile recharge page", "tap 话费充值",
       {"tap rechargeButton", "tap 流量充值", "type phoneNumber 136", "clear phoneNumber", "return phoneNumber", "return",
        "sms phoneNumber 13800138000", "captcha phoneNumber", "select phoneTableView 1 0", "swipe scrollView left", "swipe phoneTableView 1 0 left",
        "trace phoneTableView phoneNumber", "press rechargeButton", "back", "tab 1", "tab 我的", "search", "login"}},
      {"the point-card page", "tap 点卡充值", {"categories", "select tableView 0 0"}},
      {"an offer's order form", "open \"bVorn://GoodDetail?id=YX26010004&ServiceType=2\"; wait 1; tap paymentButton; wait 1",
       {"segment qtySegment +"}},
      {"a news page", "tap 资讯", {"link webView /news/article/3"}},
      {"the scanner's photo picker",
       "photo " VORN_SCRIPTS "/scripts/pictures/order.png; camera on; tap QRItem; tap albumItem",
       {"album " VORN_SCRIPTS "/scripts/pictures/order.png"}},
      {"the chat's picture sheet", "tab 消息; tap 客服; tap photoButton", {"alert 相机", "swipe alert up"}},
  };
  return all;
}

std::string commandWord(const std::string& command) { return command.substr(0, command.find(' ')); }

class FingerUnderLockTest : public LockPassTest {
 protected:
  std::string shown() {
    out.str("");
    attempt("show");
    return out.str();
  }
};

TEST_F(FingerUnderLockTest, EveryCommandThatStandsForAFingerIsRefusedUnderTheLockAndChangesNothing) {
  const std::string refusal = " lies under the window of MeGusturePassWordLoginController, which takes every touch";
  for (const auto& covered : coveredScreens()) {
    SCOPED_TRACE(covered.screen);
    std::vector<LockMisfit> found;
    if (!startCase(Login::Buyer, nullptr, found) || !runRoad(covered.road) || !layTheLock(found)) {
      ADD_FAILURE() << "the road: " << failure() << (found.empty() ? "" : found.front().what);
      continue;
    }
    const std::string before = shown();
    for (const char* command : covered.commands) {
      SCOPED_TRACE(command);
      err.str("");
      EXPECT_FALSE(attempt(command)) << "it ran under the lock";
      EXPECT_TRUE(has(err.str(), refusal)) << err.str();
      EXPECT_EQ(shown(), before) << "the screen under the lock changed";
    }
    // What lay under the lock takes the finger again once the pattern is drawn.
    if (!unlock(found)) ADD_FAILURE() << found.front().what;
  }
}

using FingerCommandsTest = AppTest;

// Every command that stands for a finger meets the lock in the table above, and only those.
TEST_F(FingerCommandsTest, TheTableHoldsEveryCommandThatStandsForAFinger) {
  const auto app = cli::makeApp();  // with the app's own commands
  std::set<std::string> met;
  for (const auto& covered : coveredScreens())
    for (const char* command : covered.commands) met.insert(commandWord(command));
  for (const auto& name : cli::Interpreter::commandNames()) {
    if (cli::Interpreter::standsForAFinger(name)) {
      EXPECT_TRUE(met.count(name)) << name << " stands for a finger and meets no lock here";
    } else {
      EXPECT_FALSE(met.count(name)) << name << " is in the table, but does not stand for a finger";
    }
  }
  // What the system hands the app, a service's answer, time, and looking do not stand for a finger.
  for (const char* arrives : {"open", "push", "pay", "signin", "agent", "feedback", "camera", "photo", "contacts", "wait",
                              "active", "background", "show", "shot", "expect", "hold", "release"})
    EXPECT_FALSE(cli::Interpreter::standsForAFinger(arrives)) << arrives;
}

}  // namespace
}  // namespace vorn::test
