/*
 * Turns one stored record into a row, a row height or a pushed screen. The caller's gameLevel flag
 * picks between listModel and detailModel throughout, so a list has to pass the same answer for
 * the same record to each function. Opening leads either to the search results or, through
 * pushCommodityDetail, to the goods detail.
 */
#include "storefront/collection/CollectionRecordRows.h"

#include "foundation/app/HandOver.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/kit/UIKitHelper.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "search/records/SearchDataModel.h"
#include "storefront/CollectionListCell.h"
#include "storefront/OfferDetailRoute.h"
#include "catalogue/records/DataGameListModel.h"
#include "search/records/DataSearchModel.h"
#include "storefront/records/CollectionModel.h"

namespace vorn::collectionrows {

std::shared_ptr<ui::TableViewCell> cellForRecord(ui::TableView& tableView, const CollectionModel& record,
                                                 bool gameLevel) {
  // The cell may have shown another record before, so one of the two setters must run each time.
  auto cell = CollectionListCell::dequeueOrLoad(tableView);
  if (gameLevel) cell->setListModel(record.listModel);
  else cell->setDetailModel(record.detailModel);
  return cell;
}

double heightForRecord(const CollectionModel& record, bool gameLevel) {
  return gameLevel ? CollectionListCell::heightForListModel(record.listModel.get())
                   : CollectionListCell::heightForDetailModel(record.detailModel.get());
}

void openRecord(ui::ViewController& screen, const CollectionModel& record, bool gameLevel, bool keepKind) {
  auto nav = screen.navigationController();
  if (!nav) return;
  if (gameLevel) {
    auto criteria = std::make_shared<SearchDataModel>();
    // A record without a selection still opens the search, with the criteria as first constructed.
    if (record.listModel) criteria->configSarchModelWithListModel(record.listModel);
    // Comes after the selection is copied in, which could otherwise set the kind again.
    if (!keepKind) criteria->setBasicType(platform::Value());
    auto results = UIKitHelper::getSearchStoryBoard()->instantiateViewControllerWithIdentifier("SearchDetailViewController");
    // The criteria must be in place before the push shows the results screen.
    if (auto receiver = handOverTo<SearchDetailScreen>(results)) receiver->searchModel = criteria;
    if (results) nav->pushViewController(results, true);
    return;
  }
  pushCommodityDetail(screen, record.detailModel);
}

}  // namespace vorn::collectionrows
