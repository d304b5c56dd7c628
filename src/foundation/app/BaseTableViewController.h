#pragma once

#include <functional>
#include <memory>

#include "platform/ui/Forward.h"
#include "platform/ui/TableViewController.h"

namespace vorn {

class BaseNetRequestModel;

// Told of logins (0) and logouts (1); the table screens' own type of the login callback.
class UITabViewControllerLoginStatusDelegate {
 public:
  virtual ~UITabViewControllerLoginStatusDelegate() = default;
  virtual void EventRespondWithUserLoginStatus(unsigned status) = 0;
};

// The base of every table screen: what BaseViewController gives plain screens (bar look, close
// and back items, analytics page timing, current screen, login callback, requests cancelled
// when the screen is destroyed), except that it leaves the bar's translucency and the shared
// progress overlay alone and has no reachability callback. It adds 12-point section headers,
// a keyboard hook on touches and the pull-down and load-more controls with their two flags:
//
//   creatRefreshViewWithHeaderCallBack(
//       [weak] { /* unless isLoadMore: isRefreshing = true, first page, start the request */ },
//       [weak] { /* unless isRefreshing: isLoadMore = true, next page, start the request */ });
//   ... and when the request ends: endRefreshing(), then reload the table.
//
// Main run loop only.
class BaseTableViewController : public ui::TableViewController {
 public:
  explicit BaseTableViewController(ui::TableViewStyle style = ui::TableViewStyle::Plain)
      : ui::TableViewController(style) {}
  ~BaseTableViewController() override;

  std::weak_ptr<UITabViewControllerLoginStatusDelegate> userLoginDelegate;
  bool isRefreshing = false;
  bool isLoadMore = false;
  bool isMeInfo = false;  // the subclass's own; the base never reads it
  bool customPushTransition = false;

  std::shared_ptr<ui::Label> navigationBarline();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  virtual void baseBackClick();

  void setUserLoginStatusDelegate(const std::shared_ptr<UITabViewControllerLoginStatusDelegate>& delegate);
  void receiveObserverUserLoginStatusNotification();
  void receiveObserverUserLoginOutStatusNotification();

  double heightForHeaderInSection(ui::TableView& tableView, long section) override;
  // A touch that ends on the screen's view and is not taken by a control goes to keyBoardHidden.
  void touchesEnded(const std::vector<ui::Touch>& touches) override;
  virtual void keyBoardHidden() {}
  // The subclass's interface set-up; the base never calls it.
  virtual void baseUiConfig() {}

  // Attaches a load-more footer, then a pull-down header, to the table.
  void creatRefreshViewWithHeaderCallBack(std::function<void()> header, std::function<void()> footer);
  // Clears both flags and stops the header and footer that are attached.
  void endRefreshing();

  void addRequestManangerWithModel(const std::shared_ptr<BaseNetRequestModel>& model);

 private:
  std::shared_ptr<ui::Label> navigationBarline_;
};

}  // namespace vorn
