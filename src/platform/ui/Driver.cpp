#include "platform/ui/Driver.h"

#include <algorithm>
#include <charconv>

#include "platform/ui/AlertStack.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Utf16.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

using Result = Driver::Result;

// Every view of the screen, topmost first: the window-level views, then the screen's own, each
// tree searched front to back (later subviews lie on top), then the title view of the navigation
// bar that shows (a search field there).
std::vector<std::shared_ptr<View>> roots(const CurrentScreen& cs) {
  std::vector<std::shared_ptr<View>> out(cs.overViews.rbegin(), cs.overViews.rend());
  out.insert(out.end(), cs.screenViews.rbegin(), cs.screenViews.rend());
  if (cs.navigation) {
    if (auto item = cs.navigation->navigationBar()->topItem(); item && item->titleView()) out.push_back(item->titleView());
  }
  return out;
}

std::shared_ptr<View> findIn(const std::shared_ptr<View>& view, const std::function<bool(const View&)>& match) {
  const auto& subs = view->subviews();
  for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
    if (auto found = findIn(*it, match)) return found;
  }
  return match(*view) ? view : nullptr;
}

struct Target {
  std::shared_ptr<View> view;
  std::shared_ptr<BarButtonItem> item;
  bool back = false;
};

Result alertBlocks() {
  if (auto alert = AlertStack::top()) return Result::failure("an alert is on screen: " + alert->renderLine());
  return Result::success();
}

Target locate(const std::string& key, std::string* error) {
  auto cs = CurrentScreen::capture();
  if (!cs.controller && cs.overViews.empty()) {
    if (error) *error = "no screen is shown";
    return {};
  }
  std::shared_ptr<View> hiddenMatch;
  // By name: a view that shows wins over one of the same name that does not (pages of a panel
  // that stay folded away may share the names of the screen's own views).
  for (const auto& root : roots(cs)) {
    auto found = findIn(root, [&](const View& v) { return v.name() == key && v.isVisibleOnScreen(); });
    if (found) return {found, nullptr, false};
    if (!hiddenMatch) hiddenMatch = findIn(root, [&](const View& v) { return v.name() == key; });
  }
  for (const auto& item : cs.barItems()) {
    if (item->name() == key) return {nullptr, item, false};
  }
  if (cs.navigation && cs.controller) {
    auto bar = cs.navigation->navigationBar();
    if (auto back = bar->shownBackItem(); back && !back->name().empty() && back->name() == key) return {nullptr, back, true};
  }
  // By shown title.
  for (const auto& root : roots(cs)) {
    auto found = findIn(root, [&](const View& v) { return v.isVisibleOnScreen() && v.shownTitle() == key; });
    if (found) return {found, nullptr, false};
  }
  for (const auto& item : cs.barItems()) {
    if (item->shownTitle() == key) return {nullptr, item, false};
  }
  if (cs.navigation) {
    auto bar = cs.navigation->navigationBar();
    if (auto back = bar->shownBackItem(); back && back->shownTitle() == key) return {nullptr, back, true};
  }
  if (error) {
    const std::string where = cs.controller ? cs.controller->className() : std::string("the screen");
    if (hiddenMatch) {
      *error = key + " is on " + where + " but not shown";
    } else {
      *error = "nothing named or titled \"" + key + "\" on " + where;
    }
  }
  return {};
}

std::shared_ptr<TextField> locateField(const std::string& name, Result& result) {
  std::string error;
  auto target = locate(name, &error);
  if (!target.view) {
    result = Result::failure(target.item ? name + " is a bar item, not a text field" : error);
    return nullptr;
  }
  auto field = std::dynamic_pointer_cast<TextField>(target.view);
  if (!field) {
    result = Result::failure(name + " is a " + target.view->className() + ", not a text field");
    return nullptr;
  }
  return field;
}

// A text view of that name (typing goes to text views as to text fields); none, without a
// failure, when the name is something else.
std::shared_ptr<TextView> locateTextView(const std::string& name) {
  auto target = locate(name, nullptr);
  return std::dynamic_pointer_cast<TextView>(target.view);
}

Result focusTextView(const std::shared_ptr<TextView>& view, const std::string& name) {
  if (view->isFirstResponder()) return Result::success();
  std::string error;
  if (!view->tap(&error)) return Result::failure(error);
  if (!view->isFirstResponder()) return Result::failure(name + " does not begin editing");
  return Result::success();
}

