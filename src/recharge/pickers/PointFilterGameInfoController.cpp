/*
 * Shows game records in a table, either grouped by letter with an index or as one flat list, and
 * hands the tapped one to `seletedGameInfo` before dismissing the page. `gameInfoDataSource` picks
 * the mode, and `isFilter` then steers sections, headers and index. Both modes keep their records
 * in `dataSource` as a list of groups, the flat list being the first group, so `recordAt` serves
 * both. Giving records does not reload the table; `configUI` does that on each showing.
 */
#include "recharge/pickers/PointFilterGameInfoController.h"

#include "foundation/app/UserInterfaceNotificationOperation.h"
#include "foundation/kit/WrappedRowText.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "recharge/pickers/LetterGroups.h"

namespace vorn {

namespace {

const ui::Color kHeaderGrey = ui::Color::rgb255(106, 106, 106);
const ui::Color kIndexGrey = ui::Color::rgb255(154, 154, 154);
const ui::Color kBarGrey = ui::Color::rgb255(241, 241, 241);

}  // namespace

// Filtered calls replace the records, flat calls append: 20 records and then 5 leave 25 rows in a
// flat list, but only the last 5 in a filtered one. Flat records keep their `section` as it came,
// and nulls among them stay as rows.
void PointFilterGameInfoController::gameInfoDataSource(const DataGameAreaModel::List& records, bool filter) {
  isFilter = filter;
  if (filter) {
    dataSource = letterGroups(records);
  } else {
    // Appending needs a first group, as `front()` on an empty vector is undefined.
    if (dataSource.empty()) dataSource.emplace_back();
    dataSource.front().insert(dataSource.front().end(), records.begin(), records.end());
  }
}

void PointFilterGameInfoController::loadView() {
  BaseViewController::loadView();
  const double width = view()->bounds().width();
  auto field = std::make_shared<ui::TextField>(ui::Rect(10, 7, width - 20, 30));
  field->setName("searchField");
  field->setPlaceholder("搜索");
  view()->addSubview(field);
  // `searchField` and `tableView` are weak; the view hierarchy is what keeps both alive.
  searchField = field;
  auto table = std::make_shared<ui::TableView>(
      ui::Rect(0, tableViewTopSpaceSuperViewLayoutH, width, view()->bounds().height() - tableViewTopSpaceSuperViewLayoutH));
  table->setName("tableView");
  table->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  view()->addSubview(table);
  tableView = table;
}

void PointFilterGameInfoController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  if (auto table = tableView.lock()) {
    auto self = shared(this);
    table->setDataSource(self);
    table->setDelegate(self);
    table->registerClass<ui::TableViewCell>(kCellIdentifier);
  }
}

void PointFilterGameInfoController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Runs on each showing, so the steps in `configUI` have to bear repeating.
  configUI();
}

void PointFilterGameInfoController::configUI() {
  setStyleWithIsDefaultBackGround(*this, false, kBarGrey, std::nullopt);
  if (auto nav = navigationController()) nav->navigationBar()->addSubview(navigationBarline());
  setTitle(navTitle);
  auto table = tableView.lock();
  if (!table) return;
  if (isFilter) {
    table->setSectionIndexColor(kIndexGrey);
    table->setSectionIndexBackgroundColor(ui::Color::whiteColor());
  }
  // The list starts at the top of the view, over the search field, which takes no input: hidden
  // under the list, it is not there for a user at all.
  tableViewTopSpaceSuperViewLayoutH = 0;
  // Zeroing the top space moves nothing by itself, since `loadView` has already used it for the
  // frame; the table is moved here.
  table->setFrame(ui::Rect(0, 0, view()->bounds().width(), view()->bounds().height()));
  if (auto field = searchField.lock()) {
    field->setEnabled(false);
    field->setHidden(true);
  }
  table->reloadData();
}

// Gives null for an index out of range as well as for a null record in a flat list. Callers treat
// both alike: empty text, the standard height, no callback.
std::shared_ptr<DataGameAreaModel> PointFilterGameInfoController::recordAt(ui::IndexPath indexPath) const {
  const auto section = static_cast<std::size_t>(indexPath.section);
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (indexPath.section < 0 || section >= dataSource.size() || indexPath.row < 0 || row >= dataSource[section].size())
    return nullptr;
  return dataSource[section][row];
}

