// The screens' check of the way out of a screen: the control a road names is offered where a user
// finds it, and taking it leaves the screen, alert or sheet for another.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ScreenFitRulesInternal.h"
#include "platform/drive/Driver.h"
#include "platform/drive/ScreenFit.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Control.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/OnScreen.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace vorn::test {

namespace {

// What the user sees now and leaves by the way out: the alert or sheet on top, else the screen
// (a lock or an advertisement over it named as what it is).
struct Shown {
  std::shared_ptr<ui::AlertBase> alert;
  std::shared_ptr<ui::ViewController> controller;
  std::string name;  // as a person finds it
};

Shown shownNow() {
  Shown shown;
  shown.alert = ui::AlertStack::top();
  shown.controller = ui::CurrentScreen::capture().controller;
  if (shown.alert) {
    const auto* alert = dynamic_cast<const ui::AlertView*>(shown.alert.get());
    const std::string text = alert && shown.alert->title().empty() ? alert->message() : shown.alert->title();
    shown.name = (alert ? "the alert " : "the action sheet ") + ui::quoted(fit::shortened(text));
    return shown;
  }
  shown.name = shown.controller ? shown.controller->className() : std::string("no screen");
  const auto cs = ui::CurrentScreen::capture();
  for (auto over = cs.overViews.rbegin(); over != cs.overViews.rend(); ++over) {
    if (!(*over)->isVisibleOnScreen() || !(*over)->isUserInteractionEnabled()) continue;
    if (auto owner = (*over)->viewController()) shown.name = owner->className() + " over " + shown.name;
    break;
  }
  return shown;
}

// Whether the view lies on the screen shown now: in its own views or the views over it, in its
// bar's title view or items, shown and not folded away.
bool liesOnTheScreen(const ui::View& view) {
  if (!view.window() || !view.isVisibleOnScreen() || !ui::onScreenRect(view)) return false;
  const auto cs = ui::CurrentScreen::capture();
  for (const auto* roots : {&cs.screenViews, &cs.overViews}) {
    for (const auto& root : *roots)
      if (&view == root.get() || view.isDescendantOfView(root.get())) return true;
  }
  return false;
}

// The bar item of the screen shown by that name or title.
std::shared_ptr<ui::BarButtonItem> barItemCalled(const ui::CurrentScreen& cs, const std::string& key) {
  for (const auto& item : cs.barItems())
    if (item->name() == key || item->shownTitle() == key) return item;
  return nullptr;
}

bool barShows(const ui::CurrentScreen& cs) {
  if (!cs.navigation) return false;
  auto bar = cs.navigation->navigationBar();
  const auto shown = ui::onScreenRect(*bar);
  return bar->isVisibleOnScreen() && shown && fit::within(*shown, ui::Screen::mainScreen().bounds());
}

// The way out a road names, taken apart, with what checks that the screen offers it and what
// takes it. `offered` says why the screen does not offer it (empty when it does).
struct WayOut {
  std::string verb;  // back, tap, alert, tab
  std::string key;   // the control's name or title
};

std::optional<WayOut> wayOutOf(const std::string& text) {
  const auto space = text.find(' ');
  WayOut way{text.substr(0, space), space == std::string::npos ? std::string() : text.substr(space + 1)};
  if (way.verb == "back" && way.key.empty()) return way;
  if ((way.verb == "tap" || way.verb == "alert" || way.verb == "tab") && !way.key.empty()) return way;
  return std::nullopt;
}

std::string backOffered(const ui::CurrentScreen& cs) {
  if (!cs.navigation) return "no navigation bar shows, so no back or close item";
  if (!barShows(cs)) return "its navigation bar does not show whole on the screen";
  auto bar = cs.navigation->navigationBar();
  if (bar->shownBackItem()) return {};
  const auto left = cs.controller ? cs.controller->navigationItem()->leftBarButtonItems()
                                  : std::vector<std::shared_ptr<ui::BarButtonItem>>{};
  if (left.empty()) return "its navigation bar shows no back or close item";
  if (!left.front()->isEnabled()) return "its close item " + left.front()->describe() + " is disabled";
  return {};
}

std::string tapOffered(const ui::CurrentScreen& cs, const std::string& key) {
  if (auto item = barItemCalled(cs, key)) {
    if (!barShows(cs)) return "its bar item " + item->describe() + " lies on a bar that does not show whole";
    if (!item->isEnabled()) return "its bar item " + item->describe() + " is disabled";
    return {};
  }
  std::string error;
  auto view = ui::Driver::findOnScreen(key, &error);
  if (!view) return "nothing on it answers to " + ui::quoted(key) + (error.empty() ? "" : ": " + error);
  const std::string named = fit::misfitName(*view);
  if (!view->isVisibleOnScreen() || !ui::onScreenRect(*view)) return named + " does not show";
  if (auto* control = dynamic_cast<const ui::Control*>(view.get()); control && !control->isEnabled())
    return named + " is disabled";
  if (auto super = view->superview()) {
    bool over = false;
    for (const auto& root : cs.overViews) over = over || view->isDescendantOfView(root.get());
    const auto reach = ui::reachOf(*super, view->frame(), over ? ui::Screen::mainScreen().bounds() : ui::barsBand(cs));
    if (!reach.whole) return named + " lies out of reach: " + reach.describe();
  }
  return {};
}

std::string alertOffered(const std::string& key) {
  auto alert = ui::AlertStack::top();
  if (!alert) return "no alert or action sheet shows";
  std::string error;
  if (alert->buttonIndexTitled(key, &error) < 0) return error;
  return {};
}

std::string tabOffered(const ui::CurrentScreen& cs, const std::string& key) {
  if (!cs.tabs) return "no tab bar shows";
  auto bar = cs.tabs->tabBar();
  const auto shown = ui::onScreenRect(*bar);
  if (!bar->isVisibleOnScreen() || !shown || !fit::within(*shown, ui::Screen::mainScreen().bounds()))
    return "the tab bar does not show whole on the screen";
  if (cs.navigation && cs.navigation->viewControllers().size() > 1) return "it is not a tab's first screen: the tab bar leads back to it";
  const auto controllers = cs.tabs->viewControllers();
  for (std::size_t i = 0; i < controllers.size(); ++i) {
    const auto item = controllers[i]->tabBarItem();
    if (item->title() != key && item->name() != key && controllers[i]->title() != key) continue;
    if (static_cast<long>(i) == static_cast<long>(cs.tabs->selectedIndex())) return "the tab " + ui::quoted(key) + " is its own";
    if (!item->isEnabled()) return "the tab " + ui::quoted(key) + " is disabled";
    return {};
  }
  return "the tab bar has no tab " + ui::quoted(key);
}

}  // namespace

