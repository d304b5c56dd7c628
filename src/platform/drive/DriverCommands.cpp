// The calls: each does its step as a finger would and returns.
#include "platform/drive/Driver.h"

#include <charconv>
#include <functional>
#include <optional>

#include "platform/drive/DriverInternal.h"
#include "platform/drive/Renderer.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Stacking.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

namespace ui {

namespace driver {

std::string underCover(const std::string& what, const Window& cover) {
  auto root = cover.rootViewController();
  return what + " lies under " + (root ? "the window of " + root->className() : whoIs(cover)) +
         ", which takes every touch";
}

Result withNote(Result result, const std::string& note) {
  result.note = note;
  return result;
}

namespace {

bool isTableOrPicker(const View& v) { return isKind<TableView>(v) || isKind<PickerView>(v); }

// Why a finger cannot reach the bar item (`key` names it) where the bar shows it, under what lies
// over the bar there (the guide, an overlay over the whole stack); none when it can.
std::optional<std::string> itemUnreachable(const CurrentScreen& cs, const BarButtonItem& item, bool back,
                                           const std::string& key) {
  if (!cs.navigation) return std::nullopt;
  auto bar = cs.navigation->navigationBar();
  const auto places = bar->places();
  std::optional<Rect> place;
  if (back) {
    place = places.back;
  } else if (auto top = bar->topItem()) {
    const auto placeIn = [&](const std::vector<std::shared_ptr<BarButtonItem>>& items, const std::vector<Rect>& rects) {
      for (std::size_t i = 0; i < items.size() && i < rects.size(); ++i)
        if (items[i].get() == &item) place = rects[i];
    };
    placeIn(top->leftBarButtonItems(), places.left);
    placeIn(top->rightBarButtonItems(), places.right);
  }
  return unreachable(*bar, key, place);  // where its place is not known, anywhere on the bar
}

// What a finger meets wherever it touches the screen shown, its view and its navigation bar, and
// that takes the touch there (a view laid over the app's window: the first-run guide, the
// advertisement, a picture browser; an overlay that keeps touches from the whole stack); none where
// a finger reaches some part of it.
std::shared_ptr<View> overTheScreen(const CurrentScreen& cs) {
  std::vector<std::shared_ptr<View>> parts;
  if (cs.controller && cs.controller->isViewLoaded()) parts.push_back(cs.controller->view());
  if (cs.navigation) parts.push_back(cs.navigation->navigationBar());
  std::shared_ptr<View> cover;
  for (const auto& part : parts) {
    auto over = coverOf(*part);
    if (!over) return nullptr;
    if (!cover) cover = over;
  }
  return cover;
}

Result tapOnScreen(const std::string& nameOrTitle) {
  std::string error;
  auto target = locate(nameOrTitle, &error);
  if (target.back) {
    auto cs = CurrentScreen::capture();
    if (!cs.navigation || !cs.navigation->navigationBar()->tapBackItem(&error)) return Result::failure(error);
    return Result::success();
  }
  if (target.item) {
    if (!target.item->tap(&error)) return Result::failure(error);
    return Result::success();
  }
  if (!target.view) return Result::failure(error);
  if (auto control = std::dynamic_pointer_cast<SegmentedControl>(target.view)) {
    if (target.segment < 0) {
      return Result::failure(nameOrTitle + " is a segmented control: tap one of its segments (segment " + nameOrTitle +
                             " INDEX|TITLE, or its title)");
    }
    if (auto why = unreachable(*control, nameOrTitle, control->rectForSegmentAtIndex(target.segment)))
      return Result::failure(*why);
    if (!control->canReceiveTouches(&error) || !control->tapSegment(target.segment, &error)) return Result::failure(error);
    return Result::success();
  }
  return fingerTap(target.view, nameOrTitle);
}

// What a person who asked for the way back may tap instead: the bar items the screen shows (the
// search page leaves by its 取消), each with the key that taps it.
std::string barItemsToLeaveBy(const CurrentScreen& cs) {
  const auto items = cs.barItems();
  if (items.empty()) return {};
  std::string text = items.size() == 1 ? "; the bar's only item is " : "; the bar's items are ";
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto& item = items[i];
    const std::string title = item->shownTitle();
    const std::string key = item->name().empty() ? title : item->name();
    text += (i ? ", " : "") + (title.empty() ? item->describe() : title) + (key.empty() ? "" : " (tap " + key + ")");
  }
  return text;
}

Result tapSegmentOnScreen(const std::string& name, const std::string& indexOrTitle) {
  std::string error;
  auto target = locate(name, &error, isKind<SegmentedControl>);
  if (!target.view) return Result::failure(target.item ? name + " is a bar item" : error);
  auto control = std::dynamic_pointer_cast<SegmentedControl>(target.view);
  if (!control) return Result::failure(name + " is a " + target.view->className() + ", not a segmented control");
  // A whole number within the segments is an index (a count shown in the middle segment, say,
  // does not stand for it); anything else a title.
  long index = -1;
  std::size_t n = 0;
  auto [end, ec] = std::from_chars(indexOrTitle.data(), indexOrTitle.data() + indexOrTitle.size(), n);
  if (ec == std::errc() && end == indexOrTitle.data() + indexOrTitle.size() &&
      n < static_cast<std::size_t>(control->numberOfSegments())) {
    index = static_cast<long>(n);
  } else {
    for (long i = 0; i < control->numberOfSegments() && index < 0; ++i)
      if (control->titleForSegmentAtIndex(i) == indexOrTitle) index = i;
  }
  if (index < 0) {
    std::string titles;
    for (long i = 0; i < control->numberOfSegments(); ++i) titles += (i ? " | " : "") + control->titleForSegmentAtIndex(i);
    return Result::failure(name + " has no segment " + indexOrTitle + " (its segments, from 0: " + titles + ")");
  }
  if (auto why = unreachable(*control, name + "'s segment " + control->titleForSegmentAtIndex(index),
                             control->rectForSegmentAtIndex(index)))
    return Result::failure(*why);
  if (!control->canReceiveTouches(&error) || !control->tapSegment(index, &error)) return Result::failure(error);
  return Result::success();
}

// The table of that name, or the first shown table when no name is given.
std::shared_ptr<TableView> locateTable(const std::string& name, Result& result) {
  if (name.empty()) {
    auto cs = CurrentScreen::capture();
    for (const auto& root : roots(cs)) {
      auto found = findIn(root, [](const View& v) { return onScreen(v) && dynamic_cast<const TableView*>(&v); });
      if (found) return std::static_pointer_cast<TableView>(found);
    }
    result = Result::failure("no table is shown");
    return nullptr;
  }
  std::string error;
  auto target = locate(name, &error, isKind<TableView>);
  if (!target.view) {
    result = Result::failure(target.item ? name + " is a bar item, not a table" : error);
    return nullptr;
  }
  auto table = std::dynamic_pointer_cast<TableView>(target.view);
  if (!table) result = Result::failure(name + " is a " + target.view->className() + ", not a table");
  return table;
}

// A finger swipes a row into view, the whole row, before it touches it (the note says so); a row
// that then lies under the keyboard, or under anything else that takes the touch, is not touched.
Result rowIntoView(const std::shared_ptr<TableView>& table, IndexPath path, std::string& note) {
  if (path.section >= table->numberOfSections() || path.row >= table->numberOfRowsInSection(path.section))
    return Result::success();
  const auto shown = table->indexPathsForVisibleRows();
  const bool below = shown.empty() || shown.back() < path;
  const std::string row = "Row " + path.description();
  if (auto swiped = swipeIntoView({table, rowPlace(table, path), row, below}, note); !swiped) return swiped;
  if (auto cell = table->cellForRowAtIndexPath(path))
    if (auto why = unreachable(*cell, row)) return withNote(Result::failure(*why), note);
  return Result::success();
}

std::optional<Point> directionOf(const std::string& direction, double distance) {
  if (direction == "left") return Point{-distance, 0};
  if (direction == "right") return Point{distance, 0};
  if (direction == "up") return Point{0, -distance};
  if (direction == "down") return Point{0, distance};
  return std::nullopt;
}

Result traceOnScreen(const std::string& name, const std::vector<std::string>& through) {
  std::string error;
  auto target = locate(name, &error);
  if (!target.view) return Result::failure(target.item ? name + " is a bar item" : error);
  if (through.empty()) return Result::failure("a trace goes through at least one point");
  if (auto why = unreachable(*target.view, name)) return Result::failure(*why);
  std::vector<Point> path;
  for (const auto& pointName : through) {
    auto point = target.view->find(pointName);
    if (!point || point == target.view) return Result::failure(name + " has no " + pointName);
    const Size size = point->bounds().size;
    path.push_back(point->convertPoint(Point{size.width / 2, size.height / 2}, nullptr));
  }
  // The finger goes down on the first point, where it meets the topmost view that takes touches,
  // as a tap's does: the view or one in it draws; a view that takes no touches (a gesture grid
  // locked out) lets them through to what lies beneath it.
  auto touched = touchedAt(*target.view, path.front(), name, error);
  if (!touched) return Result::failure(error);
  // The finger goes on through points it can see and touch: one under the keyboard or another view
  // is out of its reach.
  for (std::size_t i = 1; i < path.size(); ++i) {
    if (!touchedAt(*target.view, path[i], name + "'s " + through[i], error)) return Result::failure(error);
  }
  if (touched != target.view.get()) {
    if (!TouchDriver::trace(*touched, path, &error))
      return Result::failure(name + " takes no touches, and " + whoIs(*touched) + " beneath it takes no trace");
    return Result::success();
  }
  if (!TouchDriver::trace(*target.view, path, &error)) return Result::failure(error);
  return Result::success();
}

Result pressOnScreen(const std::string& nameOrTitle, const PressHold& hold) {
  std::string error;
  auto target = locate(nameOrTitle, &error);
  if (target.back || target.item) return Result::failure(nameOrTitle + " is a bar item, which takes no long press");
  if (!target.view) return Result::failure(error);
  auto pressed = fingerTouch(target.view, nameOrTitle,
                             {[&hold](View& beneath, Point at, std::string* why) {
                                return TouchDriver::longPress(beneath, at, hold, why);
                              },
                              [&hold](View& touched, std::optional<Point> at, std::string* why) {
                                return touched.longPress(hold, at, why);
                              }});
  // Said of what the person named, not of the view beneath that the finger met.
  if (!pressed && pressed.error.ends_with(" takes no long press")) return Result::failure(nameOrTitle + " takes no long press");
  return pressed;
}

Result followLinkOnScreen(const std::string& name, const std::string& url) {
  std::string error;
  auto web = std::dynamic_pointer_cast<WebView>(Driver::findOnScreen(name, &error, isKind<WebView>));
  if (!web) return Result::failure(error.empty() ? name + " is not a web view" : error);
  if (web->pageURL().empty()) return Result::failure(name + " shows no page yet");
  web->clickLink(url);
  return Result::success();
}

Result swipeOnScreen(const std::string& nameOrTitle, const std::string& direction, double distance) {
  std::string error;
  auto target = locate(nameOrTitle, &error);
  if (!target.view) return Result::failure(target.item ? nameOrTitle + " is a bar item" : error);
  const Size size = target.view->bounds().size;
  const bool horizontal = direction == "left" || direction == "right";
  if (distance <= 0) distance = (horizontal ? size.width : size.height) * 2 / 3;
  auto translation = directionOf(direction, distance);
  if (!translation) return Result::failure("a swipe goes left, right, up or down, not " + direction);
  if (auto why = unreachable(*target.view, nameOrTitle)) return Result::failure(*why);
  if (!target.view->drag(*translation, std::nullopt, std::nullopt, &error)) return Result::failure(error);
  return Result::success();
}

}  // namespace

}  // namespace driver

