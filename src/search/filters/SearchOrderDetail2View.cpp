#include "search/filters/SearchOrderDetail2View.h"

#include <algorithm>
#include <utility>

#include "catalogue/GameListVersionCheck.h"
#include "catalogue/records/DataGameListModel.h"
#include "foundation/kit/UIKitHelper.h"
#include "platform/core/Bundle.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "foundation/PinyinInitials.h"
#include "search/filters/SearchOrderView.h"
#include "search/records/SearchDataModel.h"
#include "search/records/SearchResultTermModel.h"
#include "store/DBManger.h"

namespace vorn {

namespace {

using platform::Value;

constexpr const char* kCellIdentifier = "orderCell";
constexpr long long kAllKinds = 14;
constexpr int kGroups = 27;
constexpr int kOtherGroup = 26;

const ui::Color kTextGrey = ui::Color::rgb255(74, 74, 74);
const ui::Color kOpenGrey = ui::Color::rgb255(154, 154, 154);
const ui::Color kChosenOrange = ui::Color::rgb255(255, 102, 0);

bool isLevelSet(const Value& value) { return SearchDataModel::isChosen(value); }

std::string nameOf(const std::shared_ptr<BaseDataModel>& entry) {
  return entry ? entry->valueForKey("Name").stringValue() : std::string();
}

std::shared_ptr<DataGameAreaModel> entryWith(const Value& id, const Value& name) {
  auto entry = std::make_shared<DataGameAreaModel>();
  entry->Id = id;
  entry->Name = name;
  return entry;
}


DataGameAreaModel::List readKinds() {
  DataGameAreaModel::List kinds;
  auto path = platform::Bundle::main()->pathForResource("BasicTypeProfile", "plist");
  if (!path) return kinds;
  const Value profile = platform::PropertyList::read(*path);
  if (!profile.isArray()) return kinds;
  for (std::size_t i = 0; i < profile.count(); ++i) {
    const Value row = profile[i];
    if (!row.isObject()) continue;
    kinds.push_back(entryWith(row["Id"], row["Name"]));
  }
  return kinds;
}

}  // namespace

SearchOrderDetail2View::SearchOrderDetail2View(const ui::Rect& frame) : SearchOrderBaseDetailView(frame) {}

void SearchOrderDetail2View::shownLook(const std::shared_ptr<ui::Button>& tab) {
  if (!tab) return;
  tab->setBackgroundImage(ui::Image::imageNamed("categoryBtnStatus_Normal"));
  tab->setTitleColor(kTextGrey);
}

void SearchOrderDetail2View::chosenLook(const std::shared_ptr<ui::Button>& tab, const std::string& name) {
  if (!tab) return;
  tab->setTitle(name);
  tab->setBackgroundImage(ui::Image::imageNamed("categoryBtnStatus_Seleted"));
  tab->setTitleColor(kChosenOrange);
}

void SearchOrderDetail2View::openLook(const std::shared_ptr<ui::Button>& tab) {
  if (!tab) return;
  tab->setBackgroundImage(nullptr);
  tab->setTitleColor(kOpenGrey);
}

SearchOrderDetail2View::~SearchOrderDetail2View() {
  if (observingKeyboard_) platform::NotificationCenter::defaultCenter().removeObserver(this);
  if (indexHideTimer_) indexHideTimer_->invalidate();
}

std::shared_ptr<SearchOrderDetail2View> SearchOrderDetail2View::self() {
  return std::static_pointer_cast<SearchOrderDetail2View>(shared_from_this());
}

std::shared_ptr<SearchOrderView> SearchOrderDetail2View::panel() const {
  return std::dynamic_pointer_cast<SearchOrderView>(superview());
}

void SearchOrderDetail2View::awakeFromNib() {
  SearchOrderBaseDetailView::awakeFromNib();
  auto me = self();
  if (auto table = tableView.lock()) {
    table->setDelegate(me);
    table->setDataSource(me);
    table->setTableFooterView(std::make_shared<ui::View>(ui::Rect{0, 0, bounds().width(), 0.001}));
    table->setSectionIndexColor(ui::Color::rgba(0.6, 0.6, 0.6));
    table->setSectionIndexBackgroundColor(ui::Color::whiteColor());
    table->setSectionIndexTrackingBackgroundColor(ui::Color::whiteColor());
    table->setSeparatorColor(ui::Color::rgb255(215, 217, 215));
    table->registerClass<ui::TableViewCell>(kCellIdentifier);
    tableViewHeight = table->frame().height();
  }
  if (auto letter = indexLabel.lock()) {
    letter->setCornerRadius(29);
    letter->setClipsToBounds(true);
    letter->setHidden(true);
  }
  cateArr = readKinds();
  if (auto field = searchBar.lock()) {
    auto holder = std::make_shared<ui::View>(ui::Rect{0, 0, 20, 15});
    holder->setBackgroundColor(ui::Color::clearColor());
    auto icon = std::make_shared<ui::ImageView>(ui::Rect{5, 0, 15, 15});
    icon->setImage(ui::Image::imageNamed("searchBar_icong"));
    holder->addSubview(icon);
    field->setLeftView(holder);
    field->setLeftViewMode(ui::TextFieldViewMode::Always);
    field->setDelegate(me);
    field->addTarget(this, &SearchOrderDetail2View::textFieldEditingChanged, ui::ControlEvent::EditingChanged);
  }
  for (unsigned long level = kKindLevel; level <= kCampLevel; ++level) {
    if (auto tab = tabOfLevel(level)) tab->addTarget(this, &SearchOrderDetail2View::btnClick, ui::ControlEvent::TouchUpInside);
  }
}

void SearchOrderDetail2View::layoutSubviews() {
  SearchOrderBaseDetailView::layoutSubviews();
  const double width = bounds().width();
  double top = 0;
  if (auto kind = cateBtn.lock()) {
    kind->setFrame({0, 0, width, cateLayoutH});
    if (cateLayoutH > 0 && !kind->isHidden()) top += cateLayoutH;
  }
  std::vector<std::shared_ptr<ui::Button>> shown;
  for (unsigned long level = kGameLevel; level <= kCampLevel; ++level) {
    auto tab = tabOfLevel(level);
    if (tab && !tab->isHidden()) shown.push_back(tab);
  }
  const double tabWidth = shown.empty() ? width : width / static_cast<double>(shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    shown[i]->setFrame({tabWidth * static_cast<double>(i), top, tabWidth, kTabRowHeight});
  }
  top += kTabRowHeight;
  if (auto field = searchBar.lock()) {
    field->setFrame({10, top, width - 20, searchBarLayoutH});
    top += searchBarLayoutH;
  }
  if (auto table = tableView.lock()) {
    table->setFrame({0, top, width, std::max(0.0, bounds().height() - top - tableViewBottomLayout)});
  }
  if (auto letter = indexLabel.lock()) letter->setCenter({width / 2, top + std::max(0.0, bounds().height() - top) / 2});
}

ui::Size SearchOrderDetail2View::getSize() {
  const auto screen = ui::Screen::mainScreen().bounds();
  return {screen.width(), screen.height() - 200};
}

std::shared_ptr<ui::Button> SearchOrderDetail2View::tabOfLevel(unsigned long level) const {
  switch (level) {
    case kKindLevel: return cateBtn.lock();
    case kGameLevel: return gameBtn.lock();
    case kAreaLevel: return areaBtn.lock();
    case kServerLevel: return serverBtn.lock();
    case kCampLevel: return campBtn.lock();
    default: return nullptr;
  }
}

long long SearchOrderDetail2View::currentKind() const {
  return categoryModel ? categoryModel->basictype.intValue() : 0;
}

void SearchOrderDetail2View::warn(const std::string& message) {
  UIKitHelper::showWarningTopAlertNavViewOfMessage(message, kWarningSeconds);
}

int SearchOrderDetail2View::requestsUnderWay() const {
  int count = requests_.underWay();
  if (versionCheck_ && (versionCheck_->isRunning() || versionCheck_->isWaiting())) ++count;
  return count;
}

void SearchOrderDetail2View::cancelRequests() {
  requests_.cancelAll();
  if (versionCheck_) {
    versionCheck_->cancel();
    versionCheck_->view.reset();
    versionCheck_->loadGames = nullptr;
    versionCheck_.reset();
  }
  if (indexHideTimer_) indexHideTimer_->invalidate();
  indexHideTimer_.reset();
}

void SearchOrderDetail2View::reloadTable() {
  if (auto table = tableView.lock()) table->reloadData();
}

void SearchOrderDetail2View::endEditingText() {
  if (auto field = searchBar.lock()) {
    field->setText("");
    field->resignFirstResponder();
  }
}

void SearchOrderDetail2View::scrollToFirstRow(bool animated) {
  auto table = tableView.lock();
  if (!table || dataArr.empty() || dataArr.front().empty()) return;
  table->reloadData();
  table->scrollToRowAtIndexPath(ui::IndexPath::indexPathForRow(0, 0), ui::TableViewScrollPosition::Top, animated);
}

// ---- preparing and showing levels

void SearchOrderDetail2View::UIConfig() {
  if (!categoryModel) {
    if (auto kind = cateBtn.lock()) kind->setHidden(true);
    cateLayoutH = 0;
    if (auto field = searchBar.lock()) field->setHidden(true);
    setNeedsLayout();
    return;
  }
  if (!observingKeyboard_) {
    observingKeyboard_ = true;
    std::weak_ptr<ui::View> weak = weak_from_this();
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, ui::kKeyboardWillShowNotification, [weak](const platform::Notification& note) {
      auto page = std::static_pointer_cast<SearchOrderDetail2View>(weak.lock());
      if (page) page->applyKeyboardHeight(note.userInfo[ui::kKeyboardFrameEndUserInfoKey]["height"].doubleValue());
    });
    center.addObserver(this, ui::kKeyboardWillHideNotification, [weak](const platform::Notification&) {
      if (auto page = std::static_pointer_cast<SearchOrderDetail2View>(weak.lock())) page->applyKeyboardHeight(0);
    });
  }
  const long long kind = currentKind();
  for (const auto& entry : cateArr) {
    if (!entry || entry->Id.intValue() != kind) continue;
    chosenLook(cateBtn.lock(), entry->Name.stringValue());
    setType(kGameLevel);
    chooseCategoryGameSection();
    return;
  }
}

