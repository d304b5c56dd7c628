/*
 * Shows the records of `dataArr` as a lettered table and reports the tapped one. Before each
 * showing `viewWillAppear` rebuilds `sourceArr` from `dataArr`, and the table callbacks read only
 * `sourceArr`, so a change to `dataArr` appears only after a regroup and a reload. Letters without
 * records get no section, which is why a section's number and its letter's number differ.
 */
#include "recharge/pickers/CategoryChooseController.h"

#include "foundation/kit/WrappedRowText.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "recharge/pickers/LetterGroups.h"

namespace vorn {

CategoryChooseController::~CategoryChooseController() {
  delegate.reset();
  // The table can outlive the controller, so it is detached; a view that was never loaded has
  // nothing to detach.
  if (isViewLoaded()) {
    tableView()->setDelegate(nullptr);
    tableView()->setDataSource(nullptr);
  }
}

void CategoryChooseController::viewDidLoad() {
  BaseTableViewController::viewDidLoad();
  auto table = tableView();
  table->setSectionIndexBackgroundColor(ui::Color::clearColor());
  table->setSectionIndexColor(ui::Color::rgba(1.0, 0.4, 0.0));
  view()->setBackgroundColor(ui::Color::rgb255(242, 245, 242));
  // No separators below the last row.
  table->setTableFooterView(std::make_shared<ui::View>(ui::Rect(0, 0, ui::screenWidth(), 0.1)));
}

void CategoryChooseController::viewWillAppear(bool animated) {
  BaseTableViewController::viewWillAppear(animated);
  // Regrouping comes before the reload, or the table would count the rows of the old groups.
  codeData();
  setTitle(titles);
  tableView()->reloadData();
}

// Builds the groups from scratch, so repeated showings add no duplicates. Null records are left
// out, and the group number is written into the caller's own records, which are shared.
void CategoryChooseController::codeData() { sourceArr = letterGroups(dataArr); }

// Maps a table section to its letter group through the group's first record: with names under A, C
// and "#" only, sections 0, 1 and 2 give 0, 2 and 26. The section must be in range; it is not
// checked here.
long long CategoryChooseController::groupOfSection(long section) const {
  const auto& group = sourceArr[static_cast<std::size_t>(section)];
  return group.empty() || !group.front() ? kOtherLetterGroup : group.front()->valueForKey("section").intValue();
}

long CategoryChooseController::numberOfSectionsInTableView(ui::TableView&) { return static_cast<long>(sourceArr.size()); }

long CategoryChooseController::numberOfRowsInSection(ui::TableView&, long section) {
  if (section < 0 || static_cast<std::size_t>(section) >= sourceArr.size()) return 0;
  return static_cast<long>(sourceArr[static_cast<std::size_t>(section)].size());
}

std::vector<std::string> CategoryChooseController::sectionIndexTitlesForTableView(ui::TableView&) {
  std::vector<std::string> letters;
  for (std::size_t i = 0; i < sourceArr.size(); ++i) letters.push_back(letterOfGroup(groupOfSection(static_cast<long>(i))));
  return letters;
}

std::shared_ptr<ui::TableViewCell> CategoryChooseController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                   ui::IndexPath indexPath) {
  auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
  if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Subtitle, kCellIdentifier);
  const auto& entry = sourceArr[static_cast<std::size_t>(indexPath.section)][static_cast<std::size_t>(indexPath.row)];
  // A reused cell still holds its former text, so the text is set even when it is empty.
  cell->textLabel()->setText(entry ? entry->valueForKey("Name").stringValue() : std::string());
  // A game's name longer than the row shows whole on more lines.
  WrappedRowText::wrap(*cell);
  return cell;
}

double CategoryChooseController::heightForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  const auto section = static_cast<std::size_t>(indexPath.section);
  const auto row = static_cast<std::size_t>(indexPath.row);
  // A negative index turns into a huge unsigned number and so fails the same range test.
  if (section >= sourceArr.size() || row >= sourceArr[section].size() || !sourceArr[section][row]) return kRowHeight;
  // Names are measured at 18 points; a new font for the cell has to be used here too, or long
  // names get the wrong height.
  return WrappedRowText::rowHeight(sourceArr[section][row]->valueForKey("Name").stringValue(),
                                   ui::Font::systemFontOfSize(18), table.bounds().width(), kRowHeight);
}

std::shared_ptr<ui::View> CategoryChooseController::viewForHeaderInSection(ui::TableView&, long section) {
  if (section < 0 || static_cast<std::size_t>(section) >= sourceArr.size()) return nullptr;
  auto header = std::make_shared<ui::View>(ui::Rect(0, 0, ui::screenWidth(), kHeaderHeight));
  auto label = std::make_shared<ui::Label>(ui::Rect(0, 0, ui::screenWidth(), kHeaderHeight));
  // The label spans the whole header, so the two spaces are what indents the letter.
  label->setText("  " + letterOfGroup(groupOfSection(section)));
  label->setFont(ui::Font::systemFontOfSize(14));
  label->setBackgroundColor(ui::Color::rgb255(215, 217, 215));
  label->setTextColor(ui::Color::rgb255(106, 106, 106));
  header->addSubview(label);
  return header;
}

double CategoryChooseController::heightForHeaderInSection(ui::TableView&, long) { return kHeaderHeight; }

void CategoryChooseController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  if (indexPath.section < 0 || static_cast<std::size_t>(indexPath.section) >= sourceArr.size()) return;
  const auto& group = sourceArr[static_cast<std::size_t>(indexPath.section)];
  if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= group.size()) return;
  auto entry = group[static_cast<std::size_t>(indexPath.row)];
  // The delegate or the pop may release this controller, which is still used after the calls
  // below. `entry` is likewise a copy of the pointer, so it survives a change to the groups.
  auto keep = shared(this);
  if (auto target = delegate.lock()) {
    target->chooseGameWithModel(entry);
    target->chooseGame(entry->valueForKey("Name").stringValue(), entry->valueForKey("Id"));
  }
  if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

}  // namespace vorn
