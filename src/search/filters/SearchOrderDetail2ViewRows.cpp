/*
 * Turns a tapped row into the choice for the level shown, then either moves on to a level that
 * still has something to choose or calls refreshTableDataSourceisCloseCurrentSearchView(true). The
 * member type says which level the row belongs to, and dataArr supplies the entry. When another
 * kind is tapped while a game is chosen, the database is asked whether that game has the kind; if
 * not, clearGameInfo drops the game and returns to the game list.
 */
#include "search/filters/SearchOrderDetail2View.h"

// A row chosen on each level.

#include <algorithm>

#include "catalogue/records/DataGameListModel.h"
#include "search/filters/SearchOrderDetail2ViewParts.h"
#include "search/filters/SearchOrderView.h"
#include "search/records/SearchResultTermModel.h"
#include "store/DBManger.h"

namespace vorn {

namespace {

using platform::Value;

}  // namespace

// ---- rows

void SearchOrderDetail2View::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  hiddenIndexView();
  endEditingText();
  // The row may be gone by the time the tap arrives (a reply changed the list).
  const auto section = static_cast<std::size_t>(indexPath.section);
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (section >= dataArr.size() || row >= dataArr[section].size()) return;
  // A record of another class gives null here, which the area and server cases treat like an entry
  // whose Id is not set.
  auto entry = std::dynamic_pointer_cast<DataGameAreaModel>(dataArr[section][row]);
  switch (type) {
    case kKindLevel: seletedCategoryBasicTypeWithIndexPath(indexPath); break;
    case kGameLevel: tableViewOfGameCellSeletedWithIndexPath(indexPath); break;
    case kAreaLevel:
      areaModel = entry;
      if (entry && chooser_page::isLevelSet(entry->Id)) {
        downloadChooseGameServerDataWithAreaId(entry->Id);
      } else {
        chosenLook(areaBtn.lock(), chooser_page::nameOf(entry));
        refreshTableDataSourceisCloseCurrentSearchView(true);
      }
      break;
    case kServerLevel:
      serverModel = entry;
      chosenLook(serverBtn.lock(), chooser_page::nameOf(entry));
      // The camps are opened only if the server has a set Id, there are camps to offer and none is
      // chosen yet.
      if (entry && chooser_page::isLevelSet(entry->Id) && !campArr.empty()) {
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
      chosenLook(campBtn.lock(), chooser_page::nameOf(entry));
      campModel = entry;
      refreshTableDataSourceisCloseCurrentSearchView(true);
      break;
    default: break;
  }
  reloadTable();
}

// The row indexes cateArr directly, which matches the table because the kind level is a single
// section. With no game chosen yet, the new kind only decides which games are listed next.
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
  if (code == chooser_page::kAllKinds) {
    // A missing or empty sum is handled like a kind the game does not have.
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
  // The callback must run before this call returns: it writes to locals by reference, and both
  // flags are tested right after. A failed query leaves read false, so the game is cleared just as
  // if the kind were not offered.
  db->getGameBasicTypeWithGameId(
      gameModel->Id,
      [&](std::vector<std::string> kinds) {
        read = true;
        offered = std::find(kinds.begin(), kinds.end(), std::to_string(code)) != kinds.end();
      },
      [] {});
  if (read && offered) {
    // Drops a sum left by an earlier choice, so that the criteria name this one kind.
    categoryModel->BasicTypeSum = Value();
    categoryModel->basictype = code;
    seletedCategoryBasicTypeConfigUI();
  } else {
    clearGameInfo();
  }
}

// Opens the first level, in the order game, area, server, camp, that has entries but no choice
// yet. Levels with an empty list are passed over: with a game chosen, areaArr and serverArr empty
// and no camp chosen, a filled campArr opens the camps.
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

// Areas, servers and camps were loaded for the game, so their lists go with it. The table shows
// the former gameArr until the query's reply replaces it.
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
    if (chooser_page::isLevelSet(game->BasicTypeSum)) {
      categoryModel->BasicTypeSum = game->BasicTypeSum;
    } else {
      categoryModel->basictype = game->BasicType.intValue();
    }
  } else if (auto owner = panel()) {
    // Without categoryModel the choice belongs to the filter panel, where a picked game takes the
    // place of a typed keyword.
    if (owner->searchModel) owner->searchModel->setKeyword(Value());
    owner->clearBaiscType();
  }
  gameModel = game;
  downloadChooseAreaDataWithGameId(game->Id, true);
  downloadChooseGameCampDataWithGameId(game->Id);
}

}  // namespace vorn
