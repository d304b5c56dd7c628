/*
 * Fetches the list that follows a pick and applies the reply only while that pick still stands.
 * Areas and servers both end in levelArrived, which stores the list, names the tab above and moves
 * the page on. Camps take no such step: they only fill campArr and uncover their tab. When a level
 * turns out to have no entries, the pick that led to it is dropped.
 */
#include "search/filters/SearchOrderDetail2View.h"

// The page's requests: areas, servers and camps of the game.

#include "catalogue/requests/NetChooseGameAreaModel.h"
#include "catalogue/requests/NetChooseGameServerModel.h"
#include "net/ScreenRequests.h"
#include "platform/ui/Button.h"
#include "search/filters/SearchOrderDetail2ViewParts.h"
#include "search/records/SearchResultTermModel.h"

namespace vorn {

namespace {

using platform::Value;

using chooser_page::stillChosen;

}  // namespace

// ---- fetching

void SearchOrderDetail2View::dropPickAbove(unsigned long level) {
  if (level == kAreaLevel) {
    gameModel.reset();
  } else {
    areaModel.reset();
  }
}

void SearchOrderDetail2View::levelArrived(unsigned long level, bool exists, const DataGameAreaModel::List& entries,
                                          const Value& refusal, bool refresh) {
  if (exists) {
    const bool areas = level == kAreaLevel;
    (areas ? areaArr : serverArr) = entries;
    std::string pick;
    if (areas && gameModel) pick = gameModel->Name.stringValue();
    if (!areas && areaModel) pick = areaModel->Name.stringValue();
    // The tab above gets its name before setType moves the page on to the new level.
    chosenLook((areas ? gameBtn : areaBtn).lock(), pick);
    setType(level);
    scrollToFirstRow(false);
    // Without `refresh` the pick stays on the page and does not reach the panel's criteria.
    if (refresh) refreshTableDataSourceisCloseCurrentSearchView(false);
  } else {
    dropPickAbove(level);
    warn(refusal.stringValue());
  }
  // Needed on both paths: scrollToFirstRow skips its own reload when the first section is empty.
  reloadTable();
}

void SearchOrderDetail2View::downloadChooseAreaDataWithGameId(const Value& gameId, bool isRefreshTableView) {
  auto request = NetRestDoBaseModel::create<NetChooseGameAreaModel>();
  request->view = shared_from_this();
  request->isExistAllArea = true;
  startGuardedRequest(
      requests_, *this, request, request->getGameAreaParaInfo(gameId),
      [isRefreshTableView, gameId](SearchOrderDetail2View& page, const auto& request) {
        // If the user taps game A and then game B, A's late reply finds B in gameModel and is
        // ignored.
        if (!stillChosen(page.gameModel, gameId)) return;
        page.levelArrived(kAreaLevel, request->isExistArea, request->dataModel, request->FeedBackResult,
                          isRefreshTableView);
      },
      [gameId](SearchOrderDetail2View& page) {
        // The same test guards this path, so a late end of A's request cannot drop B.
        if (stillChosen(page.gameModel, gameId)) page.dropPickAbove(kAreaLevel);
      });
}

void SearchOrderDetail2View::downloadChooseGameServerDataWithAreaId(const Value& areaId) {
  auto request = NetRestDoBaseModel::create<NetChooseGameServerModel>();
  request->view = shared_from_this();
  request->isExistAllServer = true;
  startGuardedRequest(
      requests_, *this, request, request->getGameServerParaInfo(areaId),
      [areaId](SearchOrderDetail2View& page, const auto& request) {
        if (!stillChosen(page.areaModel, areaId)) return;
        // Servers always refresh, while for areas the caller decides.
        page.levelArrived(kServerLevel, request->isExistServer, request->dataModel, request->FeedBackResult, true);
      },
      [areaId](SearchOrderDetail2View& page) {
        if (stillChosen(page.areaModel, areaId)) page.dropPickAbove(kServerLevel);
      });
}

void SearchOrderDetail2View::downloadChooseGameCampDataWithGameId(const Value& gameId) {
  startCampRequest(
      requests_, *this, gameId,
      [gameId](SearchOrderDetail2View& page, const auto& request) {
        // An empty reply leaves campArr and the tab as they are.
        if (request->dataModel.empty() || !stillChosen(page.gameModel, gameId)) return;
        page.campArr = request->dataModel;
        if (auto tab = page.campBtn.lock()) tab->setHidden(false);
        // One more tab changes every share: at a width of 320, three tabs of about 107 become four
        // of 80.
        page.setNeedsLayout();
      });
}

}  // namespace vorn
