/*
 * Carries out the closing steps of a login: the session centre gets the credentials, the user sees
 * a toast, analytics gets an event and the score is fetched. The steps keep no state of their own,
 * but fetchScore takes its token from the session centre, so recordLogin has to come first.
 */
#include "account/common/LoginCompletion.h"

#include "foundation/kit/UIKitHelper.h"
#include "me/requests/CreditViewModel.h"
#include "me/requests/NetGetScoreModel.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "platform/outside/Analytics.h"

namespace vorn {

bool LoginCompletion::recordLogin(const std::string& token, const std::string& userName, const std::string& userId) {
  if (token.empty() || userId.empty()) return false;
  NetCenter::defaultCenter()->cacheLoginStatusWithLoginToken(token, userName, userId);
  return true;
}

void LoginCompletion::showSuccessToast() { UIKitHelper::showTopToastWithTitle("登录成功", "", nullptr, nullptr); }

void LoginCompletion::sendSuccessEvent() { platform::outside::Analytics::shared()->event("loginSuccess"); }

void LoginCompletion::fetchScore() {
  auto request = NetRestDoBaseModel::create<NetGetScoreModel>();
  request->ReTryCount = 1;
  auto user = NetCenter::defaultCenter()->loginUser();
  // With nobody logged in the request still goes out, with an empty token.
  request->pamaToken = user ? user->Token : std::string();
  // The request keeps itself alive while it runs; the callbacks hold it until then.
  request->modelLoadInfoWithPamaInfo(
      request->getParament(),
      [request] {
        // A reply without a score leaves the stored one untouched.
        if (!request->score.isNil()) CreditViewModel::saveScore(request->score);
      },
      [] {});
}

}  // namespace vorn
