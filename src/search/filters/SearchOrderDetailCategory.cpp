/*
 * Lets the user choose a game, then its area, server and camp, with headings in the left table and
 * the entries of the step at hand in the right one. A tapped entry is kept in tempId and tempName
 * and may start a request; the reply marks the current heading chosen, opens the next and shows
 * its entries. The step is read from the setype of the models in BCDataSource, so a changed state
 * there changes what the next tap does. dataConfig() starts the page. Taps can go on while
 * requests run, so replies are checked against the present choice before they are used.
 */
#include "search/filters/SearchOrderDetailCategory.h"

#include <algorithm>

#include "foundation/widgets/CategoryViewCell.h"
#include "catalogue/requests/GameListVersionCheck.h"
#include "catalogue/requests/NetBizcategoryCateModel.h"
#include "catalogue/requests/NetChooseGameAreaModel.h"
#include "catalogue/requests/NetChooseGameServerModel.h"
#include "foundation/kit/UIKitHelper.h"
#include "net/ScreenRequests.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "search/filters/SearchOrderDetail2View.h"
#include "search/records/SearchResultTermModel.h"
#include "store/DBManger.h"

namespace vorn {

namespace {

using platform::Value;

constexpr double kHeadingColumnWidth = 100;
// Places camps after game, area and server (0, 1, 2) and before the kind heading, which moves from
// 3 to 4.
constexpr std::size_t kCampPosition = 3;

// The text of a heading with nothing chosen under it; once an entry is chosen, the entry's name
// takes its place.
const char* defaultTitle(long long type) {
  switch (type) {
    case CategoryModel::kTypeGame: return "游戏";
    case CategoryModel::kTypeArea: return "游戏区";
    case CategoryModel::kTypeServer: return "游戏服";
    case CategoryModel::kTypeCamp: return "游戏阵营";
    case CategoryModel::kTypeKind: return "类型";
    default: return "";
  }
}

// A new heading has no Id and no entries; the replies fill these in later.
std::shared_ptr<CategoryModel> heading(long long type, long long state) {
  auto model = std::make_shared<CategoryModel>();
  model->type = type;
  model->setype = state;
  model->title = defaultTitle(type);
  return model;
}

// Vectors of derived and base pointers don't convert into each other, so the pointers are copied
// one by one. The models themselves are shared with the source list, not duplicated.
template <class List>
SearchOrderDetailCategory::Entries entriesOf(const List& list) {
  return SearchOrderDetailCategory::Entries(list.begin(), list.end());
}

}  // namespace

SearchOrderDetailCategory::SearchOrderDetailCategory(const ui::Rect& frame) : SearchOrderBaseDetailView(frame) {}

SearchOrderDetailCategory::~SearchOrderDetailCategory() = default;

void SearchOrderDetailCategory::awakeFromNib() {
  SearchOrderBaseDetailView::awakeFromNib();
  CategoryViewCell::registerNib();
  // shared_from_this() throws std::bad_weak_ptr unless a shared pointer already owns the page.
  // Both tables get the same delegate and data source, which is why the callbacks below first ask
  // which table is calling.
  auto self = std::static_pointer_cast<SearchOrderDetailCategory>(shared_from_this());
  for (const auto& weak : {BCTableView, SubTableView}) {
    auto table = weak.lock();
    if (!table) continue;
    table->setDelegate(self);
    table->setDataSource(self);
  }
  if (auto table = BCTableView.lock()) table->registerNib(CategoryViewCell::kIdentifier, CategoryViewCell::kIdentifier);
  if (auto table = SubTableView.lock()) table->registerClass<ui::TableViewCell>(kEntryCell);
}

void SearchOrderDetailCategory::layoutSubviews() {
  SearchOrderBaseDetailView::layoutSubviews();
  const auto size = bounds().size;
  if (auto table = BCTableView.lock()) table->setFrame({0, 0, kHeadingColumnWidth, size.height});
  if (auto table = SubTableView.lock())
    table->setFrame({kHeadingColumnWidth, 0, std::max(0.0, size.width - kHeadingColumnWidth), size.height});
}

void SearchOrderDetailCategory::cancelRequests() {
  requests_.cancelAll();
  stopVersionCheck(versionCheck_);
}

void SearchOrderDetailCategory::reloadHeadings() {
  if (auto table = BCTableView.lock()) table->reloadData();
}

// ---- headings

void SearchOrderDetailCategory::dataConfig() {
  SubDataSource.clear();
  // Headings made earlier are kept with their choices, and the page shows the entries stored under
  // the last of them without reading the game list again.
  if (!BCDataSource.empty()) {
    const auto& last = BCDataSource.back();
    SubDataSource.push_back(last ? last->dataSource : Entries{});
    reloadHeadings();
    if (auto table = SubTableView.lock()) table->reloadData();
    return;
  }
  // The headings come first because the loaded games are stored in the game heading, which has to
  // exist by then.
  BCDataSourceConfig();
  gameListConfig();
}

// Replaces all headings, and with them any choice and stored entries. There is no camp heading
// yet: it is added when a reply brings camps for the chosen game.
void SearchOrderDetailCategory::BCDataSourceConfig() {
  BCDataSource = {heading(CategoryModel::kTypeGame, CategoryModel::kStateCurrent),
                  heading(CategoryModel::kTypeArea, CategoryModel::kStateWaiting),
                  heading(CategoryModel::kTypeServer, CategoryModel::kStateWaiting),
                  heading(CategoryModel::kTypeKind, CategoryModel::kStateWaiting)};
  reloadHeadings();
}

// Changes the first heading of the type; if there is none, only the table is reloaded. With
// changeData false the dataSource argument is ignored and the stored entries stay, so callers can
// pass {} without losing a list they want to show again.
void SearchOrderDetailCategory::setBCDataSourceWithType(long long type, long long setype, const Value& title,
                                                        const Value& Id, const Entries& dataSource, bool changeData) {
  if (auto model = BCDataSourceContentType(type)) {
    model->setype = setype;
    model->title = title;
    model->Id = Id;
    if (changeData) model->dataSource = dataSource;
  }
  reloadHeadings();
}

// Removes at most one heading for each type given and passes over types that are absent. It does
// not reload the table, so the caller must call reloadHeadings() afterwards, or the table's rows
// no longer match BCDataSource.
void SearchOrderDetailCategory::setBCDataSourceWithClearTypes(const std::vector<long long>& types) {
  for (long long type : types) {
    auto it = std::find_if(BCDataSource.begin(), BCDataSource.end(),
                           [type](const auto& model) { return model && model->type.intValue() == type; });
    if (it != BCDataSource.end()) BCDataSource.erase(it);
  }
}

// Returns the first heading in the current state, or null when there is none. Code that moves the
// state on should leave no more than one current, since a second would not be seen here.
std::shared_ptr<CategoryModel> SearchOrderDetailCategory::retunCurrentSelectedWithBCDataSource() const {
  for (const auto& model : BCDataSource) {
    if (model && model->setype.intValue() == CategoryModel::kStateCurrent) return model;
  }
  return nullptr;
}

std::shared_ptr<CategoryModel> SearchOrderDetailCategory::BCDataSourceContentType(long long type) const {
  for (const auto& model : BCDataSource) {
    if (model && model->type.intValue() == type) return model;
  }
  return nullptr;
}

void SearchOrderDetailCategory::subTableViewReloadWithUpdateDataSource(const Entries& entries) {
  // The list becomes a single section, replacing all earlier ones. References into the old
  // SubDataSource are invalid from here on.
  SubDataSource = {entries};
  auto table = SubTableView.lock();
  if (!table) return;
  table->reloadData();
  // A new list should start at its top, not where the previous one was scrolled to. An empty list
  // has no row 0 to scroll to.
  if (!entries.empty())
    table->scrollToRowAtIndexPath(ui::IndexPath::indexPathForRow(0, 0), ui::TableViewScrollPosition::Top, false);
}

// ---- the game list

void SearchOrderDetailCategory::gameListConfig() {
  auto db = DBManger::shareDBManager();
  // An empty store leads to the version check, which comes back to this method through loadGames
  // once there are games to read.
  if (db->gameListCount() == 0) {
    updateGameListVersion();
    return;
  }
  std::weak_ptr<ui::View> weak = weak_from_this();
  db->getAllGameListData(
      [weak](DBManger::GameListRecords games) {
        auto page = std::static_pointer_cast<SearchOrderDetailCategory>(weak.lock());
        if (!page) return;
        const Entries entries = entriesOf(games);
        page->subTableViewReloadWithUpdateDataSource(entries);
        // Storing the games in the heading as well lets a later tap on it show them again without
        // another read.
        page->setBCDataSourceWithType(CategoryModel::kTypeGame, CategoryModel::kStateCurrent, "游戏", Value(), entries,
                                      true);
      },
      [weak] {
        if (auto page = std::static_pointer_cast<SearchOrderDetailCategory>(weak.lock())) page->updateGameListVersion();
      });
}

void SearchOrderDetailCategory::updateGameListVersion() {
  // The check is made once and used again. The page holds it, so loadGames refers to the page
  // weakly; a strong pointer would keep the two alive through each other.
  if (!versionCheck_) {
    versionCheck_ = GameListVersionCheck::create(GameListVersionCheck::Owner::kChooser);
    std::weak_ptr<ui::View> weak = weak_from_this();
    versionCheck_->loadGames = [weak] {
      if (auto page = std::static_pointer_cast<SearchOrderDetailCategory>(weak.lock())) page->gameListConfig();
    };
  }
  // Set on each call, because the page may have moved to another superview since the check was
  // made.
  versionCheck_->view = superview();
  versionCheck_->updateGameListVersion();
}

// Returns the sections without touching SubDataSource; the caller decides whether to show them.
std::vector<SearchOrderDetailCategory::GameList> SearchOrderDetailCategory::codeGameArrDataWith(const GameList& games) {
  return SearchOrderDetail2View::sectionsOfGames(games);
}

// ---- taps

void SearchOrderDetailCategory::BCDataSourceResponds(ui::IndexPath indexPath) {
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (row >= BCDataSource.size() || !BCDataSource[row]) return;
  const long long type = BCDataSource[row]->type.intValue();
  // A tap on the area heading empties only the step after it: the server heading loses its title,
  // Id and entries, while the area's own state is left alone.
  if (type == CategoryModel::kTypeArea) {
    setBCDataSourceWithType(CategoryModel::kTypeServer, CategoryModel::kStateWaiting, "游戏服", Value(), {}, true);
  } else if (type == CategoryModel::kTypeGame) {
    // A tap on the game heading starts over. Its games are kept (changeData false), while area,
    // server and kind return to waiting with default titles and no entries. With game and area
    // chosen and server current, the game alone is current afterwards.
    setBCDataSourceWithType(CategoryModel::kTypeGame, CategoryModel::kStateCurrent, "游戏", Value(), {}, false);
    for (long long waiting : {CategoryModel::kTypeArea, CategoryModel::kTypeServer, CategoryModel::kTypeKind}) {
      setBCDataSourceWithType(waiting, CategoryModel::kStateWaiting, defaultTitle(waiting), Value(), {}, true);
    }
    // 106 names a heading no step makes any more; it goes with the camp heading all the same.
    setBCDataSourceWithClearTypes({CategoryModel::kTypeCamp, 106});
    reloadHeadings();
    auto game = BCDataSourceContentType(CategoryModel::kTypeGame);
    if (game && !game->dataSource.empty()) {
      subTableViewReloadWithUpdateDataSource(game->dataSource);
    } else {
      gameListConfig();
    }
  }
}

void SearchOrderDetailCategory::SubDataSourceResponds(ui::IndexPath indexPath) {
  const auto section = static_cast<std::size_t>(indexPath.section);
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (section >= SubDataSource.size() || row >= SubDataSource[section].size() || !SubDataSource[section][row]) return;
  const auto& entry = SubDataSource[section][row];
  // Both values are copied before anything else happens, because showing another list replaces
  // SubDataSource and leaves entry dangling. They also have to be set before a request starts,
  // since its reply compares its id with tempId.
  tempId = entry->valueForKey("Id");
  tempName = entry->valueForKey("Name");
  // An entry without an Id has nothing to ask the server for, so no request starts and the
  // headings stay as they are.
  if (tempId.isNilOrNull()) {
    refreshTableDataSourceisCloseCurrentSearchView(true);
    return;
  }
  auto current = retunCurrentSelectedWithBCDataSource();
  if (!current) return;
  switch (current->type.intValue()) {
    case CategoryModel::kTypeGame:
      // The two requests run side by side and either may answer first. The areas open the next
      // step; the camps only add a waiting heading.
      downloadChooseAreaDataWithGameId(tempId);
      downloadChooseGameCampDataWithGameId(tempId);
      break;
    case CategoryModel::kTypeArea: downloadChooseGameServerDataWithAreaId(tempId); break;
    case CategoryModel::kTypeServer:
      // Needs no request: the camps were stored in their heading when they arrived for the game.
      // Both calls pass changeData false, so those entries survive the change of state.
      if (auto camp = BCDataSourceContentType(CategoryModel::kTypeCamp)) {
        subTableViewReloadWithUpdateDataSource(camp->dataSource);
        setBCDataSourceWithType(CategoryModel::kTypeServer, CategoryModel::kStateChosen, tempName, tempId, {}, false);
        setBCDataSourceWithType(CategoryModel::kTypeCamp, CategoryModel::kStateCurrent, "游戏阵营", Value(), {}, false);
      }
      break;
    default: break;
  }
}

// ---- replies

void SearchOrderDetailCategory::listArrived(const Entries& entries, long long next, const char* title) {
  subTableViewReloadWithUpdateDataSource(entries);
  // The current heading is closed before the next one opens, so that two are not current at once.
  // For a tapped game with Id 12, the game heading becomes chosen with that game's name and Id,
  // and the area heading becomes current with the new entries.
  if (auto current = retunCurrentSelectedWithBCDataSource()) {
    setBCDataSourceWithType(current->type.intValue(), CategoryModel::kStateChosen, tempName, tempId, {}, false);
  }
  setBCDataSourceWithType(next, CategoryModel::kStateCurrent, title, Value(), entries, true);
}

// The second test matters once the user has moved on. Say game 12 is chosen and area 7 is tapped
// before the camps of 12 arrive: tempId is now 7, but the game heading is chosen with Id 12, so
// the camps still count. After a tap on game 15 instead, with the game heading reset, both tests
// fail.
bool SearchOrderDetailCategory::stillAsked(const Value& id, long long type) const {
  if (tempId.stringValue() == id.stringValue()) return true;
  auto chosen = BCDataSourceContentType(type);
  return chosen && chosen->setype.intValue() == CategoryModel::kStateChosen && chosen->Id.stringValue() == id.stringValue();
}

void SearchOrderDetailCategory::downloadChooseAreaDataWithGameId(const Value& gameId) {
  auto request = NetRestDoBaseModel::create<NetChooseGameAreaModel>();
  request->view = superview();
  request->isExistAllArea = true;
  // gameId may be a reference to tempId itself, so the lambda has to capture a copy. Through the
  // reference, the check in the reply would compare tempId with itself and let late replies in.
  startGuardedRequest(
      requests_, *this, request, request->getGameAreaParaInfo(gameId),
      [gameId](SearchOrderDetailCategory& page, const auto& request) {
        if (page.tempId.stringValue() != gameId.stringValue()) return;
        if (request->isExistArea) {
          page.listArrived(entriesOf(request->dataModel), CategoryModel::kTypeArea, "游戏区");
        } else {
          // Headings and entries stay as they were, so the same or another game can be tapped
          // again.
          UIKitHelper::showWarningTopAlertNavViewOfMessage(request->FeedBackResult.stringValue(), kWarningSeconds);
        }
      });
}

void SearchOrderDetailCategory::downloadChooseGameServerDataWithAreaId(const Value& areaId) {
  auto request = NetRestDoBaseModel::create<NetChooseGameServerModel>();
  request->view = superview();
  request->isExistAllServer = true;
  startGuardedRequest(
      requests_, *this, request, request->getGameServerParaInfo(areaId),
      [areaId](SearchOrderDetailCategory& page, const auto& request) {
        // As with areas, a reply for an area that is no longer the last one tapped is dropped;
        // areaId is a copy for the same reason.
        if (page.tempId.stringValue() != areaId.stringValue()) return;
        if (request->isExistServer) {
          page.listArrived(entriesOf(request->dataModel), CategoryModel::kTypeServer, "游戏服");
        } else {
          UIKitHelper::showWarningTopAlertNavViewOfMessage(request->FeedBackResult.stringValue(), kWarningSeconds);
        }
      });
}

void SearchOrderDetailCategory::downloadChooseGameCampDataWithGameId(const Value& gameId) {
  startCampRequest(
      requests_, *this, gameId,
      [gameId](SearchOrderDetailCategory& page, const auto& request) {
        // An area may have been tapped by now, so stillAsked() is used instead of comparing with
        // tempId alone. A game without camps gets no camp heading.
        if (request->dataModel.empty() || !page.stillAsked(gameId, CategoryModel::kTypeGame)) return;
        // The camps of the game replace any the page shows.
        page.setBCDataSourceWithClearTypes({CategoryModel::kTypeCamp});
        auto camp = heading(CategoryModel::kTypeCamp, CategoryModel::kStateWaiting);
        camp->dataSource = entriesOf(request->dataModel);
        // Worked out after the old camp heading is gone, since its removal shifts the positions.
        // The lower of the two values keeps the insertion point within the vector when there are
        // fewer than three headings.
        const auto at = std::min(kCampPosition, page.BCDataSource.size());
        page.BCDataSource.insert(page.BCDataSource.begin() + static_cast<long>(at), camp);
        page.reloadHeadings();
      });
}

void SearchOrderDetailCategory::downloadBizCategoryCate() {
  // The id comes from the game heading, as tempId may by now hold an area or a server.
  auto game = BCDataSourceContentType(CategoryModel::kTypeGame);
  auto request = NetRestDoBaseModel::create<NetBizcategoryCateModel>();
  request->view = superview();
  startGuardedRequest(requests_, *this, request,
                      request->getParaInfoWithGameID(Value(game ? game->Id.stringValue() : std::string())),
                      [](SearchOrderDetailCategory&) {});
}

// ---- tables

bool SearchOrderDetailCategory::isHeadingTable(const ui::TableView& tableView) const {
  // Compared by address. If the outlet has expired the pointer is null and matches no table, so
  // the caller is handled as the entries table.
  return BCTableView.lock().get() == &tableView;
}

long SearchOrderDetailCategory::numberOfSectionsInTableView(ui::TableView& tableView) {
  if (isHeadingTable(tableView)) return 1;
  return static_cast<long>(SubDataSource.size());
}

long SearchOrderDetailCategory::numberOfRowsInSection(ui::TableView& tableView, long section) {
  if (isHeadingTable(tableView)) return static_cast<long>(BCDataSource.size());
  // The sign is checked before the cast, which would turn -1 into a huge index.
  if (section < 0 || static_cast<std::size_t>(section) >= SubDataSource.size()) return 0;
  return static_cast<long>(SubDataSource[static_cast<std::size_t>(section)].size());
}

std::shared_ptr<ui::TableViewCell> SearchOrderDetailCategory::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                    ui::IndexPath indexPath) {
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (isHeadingTable(tableView)) {
    auto cell = std::dynamic_pointer_cast<CategoryViewCell>(
        tableView.dequeueReusableCellWithIdentifier(CategoryViewCell::kIdentifier, indexPath));
    if (!cell) cell = std::make_shared<CategoryViewCell>();
    auto button = cell->categorySiftButton.lock();
    if (button && row < BCDataSource.size() && BCDataSource[row]) {
      const auto& model = *BCDataSource[row];
      button->setTitle(model.title.stringValue());
      // Each state sets both background and colour, because a reused cell still carries those of
      // the heading it showed before. Waiting headings therefore clear the image explicitly.
      switch (model.setype.intValue()) {
        case CategoryModel::kStateChosen:
          button->setBackgroundImage(ui::Image::imageNamed("categoryBtnStatus_Seleted"));
          button->setTitleColor(ui::Color::rgb255(255, 102, 0));
          break;
        case CategoryModel::kStateCurrent:
          button->setBackgroundImage(ui::Image::imageNamed("categoryBtnStatus_Normal"));
          button->setTitleColor(ui::Color::rgb255(74, 74, 74));
          break;
        default:
          button->setBackgroundImage(nullptr);
          button->setTitleColor(ui::Color::rgb255(154, 154, 154));
          break;
      }
    }
    return cell;
  }
  auto cell = tableView.dequeueReusableCellWithIdentifier(kEntryCell, indexPath);
  if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kEntryCell);
  const auto section = static_cast<std::size_t>(indexPath.section);
  // Stays empty for a position outside the list and is set all the same, so that a reused cell
  // does not keep an old name.
  std::string name;
  if (section < SubDataSource.size() && row < SubDataSource[section].size() && SubDataSource[section][row])
    name = SubDataSource[section][row]->valueForKey("Name").stringValue();
  cell->textLabel()->setText(name);
  return cell;
}

void SearchOrderDetailCategory::didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  // Done before the tap is handled, as handling it may reload the tables and the index path would
  // then stand for another row.
  tableView.deselectRowAtIndexPath(indexPath, true);
  if (isHeadingTable(tableView)) {
    BCDataSourceResponds(indexPath);
  } else {
    SubDataSourceResponds(indexPath);
  }
}

}  // namespace vorn
