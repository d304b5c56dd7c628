/*
 * Drives the app through cases in which a login ends, or a held result arrives, while something
 * lies over a screen, and collects what then stands wrong. A case starts fresh, follows its road,
 * has something laid over it, gets its ending or answer, and is judged from the controller tree,
 * the view tree, the alerts and the printed screen. The steps append to one list of misfits; a
 * road that cannot be walked ends the case early, while a later failure is noted and the judging
 * still runs. The user's id must be stored before anything is laid over, because the push is
 * addressed to it.
 */
#include "CoverPass.h"

#include <algorithm>
#include <functional>
#include <set>
#include <utility>

#include "ScreenText.h"
#include "foundation/app/GlobalCoordinator.h"
#include "net/records/LoginUser.h"
#include "platform/core/Date.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/CurrentScreen.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "session/NetCenter.h"
#include "sim/LongTexts.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/SessionMethods.h"
#include "store/SettingProfileManager.h"

namespace vorn::test {

namespace {


// Compared for equality with the top alert's title, once each and in this order. An alert with
// another title is not answered by that loop and is counted as left over.
constexpr const char* kReloginTitles[] = {"为保障帐号安全，请重新登录", "手机被解绑，请重新登录"};

// Every login but the seller's gives the buyer's id, Login::None included.
const char* userOf(Login login) { return login == Login::Seller ? "10002" : "10001"; }

std::string loginTyped(Login login) {
  return login == Login::Seller ? "type userName seller02; type userPwd Seller#2026; tap loginButton"
                                : "type userName buyer01; type userPwd Buyer#2026; tap loginButton";
}

// A user object may exist with isLogin false; callers get null for that as well as for no user at
// all.
std::shared_ptr<LoginUser> loggedInNow() {
  auto user = NetCenter::defaultCenter()->loginUser();
  return user && user->isLogin ? user : nullptr;
}

// What of the user's must not stay once they are logged out: their orders' numbers, the card
// numbers and secrets they bought, the data of the accounts they bought.
std::vector<std::string> secretsOf(sim::MarketplaceState& state, const std::string& userId) {
  // A set, so a number met in several orders is looked for once.
  std::set<std::string> found;
  // A std::function rather than auto, because the lambda calls itself by name. It captures by
  // reference and must not outlive this call.
  std::function<void(const nlohmann::json&)> gather = [&](const nlohmann::json& value) {
    if (value.is_object()) {
      for (const auto& [key, inner] : value.items()) {
        // A number is dumped as its bare digits, 6222 as "6222". A string must be taken with get,
        // since dump would put quotes round it and no screen text would match.
        if ((key == "CardNumber" || key == "SellerIdCardNo") && !inner.is_null())
          found.insert(inner.is_string() ? inner.get<std::string>() : inner.dump());
        // Values under four bytes are skipped, since so short a text would match unrelated ones:
        // "12" is part of "128". The size counts bytes, not characters: one Chinese character in
        // UTF-8 has three and is skipped, two have six and are kept.
        if (key == "RegInfoRows" && inner.is_array())
          for (const auto& row : inner)
            if (row.value("Value", "").size() >= 4) found.insert(row.value("Value", ""));
        // Goes into every value whatever its key, so a card number is found at any depth; plain
        // values end the recursion.
        gather(inner);
      }
    } else if (value.is_array()) {
      for (const auto& inner : value) gather(inner);
    }
  };
  for (const auto& order : state.collection("orders")) {
    // The user counts on either side of an order; only an order where they are neither buyer nor
    // seller is passed over.
    if (order.value("BuyerId", "") != userId && order.value("SellerId", "") != userId) continue;
    found.insert(order.value("OrderId", ""));
    gather(order);
  }
  // These secrets are matched to no owner in the data, so they are taken for this one user and not
  // looked for with another.
  if (userId == "10001")
    for (const auto& secret : state.collection("payment").value("CardSecrets", nlohmann::json::array()))
      found.insert(secret.value("Secret", ""));
  // Missing fields were inserted as "", and the empty string is part of every text: left in, it
  // would be reported for each view.
  found.erase("");
  return {found.begin(), found.end()};
}

// Every controller the window reaches: its root, their children, what they present, the lock.
void gatherControllers(const std::shared_ptr<ui::ViewController>& controller,
                       std::vector<std::shared_ptr<ui::ViewController>>& out) {
  // The search of the list ends cycles and keeps a controller reached by two ways from being
  // listed twice.
  if (!controller || std::find(out.begin(), out.end(), controller) != out.end()) return;
  out.push_back(controller);
  for (const auto& child : controller->childViewControllers()) gatherControllers(child, out);
  // Only a controller without a parent is asked what it presents, so a presentation is followed
  // from the outermost container and not from each child.
  if (!controller->parentViewController()) gatherControllers(controller->presentedViewController(), out);
}

std::vector<std::shared_ptr<ui::ViewController>> screenTree() {
  std::vector<std::shared_ptr<ui::ViewController>> controllers;
  auto window = ui::Window::keyWindow();
  if (window) gatherControllers(window->rootViewController(), controllers);
  // The coordinator holds the lock itself, so it is added even when the window's root does not
  // lead to it.
  if (auto lock = GlobalCoordinator::sharedInstance()->meGustureVC) gatherControllers(lock, controllers);
  return controllers;
}

// A parent comes before its subviews, and a view already listed is not entered again.
void gatherViews(const std::shared_ptr<ui::View>& view, std::vector<std::shared_ptr<ui::View>>& out) {
  if (!view || std::find(out.begin(), out.end(), view) != out.end()) return;
  out.push_back(view);
  for (const auto& sub : view->subviews()) gatherViews(sub, out);
}

// Every view of the screen tree, shown or not, and every view laid over the windows.
std::vector<std::shared_ptr<ui::View>> viewTree() {
  std::vector<std::shared_ptr<ui::View>> views;
  for (const auto& window : ui::Window::windows()) gatherViews(window, views);
  // Adds the views of controllers that are not in a window now, such as those of unchosen tabs. A
  // controller whose view is not loaded adds nothing.
  for (const auto& controller : screenTree())
    if (controller->isViewLoaded()) gatherViews(controller->view(), views);
  return views;
}

// The phone's own question for the app's access to the address book: the system's, not the app's
// user's; it stays until answered, whoever is logged in.
bool isSystemQuestion(const ui::AlertBase& alert) { return has(alert.title(), "想访问您的"); }

std::string coverTextOf(const ui::View& view) {
  ui::ViewDescription d;
  view.describe(d);
  // The spaces keep the end of one field and the start of the next from forming a secret that
  // neither holds.
  std::string text = d.kind + " " + view.name() + " " + d.line + " " + d.text.value_or("");
  for (const auto& detail : d.details) text += " " + detail;
  return text;
}

// What of `secrets` the screen tree still holds, and the alerts left.
std::vector<std::string> leftOfTheUser(const std::vector<std::string>& secrets) {
  std::vector<std::string> left;
  // Hidden and covered views count too: text that is merely out of sight is still held.
  for (const auto& view : viewTree()) {
    const std::string text = coverTextOf(*view);
    for (const auto& secret : secrets)
      if (has(text, secret)) left.push_back("\"" + secret + "\" in " + text);
  }
  // Any alert but the system's question counts, so alerts that are expected must be answered
  // before this is called.
  for (const auto& alert : ui::AlertStack::shown())
    if (!isSystemQuestion(*alert)) left.push_back("the alert " + alert->renderLine());
  return left;
}

// Overlays and spinners at work anywhere in the tree.
std::vector<std::string> activityLeft() {
  std::vector<std::string> left;
  // The shared overlay counts only in its Progress state; in another state it is not taken as work
  // going on.
  if (auto shared = ui::ProgressOverlay::sharedOverlay();
      shared && shared->sharedState() == ui::ProgressOverlay::SharedState::Progress)
    left.push_back("the overlay \"" + shared->labelText() + "\"");
  for (const auto& view : viewTree()) {
    auto overlay = std::dynamic_pointer_cast<ui::ProgressOverlay>(view);
    // The None state leaves out the shared overlay reported above, so it is not named twice. The
    // superview is required because its name goes into the message.
    if (overlay && overlay->isShown() && overlay->sharedState() == ui::ProgressOverlay::SharedState::None &&
        overlay->superview())
      left.push_back("an overlay on " + overlay->superview()->name());
    auto spinner = std::dynamic_pointer_cast<ui::ActivityIndicator>(view);
    // A spinner that animates while hidden or outside a window is not counted.
    if (spinner && spinner->isAnimating() && spinner->window() && !spinner->isHidden())
      left.push_back("a spinner " + spinner->name());
  }
  return left;
}

// Whether the login flow is what the tab bar presents, the tab bar on its first tab with every
// stack at its first screen, and nothing else presented or laid over; else what is wrong.
std::string loginShownInPlaceOfAll() {
  auto window = ui::Window::keyWindow();
  auto tabs = window ? std::dynamic_pointer_cast<ui::TabBarController>(window->rootViewController()) : nullptr;
  if (!tabs) return "no tab bar at the root";
  // Each fault is appended as " ...;", so one call names them all and an empty string means all is
  // well. Only a missing tab bar returns at once, since the other checks need it.
  std::string wrong;
  if (tabs->selectedIndex() != 0) wrong += " tab " + std::to_string(tabs->selectedIndex()) + " is chosen;";
  for (const auto& tab : tabs->viewControllers()) {
    auto stack = std::dynamic_pointer_cast<ui::NavigationController>(tab);
    if (stack && stack->viewControllers().size() > 1)
      wrong += " the tab " + stack->viewControllers().front()->className() + " keeps " +
               stack->topViewController()->className() + ";";
  }
  auto flow = std::dynamic_pointer_cast<ui::NavigationController>(tabs->presentedViewController());
  // The order matters: front() may be called only once the stack is known to exist and not to be
  // empty. The branch that looks for something over the login runs only when the flow is the right
  // one.
  if (!flow || flow->viewControllers().empty() || flow->viewControllers().front()->className() != "MeLoginController") {
    auto presented = tabs->presentedViewController();
    wrong += presented ? " the tab bar presents " + presented->className() + ";" : " no login screen is presented;";
  } else if (auto over = flow->presentedViewController()) {
    wrong += " " + over->className() + " lies over the login;";
  }
  if (GlobalCoordinator::sharedInstance()->meGustureVC) wrong += " the gesture lock stays;";
  return wrong;
}

// Being in the tree does not mean being visible: a controller covered by another is found as well.
bool inTree(const char* className) {
  for (const auto& controller : screenTree())
    if (controller->className() == className) return true;
  return false;
}

// "a" and "b" give "a; b"; no lines give an empty string.
std::string joinedLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += (text.empty() ? "" : "; ") + line;
  return text;
}

// What the screens' check plants for its roads (offers, pictures, card passwords) on the narrowest
// phone, where the roads were written for very long texts.
void roadsData(sim::MarketplaceState& state) { plantLongTexts(state, sim::LongTexts::Very); }

}  // namespace

