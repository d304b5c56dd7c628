#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/app/BaseViewController.h"
#include "order/follow/detail/BuyerScreens.h"
#include "platform/core/Value.h"

namespace vorn {

class OrderCheckBuyerView;

// The buyer identity check, scene "OrderCheckBuyerInfoController" of "Order": it asks whether
// the user has a trade password and whether its entry is locked, slides up the matching panel
// (trade password, else an SMS code) over a dimmed screen, has the server verify the code and,
// once it holds, closes itself and tells its delegate. Main run loop only.
class OrderCheckBuyerInfoController : public BaseViewController,
                                      public OrderCheckBuyerInfoScreen,
                                      public UIViewControllerLoginStatusDelegate {
 public:
  static constexpr double kFirstAskDelay = 0.25;

  std::weak_ptr<OrderCheckBuyerView> checkBuyerView;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void checkTradePassWordUserSetting();
  void getPasswordLockTime();
  void showOrderCheckBuyerView(long long kind);
  void validateUserIdentity(bool tradePassword, const std::string& code);
  void validateIdentitySuccess();
  void closeCheckViewController();
  void gestureClick();
  void performCheckBuyerAction();
  void EventRespondWithUserLoginStatus(unsigned status) override;

 private:
  // A failed setting or lock-time request: the check closes unless the login ended (50).
  void askFailed(const platform::Value& status);
  // Sends one of the two questions of the check; `answered` reads its reply.
  template <class Request>
  void ask(std::function<void(OrderCheckBuyerInfoController&, Request&)> answered);
};

}  // namespace vorn
