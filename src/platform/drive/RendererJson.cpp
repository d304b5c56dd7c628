// The current screen as JSON (`vorn show --json`), for programs that read what `show` prints.
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/drive/Driver.h"
#include "platform/drive/Renderer.h"
#include "platform/ui/AlertLayout.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Control.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/OnScreen.h"
#include "platform/ui/Stacking.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

using nlohmann::json;

// What shows, as the text renderer lists it: with the alpha animations give it now.
bool shownInJson(const View& v) { return !v.isHidden() && v.presentation().alpha >= 0.01; }

// A row the table has not made, read out of view: its cell stands in no window, so its frames
// count from the row's place on the screen.
struct RowOutOfView {
  IndexPath path;
  Point origin;  // the row's top left corner, in window points
};

// Where a view shows in window points, as convertRect counts it but on the frames and bounds that
// show now (an animation under way moves them).
Rect shownInWindow(const View& view) {
  const Rect bounds = view.presentation().bounds;
  Point p = bounds.origin;
  for (const View* v = &view; v; v = v->superview().get()) {
    const auto shown = v->presentation();
    const Rect f = shown.frame();
    p = {p.x - shown.bounds.origin.x + f.origin.x, p.y - shown.bounds.origin.y + f.origin.y};
    if (dynamic_cast<const Window*>(v)) break;
  }
  return {p, bounds.size};
}

json frameOf(const View& view, const std::optional<RowOutOfView>& row) {
  Rect r = shownInWindow(view);
  if (row) r.origin = {r.origin.x + row->origin.x, r.origin.y + row->origin.y};
  return {{"x", r.origin.x}, {"y", r.origin.y}, {"width", r.size.width}, {"height", r.size.height}};
}

// The view and its shown subviews, as the text renderer walks them.
void addView(const std::shared_ptr<View>& view, json& into, bool all, const std::optional<RowOutOfView>& row = {}) {
  if (!shownInJson(*view)) return;
  const bool off = row || liesOffScreen(*view);
  if (off && !all) return;
  ViewDescription d;
  view->describe(d);
  const bool rowItself = row && std::dynamic_pointer_cast<TableViewCell>(view) && !view->superview();
  if (rowItself) d.kind = "Row " + row->path.description();
  if (off) d.flags.push_back("off-screen");
  if (d.transparent) {
    for (const auto& child : view->subviews()) addView(child, into, all, row);
    return;
  }
  json node = json::object();
  auto id = row ? Driver::idOfRowOutOfView(*view, row->path) : Driver::idOf(view);
  node["id"] = id ? json(*id) : json(nullptr);
  node["kind"] = d.kind.empty() ? view->className() : d.kind;
  node["class"] = view->className();
  node["name"] = view->name().empty() ? json(nullptr) : json(view->name());
  node["text"] = d.text ? json(*d.text) : json(nullptr);
  if (!d.line.empty()) node["line"] = d.line;
  node["frame"] = frameOf(*view, row);
  auto control = std::dynamic_pointer_cast<Control>(view);
  node["enabled"] = control ? control->isEnabled() : view->isUserInteractionEnabled();
  node["selected"] = control && control->isSelected();
  node["details"] = d.details;
  node["flags"] = d.flags;
  json children = json::array();
  auto table = std::dynamic_pointer_cast<TableView>(view);
  if (d.showSubviews && table && all && !row) {
    Renderer::forEachView(
        *table, [&](const View& child) { addView(std::const_pointer_cast<View>(child.shared_from_this()), children, all); },
        [&](TableViewCell& cell, IndexPath path) {
          const Point origin = table->convertRect(table->rectForRowAtIndexPath(path), nullptr).origin;
          addView(cell.shared_from_this(), children, all, RowOutOfView{path, origin});
        });
  } else if (d.showSubviews) {
    for (const auto& child : view->subviews()) addView(child, children, all, row);
  }
  node["children"] = std::move(children);
  into.push_back(std::move(node));
}

json itemOf(const std::shared_ptr<BarButtonItem>& item) {
  return {{"name", item->name().empty() ? json(nullptr) : json(item->name())}, {"title", item->shownTitle()},
          {"line", item->describe()}};
}

}  // namespace

