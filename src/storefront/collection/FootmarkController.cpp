/*
 * Lists the footprints kept in the local store, split into today's records and older ones, and
 * lets the user open, delete or clear them. Each appearance runs loadZuJiData, which rebuilds
 * dataArray as one or two non-empty sections and reloads the table. The table's callbacks reach
 * records through recordAt, and refreshHandle matches the empty view and the clear button to what
 * is left. Deleting and clearing change the store first and the sections after it.
 */
#include "storefront/collection/FootmarkController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "foundation/DateHelper.h"
#include "foundation/kit/UIKitHelper.h"
#include "foundation/records/RecordLists.h"
#include "foundation/widgets/BaseTapTableView.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "storefront/collection/CollectionBgView.h"
#include "storefront/collection/CollectionRecordRows.h"
#include "storefront/records/CollectionModel.h"
#include "store/DBManger.h"

namespace vorn {

namespace {

constexpr double kHeaderHeight = 34;
// Close to nothing, so neither the sections nor the table show a visible gap at the bottom.
constexpr double kFooterHeight = 0.0001;

// A record without a date counts as older.
bool isToday(const CollectionModel& record) { return record.CreatDate && DateHelper::isToday(*record.CreatDate); }

}  // namespace

FootmarkController::~FootmarkController() {
  // The table exists only once UIConfig has run, so a screen whose view never loaded has nothing
  // to unhook.
  if (tableView) {
    tableView->setDelegate(nullptr);
    tableView->setDataSource(nullptr);
    tableView->refreshHandle = nullptr;
  }
}

void FootmarkController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  UIConfig();
}

void FootmarkController::UIConfig() {
  platform::outside::Analytics::shared()->event("kUMFootmarkClick");
  setTitle("浏览记录");
  view()->setBackgroundColor(ui::Color{0, 1, 1, 1});
  dataArray.clear();

  // Built once and kept in a member; loadZuJiData puts it in the navigation bar only when there
  // are records to clear.
  clearItem = ui::BarButtonItem::withTitle("清空", ui::BarButtonItemStyle::Plain);
  clearItem->setName("clearItem");
  clearItem->setTintColor(ui::Color::rgb255(74, 74, 74));
  clearItem->setTarget(this, &FootmarkController::clearFootmarkClick);

  const auto screen = ui::Screen::mainScreen().bounds();
  // The list fills the view and follows it below the navigation bar, and above the tab bar where
  // the screen keeps one.
  tableView = std::make_shared<BaseTapTableView>(view()->bounds(), ui::TableViewStyle::Grouped);
  tableView->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  tableView->setName("tableView");
  auto self = shared(this);
  tableView->setDelegate(self);
  tableView->setDataSource(self);
  tableView->setTableFooterView(std::make_shared<ui::View>(ui::Rect{0, 0, screen.width(), kFooterHeight}));
  view()->addSubview(tableView);

  emptyBackView = CollectionBgView::loadFromNib();
  emptyBackView->setName("emptyBackView");
  emptyBackView->setFrame({0, 0, screen.width(), view()->bounds().height()});
  emptyBackView->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  // This screen has one empty state, so the type is set once and only visibility changes later.
  // That type hides the login button, so no delegate is needed.
  emptyBackView->setType(CollectionBgView::kNoFootprints);
  emptyBackView->setHidden(true);
  view()->addSubview(emptyBackView);

  // The screen owns the table and the table owns the handle, so the handle must not hold the
  // screen strongly.
  std::weak_ptr<ui::ViewController> weak = ViewController::weak_from_this();
  tableView->refreshHandle = [weak] {
    auto screen = std::static_pointer_cast<FootmarkController>(weak.lock());
    if (!screen) return;
    if (!screen->dataArray.empty()) {
      screen->emptyBackView->setHidden(true);
      return;
    }
    // With no rows left there is nothing to clear, so the button goes whether or not a load has
    // finished.
    screen->navigationItem()->setRightBarButtonItem(nullptr);
    // Before the first load the list is empty merely because nothing was read yet, so the empty
    // view waits for the flag.
    if (screen->isLoadSuccess) screen->emptyBackView->setHidden(false);
  };
}