void SearchOrderDetail2View::applyKeyboardHeight(double height) {
  tableViewBottomLayout = height;
  setNeedsLayout();
}

void SearchOrderDetail2View::refillDataArr() {
  dataArr.clear();
  auto flat = [this](const DataGameAreaModel::List& list) {
    Section section(list.begin(), list.end());
    dataArr.push_back(std::move(section));
  };
  switch (type) {
    case kKindLevel: flat(cateArr); break;
    case kGameLevel:
      for (const auto& group : gameArr) dataArr.emplace_back(group.begin(), group.end());
      break;
    case kAreaLevel: flat(areaArr); break;
    case kServerLevel: flat(serverArr); break;
    case kCampLevel: flat(campArr); break;
    default: break;
  }
}

void SearchOrderDetail2View::setType(unsigned long level) {
  type = level;
  for (unsigned long each = kKindLevel; each <= kCampLevel; ++each) {
    if (auto tab = tabOfLevel(each)) tab->setBackgroundColor(ui::Color::clearColor());
  }
  shownLook(tabOfLevel(level));
  searchBarLayoutH = kSearchBarHidden;
  auto field = searchBar.lock();
  if (field) field->setHidden(true);
  if (level == kGameLevel && categoryModel) {
    if (field) field->setHidden(false);
    searchBarLayoutH = kSearchBarShown;
  }
  setNeedsLayout();
  refillDataArr();
  reloadTable();
  hiddenIndexView();
}

