/*
 * Turns what is on screen into lines of text. renderLines lays the windows out, has
 * CurrentScreen::capture pick the current controller, its bars and the views around it, and then
 * walks these in a fixed order through renderTree, followed by the registered overlay sources and
 * the alerts. Addresses are shortened last, so the rule reaches every line. What a render asks of
 * the walk is held in globals of this file (gAll, gListed, gOutOfView) rather than passed down, so
 * only one render can be under way at a time.
 */
#include "platform/ui/Renderer.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/ui/AlertStack.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/OnScreen.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

// A local static is built on first use, so sources can be registered during static initialization
// of other code. The order of the list is the order of the lines.
std::vector<std::pair<std::string, Renderer::OverlaySource>>& sources() {
  static std::vector<std::pair<std::string, Renderer::OverlaySource>> list;
  return list;
}

bool shown(const View& v) { return !v.isHidden() && v.alpha() >= 0.01; }

// Whether the render under way shows the views off the screen too.
bool gAll = false;
// Where the render under way notes the views it lists, when asked (listedViews).
std::vector<const View*>* gListed = nullptr;

// Does nothing outside listedViews. Code that gives a view a line without going through
// renderTreeAs has to call this itself.
void noteListed(const View& view) {
  if (gListed) gListed->push_back(&view);
}
// Whether it reads a row the table has not made: everything of it lies off the screen.
bool gOutOfView = false;

std::string& base() {
  static std::string origin;
  return origin;
}

std::vector<std::string>& otherBases() {
  static std::vector<std::string> origins;
  return origins;
}

// Every address under `origin` shown relative to it.
std::string relativeTo(const std::string& origin, std::string text) {
  // An empty origin would be found at every position without moving `at` forward, and the loop
  // would not end.
  if (origin.empty()) return text;
  for (std::size_t at = text.find(origin); at != std::string::npos; at = text.find(origin, at)) {
    // Only the whole origin: "http://127.0.0.1:18080" is not the start of "…:180801".
    const std::size_t end = at + origin.size();
    const char next = end < text.size() ? text[end] : '/';
    if (next == '/' || next == '?' || next == '#' || next == '"' || next == ' ' || next == '\\') {
      // With origin O, "O/a" becomes "/a" because the path brings its own slash, while "O" alone
      // becomes "/" and "O?q" becomes "/?q".
      const bool bare = end >= text.size() || text[end] != '/';
      text.replace(at, origin.size(), bare ? "/" : "");
    } else {
      at = end;
    }
  }
  return text;
}

// The screen-level controllers of a window: its root and what is presented over it.
std::vector<std::shared_ptr<ViewController>> presentationChain(const Window& window) {
  std::vector<std::shared_ptr<ViewController>> chain;
  for (auto c = window.rootViewController(); c; c = c->presentedViewController()) {
    // A controller met twice would make the walk endless, so the chain ends before the repeat.
    if (std::find(chain.begin(), chain.end(), c) != chain.end()) break;
    chain.push_back(c);
  }
  return chain;
}

}  // namespace

