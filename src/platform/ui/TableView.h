#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"

namespace ui {

class TableView;

// What a delegate's height call answers when it has no height of its own: the table then takes
// its rowHeight, sectionHeaderHeight or sectionFooterHeight (the platform's automatic dimension).
inline constexpr double kTableViewAutomaticDimension = -1;

enum class TableViewStyle { Plain = 0, Grouped = 1 };
enum class TableViewScrollPosition { None = 0, Top = 1, Middle = 2, Bottom = 3 };
enum class TableViewRowAnimation { Fade = 0, Right, Left, Top, Bottom, None, Middle, Automatic = 100 };

// The table's data source. The two row calls are required; the others have the platform's
// defaults. One departure: a row can be swiped to delete only when canEditRowAtIndexPath answers
// true (the platform also offers it when commitEditingStyle merely exists, which C++ cannot see).
class TableViewDataSource {
 public:
  virtual ~TableViewDataSource() = default;
  virtual long numberOfSectionsInTableView(TableView& tableView) { return 1; }
  virtual long numberOfRowsInSection(TableView& tableView, long section) = 0;
  virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& tableView, IndexPath indexPath) = 0;
  virtual std::optional<std::string> titleForHeaderInSection(TableView& tableView, long section) {
    return std::nullopt;
  }
  virtual std::optional<std::string> titleForFooterInSection(TableView& tableView, long section) {
    return std::nullopt;
  }
  virtual bool canEditRowAtIndexPath(TableView& tableView, IndexPath indexPath) { return false; }
  // The titles of the section index down the right edge (none: no index).
  virtual std::vector<std::string> sectionIndexTitlesForTableView(TableView& tableView) { return {}; }
  // The section a touch on index title `index` scrolls to.
  virtual long sectionForSectionIndexTitle(TableView& tableView, const std::string& title, long index) { return index; }
  virtual void commitEditingStyle(TableView& tableView, TableViewCellEditingStyle editingStyle, IndexPath indexPath) {}
};

// The table's delegate (also its scroll view's delegate); every call is optional.
class TableViewDelegate : public ScrollViewDelegate {
 public:
  // Heights are used exactly as answered, however small (0.001 is a line of nothing); see
  // kTableViewAutomaticDimension. In a grouped table, as on the platform, a header or footer
  // height of 0 means the default height.
  virtual double heightForRowAtIndexPath(TableView& tableView, IndexPath indexPath) {
    return kTableViewAutomaticDimension;
  }
  virtual double heightForHeaderInSection(TableView& tableView, long section) { return kTableViewAutomaticDimension; }
  virtual double heightForFooterInSection(TableView& tableView, long section) { return kTableViewAutomaticDimension; }
  virtual std::shared_ptr<View> viewForHeaderInSection(TableView& tableView, long section) { return nullptr; }
  virtual std::shared_ptr<View> viewForFooterInSection(TableView& tableView, long section) { return nullptr; }
  virtual void willDisplayCell(TableView& tableView, TableViewCell& cell, IndexPath indexPath) {}
  virtual void didEndDisplayingCell(TableView& tableView, TableViewCell& cell, IndexPath indexPath) {}
  virtual void willDisplayHeaderView(TableView& tableView, View& view, long section) {}
  virtual void willDisplayFooterView(TableView& tableView, View& view, long section) {}
  virtual bool shouldHighlightRowAtIndexPath(TableView& tableView, IndexPath indexPath) { return true; }
  virtual void didHighlightRowAtIndexPath(TableView& tableView, IndexPath indexPath) {}
  virtual void didUnhighlightRowAtIndexPath(TableView& tableView, IndexPath indexPath) {}
  // The row to select instead (none: select nothing).
  virtual std::optional<IndexPath> willSelectRowAtIndexPath(TableView& tableView, IndexPath indexPath) {
    return indexPath;
  }
  virtual void didSelectRowAtIndexPath(TableView& tableView, IndexPath indexPath) {}
  virtual std::optional<IndexPath> willDeselectRowAtIndexPath(TableView& tableView, IndexPath indexPath) {
    return indexPath;
  }
  virtual void didDeselectRowAtIndexPath(TableView& tableView, IndexPath indexPath) {}
  virtual void accessoryButtonTappedForRowWithIndexPath(TableView& tableView, IndexPath indexPath) {}
  virtual TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView& tableView, IndexPath indexPath) {
    return TableViewCellEditingStyle::Delete;
  }
  // None: the platform's own title, "删除".
  virtual std::optional<std::string> titleForDeleteConfirmationButtonForRowAtIndexPath(TableView& tableView,
                                                                                       IndexPath indexPath) {
    return std::nullopt;
  }
  virtual void willBeginEditingRowAtIndexPath(TableView& tableView, IndexPath indexPath) {}
  virtual void didEndEditingRowAtIndexPath(TableView& tableView, std::optional<IndexPath> indexPath) {}
};