std::string SearchOrderDetail2View::titleForGroup(long long group) {
  if (group >= 0 && group < kOtherGroup) return std::string(1, static_cast<char>('A' + group));
  return "#";
}

SearchOrderDetail2View::GameSections SearchOrderDetail2View::codeGameArrDataWith(const GameList& games) {
  return sectionsOfGames(games);
}

SearchOrderDetail2View::GameSections SearchOrderDetail2View::sectionsOfGames(const GameList& games) {
  std::vector<GameList> groups(kGroups);
  for (const auto& game : games) {
    if (!game) continue;
    const int group = letterGroupOfName(game->Name.stringValue());
    game->section = group;
    groups[static_cast<std::size_t>(group)].push_back(game);
  }
  GameSections sections;
  for (auto& group : groups) {
    if (!group.empty()) sections.push_back(std::move(group));
  }
  return sections;
}

// ---- the game list of the choose-goods setting

void SearchOrderDetail2View::chooseCategoryGameSection() {
  if (DBManger::shareDBManager()->gameListCount() == 0) {
    updateGameListVersion();
    return;
  }
  chooseGameWithBasicType(currentKind());
}

void SearchOrderDetail2View::chooseGameWithBasicType(long long kind) {
  std::weak_ptr<ui::View> weak = weak_from_this();
  auto success = [weak](DBManger::GameListRecords records) {
    auto page = std::static_pointer_cast<SearchOrderDetail2View>(weak.lock());
    if (!page) return;
    page->gameArr = page->codeGameArrDataWith(records);
    if (page->type == kGameLevel) page->refillDataArr();
    page->reloadTable();
  };
  auto failed = [weak] {
    if (auto page = std::static_pointer_cast<SearchOrderDetail2View>(weak.lock())) page->updateGameListVersion();
  };
  auto db = DBManger::shareDBManager();
  if (kind == kAllKinds) {
    db->getAllGameListData(success, failed);
  } else {
    db->getGameListWithBasicType(Value(std::to_string(kind)), success, failed);
  }
}

