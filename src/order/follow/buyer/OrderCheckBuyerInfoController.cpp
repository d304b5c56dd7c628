/*
 * Runs the buyer identity check as a chain of requests and panel animations. After a short delay
 * it asks for the user's password setting and, if there is one, for its lock time; the answers
 * choose panel kind 1 (trade password) or 0 (SMS code). A submitted code comes back through the
 * host view's callbacks, the panel slides away, and the code goes to the server. Success closes
 * the screen and tells the delegate; failure starts again from the first question. The callbacks
 * hold the screen weakly, since it can go away between steps.
 */
#include "order/follow/buyer/OrderCheckBuyerInfoController.h"

#include "account/requests/NetTradePassWordSetLockTimeGetModel.h"
#include "account/requests/NetTradePassWordUserSettingModel.h"
#include "account/requests/NetTradePassWordValSMSModel.h"
#include "foundation/app/GlobalCoordinator.h"
#include "foundation/kit/UIKitHelper.h"
#include "net/ScreenRequests.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "order/follow/requests/OrderSession.h"
#include "order/follow/buyer/OrderCheckBuyerView.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/NavigationController.h"

namespace vorn {

namespace {

constexpr double kWarningSeconds = 2.0;


}  // namespace

// The host view is built in code, so awakeFromNib is called by hand; without it the host would not
// watch the keyboard. The member is a weak pointer, which is why its users lock and test it first.
void OrderCheckBuyerInfoController::loadView() {
  BaseViewController::loadView();
  view()->setBackgroundColor(ui::Color::clearColor());
  auto host = std::make_shared<OrderCheckBuyerView>(view()->bounds());
  host->setName("checkBuyerView");
  host->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  view()->addSubview(host);
  host->awakeFromNib();
  checkBuyerView = host;
}

// The host's callbacks are set before the first question is posted, so a panel cannot appear
// without them. The delayed task does nothing if the screen has gone by then.
void OrderCheckBuyerInfoController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  performCheckBuyerAction();
  auto self = shared(this);
  setUserLoginStatusDelegate(self);
  std::weak_ptr<OrderCheckBuyerInfoController> weak = self;
  platform::RunLoop::main().post_delayed(kFirstAskDelay, [weak] {
    if (auto screen = weak.lock()) screen->checkTradePassWordUserSetting();
  });
}

void OrderCheckBuyerInfoController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, animated);
  // Without a login there is nobody to check, so the screen takes itself down.
  if (!OrderSession::isLoggedIn()) gestureClick();
}

void OrderCheckBuyerInfoController::performCheckBuyerAction() {
  auto host = checkBuyerView.lock();
  if (!host) return;
  std::weak_ptr<OrderCheckBuyerInfoController> weak = shared(this);
  host->closeCheckBuyerView = [weak] {
    if (auto screen = weak.lock()) screen->closeCheckViewController();
  };
  // The order is panel out, dimming out over 0.2 s, then the request. Both pointers are locked
  // again at each stage because either object may be gone after an animation. Kind 1 is verified
  // as a trade password and kind 0 as an SMS code; another kind sends nothing.
  host->validateIdentity = [weak](long long kind, const std::string& code) {
    auto screen = weak.lock();
    auto host = screen ? screen->checkBuyerView.lock() : nullptr;
    if (!host) return;
    host->closeCurrentViewFinish([weak, kind, code] {
      auto screen = weak.lock();
      auto host = screen ? screen->checkBuyerView.lock() : nullptr;
      if (!host) return;
      ui::View::animate(0.2, [host] { host->setBackgroundColor(ui::Color::clearColor()); },
                        [weak, kind, code](bool) {
                          auto screen = weak.lock();
                          if (screen && (kind == 0 || kind == 1)) screen->validateUserIdentity(kind == 1, code);
                        });
    });
  };
}

// A missing status closes the check like any other failure. On 50 the screen stays, so that a
// later login event with status 0 can ask the first question again.
void OrderCheckBuyerInfoController::askFailed(const platform::Value& status) {
  if (status.isNilOrNull() || status.intValue() != 50) closeCheckViewController();
}

// The token is read anew for each question, so one asked after a new login carries the current
// token. Failures of both questions end in askFailed.
template <class Request>
void OrderCheckBuyerInfoController::ask(std::function<void(OrderCheckBuyerInfoController&, Request&)> answered) {
  auto request = NetRestDoBaseModel::create<Request>();
  request->pamaToken = OrderSession::token();
  request->view = view();
  startScreenRequest(
      *this, request, platform::Value(),
      [answered](OrderCheckBuyerInfoController& screen, const auto& request) { answered(screen, *request); },
      [](OrderCheckBuyerInfoController& screen, const auto& request) { screen.askFailed(request->OpenAPIStatus); });
}