// Rows in sections, asked of the data source and delegate just as the platform asks:
// - reloadData (and the first layout of a table never loaded) asks numberOfSectionsInTableView,
//   then for each section numberOfRowsInSection, heightForHeaderInSection (and, when that has no
//   height of its own in a plain table, titleForHeaderInSection), the same for the footer, and
//   heightForRowAtIndexPath for each row; then sectionIndexTitlesForTableView. Nothing is kept
//   of the rows but these numbers: cells come from the data source;
// - each layout (the loop turn after a change, or when the app reads the visible cells) asks,
//   top to bottom, for what comes into view: viewForHeaderInSection (or titleForHeaderInSection
//   for the default header), cellForRowAtIndexPath then willDisplayCell, and the footer; what
//   leaves the view gets didEndDisplayingCell and its cell goes to the reuse pool;
// - but the cell of the field being edited (the one holding the first responder) stays, as on the
//   phone, while its row lies out of view: it is neither removed nor reused, so the field keeps the
//   keyboard and typing goes on. It shows again as it is when its row comes back into view, and
//   goes the usual way (didEndDisplayingCell, the pool) at the first layout after the editing ended
//   out of view, or when its row is reloaded, deleted or the table reloads;
// - a user's tap on a row: shouldHighlightRowAtIndexPath, then willSelectRowAtIndexPath,
//   willDeselect/didDeselect of the row selected before, didSelectRowAtIndexPath;
// - a left swipe on a row: canEditRowAtIndexPath, editingStyleForRowAtIndexPath,
//   titleForDeleteConfirmationButtonForRowAtIndexPath, willBeginEditingRowAtIndexPath; the
//   delete button's tap then commitEditingStyle and didEndEditingRowAtIndexPath.
// Rows lie one under the other from the table header view down, each section's header before
// and footer after its rows (headers do not float). The table's own views (header and footer
// views, section headers, cells) are its first subviews, in that order. Main run loop only.
class TableView : public ScrollView {
 public:
  static constexpr double kDefaultRowHeight = 44;
  static constexpr double kDefaultPlainSectionHeight = 22;
  static constexpr double kDefaultGroupedSectionHeight = 18;

  explicit TableView(const Rect& frame = {}, TableViewStyle style = TableViewStyle::Plain);

  TableViewStyle style() const { return style_; }

