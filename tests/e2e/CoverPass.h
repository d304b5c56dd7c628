#pragma once

#include <string>
#include <utility>
#include <vector>

#include "HeldPass.h"
#include "ScreenRoads.h"

namespace vorn::test {

// How the login ends in a case of the pass.
enum class LoginEnd {
  LockForgot,        // a minute away, the gesture lock's 忘记手势密码 and 确定
  LockOtherAccount,  // a minute away, the gesture lock's 登录其他帐号
  Refused,           // the server refuses the user's token (Status 50) at the next validation
  RunsOut,           // the login is seven days old at the next validation
  Logout,            // 退出登录 in the settings of the me tab
};

// What lies over the screen when the login ends: nothing but the screen, the gesture lock (a
// minute away), or the account-unlock screen an order-assistant push presents over it.
enum class Over { Nothing, Lock, PushScreen };

const char* endName(LoginEnd end);
const char* overName(Over over);

// What the pass finds wrong in a case, by the rule it breaks:
//  (l) no working login screen on the first tab once the login ended: it is not what shows, the
//      first tab is not chosen, a tab keeps a screen above its first, something else is presented,
//      the lock stays, or the login takes no typing or does not log in;
//  (t) something of the old user stays in the screen tree: the text of their orders, cards or
//      accounts, or an alert of theirs;
//  (o) an activity overlay or spinner is left up;
//  (g) a result did not close its screen and what lies over it;
//  (m) a payment the marketplace took is not shown as paid;
//  (r) the road itself could not be walked.
struct CoverMisfit {
  char rule;
  std::string what;
};

// A case of the login's end: a screen reached by its road with a user logged in, something laid
// over it, and the login ended one way (or by `ending`, vorn commands of the case's own).
struct LoginEndCase {
  LoginEndCase(std::string name, Login login, std::string road, Over over = Over::Nothing,
               LoginEnd end = LoginEnd::Refused)
      : name(std::move(name)), login(login), road(std::move(road)), over(over), end(end) {}
  std::string name;
  Login login;
  std::string road;
  Over over = Over::Nothing;
  LoginEnd end = LoginEnd::Refused;
  std::string ending;                                 // replaces `end` when set
  void (*market)(sim::MarketplaceState&) = nullptr;   // besides what the roads plant
  const char* scene = nullptr;                        // pushed at the road's end (ScreenRoad::scene)
  const char* held = nullptr;                         // the method the case holds, let go at its end
};

// A case of a result: a sheet reached by its road with its request held (or handed to Alipay), a
// push's screen presented over it, then the result let come (`answer`) and its alert answered.
struct ResultCase {
  std::string name;
  Login login;
  std::string road;
  std::string answer;
  const char* sheet;                                   // the class of the screen the result closes
  bool (*taken)(sim::MarketplaceState&) = nullptr;    // whether the marketplace took the money
  void (*market)(sim::MarketplaceState&) = nullptr;
};

// The app run by vorn's interpreter against the marketplace, as the held pass runs it, walking
// what lies over a screen when the login ends or a result comes; each case from a fresh start.
class CoverPassTest : public HeldPassTest {
 protected:
  using HeldPassTest::walk;
  using HeldPassTest::walkAll;
  // The marketplace as the screens' check meets it on the narrowest phone: every free text very long.
  void SetUp() override;
  std::vector<CoverMisfit> walk(const LoginEndCase& c);
  std::vector<CoverMisfit> walk(const ResultCase& c);
  void walkAll(const std::vector<LoginEndCase>& cases);
  void walkAll(const std::vector<ResultCase>& cases);

 protected:
  // The start of a case: a fresh home logged in as `login`, the roads' data and the case's.
  bool startCase(Login login, void (*market)(sim::MarketplaceState&), std::vector<CoverMisfit>& found);
  // Runs a road's commands (none: the start is the road).
  bool runRoad(const std::string& road);
  // Lays `over` over the screen shown.
  void layOver(Over over, std::vector<CoverMisfit>& found);
  void endLogin(LoginEnd end, std::vector<CoverMisfit>& found);
  // The gesture lock switched on for the user logged in, with the pattern kGesturePattern.
  void setGesture();
  static constexpr const char* kGesturePattern = "0125";
  // After the login ended: what must hold of the screen, then a login by `login`.
  void judgeTheEnd(Login login, const std::vector<std::string>& secrets, std::vector<CoverMisfit>& found);

  // Pushes the case's scene ("STORYBOARD/IDENTIFIER") on the stack shown; false when there is none.
  bool pushScene(const char* scene);

  std::string userId_;  // who was logged in at the road's end
};

// Whether a road of the screens' check starts from a fresh start rather than from what an earlier
// road of its part left.
bool roadStandsAlone(const RoadGroup& group, std::size_t index);

// An order-assistant push for the user: its alert's 确定 presents the account-unlock screen over
// the screen shown.
std::string assistantPush(const std::string& userId);

// The cases: every screen a logged-in road of the screens' check reaches, by part, meeting the
// ways of ending and what lies over in turn; the payment sheet's own cases; the results.
std::vector<std::string> loginEndParts();
std::vector<LoginEndCase> loginEndCases(const std::string& part);
std::vector<ResultCase> resultCases();
// The requests that raise an activity overlay, each left by the back item while its reply is held.
HeldGroup overlayRoads();

}  // namespace vorn::test