Result focus(const std::shared_ptr<TextField>& field, const std::string& name) {
  if (field->isEditing()) return Result::success();
  std::string error;
  if (!field->tap(&error)) return Result::failure(error);
  if (!field->isEditing()) return Result::failure(name + " does not begin editing");
  return Result::success();
}

}  // namespace

std::shared_ptr<View> Driver::findOnScreen(const std::string& nameOrTitle, std::string* error) {
  auto target = locate(nameOrTitle, error);
  if (!target.view && target.item && error) *error = nameOrTitle + " is a bar item";
  return target.view;
}

Result Driver::tap(const std::string& nameOrTitle) {
  if (auto blocked = alertBlocks(); !blocked) return blocked;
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
  if (!target.view->tap(&error)) return Result::failure(error);
  return Result::success();
}

Result Driver::type(const std::string& name, const std::string& text) {
  if (auto blocked = alertBlocks(); !blocked) return blocked;
  if (auto view = locateTextView(name)) {
    if (auto focused = focusTextView(view, name); !focused) return focused;
    std::string error;
    if (!view->typeText(text, &error)) return Result::failure(error);
    return Result::success();
  }
  Result result;
  auto field = locateField(name, result);
  if (!field) return result;
  if (auto focused = focus(field, name); !focused) return focused;
  std::string error;
  if (!field->typeText(text, &error)) return Result::failure(error);
  return Result::success();
}

Result Driver::clear(const std::string& name) {
  if (auto blocked = alertBlocks(); !blocked) return blocked;
  if (auto view = locateTextView(name)) {
    if (view->text().empty()) return Result::success();
    if (auto focused = focusTextView(view, name); !focused) return focused;
    std::string error;
    if (!view->deleteAll(&error)) return Result::failure(error);
    return Result::success();
  }
  Result result;
  auto field = locateField(name, result);
  if (!field) return result;
  if (field->text().empty()) return Result::success();
  std::string error;
  if (field->clearButtonMode() != TextFieldViewMode::Never) {
    if (auto focused = focus(field, name); !focused) return focused;
    if (field->tapClearButton(&error)) return Result::success();
  }
  if (auto focused = focus(field, name); !focused) return focused;
  field->setSelectedRange({0, utf16::length(field->text())});
  if (!field->deleteBackward(&error)) return Result::failure(error);
  return Result::success();
}

Result Driver::pressReturn(const std::string& name) {
  if (auto blocked = alertBlocks(); !blocked) return blocked;
  std::shared_ptr<TextField> field;
  if (name.empty()) {
    field = std::dynamic_pointer_cast<TextField>(Keyboard::firstResponder());
    if (!field) return Result::failure("no text field is being edited");
  } else {
    Result result;
    field = locateField(name, result);
    if (!field) return result;
  }
  std::string error;
  if (!field->pressReturn(&error)) return Result::failure(error);
  return Result::success();
}

Result Driver::answerAlert(const std::string& buttonTitle) {
  std::string error;
  if (!AlertStack::answer(buttonTitle, &error)) return Result::failure(error);
  return Result::success();
}

Result Driver::back() {
  if (auto blocked = alertBlocks(); !blocked) return blocked;
  auto cs = CurrentScreen::capture();
  if (!cs.controller) return Result::failure("no screen is shown");
  std::string error;
  if (cs.navigation) {
    auto bar = cs.navigation->navigationBar();
    if (bar->shownBackItem()) {
      if (!bar->tapBackItem(&error)) return Result::failure(error);
      return Result::success();
    }
    auto item = cs.controller->navigationItem();
    if (!item->leftBarButtonItems().empty()) {
      if (!item->leftBarButtonItems().front()->tap(&error)) return Result::failure(error);
      return Result::success();
    }
  }
  return Result::failure("no back or close item on " + cs.controller->className());
}

namespace {

// The table of that name, or the first shown table when no name is given.
std::shared_ptr<TableView> locateTable(const std::string& name, Result& result) {
  if (name.empty()) {
    auto cs = CurrentScreen::capture();
    for (const auto& root : roots(cs)) {
      auto found = findIn(root, [](const View& v) { return v.isVisibleOnScreen() && dynamic_cast<const TableView*>(&v); });
      if (found) return std::static_pointer_cast<TableView>(found);
    }
    result = Result::failure("no table is shown");
    return nullptr;
  }
  std::string error;
  auto target = locate(name, &error);
  if (!target.view) {
    result = Result::failure(target.item ? name + " is a bar item, not a table" : error);
    return nullptr;
  }
  auto table = std::dynamic_pointer_cast<TableView>(target.view);
  if (!table) result = Result::failure(name + " is a " + target.view->className() + ", not a table");
  return table;
}

std::optional<Point> directionOf(const std::string& direction, double distance) {
  if (direction == "left") return Point{-distance, 0};
  if (direction == "right") return Point{distance, 0};
  if (direction == "up") return Point{0, -distance};
  if (direction == "down") return Point{0, distance};
  return std::nullopt;
}

}  // namespace

