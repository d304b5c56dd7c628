/*
 * Restores saved criteria into the chooser and handles taps on its tabs. Both work on the same
 * state: for each level a model of the chosen entry and a list of what can be chosen. Restoring
 * goes from game down to camp, so the deepest level set is the one left showing, and that level
 * also decides what is downloaded. A tap shows the tab's level, but the area and server tabs step
 * back with a warning when they have neither a list nor the choice above them.
 */
#include "search/filters/SearchOrderDetail2View.h"

// Restoring the criteria into the tabs (filter-panel setting), and the tabs.

#include "platform/ui/Button.h"
#include "search/filters/SearchOrderDetail2ViewParts.h"
#include "search/records/SearchResultTermModel.h"

namespace vorn {

namespace {

using platform::Value;

}  // namespace

// ---- restoring the criteria (filter-panel setting)

void SearchOrderDetail2View::configUIWithSerarchModel(const std::shared_ptr<SearchDataModel>& model) {
  if (!model) return;
  setType(kGameLevel);
  if (chooser_page::isLevelSet(model->GameId)) {
    // The criteria supply only an Id and a name, so the other fields of this game keep their
    // defaults.
    gameModel = std::make_shared<SearchResultTermModel>();
    gameModel->Id = model->GameId;
    gameModel->Name = model->GameName;
    chosenLook(gameBtn.lock(), model->GameName.stringValue());
  } else {
    gameModel.reset();
    if (auto tab = gameBtn.lock()) {
      tab->setTitle("游戏");
      tab->setBackgroundImage(ui::Image::imageNamed("categoryBtnStatus_Normal"));
      tab->setTitleColor(chooser_page::kTextGrey);
    }
  }
  if (chooser_page::isLevelSet(model->GameAreaId)) {
    areaModel = chooser_page::entryWith(model->GameAreaId, model->GameAreaName);
    // The list goes in before setType, which fills the table from it; the other way round the
    // table would show the former list.
    areaArr = model->areaArr;
    setType(kAreaLevel);
    chosenLook(areaBtn.lock(), model->GameAreaName.stringValue());
  }
  if (chooser_page::isLevelSet(model->GameServerId)) {
    serverModel = chooser_page::entryWith(model->GameServerId, model->GameServerName);
    serverArr = model->serverArr;
    setType(kServerLevel);
    chosenLook(serverBtn.lock(), model->GameServerName.stringValue());
  }
  if (chooser_page::isLevelSet(model->GameCampId)) {
    campModel = chooser_page::entryWith(model->GameCampId, model->GameCampName);
    campArr = model->campArr;
    setType(kCampLevel);
    chosenLook(campBtn.lock(), model->GameCampName.stringValue());
    if (auto tab = campBtn.lock()) tab->setHidden(false);
  }
  // Checked from the deepest level up, and the first one set decides alone. A camp needs only the
  // camps, and a server or area needs servers and camps, both only if the saved list is empty; a
  // game by itself loads areas and camps.
  if (chooser_page::isLevelSet(model->GameCampId)) {
    if (campArr.empty()) downloadChooseGameCampDataWithGameId(model->GameId);
  } else if (chooser_page::isLevelSet(model->GameServerId) || chooser_page::isLevelSet(model->GameAreaId)) {
    if (serverArr.empty()) {
      downloadChooseGameServerDataWithAreaId(model->GameAreaId);
      downloadChooseGameCampDataWithGameId(model->GameId);
    }
  } else if (chooser_page::isLevelSet(model->GameId)) {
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
    kind->setTitleColor(chooser_page::kChosenOrange);
  }
  // A tab's tag is kTabTagBase plus its level.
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
      // Only the choose-goods setting loads its games again here; the filter panel goes on showing
      // the gameArr it has.
      if (categoryModel) chooseCategoryGameSection();
      break;
    }
    case kAreaLevel:
      // Past this return an empty areaArr means that gameModel is set, which the download below
      // relies on without a check.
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
      // These servers belonged to the area just dropped. With the list empty and no area chosen,
      // the server tab sends the user back to the areas.
      serverArr.clear();
      if (!campModel) openLook(campBtn.lock());
      break;
    case kServerLevel:
      if (!campModel) openLook(campBtn.lock());
      // As with the areas, going on with an empty serverArr means that areaModel is set. The step
      // back goes to the nearest level that can be chosen: areas if there is a game, otherwise
      // games.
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
      // Camps are asked for by game alone, so this tab works without an area or a server; with no
      // game the list just stays empty, without a warning.
      if (campArr.empty() && gameModel) downloadChooseGameCampDataWithGameId(gameModel->Id);
      campModel.reset();
      if (auto tab = campBtn.lock()) tab->setTitle("阵营");
      break;
    default: break;
  }
  setNeedsLayout();  // the tabs' titles may have changed
  scrollToFirstRow(true);
  reloadTable();
}

}  // namespace vorn