void OrderCheckBuyerInfoController::checkTradePassWordUserSetting() {
  ask<NetTradePassWordUserSettingModel>([](OrderCheckBuyerInfoController& screen, NetTradePassWordUserSettingModel& reply) {
    if (reply.BizResult.boolValue()) screen.getPasswordLockTime();
    else screen.showOrderCheckBuyerView(0);
  });
}

// A missing or zero lock time means the password may be entered: 0 shows panel 1, while 30 falls
// back to the SMS panel, 0.
void OrderCheckBuyerInfoController::getPasswordLockTime() {
  ask<NetTradePassWordSetLockTimeGetModel>([](OrderCheckBuyerInfoController& screen, NetTradePassWordSetLockTimeGetModel& reply) {
    const bool open = reply.lockTime.isNilOrNull() || reply.lockTime.intValue() == 0;
    screen.showOrderCheckBuyerView(open ? 1 : 0);
  });
}

// The panel slides in only after the dimming has finished, and not at all if the host has gone
// meanwhile.
void OrderCheckBuyerInfoController::showOrderCheckBuyerView(long long kind) {
  auto host = checkBuyerView.lock();
  if (!host) return;
  std::weak_ptr<OrderCheckBuyerView> weakHost = host;
  ui::View::animate(0.25, [host] { host->setBackgroundColor(ui::Color::rgba(0, 0, 0, 0.4)); },
                    [weakHost, kind](bool) {
                      if (auto host = weakHost.lock()) host->showValidateIdentityType(kind);
                    });
}

// Only a ResultNo that is present and 0 passes; a missing one counts as a refusal. After a refusal
// the setting and lock time are asked again, so a password locked in the meantime leads to the SMS
// panel. A request that fails outright does the same without a warning here.
void OrderCheckBuyerInfoController::validateUserIdentity(bool tradePassword, const std::string& code) {
  auto request = NetRestDoBaseModel::create<NetTradePassWordValSMSModel>();
  request->pamaToken = OrderSession::token();
  request->view = view();
  startScreenRequest(
      *this, request, NetTradePassWordValSMSModel::getPamaDictWithValType(tradePassword ? 1 : 0, code),
      [tradePassword](OrderCheckBuyerInfoController& screen, const auto& request) {
        if (!request->ResultNo.isNilOrNull() && request->ResultNo.intValue() == 0) {
          screen.validateIdentitySuccess();
          return;
        }
        std::string reason = request->ResultDescription.stringValue();
        if (reason.empty()) reason = tradePassword ? "支付密码验证失败" : "短信验证码验证失败";
        UIKitHelper::showWarningTopAlertNavViewOfMessage(reason, kWarningSeconds);
        screen.checkTradePassWordUserSetting();
      },
      [](OrderCheckBuyerInfoController& screen) { screen.checkTradePassWordUserSetting(); });
}

// The delegate is copied out first, so the closing callback needs nothing from this controller,
// which may be gone by then.
void OrderCheckBuyerInfoController::validateIdentitySuccess() {
  std::weak_ptr<OrderCheckBuyerInfoDelegate> target = delegate;
  // With whatever lies over the check meanwhile (a push's screen).
  GlobalCoordinator::closePresentedScreen(shared(this), true, [target] {
    if (auto told = target.lock()) told->validateIdentitySuccess();
  });
}

void OrderCheckBuyerInfoController::closeCheckViewController() { dismissViewControllerAnimated(true); }

// Slides the panel out, clears the dimming and only then dismisses. With no host view there is
// nothing to animate, so it dismisses at once.
void OrderCheckBuyerInfoController::gestureClick() {
  auto host = checkBuyerView.lock();
  if (!host) {
    closeCheckViewController();
    return;
  }
  std::weak_ptr<OrderCheckBuyerInfoController> weak = shared(this);
  host->closeCurrentViewFinish([weak] {
    auto screen = weak.lock();
    auto host = screen ? screen->checkBuyerView.lock() : nullptr;
    if (!host) return;
    ui::View::animate(0.2, [host] { host->setBackgroundColor(ui::Color::clearColor()); },
                      [weak](bool) {
                        if (auto screen = weak.lock()) screen->closeCheckViewController();
                      });
  });
}

// Status 0 restarts the check from its first question; other values are ignored.
void OrderCheckBuyerInfoController::EventRespondWithUserLoginStatus(unsigned status) {
  if (status == 0) checkTradePassWordUserSetting();
}

}  // namespace vorn
