/*
 * Lists the news channels in a table where a tap adds a channel to the chosen ones or removes it.
 * The channels and the choice are read from the settings once, when the view loads. After that
 * each accepted tap changes the choice in memory, updates the tapped cell and stores the whole
 * choice again, so leaving the screen has nothing left to save.
 */
#include "news/screens/NewsAddNewsItemsViewController.h"

#include "news/records/NewsItem.h"
#include "news/screens/NewsItemCell.h"
#include "platform/core/Json.h"
#include "platform/ui/NavigationItem.h"
#include "store/SettingProfileManager.h"

namespace vorn {

namespace {
constexpr double kRowHeight = 44;
}  // namespace

void NewsAddNewsItemsViewController::loadView() {
  BaseViewController::loadView();
  auto table = std::make_shared<ui::TableView>(view()->bounds());
  table->setName("tableView");
  table->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  table->registerCellFactory(NewsItemCell::kIdentifier,
                             [](const std::string&) { return std::make_shared<NewsItemCell>(); });
  // No separator lines below the last channel.
  table->setTableFooterView(std::make_shared<ui::View>());
  view()->addSubview(table);
  tableView = table;
}

void NewsAddNewsItemsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  navigationItem()->setTitle("频道定制");
  const auto all = SettingProfileManager::getAllNewsItems();
  // Without a stored list the table is simply empty.
  dataArr = all ? all->allItems : std::vector<std::shared_ptr<NewsItem>>();
  selectedDict = SettingProfileManager::getSelectedNewsItems();
  // A tap edits this value as a JSON object, so anything else is replaced by an empty one before
  // the table can ask for it.
  if (!selectedDict.isObject()) selectedDict = platform::Value(platform::Json::object());
  auto self = shared(this);
  if (auto table = tableView.lock()) {
    table->setDataSource(self);
    table->setDelegate(self);
    table->reloadData();
  }
}

void NewsAddNewsItemsViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  // Done on leaving and not on loading, so the stored marks of new channels last through the
  // visit.
  SettingProfileManager::setAllNewsItemsStatusIsOldItem();
}

bool NewsAddNewsItemsViewController::isChosen(const NewsItem& item) const {
  // Having a value under the id's text makes a channel chosen, whatever that value is: id 5 is
  // looked up as "5".
  return !selectedDict[item.id.stringValue()].isNil();
}

long NewsAddNewsItemsViewController::numberOfRowsInSection(ui::TableView&, long) {
  return static_cast<long>(dataArr.size());
}

std::shared_ptr<ui::TableViewCell> NewsAddNewsItemsViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                        ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<NewsItemCell>(
      table.dequeueReusableCellWithIdentifier(NewsItemCell::kIdentifier, indexPath));
  if (!cell) cell = std::make_shared<NewsItemCell>();
  const auto row = static_cast<std::size_t>(indexPath.row);
  // A row out of range or a null entry still gets a cell, but nothing is loaded into it.
  if (row < dataArr.size() && dataArr[row]) {
    cell->loadDataWithNewsItem(*dataArr[row]);
    cell->setIsSelected(isChosen(*dataArr[row]));
  }
  return cell;
}

double NewsAddNewsItemsViewController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) { return kRowHeight; }

void NewsAddNewsItemsViewController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (row >= dataArr.size() || !dataArr[row]) return;
  const NewsItem& item = *dataArr[row];
  // The default channel ignores taps, so it can be neither added nor removed here.
  if (item.id.intValue() == kDefaultChannelId) return;
  const std::string key = item.id.stringValue();
  platform::Json& chosen = selectedDict.mutableJson();
  // Taken before the edit, because the cell below is set to the opposite of it. Tapping an
  // unchosen id 5 stores 5 under "5", and tapping it again erases that key.
  const bool wasChosen = chosen.contains(key);
  if (wasChosen) {
    chosen.erase(key);
  } else {
    chosen[key] = item.id.intValue();
  }
  // The table may have no cell for the row, and then only the stored choice changes; the cell is
  // set from that choice when the row is next built.
  if (auto cell = std::dynamic_pointer_cast<NewsItemCell>(table.cellForRowAtIndexPath(indexPath)))
    cell->setIsSelected(!wasChosen);
  SettingProfileManager::setSelectedNewsItemsWithDict(selectedDict);
}

}  // namespace vorn
