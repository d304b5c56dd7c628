#include "platform/ui/ScreenLines.h"

#include <utility>

#include "platform/ui/OnScreen.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

namespace ui {

namespace {

std::vector<std::pair<std::string, ScreenLines::OverlaySource>>& sources() {
  static std::vector<std::pair<std::string, ScreenLines::OverlaySource>> list;
  return list;
}

// What shows: its alpha on its way in an animation under way, as the screen has it now.
bool shown(const View& v) { return !v.isHidden() && v.presentation().alpha >= 0.01; }

// Whether the render under way shows the views off the screen too.
bool gAll = false;
// Where the render under way notes the views it lists, when asked (Renderer::listedViews).
std::vector<const View*>* gListed = nullptr;
// Whether it reads a row the table has not made: everything of it lies off the screen.
bool gOutOfView = false;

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

const std::vector<std::pair<std::string, ScreenLines::OverlaySource>>& ScreenLines::overlaySources() { return sources(); }

void ScreenLines::setOverlaySource(const std::string& id, OverlaySource source) {
  removeOverlaySource(id);
  if (source) sources().emplace_back(id, std::move(source));
}

void ScreenLines::removeOverlaySource(const std::string& id) {
  std::erase_if(sources(), [&](const auto& s) { return s.first == id; });
}

void ScreenLines::setListingAll(bool all) { gAll = all; }

void ScreenLines::setListed(std::vector<const View*>* listed) { gListed = listed; }

void ScreenLines::noteListed(const View& view) {
  if (gListed) gListed->push_back(&view);
}

std::string ScreenLines::viewLine(const View& view) {
  ViewDescription d;
  view.describe(d);
  return lineOf(view, d);
}

void ScreenLines::renderTree(const View& view, int depth, std::vector<std::string>& lines) {
  renderTreeAs(view, depth, lines, std::nullopt);
}

void ScreenLines::renderTreeAs(const View& view, int depth, std::vector<std::string>& lines,
                               std::optional<IndexPath> rowOutOfView) {
  if (!shown(view)) return;
  const bool off = gOutOfView || liesOffScreen(view);
  if (off && !gAll) return;
  ViewDescription d;
  view.describe(d);
  if (rowOutOfView) d.kind = "Row " + rowOutOfView->description();
  if (off) d.flags.push_back("off-screen");
  if (d.transparent) {
    for (const auto& child : view.subviews()) renderTree(*child, depth, lines);
    return;
  }
  if (!d.line.empty()) {
    lines.push_back(d.line);
  } else {
    lines.push_back(std::string(static_cast<std::size_t>(depth) * 2, ' ') + lineOf(view, d));
  }
  noteListed(view);
  if (!d.showSubviews) return;
  if (auto table = dynamic_cast<const TableView*>(&view); table && gAll) {
    renderTable(*table, depth + 1, lines);
    return;
  }
  for (const auto& child : view.subviews()) renderTree(*child, depth + 1, lines);
}

// A table's views, and, in their places among its rows, the rows it has not made (out of view):
// each read from the data source as scrolling would make it.
void ScreenLines::renderTable(const TableView& shownTable, int depth, std::vector<std::string>& lines) {
  // Reading a row asks the data source, through the table's own (non-const) calls.
  auto& table = const_cast<TableView&>(shownTable);
  forEachView(table, [&](const View& child) { renderTree(child, depth, lines); },
              [&](TableViewCell& cell, IndexPath path) {
                const bool outer = std::exchange(gOutOfView, true);
                renderTreeAs(cell, depth, lines, path);
                gOutOfView = outer;
              });
}

void ScreenLines::forEachView(TableView& table, const std::function<void(const View& view)>& shownView,
                              const std::function<void(TableViewCell& cell, IndexPath path)>& rowOutOfView) {
  std::vector<IndexPath> rows;
  for (long section = 0; section < table.numberOfSections(); ++section)
    for (long row = 0; row < table.numberOfRowsInSection(section); ++row) rows.push_back({section, row});
  std::size_t next = 0;
  // The rows not yet listed that come before `before` (all that are left without one).
  auto upTo = [&](std::optional<IndexPath> before) {
    for (; next < rows.size() && (!before || rows[next] < *before); ++next) {
      const IndexPath path = rows[next];
      table.readRowOutOfView(path, [&](TableViewCell& cell) { rowOutOfView(cell, path); });
    }
  };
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

std::string ScreenLines::inlineDescription(const View& view) {
  std::vector<std::string> lines;
  renderTree(view, 0, lines);
  std::string out;
  for (auto& l : lines) {
    auto start = l.find_first_not_of(' ');
    out += (out.empty() ? "" : "; ") + (start == std::string::npos ? l : l.substr(start));
  }
  return out;
}

}  // namespace ui