void SearchOrderDetail2View::updateGameListVersion() {
  if (!versionCheck_) {
    versionCheck_ = GameListVersionCheck::create(GameListVersionCheck::Owner::kChooser);
    std::weak_ptr<ui::View> weak = weak_from_this();
    versionCheck_->loadGames = [weak] {
      if (auto page = std::static_pointer_cast<SearchOrderDetail2View>(weak.lock()))
        page->chooseGameWithBasicType(page->currentKind());
    };
  }
  versionCheck_->view = superview();
  versionCheck_->updateGameListVersion();
}

// ---- restoring the criteria (filter-panel setting)

void SearchOrderDetail2View::configUIWithSerarchModel(const std::shared_ptr<SearchDataModel>& model) {
  if (!model) return;
  setType(kGameLevel);
  if (isLevelSet(model->GameId)) {
    gameModel = std::make_shared<SearchResultTermModel>();
    gameModel->Id = model->GameId;
    gameModel->Name = model->GameName;
    chosenLook(gameBtn.lock(), model->GameName.stringValue());
  } else {
    gameModel.reset();
    if (auto tab = gameBtn.lock()) {
      tab->setTitle("游戏");
      tab->setBackgroundImage(ui::Image::imageNamed("categoryBtnStatus_Normal"));
      tab->setTitleColor(kTextGrey);
    }
  }
  if (isLevelSet(model->GameAreaId)) {
    areaModel = entryWith(model->GameAreaId, model->GameAreaName);
    areaArr = model->areaArr;
    setType(kAreaLevel);
    chosenLook(areaBtn.lock(), model->GameAreaName.stringValue());
  }
  if (isLevelSet(model->GameServerId)) {
    serverModel = entryWith(model->GameServerId, model->GameServerName);
    serverArr = model->serverArr;
    setType(kServerLevel);
    chosenLook(serverBtn.lock(), model->GameServerName.stringValue());
  }
  if (isLevelSet(model->GameCampId)) {
    campModel = entryWith(model->GameCampId, model->GameCampName);
    campArr = model->campArr;
    setType(kCampLevel);
    chosenLook(campBtn.lock(), model->GameCampName.stringValue());
    if (auto tab = campBtn.lock()) tab->setHidden(false);
  }
  if (isLevelSet(model->GameCampId)) {
    if (campArr.empty()) downloadChooseGameCampDataWithGameId(model->GameId);
  } else if (isLevelSet(model->GameServerId) || isLevelSet(model->GameAreaId)) {
    if (serverArr.empty()) {
      downloadChooseGameServerDataWithAreaId(model->GameAreaId);
      downloadChooseGameCampDataWithGameId(model->GameId);
    }
  } else if (isLevelSet(model->GameId)) {
    downloadChooseAreaDataWithGameId(model->GameId, false);
    downloadChooseGameCampDataWithGameId(model->GameId);
  }
  setNeedsLayout();
}

