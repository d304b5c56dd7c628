#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/app/BaseTableViewController.h"
#include "foundation/app/Forward.h"
#include "me/center/MeInfoCenterModel.h"
#include "me/center/MeInfoHeaderView.h"
#include "platform/ui/Forward.h"

namespace vorn {

// The root screen of the me tab: a header with the user's picture and either the login prompt
// or the name, score and four order shortcuts, and a grouped menu read from the bundle's
// "MeInfoCenterProfile". It rebuilds on login and logout, asks for the sign-in state and score
// each time it appears while logged in, and presents every screen it opens in a navigation
// container of its own that slides in like a push. Main run loop only.
class MeInfoCenterController : public BaseTableViewController,
                               public UITabViewControllerLoginStatusDelegate,
                               public MeInfoScoreJumpToDelegate {
 public:
  MeInfoCenterController();

  std::vector<std::vector<std::shared_ptr<MeInfoCenterModel>>> dataSource;
  bool isGettingTradePassWord = false;

  std::shared_ptr<ui::View> meInfoHeaderView;
  std::weak_ptr<ui::ImageView> userIcon;
  std::weak_ptr<ui::Label> loginOrRegisterLabel;
  std::weak_ptr<ui::Label> loginDescribeLabel;
  std::weak_ptr<ui::Label> userNameLabel;
  std::weak_ptr<MeInfoScoreCountView> scoreWireView;
  std::weak_ptr<ui::ImageView> scoreIconImage;
  std::weak_ptr<ui::Label> scoreLabel;
  std::weak_ptr<ui::View> userOrderStatusView;
  double userOrderStatusLayoutH = 72;  // the height of the order bar

  std::shared_ptr<MeInfoHeaderView> headerView();
  std::shared_ptr<TransitioningDelegate> transitionDelegate();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  std::string className() const override { return "MeInfoCenterController"; }

  void configData();
  void configUI();
  void loginConfigUI();
  void unLoginConfigUI();
  void checkUserSign();
  void showOrderViewControllerWithOrderType(long long orderType);
  void OrderClick(ui::Control& sender);
  void UserLoginClick(ui::Control& sender);
  void showScoreInfo(ui::Control& sender);
  void respondsScoreView() override;
  void userSettingGesturePasswordAction();
  void userSettingTradePasswordAction();
  void customModalPushViewController(const std::shared_ptr<ui::ViewController>& screen);
  void EventRespondWithUserLoginStatus(unsigned status) override;

  long numberOfSectionsInTableView(ui::TableView& tableView) override;
  long numberOfRowsInSection(ui::TableView& tableView, long section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForHeaderInSection(ui::TableView& tableView, long section) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void scrollViewDidScroll(ui::ScrollView& scrollView) override;

  // The activity web host + "/luckydraw/entry", over https unless the host is one of the
  // deployment's page hosts.
  static std::string luckyDrawAddress();

 private:
  void buildHeaderContent();
  // "集分：" and the score, in a frame kept to the header's right edge that grows leftwards with
  // the text.
  void showScore(const std::string& score);
  void setHeaderHeight(double height);
  void reloadTable();
  std::shared_ptr<MeInfoHeaderView> headerView_;
  std::shared_ptr<TransitioningDelegate> transitionDelegate_;
};

// Registers "MeInfoCenterController" of "MyVorn".
void registerMeCenterScenes();

}  // namespace vorn