std::vector<Misfit> misfitsOfWayOut(const std::string& wayOutText, const std::function<void()>& settle) {
  ui::Window::layoutAndDisplayAll();
  const Shown before = shownNow();
  const auto misfit = [&](const std::string& what) {
    return std::vector<Misfit>{{'h', before.name, "by «" + wayOutText + "»: " + what}};
  };
  const auto way = wayOutOf(wayOutText);
  if (!way) return misfit("not a way out the check knows (back, tap NAME, alert BUTTON, tab TITLE)");
  const auto cs = ui::CurrentScreen::capture();
  if (before.alert && way->verb != "alert") return misfit("an alert or action sheet lies over the screen, and only its buttons take a finger");
  std::string missing;
  if (way->verb == "back") missing = backOffered(cs);
  if (way->verb == "tap") missing = tapOffered(cs, way->key);
  if (way->verb == "alert") missing = alertOffered(way->key);
  if (way->verb == "tab") missing = tabOffered(cs, way->key);
  if (!missing.empty()) return misfit("the screen offers no such way out: " + missing);

  // The control taken, as it is before the finger touches it.
  std::weak_ptr<ui::View> control;
  std::weak_ptr<ui::BarButtonItem> item;
  if (way->verb == "tap") {
    item = barItemCalled(cs, way->key);
    if (!item.lock()) control = ui::Driver::findOnScreen(way->key);
  }
  ui::Driver::Result taken;
  if (way->verb == "back") taken = ui::Driver::back();
  if (way->verb == "tap") taken = ui::Driver::tap(way->key);
  if (way->verb == "alert") taken = ui::Driver::answerAlert(way->key);
  if (way->verb == "tab") taken = ui::Driver::tab(way->key);
  if (!taken) return misfit("a finger cannot take it: " + taken.error);
  if (settle) settle();
  ui::Window::layoutAndDisplayAll();

  const Shown after = shownNow();
  bool left = false;
  if (before.alert) {
    const auto alerts = ui::AlertStack::shown();
    left = std::find(alerts.begin(), alerts.end(), before.alert) == alerts.end();
  } else if (after.controller != before.controller) {
    left = true;
  } else if (auto view = control.lock()) {
    left = !liesOnTheScreen(*view);  // a panel over the screen put away
  } else if (auto tapped = item.lock()) {
    const auto items = ui::CurrentScreen::capture().barItems();
    left = std::find(items.begin(), items.end(), tapped) == items.end();
  } else {
    left = way->verb == "tap";  // the control went with what it closed
  }
  if (!left) return misfit("taking it leaves " + before.name + " where it was; " + after.name + " still shows");
  if (!after.controller && !after.alert) return misfit("taking it leaves nothing on the screen");
  return {};
}

}  // namespace vorn::test