// Finds the screen from the topmost presented controller inward, then gathers the views around it
// from the inside out. Without a window everything stays unset; a window without a root controller
// leaves `controller` null but still yields the views put on the windows.
CurrentScreen CurrentScreen::capture() {
  CurrentScreen cs;
  // The screen is that of the key window, or, when the key window holds no screen (a popover
  // window made key), of the highest window that does.
  cs.window = Window::keyWindow();
  if (!cs.window || !cs.window->rootViewController()) {
    auto all = Window::windows();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
      if ((*it)->rootViewController()) {
        cs.window = *it;
        break;
      }
    }
    if (!cs.window && !all.empty()) cs.window = all.back();
  }
  if (!cs.window) return cs;

  auto chain = presentationChain(*cs.window);
  auto c = chain.empty() ? nullptr : chain.back();
  // Goes down through containers to the controller that fills the screen: tabs, then their
  // selected navigation controller, then its top. A container with nothing inside ends the walk
  // and counts as the screen itself.
  while (c) {
    if (auto nav = std::dynamic_pointer_cast<NavigationController>(c)) {
      auto top = nav->topViewController();
      if (!top) break;
      c = top;
    } else if (auto tabs = std::dynamic_pointer_cast<TabBarController>(c)) {
      auto selected = tabs->selectedViewController();
      if (!selected) break;
      c = selected;
    } else {
      break;
    }
  }
  cs.controller = c;
  if (c) {
    // Set only when the bar is really showing, so renderLines and barItems can take a non-null
    // `navigation` to mean a visible bar.
    if (auto nav = c->navigationController(); nav && nav->isViewLoaded() && !nav->isNavigationBarHidden()) {
      cs.navigation = nav;
    }
    if (auto tabs = c->tabBarController(); tabs && tabs->isViewLoaded() && tabs->isTabBarShown()) cs.tabs = tabs;
    if (c->isViewLoaded()) cs.screenViews.push_back(c->view());
    // Views the containers put over their child (an overlay on the navigation controller's view).
    auto child = c;
    // For a screen in a navigation controller in tabs, this adds the navigation view's other
    // subviews first, then those of the tab controller's view. `child` moves up even when a
    // parent's view is not loaded, so the branch already covered is skipped at each level.
    for (auto parent = c->parentViewController(); parent; child = parent, parent = parent->parentViewController()) {
      if (!parent->isViewLoaded()) continue;
      auto pv = parent->view();
      for (const auto& sub : pv->subviews()) {
        if (child->isViewLoaded() && sub == child->view()) continue;
        // The bars get lines of their own in renderLines and would otherwise appear twice.
        if (std::dynamic_pointer_cast<NavigationBar>(sub) || std::dynamic_pointer_cast<TabBar>(sub)) continue;
        cs.screenViews.push_back(sub);
      }
    }
  }
  // Views put straight onto the windows.
  std::vector<std::shared_ptr<View>> screenRoots;
  // Holds the views of covered controllers too, not just of the topmost one, so that a screen
  // beneath a presented one is not taken for an overlay.
  for (const auto& s : chain) {
    if (s->isViewLoaded()) screenRoots.push_back(s->view());
  }
  for (const auto& w : Window::windows()) {
    if (w->superview()) continue;  // a window inside another shows with that one's views
    for (const auto& sub : w->subviews()) {
      // Roots are left out only in the screen's own window. What another window holds is listed as
      // lying over the screen, its root view included.
      if (w == cs.window && std::find(screenRoots.begin(), screenRoots.end(), sub) != screenRoots.end()) continue;
      if (std::dynamic_pointer_cast<TransitionContainerView>(sub)) {
        // A custom presentation's container: the screen inside shows as the screen, the rest
        // (a dimming view) as views over it.
        for (const auto& inner : sub->subviews()) {
          if (std::find(screenRoots.begin(), screenRoots.end(), inner) == screenRoots.end()) cs.overViews.push_back(inner);
        }
        continue;
      }
      cs.overViews.push_back(sub);
    }
  }
  return cs;
}

// Left items come before right ones. The list is empty when no navigation bar shows, even if the
// controller's item has buttons.
std::vector<std::shared_ptr<BarButtonItem>> CurrentScreen::barItems() const {
  std::vector<std::shared_ptr<BarButtonItem>> items;
  if (!controller || !navigation) return items;
  auto item = controller->navigationItem();
  for (const auto& i : item->leftBarButtonItems()) items.push_back(i);
  for (const auto& i : item->rightBarButtonItems()) items.push_back(i);
  return items;
}

const std::vector<std::pair<std::string, Renderer::OverlaySource>>& Renderer::overlaySources() { return sources(); }

void Renderer::setOverlaySource(const std::string& id, OverlaySource source) {
  // Removing first keeps ids unique, and means that a source set again moves to the end of the
  // order. An empty source amounts to removal.
  removeOverlaySource(id);
  if (source) sources().emplace_back(id, std::move(source));
}

void Renderer::removeOverlaySource(const std::string& id) {
  std::erase_if(sources(), [&](const auto& s) { return s.first == id; });
}

