/*
 * Runs the life cycle that plain screens share: loading sets up the bar items, each appearance
 * starts the page timing, styles the bar and makes the screen current, and each disappearance ends
 * the timing and takes the hairline away. Login changes come through an observer registered under
 * the screen's pointer and go on to a weakly held delegate as 0 or 1. Reachability takes another
 * path: one monitor handler feeds a list that all listening screens share. The destructor cancels
 * the requests and ends the login observation, so neither outlasts the screen.
 */
#include "foundation/app/BaseViewController.h"

#include <algorithm>
#include <vector>

#include "foundation/app/ScreenBase.h"
#include "foundation/kit/UIKitHelper.h"
#include "net/ScreenRequests.h"
#include "platform/core/Reachability.h"
#include "platform/core/Reset.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ProgressOverlay.h"

namespace vorn {

namespace {

// The screens that asked for reachability. The monitor keeps one handler; this one tells every
// listening screen that still lives, so that a screen registering later does not silence the
// ones before it.
struct NetListeners {
  struct Listener {
    std::weak_ptr<BaseViewController> screen;
    // Shared rather than a plain int: report() walks a copy of the list, and what it writes there
    // must reach the stored entry too.
    std::shared_ptr<int> lastStatus;  // what the screen heard last
  };
  std::vector<Listener> listeners;

  // A screen that registers again replaces its own entry, so it hears each change once. Entries of
  // destroyed screens go in the same pass.
  void add(const std::shared_ptr<BaseViewController>& screen, int status) {
    std::erase_if(listeners, [&](const Listener& l) { return l.screen.expired() || l.screen.lock() == screen; });
    listeners.push_back({screen, std::make_shared<int>(status)});
  }

  // With 2 heard last, report(2) is silent, report(1) stores 1 and tells the delegate, and a
  // second report(1) is silent again.
  void report(int status) {
    std::erase_if(listeners, [](const Listener& l) { return l.screen.expired(); });
    const auto snapshot = listeners;  // a delegate may register another screen meanwhile
    for (const auto& l : snapshot) {
      auto screen = l.screen.lock();
      // Each screen heard the status when it registered; from there it hears changes.
      if (!screen || *l.lastStatus == status) continue;
      *l.lastStatus = status;
      if (auto delegate = screen->netchangeDelegate.lock()) delegate->NetStatusChangeWithStatus(status);
    }
  }
};

std::shared_ptr<NetListeners> netListeners() { return platform::sharedInstance<NetListeners>(); }

}  // namespace

BaseViewController::~BaseViewController() {
  cancelRequestsOfScreen(*this);
  // The login observer holds a bare `this`, so it has to be gone before the object is.
  screenbase::stopObservingLoginStatus(this);
}

std::shared_ptr<ui::Label> BaseViewController::navigationBarline() {
  if (!navigationBarline_) navigationBarline_ = screenbase::makeNavigationBarline(*this);
  return navigationBarline_;
}

void BaseViewController::loadView() {
  ui::ViewController::loadView();
  if (!view()->backgroundColor()) view()->setBackgroundColor(ui::Color::whiteColor());
}

void BaseViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  // Held weakly, so the bar item does not keep the screen alive and a tap after its end does
  // nothing. The call is virtual: a subclass's baseBackClick runs.
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  screenbase::setUpBarItems(*this, [weak] {
    if (auto self = std::static_pointer_cast<BaseViewController>(weak.lock())) self->baseBackClick();
  });
}

void BaseViewController::baseBackClick() { dismissViewControllerAnimated(true); }

void BaseViewController::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  if (auto nav = navigationController()) nav->navigationBar()->setTranslucent(false);
  screenbase::beginPage(*this);
  screenbase::styleBarByDepth(*this, navigationBarline());
  screenbase::becomeCurrent(*this);
  // Comes after the styling by depth, so where both set the same thing this one stands.
  if (customPushTransition) {
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    screenbase::styleCustomPush(*this, navigationBarline(), [weak] {
      if (auto self = std::static_pointer_cast<BaseViewController>(weak.lock())) self->baseBackClick();
    });
  }
}

void BaseViewController::viewWillDisappear(bool animated) {
  ui::ViewController::viewWillDisappear(animated);
  screenbase::endPage(*this);
  UIKitHelper::hiddenWindowWarningView();
  ui::ProgressOverlay::dismiss();
  // Reads the member, since navigationBarline() would make a line just to remove it. The label is
  // kept for the next appearance.
  if (navigationBarline_) navigationBarline_->removeFromSuperview();
}

void BaseViewController::setNetListenerWithDelegate(
    const std::shared_ptr<UIViewControllerNetChangeDelegate>& delegate) {
  netchangeDelegate = delegate;
  auto monitor = platform::Reachability::shared();
  monitor->startMonitoring();
  const int status = monitor->networkReachabilityStatus();
  // Needs a screen already owned by a shared_ptr; in a constructor the lock gives null and no
  // later change would be reported. The status is noted here, before the handler is set, so the
  // same status is not reported twice.
  if (auto self = std::static_pointer_cast<BaseViewController>(weak_from_this().lock()))
    netListeners()->add(self, status);
  std::weak_ptr<NetListeners> listeners = netListeners();
  // Replacing the monitor's handler loses no earlier screen, because each handler set here reports
  // to the same list.
  monitor->setReachabilityStatusChangeBlock([listeners](int changed) {
    if (auto l = listeners.lock()) l->report(changed);
  });
  if (delegate) delegate->NetStatusChangeWithStatus(status);
}

void BaseViewController::setUserLoginStatusDelegate(
    const std::shared_ptr<UIViewControllerLoginStatusDelegate>& delegate) {
  userLoginDelegate = delegate;
  screenbase::observeLoginStatus(this, [this](unsigned status) {
    if (status == 0) {
      receiveObserverUserLoginStatusNotification();
    } else {
      receiveObserverUserLoginOutStatusNotification();
    }
  });
}

void BaseViewController::receiveObserverUserLoginStatusNotification() {
  if (auto delegate = userLoginDelegate.lock()) delegate->EventRespondWithUserLoginStatus(0);
}

void BaseViewController::receiveObserverUserLoginOutStatusNotification() {
  if (auto delegate = userLoginDelegate.lock()) delegate->EventRespondWithUserLoginStatus(1);
}

void BaseViewController::didShowViewController(ui::NavigationController& navigationController, ui::ViewController&,
                                               bool) {
  navigationController.setInteractivePopGestureEnabled(true);
}

void BaseViewController::addRequestManangerWithModel(const std::shared_ptr<BaseNetRequestModel>& model) {
  // Without `vorn::` the name would find this one-argument member instead of the free function.
  vorn::addRequestManangerWithModel(*this, model);
}

}  // namespace vorn