// ---- tabs

void SearchOrderDetail2View::btnClick(ui::Button& button) {
  endEditingText();
  if (auto kind = cateBtn.lock()) {
    kind->setBackgroundImage(ui::Image::imageNamed("categoryBtnStatus_Seleted"));
    kind->setTitleColor(kChosenOrange);
  }
  const auto level = static_cast<unsigned long>(button.tag() - kTabTagBase);
  setType(level);
  switch (level) {
    case kKindLevel:
      if (!gameModel) openLook(gameBtn.lock());
      if (!areaModel) openLook(areaBtn.lock());
      if (!serverModel) openLook(serverBtn.lock());
      if (!campModel) openLook(campBtn.lock());
      break;
    case kGameLevel: {
      clearChooseInfoWithGame();
      areaArr.clear();
      serverArr.clear();
      campArr.clear();
      if (auto tab = gameBtn.lock()) tab->setTitle("游戏");
      if (auto tab = areaBtn.lock()) tab->setTitle("游戏区");
      if (auto tab = serverBtn.lock()) tab->setTitle("游戏服");
      if (auto tab = campBtn.lock()) tab->setTitle("阵营");
      openLook(areaBtn.lock());
      openLook(serverBtn.lock());
      openLook(campBtn.lock());
      if (auto tab = campBtn.lock()) tab->setHidden(true);
      setNeedsLayout();
      if (categoryModel) chooseCategoryGameSection();
      break;
    }
    case kAreaLevel:
      if (areaArr.empty() && !gameModel) {
        setType(kGameLevel);
        openLook(areaBtn.lock());
        warn("请选择游戏");
        reloadTable();
        return;
      }
      if (areaArr.empty()) downloadChooseAreaDataWithGameId(gameModel->Id, false);
      areaModel.reset();
      serverModel.reset();
      if (auto tab = areaBtn.lock()) tab->setTitle("游戏区");
      if (auto tab = serverBtn.lock()) tab->setTitle("游戏服");
      openLook(serverBtn.lock());
      serverArr.clear();
      if (!campModel) openLook(campBtn.lock());
      break;
    case kServerLevel:
      if (!campModel) openLook(campBtn.lock());
      if (serverArr.empty() && !areaModel) {
        openLook(serverBtn.lock());
        if (gameModel) {
          setType(kAreaLevel);
          warn("请选择大区");
        } else {
          setType(kGameLevel);
          warn("请选择游戏");
        }
        reloadTable();
        return;
      }
      if (serverArr.empty()) downloadChooseGameServerDataWithAreaId(areaModel->Id);
      serverModel.reset();
      if (auto tab = serverBtn.lock()) tab->setTitle("游戏服");
      break;
    case kCampLevel:
      if (!areaModel) openLook(areaBtn.lock());
      if (!serverModel) openLook(serverBtn.lock());
      if (campArr.empty() && gameModel) downloadChooseGameCampDataWithGameId(gameModel->Id);
      campModel.reset();
      if (auto tab = campBtn.lock()) tab->setTitle("阵营");
      break;
    default: break;
  }
  scrollToFirstRow(true);
  reloadTable();
}

// ---- rows

void SearchOrderDetail2View::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  hiddenIndexView();
  endEditingText();
  // The row may be gone by the time the tap arrives (a reply changed the list).
  const auto section = static_cast<std::size_t>(indexPath.section);
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (section >= dataArr.size() || row >= dataArr[section].size()) return;
  auto entry = std::dynamic_pointer_cast<DataGameAreaModel>(dataArr[section][row]);
  switch (type) {
    case kKindLevel: seletedCategoryBasicTypeWithIndexPath(indexPath); break;
    case kGameLevel: tableViewOfGameCellSeletedWithIndexPath(indexPath); break;
    case kAreaLevel:
      areaModel = entry;
      if (entry && isLevelSet(entry->Id)) {
        downloadChooseGameServerDataWithAreaId(entry->Id);
      } else {
        chosenLook(areaBtn.lock(), nameOf(entry));
        refreshTableDataSourceisCloseCurrentSearchView(true);
      }
      break;
    case kServerLevel:
      serverModel = entry;
      chosenLook(serverBtn.lock(), nameOf(entry));
      if (entry && isLevelSet(entry->Id) && !campArr.empty()) {
        if (campModel) {
          refreshTableDataSourceisCloseCurrentSearchView(true);
        } else {
          setType(kCampLevel);
        }
      } else {
        refreshTableDataSourceisCloseCurrentSearchView(true);
      }
      break;
    case kCampLevel:
      chosenLook(campBtn.lock(), nameOf(entry));
      campModel = entry;
      refreshTableDataSourceisCloseCurrentSearchView(true);
      break;
    default: break;
  }
  reloadTable();
}