std::string Renderer::renderJson(bool all, const std::vector<std::string>& gone) {
  Window::layoutAndDisplayAll();
  auto cs = CurrentScreen::capture();
  json screen = json::object();
  screen["screen"] = cs.controller ? json(cs.controller->className()) : json(nullptr);
  screen["nav"] = nullptr;
  if (cs.navigation) {
    auto bar = cs.navigation->navigationBar();
    ViewDescription d;
    bar->describe(d);
    json nav = {{"line", d.line}};
    auto top = bar->topItem();
    nav["title"] = top ? json(top->title()) : json(nullptr);
    auto back = bar->shownBackItem();
    nav["back"] = back ? json(back->shownTitle()) : json(nullptr);
    nav["left"] = json::array();
    nav["right"] = json::array();
    if (top) {
      for (const auto& item : top->leftBarButtonItems()) nav["left"].push_back(itemOf(item));
      for (const auto& item : top->rightBarButtonItems()) nav["right"].push_back(itemOf(item));
    }
    screen["nav"] = std::move(nav);
  }
  json views = json::array();
  for (const auto& v : cs.screenViews) addView(v, views, all);
  screen["views"] = std::move(views);
  screen["tabs"] = nullptr;
  if (cs.tabs) {
    json tabs = {{"line", viewLine(*cs.tabs->tabBar())}, {"selected", cs.tabs->selectedIndex()}};
    json titles = json::array();
    for (const auto& controller : cs.tabs->viewControllers()) {
      auto title = controller->tabBarItem()->title();
      titles.push_back(title.empty() ? controller->title() : title);
    }
    tabs["titles"] = std::move(titles);
    screen["tabs"] = std::move(tabs);
  }
  // What lies over the screen, in the order the text lists it: "over" in that order, and in
  // "stacking" where each of them lies among the keyboard, the notices and the alerts.
  json over = json::array();
  json stacking = json::array();
  for (const auto& item : overTheScreen(cs)) {
    switch (item.kind) {
      case Stacking::Item::Kind::Window: {
        const std::size_t listed = over.size();
        addView(item.view, over, all);
        if (over.size() > listed) stacking.push_back("over");
        break;
      }
      case Stacking::Item::Kind::Keyboard: stacking.push_back("keyboard"); break;
      case Stacking::Item::Kind::Notices: stacking.push_back("overlays"); break;
      case Stacking::Item::Kind::Alert: stacking.push_back("alert"); break;
    }
  }
  screen["over"] = std::move(over);
  screen["keyboard"] = nullptr;
  if (Keyboard::isVisible()) {
    const Rect f = Keyboard::frame();
    screen["keyboard"] = {{"type", std::string(keyboardTypeName(shownKeyboardType()))},
                          {"frame", {{"x", f.minX()}, {"y", f.minY()}, {"width", f.width()}, {"height", f.height()}}}};
  }
  std::vector<std::string> overlays;
  for (const auto& [id, source] : overlaySources()) source(overlays);
  screen["overlays"] = overlays;
  screen["gone"] = gone;
  screen["alert"] = nullptr;
  if (auto alert = AlertStack::top()) {
    json buttons = json::array();
    for (int i = 0; i < alert->numberOfButtons(); ++i) buttons.push_back(alert->buttonTitleAtIndex(i));
    auto view = std::dynamic_pointer_cast<AlertView>(alert);
    json shown = {{"line", alert->renderLine()},
                  {"title", alert->title()},
                  {"message", view ? json(view->message()) : json(nullptr)},
                  {"buttons", std::move(buttons)},
                  {"covered", Stacking::coverOver(*alert) != nullptr}};
    if (const auto layout = AlertLayout::of(*alert); layout.scrolls()) {
      const auto part = layout.shown();
      shown["scroll"] = {{"offset", layout.offset}, {"maxOffset", layout.maxOffset()}, {"of", part.of},
                         {"first", part.first}, {"last", part.last}, {"count", part.count}};
    }
    screen["alert"] = std::move(shown);
  }
  screen["stacking"] = std::move(stacking);
  // The JSON writer escapes only what JSON must (the C0 controls, quotes, backslashes); what else would
  // act on a terminal (DEL, the C1 and bidirectional controls, the line separators) is escaped as
  // show escapes it, each a \u escape that reads back as the same text.
  return oneLine(relativeAddresses(screen.dump(-1, ' ', false, json::error_handler_t::replace)));
}

}  // namespace ui
