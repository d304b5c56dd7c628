#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/app/BaseTableViewController.h"
#include "foundation/app/Forward.h"
#include "foundation/app/RoutedScreens.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TextField.h"
#include "storefront/home/IndexBaseCell.h"
#include "storefront/home/NetIndexActionModel.h"

namespace vorn {

class IndexCellConfig;

// The root screen of the home tab (scene "IndexStartViewController" of "Main"): the page the
// server lays out, one table section per group of modules and one row per module. The bar holds
// the search field (which opens the keyword search) and the QR button. A pull-down loads the
// layout again and, for a logged-in user, the count of new questionnaires behind the "New"
// badge. At load it shows the layout the app holds, asks for a newer one and checks the app's
// version. A tapped element goes through the home actions and is shown as its jumpType says.
// Main run loop only.
class IndexStartViewController : public BaseTableViewController,
                                 public IndexBaseCellDelegate,
                                 public QRViewDelegate,
                                 public ui::AlertViewDelegate,
                                 public ui::TextFieldDelegate {
 public:
  static constexpr long kUpdateAlertTag = 1001;
  static constexpr const char* kPosterNotification = "Notification_PushView_PosterWebView";

  IndexStartViewController();
  ~IndexStartViewController() override;

  std::vector<NetIndexActionModel::Section> cellDataArr;
  std::shared_ptr<NetIndexActionModel> netActionModel;
  std::shared_ptr<ui::TextField> searchBar;
  std::string updataUrl;
  std::shared_ptr<BaseAnimationController> baseAnimation;

  std::string className() const override { return "IndexStartViewController"; }
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void initData();
  void pushToPosterWebView();
  void UIConfig();
  void QRItemClick();
  void refreshAutoHome();
  void downloadIndexActionData();
  void downloadYouJiangData();
  void setIndexConfigDataWithNewQuestion(bool isNewQuestion);
  void updateNewVersons();

  // Alert (the update offer).
  void clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;

  // Table.
  long numberOfSectionsInTableView(ui::TableView& tableView) override;
  long numberOfRowsInSection(ui::TableView& tableView, long section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForHeaderInSection(ui::TableView& tableView, long section) override;
  double heightForFooterInSection(ui::TableView& tableView, long section) override;

  // A tapped element of a row.
  void eventByClickWithModel(const std::shared_ptr<IndexElementDataModel>& model) override;
  std::string nameOfElement(const IndexElementDataModel& element) const override;
  // The search field: opens the keyword search instead of editing.
  bool searchBarShouldBeginEditing(ui::TextField& searchBar);
  bool textFieldShouldBeginEditing(ui::TextField& textField) override { return searchBarShouldBeginEditing(textField); }
  // An element of a code the scanner accepted.
  void QRSuccessEventActionWithModel(const std::shared_ptr<IndexElementDataModel>& model,
                                     const std::shared_ptr<ui::ViewController>& sourceVC) override;

 private:
  const IndexCellConfig* rowAt(ui::IndexPath indexPath) const;
  void layoutArrived();
  void endRefreshControl();
  void versionArrived(const NetVersionUpdateModel& model);
  void showElementScreen(const std::shared_ptr<IndexElementDataModel>& element,
                         const std::shared_ptr<ui::ViewController>& screen);
};

// Registers the home page's scene and its row classes.
void registerHomeScenes();

}  // namespace vorn
