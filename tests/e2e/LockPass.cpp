/*
 * Walks the app to a screen, lays the gesture lock over it and checks that the lock stays whole
 * and in front while links, pushes and answers arrive from outside. lockCases picks the roads and
 * their arrivals, walkAll runs walk on each, and walk records the alerts and the screen, lays the
 * lock, judges it again after an arrival, then ends the login or draws the gesture and compares
 * with what it recorded. The steps share one list of misfits, each a rule letter and a sentence,
 * which walkAll turns into test failures. The order matters: the state to compare with must be
 * taken before the lock comes.
 */
#include "LockPass.h"

#include <algorithm>
#include <utility>

#include "ScreenText.h"
#include "foundation/app/GlobalCoordinator.h"
#include "net/records/LoginUser.h"
#include "platform/drive/Driver.h"
#include "platform/outside/Alipay.h"
#include "platform/outside/WeChat.h"
#include "platform/render/TextInk.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/CurrentScreen.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "session/NetCenter.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/SessionMethods.h"

namespace vorn::test {

namespace {

// What a person must reach on the lock: its two ways out and the nine points of its grid.
std::vector<std::string> lockControls() {
  // These are view names, looked up under the lock's view by judgeTheLock. The loop gives
  // gestureButton0 to gestureButton8, the same names unlock builds its trace from, so both must
  // change together.
  std::vector<std::string> names = {"forgotButton", "otherUserButton"};
  for (int i = 0; i < 9; ++i) names.push_back("gestureButton" + std::to_string(i));
  return names;
}

// Puts a parent before its children and keeps hidden views too. The view must not be null.
// judgeTheLock uses the list twice: as what to measure, and to tell the lock's own views from
// others.
void gatherLockViews(const std::shared_ptr<ui::View>& view, std::vector<std::shared_ptr<ui::View>>& out) {
  out.push_back(view);
  for (const auto& sub : view->subviews()) gatherLockViews(sub, out);
}

// Searches depth first and stops at the first match, so a later view of the same name is not
// found. Null in, or no match, gives null.
std::shared_ptr<ui::View> findIn(const std::shared_ptr<ui::View>& view, const std::string& name) {
  if (!view) return nullptr;
  if (view->name() == name) return view;
  for (const auto& sub : view->subviews())
    if (auto found = findIn(sub, name)) return found;
  return nullptr;
}

// An unnamed field is left out because walk starts the editing with a tap command that names the
// field.
bool editable(const ui::View& view) {
  if (view.name().empty() || !view.isVisibleOnScreen()) return false;
  if (auto* field = dynamic_cast<const ui::TextField*>(&view)) return field->isEnabled();
  if (auto* text = dynamic_cast<const ui::TextView*>(&view)) return text->isEditable();
  return false;
}

// A hidden view ends the search of its whole subtree. Null is accepted, so a bar's title view or
// an item's custom view can be passed on without a check.
void gatherFields(const std::shared_ptr<ui::View>& view, std::vector<std::shared_ptr<ui::View>>& out) {
  if (!view || view->isHidden()) return;
  if (editable(*view)) out.push_back(view);
  for (const auto& sub : view->subviews()) gatherFields(sub, out);
}

// The fields a finger may start editing on the screen shown: a navigation bar's first (its title
// view's, its items' views), then the screen's own.
std::vector<std::shared_ptr<ui::View>> fieldsShown() {
  std::vector<std::shared_ptr<ui::View>> fields;
  const auto cs = ui::CurrentScreen::capture();
  if (cs.navigation && cs.controller) {
    auto item = cs.controller->navigationItem();
    gatherFields(item->titleView(), fields);
    for (const auto* side : {&item->leftBarButtonItems(), &item->rightBarButtonItems()})
      for (const auto& barItem : *side)
        if (barItem) gatherFields(barItem->customView(), fields);
  }
  // These come after the bar's fields because walk taps only the first of the list; a screen field
  // is chosen only when the bar offers none.
  for (const auto& view : cs.screenViews) gatherFields(view, fields);
  return fields;
}

// An alert is known by its rendered line, so the comparison before and after the lock is one of
// text: two alerts that render alike count as the same.
std::vector<std::string> alertTitles() {
  std::vector<std::string> titles;
  for (const auto& alert : ui::AlertStack::shown()) titles.push_back(alert->renderLine());
  return titles;
}

// A user object can exist without being logged in; that counts as nobody, so callers need only
// test for null.
std::shared_ptr<LoginUser> userNow() {
  auto user = NetCenter::defaultCenter()->loginUser();
  return user && user->isLogin ? user : nullptr;
}

// An empty string means that nothing is presented, or that there is no tab controller yet. walk
// relies on this to tell whether a link opened a screen over the tabs.
std::string presentedOverTheTabs() {
  auto tabs = GlobalCoordinator::sharedInstance()->MainTabBarController;
  auto presented = tabs ? tabs->presentedViewController() : nullptr;
  return presented ? presented->className() : "";
}

std::string currentScreen() {
  auto shown = ui::CurrentScreen::capture().controller;
  return shown ? shown->className() : "(none)";
}

}  // namespace

// The names complete the messages, as in "after an offer's link". The empty string is reached only
// by a value outside the enum.
const char* arrivalName(Arrival arrival) {
  switch (arrival) {
    case Arrival::OfferLink: return "an offer's link";
    case Arrival::PayCodeLink: return "a payment code's link";
    case Arrival::CardOrderLink: return "a card order's link";
    case Arrival::ExpiredPayCode: return "a cancelled order's payment code";
    case Arrival::MessagePush: return "an order message pushed";
    case Arrival::OrderAssistant: return "an order-assistant message";
    case Arrival::Alipay: return "Alipay's return";
    case Arrival::Share: return "WeChat's answer to a share";
    case Arrival::SignIn: return "an outside sign-in's answer";
    case Arrival::Refused: return "Status 50";
  }
  return "";
}

// Built at the first call and handed out by reference from then on. It lists all ten arrivals by
// hand, so a new one has to be added here as well as in arrivalName and arrive.
const std::vector<Arrival>& arrivals() {
  static const std::vector<Arrival> all = {Arrival::OfferLink,      Arrival::OrderAssistant, Arrival::Refused,
                                           Arrival::PayCodeLink,    Arrival::Alipay,         Arrival::MessagePush,
                                           Arrival::CardOrderLink,  Arrival::Share,          Arrival::SignIn,
                                           Arrival::ExpiredPayCode};
  return all;
}

// The gesture has to be set before the app leaves, and the 61 seconds waited go just past the
// minute named in the message. The coordinator's lock is looked at only when the commands ran. On
// false the misfit is already in the list and the caller should stop.
bool LockPassTest::layTheLock(std::vector<LockMisfit>& found) {
  setGesture();
  if (!attempt("background; wait 61; active") || !GlobalCoordinator::sharedInstance()->meGustureVC) {
    found.push_back({'r', "no lock after a minute away: " + failure()});
    return false;
  }
  return true;
}

// Each character of the pattern becomes one grid point: a pattern "012" would give "trace
// GesturePassWord gestureButton0 gestureButton1 gestureButton2". Success means more than a command
// that ran: the coordinator must no longer hold a lock.
bool LockPassTest::unlock(std::vector<LockMisfit>& found) {
  std::string trace = "trace GesturePassWord";
  for (const char* point = kGesturePattern; *point; ++point) trace += std::string(" gestureButton") + *point;
  if (!attempt(trace + "; wait 1") || GlobalCoordinator::sharedInstance()->meGustureVC) {
    found.push_back({'a', "the gesture does not take the lock away: " + failure()});
    return false;
  }
  return true;
}

// Collects everything wrong at one moment instead of stopping at the first misfit; only a lock
// that is missing or has no loaded view ends it early, as there is nothing to measure. `when`
// opens each message, so that one walk's judgements can be told apart.
void LockPassTest::judgeTheLock(const std::string& when, std::vector<LockMisfit>& found) {
  auto lock = GlobalCoordinator::sharedInstance()->meGustureVC;
  if (!lock || !lock->isViewLoaded()) {
    found.push_back({'r', when + ": no lock shows"});
    return;
  }
  const auto lockView = lock->view();
  const auto lockWindow = lockView->window();
  const auto windows = ui::Window::windows();
  if (!lockWindow) {
    found.push_back({'a', when + ": the lock lies in no window"});
  } else {
    // The last window of the list is taken as the frontmost. This check and the next are separate:
    // the first is about the order of the windows, the second about lying above the alert level.
    if (windows.back() != lockWindow) {
      auto root = windows.back()->rootViewController();
      found.push_back({'a', when + ": a window lies over the lock's (" + (root ? root->className() : "no screen") + ")"});
    }
    if (ui::Window::coverAbove(ui::kWindowLevelAlert) != lockWindow)
      found.push_back({'a', when + ": the lock does not lie over the alerts"});
  }
  // The lock's own question may lie over it; nothing else may be before the user.
  if (auto front = ui::AlertStack::inFront(); front && !(lockWindow && front->level() >= lockWindow->windowLevel()))
    found.push_back({'a', when + ": " + front->renderLine() + " is in front of the lock"});
  if (auto presented = lock->presentedViewController())
    found.push_back({'a', when + ": " + presented->className() + " is presented over the lock"});
  // Either sign alone is a misfit: a keyboard with no field, or a field still being edited with no
  // keyboard up. The message says which, for example "no keyboard, searchTextField being edited".
  if (ui::Keyboard::isVisible() || ui::Keyboard::firstResponder()) {
    auto editing = ui::Keyboard::firstResponder();
    found.push_back({'k', when + ": " + (ui::Keyboard::isVisible() ? std::string("the keyboard is up") : std::string("no keyboard")) +
                              (editing ? ", " + (editing->name().empty() ? editing->className() : editing->name()) +
                                             " being edited"
                                       : std::string())});
  }
  // Drawn whole and reached by a finger: its texts and pictures hidden nowhere, its controls taking
  // the touches made on them.
  std::vector<std::shared_ptr<ui::View>> views;
  gatherLockViews(lockView, views);
  for (const auto& ink : ui::measureShownInk(views)) {
    // The texts the platform draws of its own on the screen below come too: only the lock's count.
    if (ink.hiddenPixels == 0 || !ink.view || std::find(views.begin(), views.end(), ink.view) == views.end()) continue;
    // Only the first cover is named. One that is neither the keyboard nor a view is reported as a
    // toast, and the default text stands when the measurement lists no cover at all.
    std::string over = "something drawn after it";
    if (!ink.covers.empty()) {
      const auto& cover = ink.covers.front();
      over = cover.keyboard ? "the keyboard" : cover.view ? cover.view->className() : "a toast";
    }
    found.push_back({'a', when + ": " + (ink.view->name().empty() ? ink.view->className() : ink.view->name()) +
                              " of the lock hides " + std::to_string(ink.hiddenPixels) + " pixels under " + over});
  }
  // A control that is absent breaks rule r and is skipped, since there is nothing to ask a cover
  // of; one that is there but covered breaks rule a.
  for (const auto& name : lockControls()) {
    auto control = findIn(lockView, name);
    if (!control) {
      found.push_back({'r', when + ": the lock has no " + name});
      continue;
    }
    if (auto cover = ui::Driver::coverOf(control))
      found.push_back({'a', when + ": " + name + " is under " + (cover->name().empty() ? cover->className() : cover->name())});
  }
}

// Makes one arrival by the commands that stand for it and returns whether they ran. It does not
// look at the lock; walk judges that afterwards. userId is needed only by the order-assistant
// push.
bool LockPassTest::arrive(Arrival arrival, const std::string& userId) {
  switch (arrival) {
    case Arrival::OfferLink:
      return attempt("open \"bVorn://GoodDetail?id=YX26010016&ServiceType=1\"");
    case Arrival::PayCodeLink:
      return attempt("open \"bVorn://LoKitQR?OrderId=2026121300104&ServiceType=1\"");
    case Arrival::CardOrderLink:
      return attempt("open \"bVorn://CardOrder?CardType=3\"");
    case Arrival::ExpiredPayCode:
      return attempt("open \"bVorn://LoKitQR?OrderId=DD2601150007&ServiceType=1\"");
    case Arrival::MessagePush:
      return attempt(
          "push {\"aps\":{\"alert\":{\"title\":\"订单消息\",\"body\":\"您的订单已付款\"}},\"msgCategory\":2,\"msgId\":\"lock-order-1\","
          "\"orderId\":\"O20260115100011\",\"serverType\":1,\"type\":2,\"updateTime\":\"2026/01/15 17:50:00\"}");
    case Arrival::OrderAssistant:
      return attempt(assistantPush(userId) + "; wait 3");
    // The return address is opened only if the first command fails, so the arrival is made once,
    // not twice.
    case Arrival::Alipay:
      // Alipay returns whether or not a payment waits for it.
      return attempt("pay alipay success") ||
             attempt("open \"" + platform::outside::LocalAlipay::returnURL("vornalipay", "safepay", "9000") + "\"");
    case Arrival::Share:
      return attempt("open \"" + platform::outside::LocalWeChatApi::messageURL("wx9c1e58b02f6d3a41", 0) + "\"");
    case Arrival::SignIn:
      return attempt("signin wechat WX-OPEN-10001");
    // The login is revoked in the marketplace's state alone, by the token the app holds now.
    // Nothing is tapped after that: the wait leaves the app to meet the refusal by itself.
    case Arrival::Refused: {
      auto user = userNow();
      const std::string token = user ? user->Token : "";
      marketplace->withState([&token](sim::MarketplaceState& state) { sim::session::revokeLogin(state, token, -2); });
      return attempt("wait 180");
    }
  }
  return false;
}

// Returns at the first step that cannot be made, because later judgements would blame the lock for
// a road that never reached it. An empty list means the case kept all the rules.
std::vector<LockMisfit> LockPassTest::walk(const LockCase& c) {
  std::vector<LockMisfit> found;
  if (!startCase(c.login, c.market, found)) return found;
  if (!runRoad(c.road)) return {{'r', "the road: " + failure()}};
  if (c.scene && !pushScene(c.scene)) return {{'r', std::string("no stack to push ") + c.scene + " on"}};
  auto user = userNow();
  if (!user) return {{'r', "nobody is logged in at the road's end"}};
  userId_ = user->UserID;
  // A field of the screen edited, as the user left the app: a navigation bar's first.
  if (c.editField && !ui::AlertStack::top()) {
    const auto fields = fieldsShown();
    if (!fields.empty()) attempt("tap " + fields.front()->name());
  }
  // Recorded after the tap on a field, since that tap can change the screen itself: the home's
  // field opens the search.
  const auto alertsBefore = alertTitles();
  const std::string screenBefore = currentScreen();
  const std::string presentedBefore = presentedOverTheTabs();
  if (!layTheLock(found)) return found;
  judgeTheLock("as the lock comes", found);

  // Remember what arrived, because it decides what must be the same after the gesture: a link may
  // change the screen, and Alipay's return may change the screen and the alerts.
  bool linked = false, assistant = false, paid = false;
  for (Arrival arrival : c.arrivals) {
    arrive(arrival, userId_);
    // Ends the walk, so arrivals listed after the refusal would not be made and neither c.end nor
    // the gesture would be reached. It has to be the last of a case.
    if (arrival == Arrival::Refused) {
      // The login ends under the lock: the lock goes with it, and the login stands alone.
      if (GlobalCoordinator::sharedInstance()->meGustureVC) found.push_back({'l', "the lock stays after Status 50"});
      judgeTheEnd(c.login, {}, found);
      return found;
    }
    // The alert must exist under the lock, or the case would prove nothing about it; the judgement
    // that follows then checks that it is not in front.
    if (arrival == Arrival::ExpiredPayCode) {
      const auto raised = alertTitles();
      if (std::none_of(raised.begin(), raised.end(),
                       [](const std::string& line) { return line.find("该订单已过期不能支付") != std::string::npos; }))
        found.push_back({'r', "the cancelled order raised no alert under the lock"});
    }
    judgeTheLock(std::string("after ") + arrivalName(arrival), found);
    linked = linked || arrival == Arrival::OfferLink || arrival == Arrival::PayCodeLink || arrival == Arrival::CardOrderLink;
    assistant = assistant || arrival == Arrival::OrderAssistant;
    paid = paid || arrival == Arrival::Alipay;
  }
  if (c.end) {
    // The login ends under the lock, by the lock's hand or the server's: what came meanwhile goes.
    endLogin(*c.end, found);
    if (GlobalCoordinator::sharedInstance()->meGustureVC) found.push_back({'l', "the lock stays after the login ended"});
    judgeTheEnd(c.login, {}, found);
    return found;
  }
  if (!unlock(found)) return found;

  // What lay under the lock is there again, and what waited for it shows.
  const auto alertsAfter = alertTitles();
  if (!paid)
    for (const auto& before : alertsBefore)
      if (std::find(alertsAfter.begin(), alertsAfter.end(), before) == alertsAfter.end())
        found.push_back({'w', before + " lay under the lock and is gone after the gesture"});
  const std::string screenAfter = currentScreen();
  // Checked only when nothing was presented before the lock, as a link opens nothing over a screen
  // already presented over the tabs.
  if (linked && presentedBefore.empty() && presentedOverTheTabs().empty())
    found.push_back({'w', "the link opened nothing after the gesture: " + screenAfter + " shows"});
  if (!linked && !paid && screenAfter != screenBefore)
    found.push_back({'w', screenBefore + " lay under the lock and " + screenAfter + " shows after the gesture"});
  // The message list and the unlock screen are excepted: on them the missing alert is no misfit.
  if (assistant && screenBefore != "MessageListViewController" && screenBefore != "MessageUserUnlockViewController" &&
      std::none_of(alertsAfter.begin(), alertsAfter.end(), [](const std::string& line) { return line.find("订单助手") != std::string::npos; }))
    found.push_back({'w', "the order assistant's alert did not come after the gesture"});
  if (ui::Keyboard::isVisible() && !ui::Keyboard::firstResponder())
    found.push_back({'k', "a keyboard is up with nothing being edited after the gesture"});
  return found;
}

// A misfit is a non-fatal failure, so the remaining misfits and cases are still reported. The
// trace names the case and its arrivals, joined by commas.
void LockPassTest::walkAll(const std::vector<LockCase>& cases) {
  for (const auto& c : cases) {
    std::string arrived;
    for (Arrival arrival : c.arrivals) arrived += std::string(arrived.empty() ? "" : ", ") + arrivalName(arrival);
    SCOPED_TRACE(c.name + " meeting " + arrived);
    for (const auto& misfit : walk(c)) ADD_FAILURE() << "(" << misfit.rule << ") " << misfit.what;
  }
}

// "Raised" is not taken from the login-end parts: lockCases builds its cases by hand instead of
// looking for a group of roads.
std::vector<std::string> lockParts() {
  std::vector<std::string> parts;
  for (const auto& part : loginEndParts())
    if (part != "Guarded" && part != "Sheet") parts.push_back(part);
  parts.push_back("Raised");
  return parts;
}

// Gives at most three cases for a group of roads, and none for an unknown part or one without a
// usable road.
std::vector<LockCase> lockCases(const std::string& part) {
  // Every arrival but the refusal, a link in turn, met by each case; the refusal ends the last.
  const auto arrivalsOf = [](std::size_t turn, bool refused) {
    // The turn picks the link by its remainder: 0 the offer, 1 the payment code, 2 the card order,
    // and 3 the offer again. The refusal is appended last because walk returns at it.
    const Arrival links[] = {Arrival::OfferLink, Arrival::PayCodeLink, Arrival::CardOrderLink};
    std::vector<Arrival> list = {Arrival::MessagePush, Arrival::Share, Arrival::SignIn, Arrival::Alipay,
                                 Arrival::OrderAssistant, links[turn % 3]};
    if (refused) list.push_back(Arrival::Refused);
    return list;
  };
  std::vector<LockCase> cases;
  if (part == "Raised") {
    // What a screen raises before the lock comes, and what it may open.
    cases.push_back({"the chat's picture sheet", Login::Buyer, "tab 消息; tap 客服; tap photoButton", arrivalsOf(0, false)});
    cases.push_back({"the picture browser's save question", Login::Buyer,
                     "open \"bVorn://GoodDetail?id=YX26010016&ServiceType=1\"; tap Row[0,0]/equipmentImage; press imageView",
                     arrivalsOf(1, true)});
    cases.push_back({"Alipay holding the payment", Login::Buyer,
                     "open \"bVorn://LoKitQR?OrderId=2026121300104&ServiceType=1\"; tap aLiPayButton", arrivalsOf(2, false)});
    cases.push_back({"the home's keyword field", Login::Buyer, "", arrivalsOf(0, false)});
    cases.push_back({"the result list's search field", Login::Buyer,
                     "tap searchBar; type searchTextField 九; type searchTextField 霄; select notesTableView 0 0",
                     arrivalsOf(1, false)});
    // What a screen opened under the lock raised with no delegate goes with the login, however it ends.
    for (LoginEnd end : {LoginEnd::LockForgot, LoginEnd::LockOtherAccount, LoginEnd::Refused, LoginEnd::RunsOut}) {
      LockCase expired{std::string("the home, then ") + endName(end), Login::Buyer, "", {Arrival::ExpiredPayCode}};
      expired.end = end;
      expired.editField = false;  // the home's field opens the search over the tabs, where no link opens
      cases.push_back(std::move(expired));
    }
    return cases;
  }
  for (const auto& group : screenRoads()) {
    if (group.name != part) continue;
    // A usable road needs a login, since walk gives up when nobody is logged in, and must be
    // walkable without the launch or the roads before it.
    std::vector<std::size_t> usable;
    for (std::size_t i = 0; i < group.roads.size(); ++i) {
      const ScreenRoad& road = group.roads[i];
      if (road.login != Login::None && !road.atLaunch && roadStandsAlone(group, i)) usable.push_back(i);
    }
    if (usable.empty()) return cases;
    // Its first screen, one that ends on an alert, a sheet or a picker, and its last.
    std::vector<std::size_t> chosen = {usable.front()};
    for (std::size_t i : usable) {
      const ScreenRoad& road = group.roads[i];
      const bool raised = (road.wayOut && std::string(road.wayOut).rfind("alert ", 0) == 0) ||
                          std::string(road.screen) == "ImagePickerController";
      if (raised) {
        chosen.push_back(i);
        break;
      }
    }
    chosen.push_back(usable.back());
    // One road can be chosen for two reasons. With usable roads 2, 5 and 9 where 2 ends on an
    // alert, the choice is 2, 2, 9 and becomes 2, 9. Sorting first is needed because unique drops
    // only neighbours that are equal.
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    for (std::size_t n = 0; n < chosen.size(); ++n) {
      const ScreenRoad& road = group.roads[chosen[n]];
      // The place among the chosen roads is the turn, so three cases meet three different links,
      // and only the last one also meets the refusal. A single chosen road is first and last at
      // once: it gets the offer's link and the refusal.
      LockCase c{std::string(road.screen) + " by «" + road.commands + "»", road.login, road.commands,
                 arrivalsOf(n, n + 1 == chosen.size())};
      c.scene = road.scene;
      c.market = group.market;
      cases.push_back(std::move(c));
    }
  }
  return cases;
}

}  // namespace vorn::test