// An order-assistant push for the user: its alert's 确定 presents the account-unlock screen over
// the screen shown.
std::string assistantPush(const std::string& userId) {
  // The id is pasted in as it is, so it must hold nothing JSON would need escaped. layOver
  // recognises the push's alert by this title, so the two must change together.
  return "push {\"aps\":{\"alert\":{\"title\":\"订单助手\",\"body\":\"您的订单有人购买，请解除安全模式\"}},\"msgCategory\":5,"
         "\"msgId\":\"cover-assistant\",\"userId\":\"" +
         userId +
         "\",\"unlockType\":1,\"orderId\":\"O20260115100022\",\"gameName\":\"九霄云梦录\",\"gameAccount\":\"acct10002\","
         "\"bizOfferTypeName\":\"游戏帐号\",\"phoneNumber\":\"139****0002\",\"operatorNumber\":\"1069 0571 8888 6666\","
         "\"unlockWafeModeContent\":\"JCAQMS#acct10002#O20260115100022\"}";
}

const char* endName(LoginEnd end) {
  switch (end) {
    case LoginEnd::LockForgot: return "the lock's forgot";
    case LoginEnd::LockOtherAccount: return "the lock's other account";
    case LoginEnd::Refused: return "Status 50";
    case LoginEnd::RunsOut: return "the login running out";
    case LoginEnd::Logout: return "a logout";
  }
  // Every enumerator returns above; this serves only a value outside them.
  return "";
}

