#pragma once

#include <memory>
#include <vector>

#include "foundation/app/BaseViewController.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/widgets/LoadFailedView.h"
#include "platform/ui/TableView.h"
#include "storefront/detail/CommodityDetailCoordinater.h"

namespace ui {
class BarButtonItem;
class Label;
}  // namespace ui

namespace vorn {

class BaseButton;
class CommodityAccessoryView;

// The goods detail, scene "CommodityDetailViewController" of "Main": one offer, loaded by the
// request of its trading mode and laid out as sections of rows, with its price and buy button
// in a bottom bar. Each successful load stores a footprint of the offer; a logged-in user may
// keep it as a favourite; the title row opens the picture browser; the footprint item, the
// signs row and the description row open the accessory view; buying opens the order form and
// a created order goes on to its detail. Main run loop only.
class CommodityDetailViewController : public BaseViewController,
                                      public LoadFailedViewDelegate,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate,
                                      public CommodityDetailScreen {
 public:
  static constexpr long kEquipmentViewTag = 211;
  static constexpr double kBottomBarHeight = 50;
  static constexpr double kWarningSeconds = 2.0;

  ~CommodityDetailViewController() override;

  std::shared_ptr<LoadFailedView> loadFailView;
  std::weak_ptr<ui::TableView> tableView;
  std::weak_ptr<ui::Label> totalPriceLabel;
  std::weak_ptr<BaseButton> paymentButton;
  std::weak_ptr<ui::View> totalPriceView;
  std::weak_ptr<ui::Label> totalPriceViewSeparate;
  std::shared_ptr<ui::View> commodityAccessoryBottomView;
  std::shared_ptr<CommodityAccessoryView> commodityAccessoryView;
  std::vector<CommodityDetailCoordinater::Rows> dataArray;
  std::shared_ptr<DataCommodityDetailModel> commodityModel;
  long imageIndex = 0;
  // detailModel: the offer to show, from CommodityDetailScreen.

  // Made on first use.
  std::shared_ptr<ui::BarButtonItem> collectionItem();
  std::shared_ptr<ui::BarButtonItem> footmarkItem();

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // LoadFailedViewDelegate: loads the offer by its trading mode.
  void touchViewLoadDataAgain() override;
  void downloadAccountDetailData();
  void downloadConsignmentDetailData();
  void downloadEscortDetailData();
  void parseDataWithConfigUI();
  void footPrintDetail(long long categoryId);

  void confirmCommodityToFillOrder();
  void buyButtonClick();
  void creatCollection(ui::BarButtonItem& item);
  void showFootmarkView();
  void showAccessoryViewWithType(long long type);
  void cmmodityAccessoryBottomViewClick();
  void pushEquipmentControllerWithIndex(long index);

  // Table.
  long numberOfSectionsInTableView(ui::TableView& table) override;
  long numberOfRowsInSection(ui::TableView& table, long section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  std::optional<std::string> titleForHeaderInSection(ui::TableView& table, long section) override;
  double heightForHeaderInSection(ui::TableView& table, long section) override;
  double heightForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;

  // The ends of a load: an offer arrived (it becomes the screen's and is laid out), or the
  // failure panel shows the reason.
  void offerArrived(const std::shared_ptr<DataCommodityDetailModel>& offer);
  void showFailure(const std::string& reason);
  // Loads overlap when the user reloads, or picks another offer, before a reply came: each load
  // takes a new number, and only the reply of the latest one is used.
  unsigned long long beginLoad() { return ++loads_; }
  bool isLatestLoad(unsigned long long load) const { return load == loads_; }

 private:
  std::shared_ptr<CommodityDetailCellConfig> rowAt(ui::IndexPath indexPath) const;

  std::shared_ptr<ui::BarButtonItem> collectionItem_;
  std::shared_ptr<ui::BarButtonItem> footmarkItem_;
  unsigned long long loads_ = 0;
};

}  // namespace vorn
