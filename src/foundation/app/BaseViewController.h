#pragma once

#include <memory>

#include "platform/ui/Forward.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

namespace vorn {

class BaseNetRequestModel;

// Told of logins (0: the user has just logged in) and logouts (1: just logged out).
class UIViewControllerLoginStatusDelegate {
 public:
  virtual ~UIViewControllerLoginStatusDelegate() = default;
  virtual void EventRespondWithUserLoginStatus(unsigned status) = 0;
};

// Told of the network's reachability: -1 unknown, 0 not reachable, 1 mobile network, 2 Wi-Fi.
class UIViewControllerNetChangeDelegate {
 public:
  virtual ~UIViewControllerNetChangeDelegate() = default;
  virtual void NetStatusChangeWithStatus(int status) = 0;
};

// The base of every plain screen. Without code in the subclass it gives: the bar's look (orange
// on the first screen of a navigation stack, light with a hairline above it), a close item on
// the first screen of a modally shown flow, the empty back item for screens pushed above,
// analytics page timing under the class name, the coordinator's current screen on each
// appearance, and the cancelling of the screen's registered requests when it is destroyed.
// On request: login-state and reachability callbacks.
//
// A subclass calls the base first in every life-cycle step it overrides, registers for callbacks
// from viewDidLoad or later (`setUserLoginStatusDelegate(shared(this))`), and registers each
// request it starts with addRequestManangerWithModel. Main run loop only.
class BaseViewController : public ui::ViewController, public ui::NavigationControllerDelegate {
 public:
  BaseViewController() = default;
  explicit BaseViewController(std::string nibName) : ui::ViewController(std::move(nibName)) {}
  ~BaseViewController() override;

  std::weak_ptr<UIViewControllerNetChangeDelegate> netchangeDelegate;
  std::weak_ptr<UIViewControllerLoginStatusDelegate> userLoginDelegate;
  // Shown modally with the push-like transition: looks and closes like a pushed screen.
  bool customPushTransition = false;

  // The line under the bar on pushed screens (made on first use).
  std::shared_ptr<ui::Label> navigationBarline();

  // The view is white unless the screen gives it another colour, as a storyboard scene's is: what
  // the screen leaves clear does not show the window's black through.
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  // Dismisses the screen, animated (the close and "backImage" items).
  virtual void baseBackClick();

  // Reports the current status at once, then every change while the delegate's screen lives.
  void setNetListenerWithDelegate(const std::shared_ptr<UIViewControllerNetChangeDelegate>& delegate);
  void setUserLoginStatusDelegate(const std::shared_ptr<UIViewControllerLoginStatusDelegate>& delegate);
  void receiveObserverUserLoginStatusNotification();
  void receiveObserverUserLoginOutStatusNotification();

  // For a subclass that makes itself a navigation controller's delegate: swipe-back stays on.
  void didShowViewController(ui::NavigationController& navigationController, ui::ViewController& viewController,
                             bool animated) override;

  // Registers a started request under this screen (see net/ScreenRequests.h).
  void addRequestManangerWithModel(const std::shared_ptr<BaseNetRequestModel>& model);

 private:
  std::shared_ptr<ui::Label> navigationBarline_;
};

}  // namespace vorn