namespace {

// A line supplied by the view wins over all other parts. Otherwise the parts are joined by single
// spaces, such as `Button save "Save" off-screen`, with the class name standing in for a missing
// kind.
std::string lineOf(const View& view, const ViewDescription& d) {
  if (!d.line.empty()) return d.line;
  std::string line = d.kind.empty() ? view.className() : d.kind;
  if (!view.name().empty()) line += " " + view.name();
  if (d.text) line += " " + ui::quoted(*d.text);
  for (const auto& detail : d.details) line += " " + detail;
  for (const auto& flag : d.flags) line += " " + flag;
  return line;
}

}  // namespace

// Checks neither visibility nor position and notes nothing; callers decide whether the view
// belongs in the output.
std::string Renderer::viewLine(const View& view) {
  ViewDescription d;
  view.describe(d);
  return lineOf(view, d);
}

void Renderer::renderTree(const View& view, int depth, std::vector<std::string>& lines) {
  renderTreeAs(view, depth, lines, std::nullopt);
}

// A view that is hidden, or off the screen when gAll is unset, takes its whole subtree with it,
// since the method returns before reaching the children.
void Renderer::renderTreeAs(const View& view, int depth, std::vector<std::string>& lines,
                            std::optional<IndexPath> rowOutOfView) {
  if (!shown(view)) return;
  const bool off = gOutOfView || liesOffScreen(view);
  if (off && !gAll) return;
  ViewDescription d;
  view.describe(d);
  // Replaces the kind only, so a cell that supplies a whole line of its own keeps that line.
  if (rowOutOfView) d.kind = "Row " + rowOutOfView->description();
  if (off) d.flags.push_back("off-screen");
  // A transparent view has no line and is not noted; its children take its place at the same
  // depth.
  if (d.transparent) {
    for (const auto& child : view.subviews()) renderTree(*child, depth, lines);
    return;
  }
  if (!d.line.empty()) {
    // A supplied line goes in as it is, without indentation for its depth.
    lines.push_back(d.line);
  } else {
    lines.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + lineOf(view, d));
  }
  noteListed(view);
  if (!d.showSubviews) return;
  // Only a full listing reads unmade rows. Otherwise a table is walked like any other view, and
  // its data source is not asked here.
  if (auto table = dynamic_cast<const TableView*>(&view); table && gAll) {
    renderTable(*table, depth + 1, lines);
    return;
  }
  for (const auto& child : view.subviews()) renderTree(*child, depth + 1, lines);
}

// A table's views, and, in their places among its rows, the rows it has not made (out of view):
// each read from the data source as scrolling would make it.
void Renderer::renderTable(const TableView& shownTable, int depth, std::vector<std::string>& lines) {
  // Reading a row asks the data source, through the table's own (non-const) calls.
  auto& table = const_cast<TableView&>(shownTable);
  forEachView(table, [&](const View& child) { renderTree(child, depth, lines); },
              [&](TableViewCell& cell, IndexPath path) {
                // The previous value is put back rather than false, so a table nested in an unmade
                // row leaves the flag set for the rest of that row.
                const bool outer = std::exchange(gOutOfView, true);
                renderTreeAs(cell, depth, lines, path);
                gOutOfView = outer;
              });
}

// Merges two sequences: the table's subviews and all its index paths. With rows 0 to 5 and cells
// for 2 and 3, rows 0 and 1 are read before cell 2, and 4 and 5 at the footer or the end. This
// relies on cells standing in row order among the subviews.
void Renderer::forEachView(TableView& table, const std::function<void(const View& view)>& shownView,
                           const std::function<void(TableViewCell& cell, IndexPath path)>& rowOutOfView) {
  std::vector<IndexPath> rows;
  for (long section = 0; section < table.numberOfSections(); ++section)
    for (long row = 0; row < table.numberOfRowsInSection(section); ++row) rows.push_back({section, row});
  std::size_t next = 0;
  // The rows not yet listed that come before `before` (all that are left without one).
  auto upTo = [&](std::optional<IndexPath> before) {
    // `next` only moves forward, and it also passes rows whose cells are among the subviews;
    // keeping those from being listed twice is left to readRowOutOfView.
    for (; next < rows.size() && (!before || rows[next] < *before); ++next) {
      const IndexPath path = rows[next];
      table.readRowOutOfView(path, [&](TableViewCell& cell) { rowOutOfView(cell, path); });
    }
  };
  // A copy, so the loop holds even if reading rows changes the table's subviews.
  const auto views = table.subviews();
  for (const auto& child : views) {
    if (auto cell = std::dynamic_pointer_cast<TableViewCell>(child)) {
      if (auto path = table.indexPathForCell(*cell)) upTo(path);
    } else if (child == table.tableFooterView() || child == table.refreshFooter()) {
      upTo(std::nullopt);
    }
    shownView(*child);
  }
  upTo(std::nullopt);
}