void FootmarkController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  // Reading again at each appearance picks up footprints stored while another screen was in front.
  loadZuJiData();
}

// Reads the stored list and sorts it into sections, keeping the stored order inside each. With
// three records from today and two older ones dataArray holds sections of 3 and 2 rows; with older
// ones only, they become section 0.
void FootmarkController::loadZuJiData() {
  platform::Value stored;
  // The callback fills a local that the code below reads straight away, so this relies on the
  // store answering before the call returns.
  DBManger::shareDBManager()->getZujiListWithSuccessCallBack([&](platform::Value list) { stored = std::move(list); },
                                                            [] {});
  isLoadSuccess = true;
  if (!stored.isArray()) return;
  dataArray.clear();
  Section today;
  Section older;
  for (auto& record : recordsFromArray<CollectionModel>(stored, NonDictionary::Skip)) {
    const platform::Value content = record->contentObject();
    // Decides which model receives the decoded content. The row, height and tap callbacks repeat
    // this same test, so they read the model that was filled here.
    if (CollectionModel::isGameLevelFootprint(record->CategoryId)) {
      record->listModel = std::make_shared<DataGameListModel>();
      record->listModel->setValuesForKeysWithDictionary(content);
    } else {
      record->detailModel = std::make_shared<DataSearchModel>();
      record->detailModel->setValuesForKeysWithDictionary(content);
    }
    (isToday(*record) ? today : older).push_back(std::move(record));
  }
  // Empty sections are left out, so a header never stands without rows and its title can be taken
  // from its first record.
  if (!today.empty()) dataArray.push_back(std::move(today));
  if (!older.empty()) dataArray.push_back(std::move(older));
  if (!dataArray.empty()) navigationItem()->setRightBarButtonItem(clearItem);
  tableView->reloadData();
}

// ---- clearing

void FootmarkController::clearFootmarkClick() {
  // The screen is the alert's delegate, so the answer comes back through clickedButtonAtIndex.
  ui::AlertView::make("是否清空", "", shared(this), "取消", {"确定"})->show();
}

void FootmarkController::clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
  // Only the confirming button goes on; cancelling leaves the store and the list alone.
  if (buttonIndex != alertView.firstOtherButtonIndex()) return;
  DBManger::shareDBManager()->clearAllZuji();
  navigationItem()->setRightBarButtonItem(nullptr);
  // The sections must be emptied before the reload, which asks this screen for its counts again.
  dataArray.clear();
  tableView->reloadData();
  UIKitHelper::showWarningTopAlertNavViewOfMessage("已清空", kWarningSeconds);
}

// ---- rows

std::shared_ptr<CollectionModel> FootmarkController::recordAt(ui::IndexPath indexPath) const {
  const auto section = static_cast<std::size_t>(indexPath.section);
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (section >= dataArray.size() || row >= dataArray[section].size()) return nullptr;
  return dataArray[section][row];
}

long FootmarkController::numberOfSectionsInTableView(ui::TableView&) { return static_cast<long>(dataArray.size()); }

long FootmarkController::numberOfRowsInSection(ui::TableView&, long section) {
  const auto index = static_cast<std::size_t>(section);
  return index < dataArray.size() ? static_cast<long>(dataArray[index].size()) : 0;
}

std::shared_ptr<ui::TableViewCell> FootmarkController::cellForRowAtIndexPath(ui::TableView& table,
                                                                             ui::IndexPath indexPath) {
  auto record = recordAt(indexPath);
  if (!record) return std::make_shared<ui::TableViewCell>();
  return collectionrows::cellForRecord(table, *record, CollectionModel::isGameLevelFootprint(record->CategoryId));
}

