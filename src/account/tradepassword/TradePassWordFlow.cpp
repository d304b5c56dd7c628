/*
 * Gives the trade-password screens the current login state and builds their entry screen. The user
 * is fetched from NetCenter on each call, so a change of login shows at once.
 */
#include "account/tradepassword/TradePassWordFlow.h"

#include "account/tradepassword/SetTradePassWordControllerViewController.h"
#include "foundation/app/HandOver.h"
#include "foundation/kit/UIKitHelper.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "platform/ui/Storyboard.h"

namespace vorn::tradeflow {

std::string userToken() {
  auto user = NetCenter::defaultCenter()->loginUser();
  return user ? user->Token : "";
}

bool isLoggedIn() {
  auto user = NetCenter::defaultCenter()->loginUser();
  return user && user->isLogin;
}

std::shared_ptr<SetTradePassWordControllerViewController> makeEntryScreen(long long type) {
  auto screen = handOverTo<SetTradePassWordControllerViewController>(
      UIKitHelper::getMyVornStoryBoard()->instantiateViewControllerWithIdentifier("SetTradePassWordControllerViewController"));
  // Set before the caller can push the screen, because viewDidLoad picks the title and first step
  // from it. Callers must expect null.
  if (screen) screen->type = type;
  return screen;
}

}  // namespace vorn::tradeflow