using namespace driver;

Result Driver::reach(const Touch& touch) {
  if (touch.on == Touch::On::Alert) {
    auto alert = AlertStack::top();
    if (!alert) return Result::failure("no alert is shown");
    if (auto cover = Stacking::coverOver(*alert)) return Result::failure(underCover("the alert " + quoted(alert->title()), *cover));
    return Result::success();
  }
  // An alert under a cover blocks nothing: the cover takes the touches.
  if (auto alert = AlertStack::inFront()) return Result::failure("an alert is on screen: " + alert->renderLine());
  // The app's screen, in the app's window (never the lock's, whatever window is key).
  const auto cs = CurrentScreen::capture();
  const auto coverOfScreen = cs.window ? Stacking::coverOver(*cs.window) : nullptr;
  const std::string screen = cs.controller ? cs.controller->className() : std::string("the screen");
  switch (touch.on) {
    case Touch::On::Key: {
      auto target = locate(touch.key, nullptr, touch.fits);
      // A bar item is no view a finger lands on: what lies over its place on the bar takes the touch.
      if (target.item && !coverOfScreen) {
        if (auto why = itemUnreachable(cs, *target.item, target.back, touch.key)) return Result::failure(*why);
        return Result::success();
      }
      // Nothing covers the screen: where the finger lands says the rest.
      if (!coverOfScreen) return Result::success();
      std::shared_ptr<Window> cover;
      if (target.view) {
        cover = Stacking::coverOverView(*target.view);  // a view of the cover itself is reached
      } else if (target.item) {
        cover = coverOfScreen;  // on the screen's bar
      } else if (target.outOfView) {
        cover = Stacking::coverOverView(*target.outOfView->scroller);  // no list under a cover is swiped
      } else {
        return Result::success();  // nothing answers to it: the call says so
      }
      return cover ? Result::failure(underCover(touch.key, *cover)) : Result::success();
    }
    case Touch::On::Editing:
      if (auto editing = Keyboard::firstResponder()) {
        auto cover = Stacking::coverOverView(*editing);
        return cover ? Result::failure(underCover(whoIs(*editing), *cover)) : Result::success();
      }
      break;
    case Touch::On::Screen:
      // A shortcut of the screen stands for a finger on some part of it.
      if (coverOfScreen) break;
      if (auto over = overTheScreen(cs))
        return Result::failure(screen + " lies under " + whoIs(*over) + ", which takes every touch");
      return Result::success();
    case Touch::On::Tabs:
      if (coverOfScreen) break;
      if (cs.tabs)
        if (auto why = unreachable(*cs.tabs->tabBar(), "the tab bar")) return Result::failure(*why);
      return Result::success();
    case Touch::On::Alert:
      break;
  }
  return coverOfScreen ? Result::failure(underCover(screen, *coverOfScreen)) : Result::success();
}