// The lines "Label a" and "  Button b" become "Label a; Button b". Called during a render, it
// follows that render's gAll and notes its views as well.
std::string Renderer::inlineDescription(const View& view) {
  std::vector<std::string> lines;
  renderTree(view, 0, lines);
  std::string out;
  for (auto& l : lines) {
    auto start = l.find_first_not_of(' ');
    out += (out.empty() ? "" : "; ") + (start == std::string::npos ? l : l.substr(start));
  }
  return out;
}

std::vector<std::string> Renderer::renderLines(bool all) {
  // Must come before the capture, so that positions and visibility are judged on current frames.
  Window::layoutAndDisplayAll();
  gAll = all;
  std::vector<std::string> lines;
  auto cs = CurrentScreen::capture();
  lines.push_back("screen: " + (cs.controller ? cs.controller->className() : std::string("(none)")));
  if (cs.navigation) {
    auto bar = cs.navigation->navigationBar();
    lines.push_back(viewLine(*bar));
    noteListed(*bar);
  }
  for (const auto& v : cs.screenViews) renderTree(*v, 1, lines);
  if (cs.tabs) {
    lines.push_back(viewLine(*cs.tabs->tabBar()));
    noteListed(*cs.tabs->tabBar());
  }
  for (const auto& v : cs.overViews) {
    // The header line below does not pass through renderTree, so hidden views are dropped here.
    // Position is not tested: an overlay off the screen still gets its line.
    if (!shown(*v)) continue;
    ViewDescription d;
    v->describe(d);
    noteListed(*v);
    if (!d.line.empty()) {
      lines.push_back(d.line);
      continue;
    }
    std::string header = "over: ";
    if (auto owner = v->viewController()) header += owner->className() + " ";
    lines.push_back(header + viewLine(*v));
    if (d.showSubviews) {
      for (const auto& child : v->subviews()) renderTree(*child, 1, lines);
    }
  }
  // A source must not add or remove sources while it runs, as that would invalidate this loop.
  for (const auto& [id, source] : sources()) source(lines);
  for (const auto& alert : AlertStack::shown()) lines.push_back(alert->renderLine());
  // Descriptions asked for between renders must not list what is off the screen.
  gAll = false;
  for (auto& line : lines) line = relativeAddresses(std::move(line));
  return lines;
}

// Runs an ordinary render for its notes and drops the text. The pointers own nothing and hold only
// while the views live.
std::vector<const View*> Renderer::listedViews() {
  std::vector<const View*> listed;
  gListed = &listed;
  renderLines(false);
  gListed = nullptr;
  return listed;
}

std::string Renderer::render(bool all) {
  std::string out;
  for (const auto& l : renderLines(all)) out += l + "\n";
  return out;
}

void Renderer::setAddressBase(const std::string& origin) {
  // Trailing slashes go, so that an address keeps the slash that begins its path.
  base() = origin;
  while (!base().empty() && base().back() == '/') base().pop_back();
  // Setting the base forgets the added ones, so it has to come before addAddressBase.
  otherBases().clear();
}

void Renderer::addAddressBase(const std::string& origin) {
  std::string o = origin;
  while (!o.empty() && o.back() == '/') o.pop_back();
  // An origin made only of slashes is empty by now and is not kept.
  if (!o.empty()) otherBases().push_back(o);
}

const std::string& Renderer::addressBase() { return base(); }

std::string Renderer::relativeAddresses(std::string text) {
  // The base is tried first, then the others in the order added, each on the result of the one
  // before.
  text = relativeTo(base(), std::move(text));
  for (const auto& origin : otherBases()) text = relativeTo(origin, std::move(text));
  return text;
}

}  // namespace ui