Result Driver::selectRow(const std::string& name, long section, long row) {
  if (auto blocked = alertBlocks(); !blocked) return blocked;
  if (!name.empty()) {
    std::string error;
    auto target = locate(name, &error);
    if (auto picker = std::dynamic_pointer_cast<PickerView>(target.view)) {
      if (!picker->spinToRow(row, section, &error)) return Result::failure(error);
      return Result::success();
    }
  }
  Result result;
  auto table = locateTable(name, result);
  if (!table) return result;
  std::string error;
  if (!table->tapRow({section, row}, &error)) return Result::failure(error);
  return Result::success();
}

Result Driver::swipe(const std::string& nameOrTitle, const std::string& direction, double distance) {
  if (auto blocked = alertBlocks(); !blocked) return blocked;
  std::string error;
  auto target = locate(nameOrTitle, &error);
  if (!target.view) return Result::failure(target.item ? nameOrTitle + " is a bar item" : error);
  const Size size = target.view->bounds().size;
  const bool horizontal = direction == "left" || direction == "right";
  if (distance <= 0) distance = (horizontal ? size.width : size.height) * 2 / 3;
  auto translation = directionOf(direction, distance);
  if (!translation) return Result::failure("a swipe goes left, right, up or down, not " + direction);
  if (!target.view->drag(*translation, std::nullopt, std::nullopt, &error)) return Result::failure(error);
  return Result::success();
}

Result Driver::trace(const std::string& name, const std::vector<std::string>& through) {
  if (auto blocked = alertBlocks(); !blocked) return blocked;
  std::string error;
  auto target = locate(name, &error);
  if (!target.view) return Result::failure(target.item ? name + " is a bar item" : error);
  if (through.empty()) return Result::failure("a trace goes through at least one point");
  std::vector<Point> path;
  for (const auto& pointName : through) {
    auto point = target.view->find(pointName);
    if (!point || point == target.view) return Result::failure(name + " has no " + pointName);
    const Size size = point->bounds().size;
    path.push_back(point->convertPoint(Point{size.width / 2, size.height / 2}, nullptr));
  }
  if (!TouchDriver::trace(*target.view, path, &error)) return Result::failure(error);
  return Result::success();
}

Result Driver::swipeRow(const std::string& name, long section, long row, const std::string& direction) {
  if (auto blocked = alertBlocks(); !blocked) return blocked;
  Result result;
  auto table = locateTable(name, result);
  if (!table) return result;
  std::string error;
  if (direction == "left") {
    if (!table->swipeToDelete({section, row}, &error)) return Result::failure(error);
    return Result::success();
  }
  if (direction != "right") return Result::failure("a row is swiped left or right, not " + direction);
  auto cell = table->cellForRowAtIndexPath({section, row});
  if (!cell) return Result::failure("row " + IndexPath{section, row}.description() + " is not shown");
  if (!cell->drag({table->bounds().width() / 3, 0}, std::nullopt, std::nullopt, &error)) return Result::failure(error);
  return Result::success();
}

Result Driver::followLink(const std::string& name, const std::string& url) {
  if (auto blocked = alertBlocks(); !blocked) return blocked;
  std::string error;
  auto web = std::dynamic_pointer_cast<WebView>(findOnScreen(name, &error));
  if (!web) return Result::failure(error.empty() ? name + " is not a web view" : error);
  if (web->pageURL().empty()) return Result::failure(name + " shows no page yet");
  web->clickLink(url);
  return Result::success();
}

Result Driver::tab(std::size_t index) {
  if (auto blocked = alertBlocks(); !blocked) return blocked;
  auto cs = CurrentScreen::capture();
  if (!cs.tabs) return Result::failure("no tab bar is shown");
  std::string error;
  if (!cs.tabs->tapTab(index, &error)) return Result::failure(error);
  return Result::success();
}

Result Driver::tab(const std::string& indexOrTitle) {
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
