#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/RequestTracker.h"
#include "platform/core/Value.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/View.h"
#include "search/filters/SiftPanelView.h"

namespace vorn {

class DataCategoryCateModel;
class DataCategorySubCateModel;
class SearchDataModel;
class SearchOrderBaseDetailView;
class SearchOrderDetail1View;
class SearchOrderDetail2View;
class SearchOrderDetail3View;

// What the search filter panel asks of its owner (the search result list); both required.
class SearchOrderViewDelegateMethod {
 public:
  virtual ~SearchOrderViewDelegateMethod() = default;
  // Unselect the open tab and close its page (showOrHideSearchOrderViewWithOrderType with NO).
  virtual void closeCurrentSearchOrderView() = 0;
  // Reload the list from its first page with the current criteria.
  virtual void tableViewBeginRefreshing() = 0;
};

// The drop-down filter panel of the search result list: over a dimmed cover, one of three pages
// opens below the owner's tab bar: the game chooser (tag 300), the sort page (301) and the sift
// page (302). It shares the owner's criteria: the chooser and the sort page write into them
// directly, the sift page's choices are kept in the working values below and written only on
// confirm. For the sift page it adds rows of the chosen game's goods categories and of the
// chosen category's sub-categories, asked of the server.
//
// Whoever builds the panel calls awakeFromNib (as a nib or scene loader does) to set it up; it
// starts hidden, so it does not cover the list before its first page opens.
// Main run loop only; request callbacks reach the panel through a weak reference.
class SearchOrderView : public SiftPanelView {
 public:
  static constexpr long kChooserTag = 300;
  static constexpr long kSortTag = 301;
  static constexpr long kSiftTag = 302;
  static constexpr long kSortLabelTag = 211;
  static constexpr double kAnimationDuration = 0.25;

  explicit SearchOrderView(const ui::Rect& frame = {});
  ~SearchOrderView() override;

  long long goodType = 0;
  std::shared_ptr<SearchOrderDetail1View> view1;
  std::shared_ptr<SearchOrderDetail2View> view2;
  std::shared_ptr<SearchOrderDetail3View> view3;
  std::weak_ptr<SearchOrderViewDelegateMethod> delegate;
  std::shared_ptr<SearchDataModel> searchModel;

  // Working values of the sift page, written into the criteria on confirm.
  platform::Value lowPrice;
  platform::Value highPrice;
  platform::Value Flag;
  platform::Value hasNoStockAssurIcon;
  platform::Value accountComplete;
  platform::Value cate;
  platform::Value cateIndex;
  platform::Value basicType;
  platform::Value subCate;
  platform::Value subCateIndx;
  platform::Value subCateTitle;
  platform::Value subCateDict;

  // Owner.
  void setDelegate(const std::shared_ptr<SearchOrderViewDelegateMethod>& owner) { delegate = owner; }
  void setSearchModel(const std::shared_ptr<SearchDataModel>& model) { searchModel = model; }
  // Passes the kind on to the sort page, the sift page and the chooser, in this order.
  void setGoodType(long long type);
  // Opens (IsShow) or closes page `type`: 0 the chooser, 1 the sort page, 2 the sift page.
  void showOrHideSearchOrderViewWithOrderType(long long type, bool IsShow);

  // Pages.
  void closeCurrentSearchView();
  void reloadTableView();
  // Shows the sort option's title in the owner's sort label (tag 211 in the superview).
  void seletedSortWithName(const std::string& name);
  // A new game was chosen: its categories no longer apply.
  void clearBaiscType();
  // Keeps only the two bundle rows of the sift page.
  void removeView3SiftDataArr();
  // The chips now chosen in a row of the sift page.
  void currentSelectedItems(const platform::Value& items, std::optional<ui::IndexPath> indexPath);
  // Reset: the working values go (the criteria stay until the next confirm).
  void clearModelWithSift();
  // Confirm: the working values go into the criteria.
  void configSearchModel();

  // Steps, public for the pages and for tests.
  void configDetailView();
  void getCurrentShowDetailView();
  void showSiftViewWithSearchType(long long type);
  void siftShaiXuanSeleted();
  void downloadBizCategoryCate();
  void codeBizCateDataWithCateArr(const std::vector<std::shared_ptr<DataCategoryCateModel>>& cateArr);
  platform::Value returnItemDictWithCateWithCategoryModel(const DataCategoryCateModel& category, long index);
  void downloadSubCateDataWithCateId(const platform::Value& cateId, bool catchSubDict);
  void codeSubCateArray(const std::vector<std::shared_ptr<DataCategorySubCateModel>>& subCateArr, bool catchSubDict);
  platform::Value returnSubCateDictWithSubCateArr(const std::vector<std::shared_ptr<DataCategorySubCateModel>>& subCateArr,
                                                  const platform::Value& title);
  void configShaiXuanUI();
  void siftPriceAreaWithItems(const platform::Value& items);
  void siftSignServerAreaWithItems(const platform::Value& items);
  void siftCateAreaWithItems(const platform::Value& items);
  void siftSubCateAreaWithItems(const platform::Value& items);

  // Category and sub-category requests waiting for their replies.
  int requestsUnderWay() const { return requests_.underWay(); }

 private:
  double coverAlpha() const override { return 0.5; }
  void coverTapped() override { closeCurrentSearchView(); }
  void addPages() override;
  std::shared_ptr<SearchOrderBaseDetailView> pageWithTag(long tag);
  void reloadSiftPage();
  void removeLastSiftRow();

  RequestTracker requests_;
};

}  // namespace vorn