const char* overName(Over over) {
  switch (over) {
    case Over::Nothing: return "nothing";
    case Over::Lock: return "the lock";
    case Over::PushScreen: return "a push's screen";
  }
  return "";
}

void CoverPassTest::SetUp() {
  // The base goes first, as the clock read below belongs to it. A subclass that registers methods
  // of its own must do so after this SetUp, when the marketplace runs.
  HeldPassTest::SetUp();
  sim::Marketplace::Options options;
  options.clockStart = clock().now();
  options.manualClock = true;
  options.longTexts = sim::LongTexts::Very;
  ASSERT_TRUE(startMarketplace(marketplace, base, std::move(options)));
}

// The case's own data comes after the roads' data and can change it; beforeRoad comes last and
// finds the app started and both in place. When this returns true it has added no misfit.
bool CoverPassTest::startCase(Login login, void (*market)(sim::MarketplaceState&), std::vector<CoverMisfit>& found) {
  freshStart(login);
  marketplace->withState(roadsData);
  if (market) marketplace->withState(market);
  if (beforeRoad) beforeRoad();
  if (login != Login::None && !loggedInNow()) {
    found.push_back({'r', "the start did not log in: " + failure()});
    return false;
  }
  return true;
}

// An empty road succeeds without running a command.
bool CoverPassTest::runRoad(const std::string& road) { return road.empty() || attempt(road); }