void SearchOrderDetail2View::seletedCategoryBasicTypeWithIndexPath(ui::IndexPath indexPath) {
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (!categoryModel || row >= cateArr.size() || !cateArr[row]) return;
  const auto kind = cateArr[row];
  const long long code = kind->Id.intValue();
  categoryModel->basictype = code;
  chosenLook(cateBtn.lock(), kind->Name.stringValue());
  if (!gameModel) {
    chooseGameWithBasicType(code);
    setType(kGameLevel);
    return;
  }
  auto db = DBManger::shareDBManager();
  if (code == kAllKinds) {
    auto sum = db->getBasicTypeSumWithGameId(gameModel->Id);
    if (sum && !sum->empty()) {
      categoryModel->BasicTypeSum = *sum;
      seletedCategoryBasicTypeConfigUI();
    } else {
      clearGameInfo();
    }
    return;
  }
  bool offered = false;
  bool read = false;
  db->getGameBasicTypeWithGameId(
      gameModel->Id,
      [&](std::vector<std::string> kinds) {
        read = true;
        offered = std::find(kinds.begin(), kinds.end(), std::to_string(code)) != kinds.end();
      },
      [] {});
  if (read && offered) {
    categoryModel->BasicTypeSum = Value();
    categoryModel->basictype = code;
    seletedCategoryBasicTypeConfigUI();
  } else {
    clearGameInfo();
  }
}

void SearchOrderDetail2View::seletedCategoryBasicTypeConfigUI() {
  if (!gameModel && !gameArr.empty()) {
    setType(kGameLevel);
  } else if (!areaModel && !areaArr.empty()) {
    setType(kAreaLevel);
  } else if (!serverModel && !serverArr.empty()) {
    setType(kServerLevel);
  } else if (!campModel && !campArr.empty()) {
    setType(kCampLevel);
  } else {
    refreshTableDataSourceisCloseCurrentSearchView(true);
  }
}

void SearchOrderDetail2View::clearGameInfo() {
  clearChooseInfoWithGame();
  areaArr.clear();
  serverArr.clear();
  campArr.clear();
  setType(kGameLevel);
  chooseGameWithBasicType(currentKind());
}

void SearchOrderDetail2View::tableViewOfGameCellSeletedWithIndexPath(ui::IndexPath indexPath) {
  const auto section = static_cast<std::size_t>(indexPath.section);
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (section >= dataArr.size() || row >= dataArr[section].size()) return;
  auto game = std::dynamic_pointer_cast<SearchResultTermModel>(dataArr[section][row]);
  if (!game) return;
  if (categoryModel) {
    if (isLevelSet(game->BasicTypeSum)) {
      categoryModel->BasicTypeSum = game->BasicTypeSum;
    } else {
      categoryModel->basictype = game->BasicType.intValue();
    }
  } else if (auto owner = panel()) {
    if (owner->searchModel) owner->searchModel->setKeyword(Value());
    owner->clearBaiscType();
  }
  gameModel = game;
  downloadChooseAreaDataWithGameId(game->Id, true);
  downloadChooseGameCampDataWithGameId(game->Id);
}

// ---- jumping by typed initials

void SearchOrderDetail2View::textFieldDidBeginEditing(ui::TextField&) { Indexsection = -1; }

bool SearchOrderDetail2View::textFieldShouldReturn(ui::TextField& textField) {
  textField.resignFirstResponder();
  return true;
}

