/*
 * Runs a screen whose view is a table and answers the table's questions from a list of static
 * sections. Loading makes a table or adopts the nib's, and setTableView connects the controller as
 * data source and delegate where none is set. The table's later questions go through
 * staticSection, whose null result leads to the defaults: no rows, no titles, automatic heights.
 * Keyboard notifications run beside this from construction to destruction, making room in the
 * table and giving it back.
 */
#include "platform/ui/TableViewController.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"

namespace ui {

TableViewController::TableViewController(TableViewStyle style) : style_(style) {
  auto& center = platform::NotificationCenter::defaultCenter();
  // Both observers are registered under the address of keyboardRoom_, so the single removeObserver
  // call in the destructor covers them. Their lambdas hold a bare this and must not outlive the
  // controller.
  center.addObserver(&keyboardRoom_, kKeyboardWillShowNotification,
                     [this](const platform::Notification&) { keyboardWillShow(); });
  center.addObserver(&keyboardRoom_, kKeyboardWillHideNotification,
                     [this](const platform::Notification&) { keyboardWillHide(); });
}

TableViewController::~TableViewController() { platform::NotificationCenter::defaultCenter().removeObserver(&keyboardRoom_); }

void TableViewController::keyboardWillShow() {
  // Asked before tableView(), which goes through view(): a keyboard shown for another screen is no
  // reason to touch a view that is not loaded.
  if (!isViewLoaded()) return;
  auto table = tableView();
  if (!table || !table->window()) return;
  // Holds the controller until the function returns, even if work on the table releases its last
  // other owner.
  auto keep = ViewController::weak_from_this().lock();
  // The room has to be there before the scroll below, which may need it to bring a row near the
  // end of the table into view.
  keyboardRoom_.make(*table);
  // The row of the field being edited comes up above the keyboard.
  for (auto v = Keyboard::firstResponder(); v; v = v->superview()) {
    auto cell = std::dynamic_pointer_cast<TableViewCell>(v);
    // Climbs from the field through its superviews. A cell belonging to another table nested in a
    // row is passed over, and the search goes on to the cell that sits directly in this table.
    if (!cell || cell->superview() != table) continue;
    if (auto row = table->indexPathForCell(*cell)) table->scrollToRowAtIndexPath(*row, TableViewScrollPosition::None, true);
    break;
  }
}

void TableViewController::keyboardWillHide() {
  // A height of 0 means there is no room to give back. Unlike keyboardWillShow this does not ask
  // for a window, so a table that has left the screen in the meantime still gets its room back.
  if (keyboardRoom_.height() == 0 || !isViewLoaded()) return;
  auto table = tableView();
  if (!table) return;
  auto keep = ViewController::weak_from_this().lock();
  keyboardRoom_.giveBack(*table);
}

std::shared_ptr<TableView> TableViewController::tableView() { return std::dynamic_pointer_cast<TableView>(view()); }

void TableViewController::setTableView(const std::shared_ptr<TableView>& tableView) {
  setView(tableView);
  if (!tableView) return;
  // Found by the name screens use for it.
  if (tableView->name().empty()) tableView->setName("tableView");
  auto self = std::static_pointer_cast<TableViewController>(ViewController::weak_from_this().lock());
  // In a constructor no shared_ptr owns the controller yet, so there is nothing to hand to the
  // table, and it stays without this data source and delegate.
  if (!self) return;
  // Fills just the empty places: a data source or delegate chosen earlier, by a nib for instance,
  // is kept.
  if (!tableView->dataSource()) tableView->setDataSource(self);
  if (!tableView->delegate()) tableView->setDelegate(self);
}

void TableViewController::loadView() {
  if (!nibName().empty()) {
    ViewController::loadView();
    // If the nib's view is not a table, the code falls through and a new table takes its place.
    if (auto table = std::dynamic_pointer_cast<TableView>(view())) {
      setTableView(table);
      return;
    }
  }
  setTableView(std::make_shared<TableView>(Screen::mainScreen().bounds(), style_));
}

void TableViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  auto table = tableView();
  if (!table) return;
  // Loads the rows on first appearance; coming back to a table that has its data does not reload
  // it.
  if (!table->hasLoadedData()) table->reloadData();
  if (clearsSelection_) {
    for (const auto& ip : table->indexPathsForSelectedRows()) table->deselectRowAtIndexPath(ip, animated);
  }
}

// Does the range check for the data source and delegate methods below, and returns null for a
// negative section or one past the end. The pointer leads into static_, so do not keep it across a
// change to that list.
const TableViewController::StaticSection* TableViewController::staticSection(long section) const {
  if (section < 0 || section >= static_cast<long>(static_.size())) return nullptr;
  return &static_[static_cast<std::size_t>(section)];
}

long TableViewController::numberOfSectionsInTableView(TableView&) {
  // Without static sections the table still has one section, so a subclass with a single list need
  // not override this. Its row count is 0 until numberOfRowsInSection is overridden.
  return static_.empty() ? 1 : static_cast<long>(static_.size());
}

long TableViewController::numberOfRowsInSection(TableView&, long section) {
  auto* s = staticSection(section);
  return s ? static_cast<long>(s->cells.size()) : 0;
}

std::shared_ptr<TableViewCell> TableViewController::cellForRowAtIndexPath(TableView&, IndexPath indexPath) {
  auto* s = staticSection(indexPath.section);
  if (!s || indexPath.row < 0 || indexPath.row >= static_cast<long>(s->cells.size())) return nullptr;
  return s->cells[static_cast<std::size_t>(indexPath.row)];
}

std::optional<std::string> TableViewController::titleForHeaderInSection(TableView&, long section) {
  auto* s = staticSection(section);
  return s ? s->headerTitle : std::nullopt;
}

std::optional<std::string> TableViewController::titleForFooterInSection(TableView&, long section) {
  auto* s = staticSection(section);
  return s ? s->footerTitle : std::nullopt;
}

// A static cell sets its row's height by its own bounds: a cell made 60 high gives a row of 60.
// Where there is no cell, the table is told to work the height out itself.
double TableViewController::heightForRowAtIndexPath(TableView& tableView, IndexPath indexPath) {
  auto cell = cellForRowAtIndexPath(tableView, indexPath);
  return cell ? cell->bounds().height() : kTableViewAutomaticDimension;
}

double TableViewController::heightForHeaderInSection(TableView&, long section) {
  auto* s = staticSection(section);
  return s ? s->headerHeight : kTableViewAutomaticDimension;
}

double TableViewController::heightForFooterInSection(TableView&, long section) {
  auto* s = staticSection(section);
  return s ? s->footerHeight : kTableViewAutomaticDimension;
}

}  // namespace ui