  std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(const std::shared_ptr<TableViewDataSource>& dataSource) { dataSource_ = dataSource; }
  std::shared_ptr<TableViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<TableViewDelegate>& delegate);

  // Reloading: see the class comment. Selection and the delete button go.
  virtual void reloadData();
  // Updates between begin and end are checked and applied together at endUpdates; outside, each
  // applies at once. The data source must already answer the new counts.
  void beginUpdates();
  void endUpdates();
  void insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
  void deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
  void reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, TableViewRowAnimation animation);
  void insertSections(const std::set<long>& sections, TableViewRowAnimation animation);
  void deleteSections(const std::set<long>& sections, TableViewRowAnimation animation);
  void reloadSections(const std::set<long>& sections, TableViewRowAnimation animation);
  void reloadSectionIndexTitles();
  // The last inconsistency of an update (counts that do not add up), where the platform would
  // stop the app; the table reloads instead.
  const std::string& lastUpdateError() const { return updateError_; }

  // Whether the table has asked its data source yet (reloadData or its first layout).
  bool hasLoadedData() const { return loaded_; }
  // The numbers as the table last asked them.
  long numberOfSections();
  long numberOfRowsInSection(long section);
  Rect rectForSection(long section);
  Rect rectForHeaderInSection(long section);
  Rect rectForFooterInSection(long section);
  Rect rectForRowAtIndexPath(IndexPath indexPath);
  std::optional<IndexPath> indexPathForRowAtPoint(Point point);
  // The row of a cell the table holds: a shown one, or the edited one kept out of view.
  std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
  // The cell the table holds for the row (laying out first): the shown one, or the edited one kept
  // out of view; none when the row is out of view otherwise.
  std::shared_ptr<TableViewCell> cellForRowAtIndexPath(IndexPath indexPath);
  // What shows: never the edited cell kept out of view.
  std::vector<std::shared_ptr<TableViewCell>> visibleCells();
  std::vector<IndexPath> indexPathsForVisibleRows();
  std::shared_ptr<View> headerViewForSection(long section);
  std::shared_ptr<View> footerViewForSection(long section);
  // What a row out of view holds, for a reader of the whole list (vorn's show --all, a finger
  // looking for the row to scroll to): the data source makes its cell as when the row scrolls into
  // view, at the row's size, `read` sees it, and it goes back for reuse. The delegate is told
  // nothing and what shows does not change. False when the table holds the row's cell (shown, or
  // the edited one kept out of view, which lies among its views) or it is no row of the table.
  bool readRowOutOfView(IndexPath indexPath, const std::function<void(TableViewCell& cell)>& read);

  // Reuse.
  using CellFactory = std::function<std::shared_ptr<TableViewCell>(const std::string& reuseIdentifier)>;
  void registerCellFactory(const std::string& identifier, CellFactory factory);
  template <class T>
  void registerClass(const std::string& identifier) {
    registerCellFactory(identifier,
                        [](const std::string& id) { return std::make_shared<T>(TableViewCellStyle::Default, id); });
  }
  // Cells of that identifier come from the nib's first view (which must be a cell).
  void registerNib(const std::string& nibName, const std::string& identifier);
  // A cell waiting for reuse (after prepareForReuse), else a new one of the registered kind,
  // else none.
  std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
  // The same, for a row: a registered kind is required; none (and an error) otherwise.
  std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier, IndexPath indexPath);
  using HeaderFooterFactory = std::function<std::shared_ptr<TableViewHeaderFooterView>(const std::string& id)>;
  void registerHeaderFooterFactory(const std::string& identifier, HeaderFooterFactory factory);
  std::shared_ptr<TableViewHeaderFooterView> dequeueReusableHeaderFooterViewWithIdentifier(
      const std::string& identifier);

  // The self-sizing cell helper: the height a cell of that identifier needs once `configuration`
  // has filled it, measured on a template cell of the registered kind (made once, never shown)
  // as its sizeThatFits at the table's width; 0 when no kind is registered. With an index path
  // the height is kept for that row until reloadData (or an update) clears it.
  double heightForCellWithIdentifier(const std::string& identifier,
                                     const std::function<void(TableViewCell& cell)>& configuration);
  double heightForCellWithIdentifier(const std::string& identifier, IndexPath cacheByIndexPath,
                                     const std::function<void(TableViewCell& cell)>& configuration);

  // Selection (in code: no delegate calls).
  std::optional<IndexPath> indexPathForSelectedRow() const;
  std::vector<IndexPath> indexPathsForSelectedRows() const;
  void selectRowAtIndexPath(std::optional<IndexPath> indexPath, bool animated, TableViewScrollPosition position);
  void deselectRowAtIndexPath(IndexPath indexPath, bool animated);
  bool allowsSelection() const { return allowsSelection_; }
  void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
  bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
  void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }

  void scrollToRowAtIndexPath(IndexPath indexPath, TableViewScrollPosition position, bool animated);
  void scrollToNearestSelectedRowAtScrollPosition(TableViewScrollPosition position, bool animated);

  // A user's doing: a tap on the row (scrolled into view first, as a user would), a touch on a
  // section index title, a left swipe on a row and a tap on its delete button. False, with the
  // reason, when it cannot be done.
  bool tapRow(IndexPath indexPath, std::string* error = nullptr);
  bool tapSectionIndex(long index, std::string* error = nullptr);
  bool tapSectionIndexTitle(const std::string& title, std::string* error = nullptr);
  bool swipeToDelete(IndexPath indexPath, std::string* error = nullptr);
  // The row whose delete button shows.
  std::optional<IndexPath> editingRow() const { return editingRow_; }

  bool isEditing() const { return editing_; }
  virtual void setEditing(bool editing, bool animated);

  // Views and looks.
  std::shared_ptr<View> tableHeaderView() const { return tableHeaderView_; }
  void setTableHeaderView(const std::shared_ptr<View>& view);
  std::shared_ptr<View> tableFooterView() const { return tableFooterView_; }
  void setTableFooterView(const std::shared_ptr<View>& view);
  std::shared_ptr<View> backgroundView() const { return backgroundView_; }
  void setBackgroundView(const std::shared_ptr<View>& view);
  double rowHeight() const { return rowHeight_; }
  void setRowHeight(double height) { rowHeight_ = height; }
  double estimatedRowHeight() const { return estimatedRowHeight_; }
  void setEstimatedRowHeight(double height) { estimatedRowHeight_ = height; }
  double sectionHeaderHeight() const { return sectionHeaderHeight_; }
  void setSectionHeaderHeight(double height) { sectionHeaderHeight_ = height; }
  double sectionFooterHeight() const { return sectionFooterHeight_; }
  void setSectionFooterHeight(double height) { sectionFooterHeight_ = height; }
  TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
  void setSeparatorStyle(TableViewCellSeparatorStyle style) { separatorStyle_ = style; }
  const std::optional<Color>& separatorColor() const { return separatorColor_; }
  void setSeparatorColor(std::optional<Color> color) { separatorColor_ = color; }
  EdgeInsets separatorInset() const { return separatorInset_; }
  void setSeparatorInset(EdgeInsets insets) { separatorInset_ = insets; }
  const std::optional<Color>& sectionIndexColor() const { return sectionIndexColor_; }
  void setSectionIndexColor(std::optional<Color> color) { sectionIndexColor_ = color; }
  const std::optional<Color>& sectionIndexBackgroundColor() const { return sectionIndexBackgroundColor_; }
  void setSectionIndexBackgroundColor(std::optional<Color> color) { sectionIndexBackgroundColor_ = color; }
  const std::optional<Color>& sectionIndexTrackingBackgroundColor() const { return sectionIndexTrackingColor_; }
  void setSectionIndexTrackingBackgroundColor(std::optional<Color> color) { sectionIndexTrackingColor_ = color; }
  // The section index titles as last asked.
  const std::vector<std::string>& sectionIndexTitles() const { return indexTitles_; }

  void layoutSubviews() override;
  void touchesBegan(const std::vector<Touch>& touches) override;
  void touchesEnded(const std::vector<Touch>& touches) override;
  void touchesCancelled(const std::vector<Touch>& touches) override;
  bool takesDrag(View& origin, Point translation) const override;
  void performDrag(View& origin, Point start, Point translation, Point velocity) override;
  void describe(ViewDescription& d) const override;

 private:
  struct SectionData {
    long rows = 0;
    double header = 0;
    double footer = 0;
    std::vector<double> rowHeights;
    double top = 0;  // where the header starts
  };
  struct Update {
    std::set<IndexPath> deleted;   // old paths
    std::set<IndexPath> inserted;  // new paths
    std::set<IndexPath> reloaded;  // old paths
    bool sections = false;         // any section change: everything is shown anew
  };

  void ensureLoaded();
  void loadData();
  void computeOffsets();
  double sectionsHeight() const;
  void applyUpdate(const Update& update);
  void enqueue(const std::shared_ptr<TableViewCell>& cell, std::optional<IndexPath> path, bool tell);
  void dropVisible(bool tell);
  // The edited cell kept out of view goes the usual way.
  void releaseEdited(bool tell);
  std::shared_ptr<TableViewCell> makeCell(IndexPath indexPath);
  std::shared_ptr<View> makeSectionView(long section, bool footer);
  void orderSubviews();
  void applySelection(const std::shared_ptr<TableViewCell>& cell, IndexPath indexPath);
  TableViewCell* cellAt(const std::vector<Touch>& touches) const;
  void userSelect(IndexPath indexPath);
  void endEditingRow();
  void commitDelete(IndexPath indexPath);
  double defaultSectionHeight(bool footer, bool titled) const;

  TableViewStyle style_;
  std::weak_ptr<TableViewDataSource> dataSource_;
  std::weak_ptr<TableViewDelegate> delegate_;
  bool loaded_ = false;
  std::vector<SectionData> sections_;
  std::vector<std::string> indexTitles_;
  std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
  // The cell of the field being edited, kept while its row lies out of view.
  struct EditedCell {
    IndexPath path;
    std::shared_ptr<TableViewCell> cell;
  };
  std::optional<EditedCell> edited_;
  std::map<long, std::shared_ptr<View>> visibleHeaders_;
  std::map<long, std::shared_ptr<View>> visibleFooters_;
  std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> pool_;
  std::map<std::string, std::shared_ptr<TableViewCell>> templates_;
  std::map<IndexPath, double> heightCache_;
  std::map<std::string, CellFactory> factories_;
  std::map<std::string, HeaderFooterFactory> headerFactories_;
  std::map<std::string, std::vector<std::shared_ptr<TableViewHeaderFooterView>>> headerPool_;
  std::set<IndexPath> selected_;
  std::optional<IndexPath> highlighted_;
  std::optional<IndexPath> editingRow_;
  int updateDepth_ = 0;
  Update pending_;
  std::string updateError_;
  bool allowsSelection_ = true;
  bool allowsMultipleSelection_ = false;
  bool editing_ = false;
  std::shared_ptr<View> tableHeaderView_;
  std::shared_ptr<View> tableFooterView_;
  std::shared_ptr<View> backgroundView_;
  double rowHeight_ = kDefaultRowHeight;
  double estimatedRowHeight_ = 0;
  double sectionHeaderHeight_;
  double sectionFooterHeight_;
  TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
  std::optional<Color> separatorColor_;
  EdgeInsets separatorInset_{0, 15, 0, 0};
  std::optional<Color> sectionIndexColor_;
  std::optional<Color> sectionIndexBackgroundColor_;
  std::optional<Color> sectionIndexTrackingColor_;
};

}  // namespace ui