void CoverPassTest::setGesture() {
  auto user = loggedInNow();
  // With nobody logged in nothing is set; layOver then reports that no lock came up.
  if (!user) return;
  SettingProfileManager::saveGesturePassWord(kGesturePattern, user->UserID);
  SettingProfileManager::setIsGesturePassWordOnWith(true, user->UserID);
}

void CoverPassTest::layOver(Over over, std::vector<CoverMisfit>& found) {
  switch (over) {
    case Over::Nothing:
      return;
    case Over::Lock:
      setGesture();
      // 61 is just past the minute after which the lock is due. The commands can succeed without a
      // lock appearing, so the coordinator is asked for it too.
      if (!attempt("background; wait 61; active") || !GlobalCoordinator::sharedInstance()->meGustureVC)
        found.push_back({'r', "no lock after a minute away: " + failure()});
      return;
    case Over::PushScreen:
      // The push arrives while the app is in the background, and its alert is looked for once the
      // app is active again.
      if (!attempt("background; " + assistantPush(userId_) + "; active")) {
        found.push_back({'r', "the push: " + failure()});
        return;
      }
      // The alert leads to the unlock screen unless a message list or an unlock screen shows.
      if (auto top = ui::AlertStack::top(); top && top->title() == "订单助手" && !attempt("alert 确定"))
        found.push_back({'r', "the push's alert: " + failure()});
      return;
  }
}

