#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/app/RoutedScreens.h"
#include "net/RequestTracker.h"
#include "platform/core/Value.h"
#include "platform/ui/Forward.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/View.h"
#include "search/filters/SiftPanelView.h"

namespace vorn {

class DataCategorySubCateModel;
class DataGameListModel;
class SearchOrderBaseDetailView;
class SearchOrderDetail1View;
class SearchOrderDetail3View;

// The drop-down filter panel of the goods list of one game: over a lightly dimmed cover, the
// sort page (tag 501) or the sift page (tag 502, sift type 2) opens below the owner's bar. It
// writes into the goods list's selection record: the sort text at once when an option is
// tapped, the sift choices (kept in the working values below) on confirm. For equipment it adds
// a row of the category's sub-categories, asked of the server when it receives the record.
// Made in code or from a nib; it sets itself up once it is owned (or on awakeFromNib).
// Main run loop only; the request callback reaches the panel through a weak reference.
class CommoditySiftView : public SiftPanelView, public GoodsListFilterPanel {
 public:
  static constexpr double kAnimationDuration = 0.25;

  explicit CommoditySiftView(const ui::Rect& frame = {});
  ~CommoditySiftView() override;

  std::shared_ptr<DataGameListModel> model;
  std::weak_ptr<CommoditySiftViewDelegate> delegate;
  std::shared_ptr<SearchOrderDetail1View> leftView;
  std::shared_ptr<SearchOrderDetail3View> rightView;
  // The sub-category row, once the server has answered.
  platform::Value subCateDict;
  // Working values of the sift page, written into the record on confirm.
  platform::Value lp;
  platform::Value hp;
  platform::Value Flag;
  platform::Value Nakedico;
  platform::Value Retrieveico;
  platform::Value subCate;
  platform::Value subCateIndex;

  // Owner.
  // Keeps the record, shows the sort options of its kind and, for equipment, asks for the
  // sub-categories of its category.
  void setModel(const std::shared_ptr<DataGameListModel>& listModel) override;
  void setDelegate(const std::shared_ptr<CommoditySiftViewDelegate>& owner) override { delegate = owner; }
  // Opens (isShow) or closes the page of that tag (501 sort, 502 sift).
  void showOrHideSiftViewWithType(long long type, bool isShow) override;
  // The goods list goes: the record's sift fields and its sort are cleared.
  void clearSiftInfo() override;
  bool isPanelAnimating() const override { return isAnimating; }

  // Pages.
  void closeCurrentSiftView();
  void reloadTableView();
  // A sort option was tapped: its sort text goes into the record, its title into the owner's
  // sort label (tag 601 in the superview), and the list reloads.
  void zoHeSelectedItem(const platform::Value& option);
  void currentSelectedItems(const platform::Value& items, std::optional<ui::IndexPath> indexPath);
  // Reset: the working values go; the record is not touched.
  void clearModelWithSift();
  // Confirm: the working values go into the record.
  void configModel();

  // Steps, public for tests.
  void UIConfig() { setUpOnce(); }
  void tapClick(ui::GestureRecognizer& recognizer);
  void getCurrentShowDetailView();
  void showSiftViewType(long long type);
  void siftShaiXuanSeleted();
  void downloadSubCateDataWithCateId(const platform::Value& cateId);
  platform::Value returnSubCateDictWithSubCateArr(const std::vector<std::shared_ptr<DataCategorySubCateModel>>& subCateArr);
  void siftPriceAreaWithItems(const platform::Value& items);
  void siftSignServerAreaWithItems(const platform::Value& items);
  void siftSubCateAreaWithItems(const platform::Value& items);

  // Whether the sub-category request is waiting for its reply.
  bool isLoadingSubCategories() const { return !requests_.allSettled(); }

 private:
  double coverAlpha() const override { return 0.1; }
  void coverTapped() override { closeCurrentSiftView(); }
  void addPages() override;
  std::shared_ptr<SearchOrderBaseDetailView> pageWithTag(long tag);

  RequestTracker requests_;
};

}  // namespace vorn