// Meaningful only in filtered mode, where `letterGroups` has written `section` into the records.
// Callers make sure the section is in range.
std::string PointFilterGameInfoController::letterOfSection(long section) const {
  const auto& group = dataSource[static_cast<std::size_t>(section)];
  return letterOfGroup(group.empty() || !group.front() ? kOtherLetterGroup : group.front()->section);
}

long PointFilterGameInfoController::numberOfSectionsInTableView(ui::TableView&) {
  // A flat list reports one section even before it has any records; the range check in
  // `numberOfRowsInSection` then gives it 0 rows.
  return isFilter ? static_cast<long>(dataSource.size()) : 1;
}

long PointFilterGameInfoController::numberOfRowsInSection(ui::TableView&, long section) {
  if (section < 0 || static_cast<std::size_t>(section) >= dataSource.size()) return 0;
  return static_cast<long>(dataSource[static_cast<std::size_t>(section)].size());
}

std::shared_ptr<ui::TableViewCell> PointFilterGameInfoController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                        ui::IndexPath indexPath) {
  auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
  if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
  auto record = recordAt(indexPath);
  // Reused cells keep their old text, so a missing record has to blank it.
  cell->textLabel()->setText(record ? record->Name.stringValue() : std::string());
  // A game's name longer than the row shows whole on more lines.
  WrappedRowText::wrap(*cell);
  return cell;
}

std::vector<std::string> PointFilterGameInfoController::sectionIndexTitlesForTableView(ui::TableView&) {
  std::vector<std::string> letters;
  if (!isFilter) return letters;
  for (std::size_t i = 0; i < dataSource.size(); ++i) letters.push_back(letterOfSection(static_cast<long>(i)));
  return letters;
}

long PointFilterGameInfoController::sectionForSectionIndexTitle(ui::TableView&, const std::string&, long index) {
  // The index has one letter per section in the same order, so the position is the section: with
  // A, C and "#", a tap on "#" gives 2. The title is not needed.
  return index;
}

double PointFilterGameInfoController::heightForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  auto record = recordAt(indexPath);
  if (!record) return kRowHeight;
  // Measured at 17 points; a different font in the cell has to be matched here for long names to
  // fit.
  return WrappedRowText::rowHeight(record->Name.stringValue(), ui::Font::systemFontOfSize(17), table.bounds().width(),
                                   kRowHeight);
}

double PointFilterGameInfoController::heightForHeaderInSection(ui::TableView&, long) {
  // Height 0 goes with the null header view below, so a flat list shows no gap above its rows.
  return isFilter ? kHeaderHeight : 0;
}

std::shared_ptr<ui::View> PointFilterGameInfoController::viewForHeaderInSection(ui::TableView&, long section) {
  if (!isFilter || section < 0 || static_cast<std::size_t>(section) >= dataSource.size()) return nullptr;
  auto header = std::make_shared<ui::View>(ui::Rect(0, 0, ui::screenWidth(), kHeaderHeight));
  header->setBackgroundColor(ui::Color::whiteColor());
  auto letter = std::make_shared<ui::Label>(ui::Rect(15, 18, ui::screenWidth() - 30, 15));
  letter->setFont(ui::Font::systemFontOfSize(14));
  letter->setTextColor(kHeaderGrey);
  letter->setText(letterOfSection(section));
  header->addSubview(letter);
  return header;
}

void PointFilterGameInfoController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  auto record = recordAt(indexPath);
  // The callback or the dismissal may release the controller, so it is held to the end of the
  // method.
  auto keep = shared(this);
  // The callback hears of the choice before the page goes. With no callback set, or no record at
  // the index, the page is still dismissed.
  if (record && seletedGameInfo) seletedGameInfo(record);
  // Reloading clears the tapped row's highlight and picks up records the callback may have
  // changed.
  table.reloadData();
  dismissViewControllerAnimated(true);
}

}  // namespace vorn
