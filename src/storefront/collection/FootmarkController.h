#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/app/BaseViewController.h"
#include "foundation/widgets/Forward.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TableView.h"

namespace vorn {

class CollectionBgView;
class CollectionModel;

// The footprints screen ("浏览记录"), scene "FootmarkController" of "MyVorn": the footprints kept
// on the device, today's first, then the older ones, read again each time the screen shows.
// A swipe deletes one, "清空" clears them all after asking, a tap opens the game's search results
// or the offer's detail. Needs no login. Main run loop only; the store answers synchronously.
class FootmarkController : public BaseViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public ui::AlertViewDelegate {
 public:
  using Section = std::vector<std::shared_ptr<CollectionModel>>;

  static constexpr double kWarningSeconds = 2.0;

  ~FootmarkController() override;

  std::shared_ptr<BaseTapTableView> tableView;
  std::vector<Section> dataArray;
  std::shared_ptr<ui::BarButtonItem> clearItem;
  std::shared_ptr<CollectionBgView> emptyBackView;
  bool isLoadSuccess = false;

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  void UIConfig();
  void loadZuJiData();
  void clearFootmarkClick();

  // Table.
  long numberOfSectionsInTableView(ui::TableView& table) override;
  long numberOfRowsInSection(ui::TableView& table, long section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  bool canEditRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override { return true; }
  void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle editingStyle,
                          ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  double heightForHeaderInSection(ui::TableView& table, long section) override;
  double heightForFooterInSection(ui::TableView& table, long section) override;
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, long section) override;
  ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;
  std::optional<std::string> titleForDeleteConfirmationButtonForRowAtIndexPath(ui::TableView& table,
                                                                               ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override;

  // The clear alert.
  void clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;

 private:
  std::shared_ptr<CollectionModel> recordAt(ui::IndexPath indexPath) const;
  void deleted(const std::shared_ptr<CollectionModel>& record);
};

}  // namespace vorn