Result Driver::tap(const std::string& nameOrTitle) {
  if (auto blocked = reach({Touch::On::Key, nameOrTitle}); !blocked) return blocked;
  std::string note;
  if (auto swiped = scrollToReach(nameOrTitle, nullptr, note); !swiped) return swiped;
  return withNote(tapOnScreen(nameOrTitle), note);
}

Result Driver::tapSegment(const std::string& name, const std::string& indexOrTitle) {
  if (auto blocked = reach({Touch::On::Key, name, isKind<SegmentedControl>}); !blocked) return blocked;
  std::string note;
  if (auto swiped = scrollToReach(name, isKind<SegmentedControl>, note); !swiped) return swiped;
  return withNote(tapSegmentOnScreen(name, indexOrTitle), note);
}

Result Driver::answerAlert(const std::string& buttonTitle) { return tapAlertButton(buttonTitle); }

Result Driver::back() {
  if (auto blocked = reach({Touch::On::Screen}); !blocked) return blocked;
  auto cs = CurrentScreen::capture();
  if (!cs.controller) return Result::failure("no screen is shown");
  std::string error;
  if (cs.navigation) {
    auto bar = cs.navigation->navigationBar();
    if (auto backItem = bar->shownBackItem()) {
      if (auto why = itemUnreachable(cs, *backItem, true, "the back item")) return Result::failure(*why);
      if (!bar->tapBackItem(&error)) return Result::failure(error);
      return Result::success();
    }
    auto item = cs.controller->navigationItem();
    if (!item->leftBarButtonItems().empty()) {
      const auto& close = item->leftBarButtonItems().front();
      if (auto why = itemUnreachable(cs, *close, false, "the bar's " + close->describe())) return Result::failure(*why);
      if (!close->tap(&error)) return Result::failure(error);
      return Result::success();
    }
  }
  return Result::failure("no back or close item on " + cs.controller->className() + barItemsToLeaveBy(cs));
}