void CoverPassTest::endLogin(LoginEnd end, std::vector<CoverMisfit>& found) {
  const auto coordinator = GlobalCoordinator::sharedInstance();
  switch (end) {
    case LoginEnd::LockForgot:
    case LoginEnd::LockOtherAccount:
      // A lock already laid over the screen is used as it stands; otherwise one is raised here,
      // since the taps below need its buttons.
      if (!coordinator->meGustureVC) {
        setGesture();
        attempt("background; wait 61; active");
      }
      if (!attempt(end == LoginEnd::LockForgot ? "tap forgotButton; alert 确定" : "tap otherUserButton"))
        found.push_back({'r', "the lock's action: " + failure()});
      return;
    case LoginEnd::Refused: {
      auto user = loggedInNow();
      const std::string token = user ? user->Token : "";
      // This changes the marketplace alone. The app learns of it only when it next validates the
      // token, hence the wait that follows.
      marketplace->withState([&token](sim::MarketplaceState& state) { sim::session::revokeLogin(state, token, -2); });
      attempt("wait 180");
      return;
    }
    case LoginEnd::RunsOut:
      // One second more than the lifetime, so the login is too old whether or not the limit itself
      // still counts.
      if (auto user = NetCenter::defaultCenter()->loginUser())
        user->loginDate = platform::Date::now().addingTimeInterval(-NetCenter::kLoginLifetime - 1);
      attempt("wait 180");
      return;
    case LoginEnd::Logout:
      if (!attempt("tab 我的; select tableView 3 2; tap logOutBtn")) found.push_back({'r', "the logout: " + failure()});
      return;
  }
}

void CoverPassTest::judgeTheEnd(Login login, const std::vector<std::string>& secrets, std::vector<CoverMisfit>& found) {
  // While the user is logged in the other checks would only report what may rightly show, so the
  // judging stops here.
  if (loggedInNow()) {
    found.push_back({'l', "still logged in"});
    return;
  }
  // The relogin alert says why, and is answered first.
  for (const char* title : kReloginTitles)
    if (auto top = ui::AlertStack::top(); top && top->title() == title) attempt("alert 确定");
  // Emptied so that the text kept below is that of this one show, without the output of the road.
  out.str("");
  attempt("show");
  const std::string shown = out.str();
  if (const std::string wrong = loginShownInPlaceOfAll(); !wrong.empty())
    found.push_back({'l', "the login does not stand alone on the first tab:" + wrong + "\n" + shown});
  // Looked for before the login below: the same account comes back there, and its own data may
  // rightly show again.
  if (const auto left = leftOfTheUser(secrets); !left.empty()) found.push_back({'t', joinedLines(left)});
  if (const auto busy = activityLeft(); !busy.empty()) found.push_back({'o', "left up: " + joinedLines(busy)});
  if (has(shown, "screen: MeLoginController")) {
    // The system's question is answered as a user would, before typing.
    if (auto top = ui::AlertStack::top(); top && isSystemQuestion(*top)) attempt("alert 不允许");
    // All three must hold: the commands ran, a user is logged in, and the login screen has left
    // the tree instead of staying beneath another.
    if (!attempt(loginTyped(login)) || !loggedInNow() || inTree("MeLoginController"))
      found.push_back({'l', "the login screen does not log in: " + failure()});
  }
}

bool CoverPassTest::pushScene(const char* scene) {
  const std::string named = scene;
  const auto slash = named.find('/');
  // "Main/Detail" gives storyboard "Main" and identifier "Detail". Without a slash, find gives
  // npos and npos + 1 wraps to 0, so the whole name serves as both.
  auto made = ui::Storyboard::storyboardWithName(named.substr(0, slash))->instantiateViewControllerWithIdentifier(named.substr(slash + 1));
  const auto shown = ui::CurrentScreen::capture();
  if (!made || !shown.navigation) return false;
  shown.navigation->pushViewController(made, true);
  // Lets the push finish, so the next step meets the new screen.
  interpreter->settle();
  return true;
}