void SearchOrderDetail2View::textFieldEditingChanged(ui::TextField& textField) {
  const std::string text = textField.text();
  const std::size_t length = platform::text::length(text);
  if (text.empty()) {
    Indexsection = -1;
  } else if (Indexsection < 0) {
    getSearchTextResultWithSearchText(text);
  } else {
    const std::size_t before = platform::text::length(searchString);
    for (std::size_t i = before; i < length; ++i) stepSearch(i);
  }
  searchString = text;
}

void SearchOrderDetail2View::getSearchTextResultWithSearchText(const std::string& text) {
  const std::u16string units = platform::text::toUtf16(text);
  for (std::size_t j = 0; j < units.size(); ++j) {
    if (j > 0) {
      if (Indexsection >= 0) stepSearch(j);
      continue;
    }
    const signed char c = initialLetterForCharacter(units[0]);
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const long long wanted = letter ? (c >= 'a' ? c - 'a' : c - 'A') : kOtherGroup;
    for (std::size_t s = 0; s < gameArr.size(); ++s) {
      if (gameArr[s].empty() || gameArr[s].front()->section != wanted) continue;
      Indexsection = static_cast<long long>(s);
      if (auto table = tableView.lock())
        table->scrollToRowAtIndexPath(ui::IndexPath::indexPathForRow(0, static_cast<long>(s)),
                                      ui::TableViewScrollPosition::Top, true);
      break;
    }
  }
}

void SearchOrderDetail2View::stepSearch(std::size_t position) {
  auto field = searchBar.lock();
  if (!field || Indexsection < 0 || static_cast<std::size_t>(Indexsection) >= gameArr.size()) return;
  const std::u16string text = platform::text::toUtf16(field->text());
  if (position >= text.size()) return;
  const signed char wanted = initialLetterForCharacter(text[position]);
  const auto& games = gameArr[static_cast<std::size_t>(Indexsection)];
  for (std::size_t row = 0; row < games.size(); ++row) {
    const std::u16string name = platform::text::toUtf16(games[row]->Name.stringValue());
    if (name.size() < text.size() || initialLetterForCharacter(name[position]) != wanted) continue;
    if (auto table = tableView.lock())
      table->scrollToRowAtIndexPath(ui::IndexPath::indexPathForRow(static_cast<long>(row), static_cast<long>(Indexsection)),
                                    ui::TableViewScrollPosition::Top, true);
    return;
  }
}

// ---- the floating index letter

void SearchOrderDetail2View::scrollViewDidScroll(ui::ScrollView& scrollView) {
  auto table = tableView.lock();
  auto letter = indexLabel.lock();
  if (type != kGameLevel || !table || !letter || &scrollView != table.get()) return;
  const auto visible = table->indexPathsForVisibleRows();
  if (visible.empty()) return;
  if (letter->isHidden() && !isIndexShowAnimating) {
    isIndexShowAnimating = true;
    letter->setTransform(ui::AffineTransform::makeScale(0, 0));
    letter->setHidden(false);
    std::weak_ptr<ui::View> weak = weak_from_this();
    ui::View::animateWithDuration(
        kIndexAnimation, 0, ui::AnimationOption::AllowAnimatedContent,
        [letter] { letter->setTransform(ui::AffineTransform::identity()); },
        [weak](bool) {
          auto page = std::static_pointer_cast<SearchOrderDetail2View>(weak.lock());
          if (!page) return;
          page->isIndexShowAnimating = false;
          if (std::exchange(page->hideWhenShown_, false)) page->hiddenIndexView();
        });
  }
  const auto section = static_cast<std::size_t>(visible.front().section);
  if (section < gameArr.size() && !gameArr[section].empty()) letter->setText(titleForGroup(gameArr[section].front()->section));
}