Result Driver::selectRow(const std::string& name, long section, long row) {
  const Touch touch = name.empty() ? Touch{Touch::On::Screen} : Touch{Touch::On::Key, name, isTableOrPicker};
  if (auto blocked = reach(touch); !blocked) return blocked;
  if (!name.empty()) {
    std::string error;
    auto target = locate(name, &error, isTableOrPicker);
    if (auto picker = std::dynamic_pointer_cast<PickerView>(target.view)) {
      if (!picker->spinToRow(row, section, &error)) return Result::failure(error);
      return Result::success();
    }
  }
  Result result;
  auto table = locateTable(name, result);
  if (!table) return result;
  if (auto why = unreachable(*table, name.empty() ? table->className() : name)) return Result::failure(*why);
  std::string note;
  const IndexPath path{section, row};
  if (auto swiped = rowIntoView(table, path, note); !swiped) return swiped;
  std::string error;
  if (!table->tapRow(path, &error)) return withNote(Result::failure(error), note);
  return withNote(Result::success(), note);
}

Result Driver::swipe(const std::string& nameOrTitle, const std::string& direction, double distance) {
  if (nameOrTitle == "alert" && AlertStack::top()) return swipeAlert(direction, distance);
  if (auto blocked = reach({Touch::On::Key, nameOrTitle}); !blocked) return blocked;
  std::string note;
  if (auto swiped = scrollToReach(nameOrTitle, nullptr, note); !swiped) return swiped;
  return withNote(swipeOnScreen(nameOrTitle, direction, distance), note);
}