std::vector<CoverMisfit> CoverPassTest::walk(const LoginEndCase& c) {
  std::vector<CoverMisfit> found;
  if (!startCase(c.login, c.market, found)) return found;
  // Returning a new list loses nothing, as found is still empty after a good start.
  if (!runRoad(c.road)) return {{'r', "the road: " + failure()}};
  if (c.scene && !pushScene(c.scene)) return {{'r', std::string("no stack to push ") + c.scene + " on"}};
  auto user = loggedInNow();
  if (!user) return {{'r', "nobody is logged in at the road's end"}};
  userId_ = user->UserID;
  std::vector<std::string> secrets;
  // Read after the road, which may have made orders, and before the ending, while it is known
  // whose data to look for.
  marketplace->withState([&](sim::MarketplaceState& state) { secrets = secretsOf(state, userId_); });
  layOver(c.over, found);
  if (c.ending.empty()) {
    endLogin(c.end, found);
  } else if (!attempt(c.ending)) {
    found.push_back({'r', "the ending: " + failure()});
  }
  judgeTheEnd(c.login, secrets, found);
  // Let go only after the judging, so the screen is judged with the request still unanswered.
  if (c.held) holdControl().answer(std::string("let-go ") + c.held + " reply");
  return found;
}

std::vector<CoverMisfit> CoverPassTest::walk(const ResultCase& c) {
  std::vector<CoverMisfit> found;
  if (!startCase(c.login, c.market, found)) return found;
  if (!runRoad(c.road)) return {{'r', "the road: " + failure()}};
  userId_ = userOf(c.login);
  // Without the sheet the later check that it is gone would pass for nothing.
  if (!inTree(c.sheet)) return {{'r', std::string("the road does not show ") + c.sheet}};
  layOver(Over::PushScreen, found);
  // layOver does not complain when no alert came, so the screen itself is looked for here.
  if (!inTree("MessageUserUnlockViewController")) found.push_back({'r', "no push's screen lies over the sheet"});
  out.str("");
  if (!attempt(c.answer)) found.push_back({'r', "the result: " + failure()});
  // The result's alert, answered.
  if (ui::AlertStack::top() && !attempt("alert 确定")) found.push_back({'r', "the result's alert: " + failure()});
  out.str("");
  // The wait gives the closing time to finish before the tree is read.
  attempt("wait 3; show");
  const std::string shown = out.str();
  std::vector<std::string> left;
  // Both must be gone: a result that closes only the upper screen leaves the sheet, and "stays" is
  // reported for it.
  for (const char* screen : {c.sheet, "MessageUserUnlockViewController"})
    if (inTree(screen)) left.push_back(std::string(screen) + " stays");
  if (!left.empty()) found.push_back({'g', joinedLines(left) + "\n" + shown});
  if (const auto busy = activityLeft(); !busy.empty()) found.push_back({'o', "left up: " + joinedLines(busy)});
  bool paid = false;
  if (c.taken) marketplace->withState([&](sim::MarketplaceState& state) { paid = c.taken(state); });
  // Judged only when the marketplace says it took the money; a case without `taken` leaves paid
  // false and skips this. Either text on the screen means the order is still offered for payment.
  if (paid && (has(shown, "等待付款") || has(shown, "立即支付")))
    found.push_back({'m', "the marketplace took the money; the order shows unpaid:\n" + shown});
  // Something shows afterwards: the sheet's opener, or where its result leads.
  if (!ui::CurrentScreen::capture().controller) found.push_back({'g', "no screen shows"});
  return found;
}

void CoverPassTest::walkAll(const std::vector<LoginEndCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // ADD_FAILURE does not end the test, so every misfit is reported and the remaining cases still
    // run.
    for (const auto& misfit : walk(c))
      ADD_FAILURE() << c.name << ", " << overName(c.over) << " over it, the login ended by "
                    << (c.ending.empty() ? endName(c.end) : c.ending) << ":\n  (" << misfit.rule << ") " << misfit.what;
  }
}

void CoverPassTest::walkAll(const std::vector<ResultCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& misfit : walk(c))
      ADD_FAILURE() << c.name << ", a push's screen over the sheet:\n  (" << misfit.rule << ") " << misfit.what;
  }
}

}  // namespace vorn::test