void SearchOrderDetail2View::hiddenIndexView() {
  auto letter = indexLabel.lock();
  if (!letter || letter->isHidden()) return;
  if (isIndexShowAnimating) {
    // A drag can end before the letter has grown: it hides once it has.
    if (!indexHideTimer_) hideWhenShown_ = true;
    return;
  }
  isIndexShowAnimating = true;
  std::weak_ptr<ui::View> weak = weak_from_this();
  indexHideTimer_ = platform::RunLoop::main().post_delayed(kIndexHideDelay, [weak] {
    auto page = std::static_pointer_cast<SearchOrderDetail2View>(weak.lock());
    if (!page) return;
    page->indexHideTimer_.reset();
    auto shown = page->indexLabel.lock();
    if (!shown) {
      page->isIndexShowAnimating = false;
      return;
    }
    ui::View::animateWithDuration(
        kIndexAnimation, 0, ui::AnimationOption::CurveEaseOut,
        [shown] { shown->setTransform(ui::AffineTransform::makeScale(0.1, 0.1)); },
        [weak](bool) {
          auto later = std::static_pointer_cast<SearchOrderDetail2View>(weak.lock());
          if (!later) return;
          if (auto hidden = later->indexLabel.lock()) hidden->setHidden(true);
          later->isIndexShowAnimating = false;
        });
  });
}

void SearchOrderDetail2View::scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) {
  if (!willDecelerate) hiddenIndexView();
}

void SearchOrderDetail2View::scrollViewDidEndDecelerating(ui::ScrollView&) { hiddenIndexView(); }

void SearchOrderDetail2View::scrollViewDidEndScrollingAnimation(ui::ScrollView&) { hiddenIndexView(); }

// ---- table

long SearchOrderDetail2View::numberOfSectionsInTableView(ui::TableView&) { return static_cast<long>(dataArr.size()); }

long SearchOrderDetail2View::numberOfRowsInSection(ui::TableView&, long section) {
  if (section < 0 || static_cast<std::size_t>(section) >= dataArr.size()) return 0;
  return static_cast<long>(dataArr[static_cast<std::size_t>(section)].size());
}

std::shared_ptr<ui::TableViewCell> SearchOrderDetail2View::cellForRowAtIndexPath(ui::TableView& table,
                                                                                 ui::IndexPath indexPath) {
  auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath);
  if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
  const auto section = static_cast<std::size_t>(indexPath.section);
  const auto row = static_cast<std::size_t>(indexPath.row);
  std::string name;
  if (section < dataArr.size() && row < dataArr[section].size()) name = nameOf(dataArr[section][row]);
  auto label = cell->textLabel();
  label->setText(name);
  label->setFont(ui::Font::systemFontOfSize(14));
  label->setTextColor(kTextGrey);
  return cell;
}

std::vector<std::string> SearchOrderDetail2View::sectionIndexTitlesForTableView(ui::TableView&) {
  std::vector<std::string> titles;
  if (type != kGameLevel) return titles;
  for (const auto& group : gameArr) {
    if (!group.empty()) titles.push_back(titleForGroup(group.front()->section));
  }
  return titles;
}

long SearchOrderDetail2View::sectionForSectionIndexTitle(ui::TableView& table, const std::string& title, long index) {
  table.scrollToRowAtIndexPath(ui::IndexPath::indexPathForRow(0, index), ui::TableViewScrollPosition::Top, true);
  if (auto letter = indexLabel.lock()) {
    if (letter->isHidden()) {
      letter->setTransform(ui::AffineTransform::identity());
      letter->setHidden(false);
      isIndexShowAnimating = false;
      hiddenIndexView();
    }
    letter->setText(title);
  }
  return index;
}

double SearchOrderDetail2View::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) { return kRowHeight; }

double SearchOrderDetail2View::heightForHeaderInSection(ui::TableView&, long) {
  return type == kGameLevel ? kGameHeaderHeight : 0;
}

std::shared_ptr<ui::View> SearchOrderDetail2View::viewForHeaderInSection(ui::TableView& table, long section) {
  if (type != kGameLevel || section < 0 || static_cast<std::size_t>(section) >= gameArr.size() ||
      gameArr[static_cast<std::size_t>(section)].empty())
    return nullptr;
  auto header = std::make_shared<ui::View>(ui::Rect{0, 0, table.bounds().width(), kGameHeaderHeight});
  header->setBackgroundColor(ui::Color::whiteColor());
  auto label = std::make_shared<ui::Label>(ui::Rect{15, 18, 46, 15});
  label->setTextColor(kTextGrey);
  label->setText(titleForGroup(gameArr[static_cast<std::size_t>(section)].front()->section));
  header->addSubview(label);
  return header;
}

}  // namespace vorn