Result Driver::trace(const std::string& name, const std::vector<std::string>& through) {
  if (auto blocked = reach({Touch::On::Key, name}); !blocked) return blocked;
  std::string note;
  if (auto swiped = scrollToReach(name, nullptr, note); !swiped) return swiped;
  return withNote(traceOnScreen(name, through), note);
}

Result Driver::swipeRow(const std::string& name, long section, long row, const std::string& direction) {
  const Touch touch = name.empty() ? Touch{Touch::On::Screen} : Touch{Touch::On::Key, name, isKind<TableView>};
  if (auto blocked = reach(touch); !blocked) return blocked;
  Result result;
  auto table = locateTable(name, result);
  if (!table) return result;
  if (direction != "left" && direction != "right") return Result::failure("a row is swiped left or right, not " + direction);
  std::string note;
  if (auto swiped = rowIntoView(table, {section, row}, note); !swiped) return swiped;
  std::string error;
  if (direction == "left") {
    if (!table->swipeToDelete({section, row}, &error)) return withNote(Result::failure(error), note);
    return withNote(Result::success(), note);
  }
  auto cell = table->cellForRowAtIndexPath({section, row});
  if (!cell) return withNote(Result::failure("row " + IndexPath{section, row}.description() + " is not shown"), note);
  if (!cell->drag({table->bounds().width() / 3, 0}, std::nullopt, std::nullopt, &error))
    return withNote(Result::failure(error), note);
  return withNote(Result::success(), note);
}

Result Driver::press(const std::string& nameOrTitle, const std::function<bool(double seconds)>& pass) {
  if (auto blocked = reach({Touch::On::Key, nameOrTitle}); !blocked) return blocked;
  std::string note;
  if (auto swiped = scrollToReach(nameOrTitle, nullptr, note); !swiped) return swiped;
  return withNote(pressOnScreen(nameOrTitle, PressHold{std::nullopt, pass}), note);
}

Result Driver::followLink(const std::string& name, const std::string& url) {
  if (auto blocked = reach({Touch::On::Key, name, isKind<WebView>}); !blocked) return blocked;
  std::string note;
  if (auto swiped = scrollToReach(name, isKind<WebView>, note); !swiped) return swiped;
  return withNote(followLinkOnScreen(name, url), note);
}

Result Driver::tab(std::size_t index) {
  if (auto blocked = reach({Touch::On::Tabs}); !blocked) return blocked;
  auto cs = CurrentScreen::capture();
  if (!cs.tabs) return Result::failure("no tab bar is shown");
  std::string error;
  if (!cs.tabs->tapTab(index, &error)) return Result::failure(error);
  return Result::success();
}

Result Driver::tab(const std::string& indexOrTitle) {
  if (auto blocked = reach({Touch::On::Tabs}); !blocked) return blocked;
  std::size_t index = 0;
  auto [end, ec] = std::from_chars(indexOrTitle.data(), indexOrTitle.data() + indexOrTitle.size(), index);
  if (ec == std::errc() && end == indexOrTitle.data() + indexOrTitle.size()) return tab(index);
  auto cs = CurrentScreen::capture();
  if (!cs.tabs) return Result::failure("no tab bar is shown");
  const auto controllers = cs.tabs->viewControllers();
  for (std::size_t i = 0; i < controllers.size(); ++i) {
    auto item = controllers[i]->tabBarItem();
    if (item->title() == indexOrTitle || item->name() == indexOrTitle || controllers[i]->title() == indexOrTitle) {
      return tab(i);
    }
  }
  return Result::failure("no tab titled \"" + indexOrTitle + "\"");
}

}  // namespace ui
