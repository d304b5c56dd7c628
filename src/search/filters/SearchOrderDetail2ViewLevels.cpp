/*
 * Fills the chooser's table one level at a time: setType records the level, marks its tab and has
 * refillDataArr copy that level's list into dataArr, which the table reads. UIConfig starts the
 * choose-goods setting, where categoryModel is set; without that model it hides the kind tab and
 * the search field and loads nothing. Games come from DBManger, and when it holds none or the
 * query fails, a version check runs whose loadGames callback makes the query again. Callbacks hold
 * the view weakly, so a reply that comes after the view is gone does nothing.
 */
#include "search/filters/SearchOrderDetail2View.h"

// Preparing and showing the levels, and the game list of the choose-goods setting.

#include <utility>

#include "catalogue/requests/GameListVersionCheck.h"
#include "foundation/PinyinInitials.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "search/filters/SearchOrderDetail2ViewParts.h"
#include "search/records/SearchResultTermModel.h"
#include "store/DBManger.h"

namespace vorn {

namespace {

using platform::Value;

// One group per letter A to Z plus kOtherGroup (26), so valid group numbers are 0 to 26.
constexpr int kGroups = 27;

}  // namespace

// ---- preparing and showing levels

void SearchOrderDetail2View::UIConfig() {
  if (!categoryModel) {
    if (auto kind = cateBtn.lock()) kind->setHidden(true);
    cateLayoutH = 0;
    if (auto field = searchBar.lock()) field->setHidden(true);
    setNeedsLayout();
    return;
  }
  // UIConfig may run more than once on a view; a second pair of observers would run both handlers
  // twice for one notification.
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

// Copies pointers, not records, so a list that gains or loses entries shows only after another
// call. A flat level is one section even when its list is empty; the game level has one section
// per group, and none while gameArr is empty.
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

// The order matters: the tabs are cleared before the shown one is marked, and dataArr is refilled
// for the new type before the table reloads, or it would show the former level's rows.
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

// Group 0 gives "A", 2 gives "C" and 25 gives "Z"; 26 and numbers out of range give "#".
std::string SearchOrderDetail2View::titleForGroup(long long group) {
  if (group >= 0 && group < chooser_page::kOtherGroup) return std::string(1, static_cast<char>('A' + group));
  return "#";
}

SearchOrderDetail2View::GameSections SearchOrderDetail2View::codeGameArrDataWith(const GameList& games) {
  return sectionsOfGames(games);
}

// Empty groups are dropped, so a section's position is not its letter: games in groups 0 and 2
// alone become sections 0 and 1. The group number is therefore written into each game's section
// field, from which the table makes its titles. Games keep their incoming order within a group.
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
    // The user may have gone to another level before the reply; gameArr is still replaced, but
    // dataArr keeps the rows of the level shown until setType comes back to the games.
    if (page->type == kGameLevel) page->refillDataArr();
    page->reloadTable();
  };
  auto failed = [weak] {
    if (auto page = std::static_pointer_cast<SearchOrderDetail2View>(weak.lock())) page->updateGameListVersion();
  };
  auto db = DBManger::shareDBManager();
  if (kind == chooser_page::kAllKinds) {
    db->getAllGameListData(success, failed);
  } else {
    db->getGameListWithBasicType(Value(std::to_string(kind)), success, failed);
  }
}

void SearchOrderDetail2View::updateGameListVersion() {
  // Made once and kept. The callback asks for currentKind when it runs, so it loads the kind
  // chosen by then, not the one chosen when the check began.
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

}  // namespace vorn