double FootmarkController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  auto record = recordAt(indexPath);
  return record ? collectionrows::heightForRecord(*record, CollectionModel::isGameLevelFootprint(record->CategoryId)) : 0;
}

double FootmarkController::heightForHeaderInSection(ui::TableView&, long) { return kHeaderHeight; }

double FootmarkController::heightForFooterInSection(ui::TableView&, long) { return kFooterHeight; }

std::shared_ptr<ui::View> FootmarkController::viewForHeaderInSection(ui::TableView&, long section) {
  const double width = ui::screenWidth();
  auto header = std::make_shared<ui::View>(ui::Rect{0, 0, width, kHeaderHeight});
  header->setBackgroundColor(ui::Color::colorWithWhite(239 / 255.0));
  // The label ends at 15 + 14 = 29 points, leaving 5 of the header's 34 below it.
  auto label = std::make_shared<ui::Label>(ui::Rect{15, 15, 200, 14});
  label->setName("sectionTitle");
  label->setFont(ui::Font::systemFontOfSize(12));
  label->setTextColor(ui::Color::colorWithWhite(154 / 255.0));
  // The section number cannot tell the two groups apart, because older records take section 0 when
  // today has none. The first record's date decides the title instead.
  auto first = recordAt(ui::IndexPath::indexPathForRow(0, section));
  label->setText(first && isToday(*first) ? "今天记录" : "更早以前");
  header->addSubview(label);
  return header;
}

ui::TableViewCellEditingStyle FootmarkController::editingStyleForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  return ui::TableViewCellEditingStyle::Delete;
}

std::optional<std::string> FootmarkController::titleForDeleteConfirmationButtonForRowAtIndexPath(ui::TableView&,
                                                                                                ui::IndexPath) {
  return std::string("删除");
}

void FootmarkController::commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle editingStyle,
                                            ui::IndexPath indexPath) {
  auto record = recordAt(indexPath);
  if (editingStyle != ui::TableViewCellEditingStyle::Delete || !record) return;
  // The store finds the footprint by its content text. The rows change only in the success
  // callback, so a failed delete leaves the list as it is.
  DBManger::shareDBManager()->deleteZujiWithTagContent(record->Content.stringValue(), [&] { deleted(record); }, [] {});
}

// Removes the record from whichever section holds it and tells the table about the same change.
void FootmarkController::deleted(const std::shared_ptr<CollectionModel>& record) {
  for (std::size_t section = 0; section < dataArray.size(); ++section) {
    auto& rows = dataArray[section];
    // Comparing pointers is enough here, since the record was taken from these very sections.
    auto found = std::find(rows.begin(), rows.end(), record);
    if (found == rows.end()) continue;
    // The row number has to be taken before the erase makes the iterator invalid.
    const long row = static_cast<long>(found - rows.begin());
    rows.erase(found);
    if (!rows.empty()) {
      tableView->deleteRowsAtIndexPaths({ui::IndexPath::indexPathForRow(row, static_cast<long>(section))},
                                        ui::TableViewRowAnimation::Fade);
    } else {
      // The last row takes its whole section along, keeping dataArray free of empty sections. With
      // sections of 1 and 4 rows, deleting the single row removes section 0 and the 4 older rows
      // move up into its place.
      dataArray.erase(dataArray.begin() + static_cast<std::ptrdiff_t>(section));
      tableView->deleteSections({static_cast<long>(section)}, ui::TableViewRowAnimation::Fade);
    }
    // The record sits in one section only, and `rows` may refer to a section that has just been
    // erased, so the loop must stop here.
    break;
  }
  tableView->reloadData();
}

void FootmarkController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  if (auto record = recordAt(indexPath))
    collectionrows::openRecord(*this, *record, CollectionModel::isGameLevelFootprint(record->CategoryId), true);
  // Runs for a position without a record too, which brings the table back in line with dataArray.
  table.reloadData();
}

}  // namespace vorn
