#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Forward.h"
#include "platform/ui/TableView.h"
#include "storefront/records/DataSignsModel.h"

namespace vorn {

class CollectionModel;
class DataSearchModel;

// The panel the goods detail lays over itself: the browsing history of offers (type 0, a sheet
// that slides up over the lower 70 %), the account guarantee service (type 1) and the goods
// description (type 2), both centred cards that grow out of the middle. It reports a chosen
// history row and its own closing through two callbacks. Main run loop only.
class CommodityAccessoryView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  static constexpr double kRowHeight = 82;
  static constexpr double kAnimationSeconds = 0.25;
  // Where the history and the cards start: below the title and its line.
  static constexpr double kListTop = 44.5;

  explicit CommodityAccessoryView(const ui::Rect& frame = {});

  std::weak_ptr<ui::Label> accessoryViewTitle;
  std::weak_ptr<ui::TableView> tableView;
  std::weak_ptr<ui::View> signInfoView;
  std::weak_ptr<ui::ScrollView> signInfoScrollView;
  // height of the line under the title
  double separateLineH = 0.5;
  // the dimming view behind the panel (the detail's backdrop)
  std::weak_ptr<ui::View> accessoryBottomView;
  std::vector<std::shared_ptr<CollectionModel>> dataSource;
  long long type = 0;
  std::function<void()> closeAccessoryViewSuccess;
  std::function<void(const std::shared_ptr<DataSearchModel>&)> reloadCommodityDetail;

  // Builds the panel's views (the scene's outlets) once the panel is owned.
  void awakeFromNib() override;
  void layoutSubviews() override;

  void configAccessoryViewWithSignArray(const DataSignsModel::List& signs);
  void configAccessoryViewWithSellerDescribe(const std::string& describe);
  void showAccessoryViewWithType(long long showType, const std::shared_ptr<ui::View>& superView);
  void hiddenAccessoryViewWithSuperView(const std::shared_ptr<ui::View>& superView, std::function<void()> complete);
  // The panel's own close control.
  void closeAccessoryView(ui::View& sender);

  // The offer footprints (categories 2, 4, 6 and 8), newest first.
  void configCommodityFootmark();
  void configCommoditySignArray(const DataSignsModel::List& signs);
  std::shared_ptr<ui::Label> creatLabelWithFrame(const ui::Rect& frame, const ui::Color& textColor,
                                                 const std::string& text);
  void hiddenAccessoryBottomViewComplete(std::function<void()> complete);

  long numberOfRowsInSection(ui::TableView& table, long section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;

 private:
  void showRole(const char* title, bool history);
  bool built_ = false;
};

}  // namespace vorn
