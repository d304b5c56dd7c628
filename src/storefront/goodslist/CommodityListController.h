#pragma once

#include <memory>
#include <vector>

#include "foundation/app/BaseViewController.h"
#include "foundation/app/ListPaging.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/widgets/Forward.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TableView.h"

namespace vorn {

class CommodityListCellConfig;
class NetRestDoSearchProductListModel;
class SearchDataModel;

// The goods list of one game, scene "CommodityListController" of the storyboard "Main": the
// offers of the game choice in `model` (from CommodityListScreen), 15 a page, the first page
// reloaded by a pull-down and the next appended by a load-more. A bar of two buttons opens the
// sort and sift pages of the filter panel, which writes into `model` and asks for a reload; that
// reload wins over a page under way, and no page asked with other filters joins the rows
// (ListPaging). A
// logged-in user may keep a full game choice as a favourite; pages that bring gold or equipment
// offers leave a footprint of the game choice. A tap on an offer opens its detail. When the
// screen goes, the panel's choices are cleared from `model`. Main run loop only.
class CommodityListController : public BaseViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public CommoditySiftViewDelegate,
                                public CommodityListScreen {
 public:
  using Rows = std::vector<std::shared_ptr<CommodityListCellConfig>>;

  static constexpr long long kPageSize = 15;
  static constexpr double kWarningSeconds = 2.0;
  static constexpr double kReloadDelay = 0.5;
  static constexpr double kBarHeight = 40;

  ~CommodityListController() override;

  // Outlets.
  std::weak_ptr<BaseTapTableView> tableView;
  std::weak_ptr<ui::Button> zoHeButton;
  std::weak_ptr<ui::Button> siftButton;
  std::weak_ptr<ui::Label> zoHeLabel;
  std::weak_ptr<ui::Label> siftLabel;
  std::weak_ptr<ui::ImageView> zoHeImage;
  std::weak_ptr<ui::ImageView> siftImage;
  std::weak_ptr<ui::Button> scrollTopButton;
  std::weak_ptr<ui::View> siftContenerView;
  // The filter panel (nib "CommoditySiftView"), reached through its hand-over interface.
  std::weak_ptr<ui::View> siftView;
  // The height of the separator line under the bar.
  double lineLabelLayoutCons = 1;
  std::weak_ptr<ui::View> lineLabel;

  // Nothing reads or writes them.
  bool isZongHe = false;
  bool isShaiXuan = false;
  Rows listArray;
  bool isRefreshing = false;
  bool isLoadMore = false;
  // model: the game choice and filters, from CommodityListScreen.
  // Nothing sets or reads it.
  std::shared_ptr<SearchDataModel> searchModel;

  void setModel(const std::shared_ptr<DataGameListModel>& listModel) { model = listModel; }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void UIConfig();
  void creatRefresh();
  void downloadDetailData();
  void footprint(long long categoryId);
  void endRefreshing();
  void refresh();

  // The filter bar and panel.
  void siftButtonClick(ui::Button& button);
  void configSiftButtonStatus();
  void closeCurrentSiftView() override;
  std::shared_ptr<GoodsListFilterPanel> filterPanel() const;
  void refreshTableView() override;

  void scrollTopClick();
  void collectionBtnClick();

  // Table.
  long numberOfRowsInSection(ui::TableView& table, long section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;

 private:
  void pageArrived(const std::shared_ptr<NetRestDoSearchProductListModel>& request, const ListPaging::Ask& ask);
  void pageFailed();
  // The filters as the page request sends them, without the page.
  platform::Value sentCriteria() const;
  void pullDown();
  void loadMore();
  std::vector<std::shared_ptr<ui::Button>> barButtons() const;

  std::weak_ptr<NetRestDoSearchProductListModel> page_;
  ListPaging paging_;
};

}  // namespace vorn
