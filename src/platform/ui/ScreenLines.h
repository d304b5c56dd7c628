#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/IndexPath.h"

namespace ui {

class TableView;
class TableViewCell;
class View;

// The lines a screen reads as, as far as the views themselves tell them: one view's line
// (`Kind name "text" details flags`, shaped by View::describe), a view and its shown subviews,
// and the lines of facilities that are not views (a toast), which register a source of lines
// here. Views that show what they hold on their own line (a navigation bar's title view, a
// picker's rows) read it with these; the Renderer (platform/drive/) walks the whole current
// screen with them. Main run loop only.
class ScreenLines {
 public:
  using OverlaySource = std::function<void(std::vector<std::string>& lines)>;

  // Adds (or replaces) a source of lines asked on every render, after the window-level views
  // and before alerts. Sources stay for the whole process.
  static void setOverlaySource(const std::string& id, OverlaySource source);
  static void removeOverlaySource(const std::string& id);

  // One view and its shown subviews, indented two spaces a level.
  static void renderTree(const View& view, int depth, std::vector<std::string>& lines);
  // The table's subviews in order, and, when `rowOutOfView` is given, each row it has not made (out
  // of view) in its place among them, its cell read from the data source (TableView::
  // readRowOutOfView): what show --all lists of a table.
  static void forEachView(TableView& table, const std::function<void(const View& view)>& shownView,
                          const std::function<void(TableViewCell& cell, IndexPath path)>& rowOutOfView);
  // `Kind name "text" details flags` of one view.
  static std::string viewLine(const View& view);
  // A view and its shown subviews on one line, separated by "; ".
  static std::string inlineDescription(const View& view);

 protected:
  static const std::vector<std::pair<std::string, OverlaySource>>& overlaySources();
  // What the render under way asks of the walks above: the views off the screen too (`all`,
  // flagged "off-screen", with the rows of the tables out of view), and each view given a line
  // (or a part of one) noted in `listed` (none: not noted). Neither until a render says so.
  static void setListingAll(bool all);
  static void setListed(std::vector<const View*>* listed);
  static void noteListed(const View& view);

 private:
  // renderTree, the line of a row out of view (the cell read for `rowOutOfView`) named as its row.
  static void renderTreeAs(const View& view, int depth, std::vector<std::string>& lines,
                           std::optional<IndexPath> rowOutOfView);
  static void renderTable(const TableView& table, int depth, std::vector<std::string>& lines);
};

}  // namespace ui
