/*
 * Runs the two-step token exchange on one object, posting twice in turn. getAccessInfoWithCallBack
 * starts getRequestTokenWithCallBack, and its success callback starts the second post with the
 * request token and secret. The second start can reuse the transport because the first one's
 * callbacks were already taken out before they ran. It also sets requestCount back to 0, so each
 * step has its own retries: with ReTryCount 3, up to four attempts each for statuses that are
 * retried.
 */
#include "net/NetAccessTokenModel.h"

#include "net/NetStackHandle.h"
#include "platform/core/Date.h"

namespace vorn {

namespace {

// A text member of BizResult, none when BizResult is not a dictionary or the member is not a
// text (a number is taken by its description, as key-value coding would).
std::optional<std::string> bizText(const platform::Value& reply, const char* key) {
  const platform::Value biz = reply["BizResult"];
  const platform::Value value = biz[key];
  if (value.isString()) return value.string();
  if (value.isNumber()) return value.stringValue();
  return std::nullopt;
}

}  // namespace

void NetAccessTokenModel::getRequestTokenWithCallBack(
    std::function<void(const std::optional<std::string>&, const std::string&)> callBack, FailureCallBack failure) {
  NetRequestPOSTWithRequestURL(
      NetStackHandle::requestDoAddress(), NetStackHandle::getRequestTokenParams(),
      [callBack](const platform::Value& reply) {
        // The Status of this step is not looked at: access.do refuses what is missing.
        if (callBack) callBack(bizText(reply, "RequestToken"), bizText(reply, "RequestSecret").value_or(""));
      },
      [failure](const std::shared_ptr<NetError>& error) {
        if (failure) failure(error);
      },
      nullptr);
}

void NetAccessTokenModel::getAccessInfoWithCallBack(PairCallBack callBack, FailureCallBack failure) {
  isExistRequestAccess = true;
  // The transport stores these callbacks inside this object, so a strong pointer would make it own
  // itself; the running transfer keeps it alive instead. The object must already be owned by a
  // shared_ptr, or startAttempt returns without sending.
  std::weak_ptr<NetAccessTokenModel> weakSelf =
      std::static_pointer_cast<NetAccessTokenModel>(weak_from_this().lock());
  auto failed = [weakSelf, failure](const std::shared_ptr<NetError>& error) {
    if (auto self = weakSelf.lock()) self->isExistRequestAccess = false;
    if (failure) failure(error);
  };
  getRequestTokenWithCallBack(
      [weakSelf, callBack, failure, failed](const std::optional<std::string>& requestToken,
                                            const std::string& requestSecret) {
        auto self = weakSelf.lock();
        if (!self) return;
        self->NetRequestPOSTWithRequestURL(
            NetStackHandle::accessDoAddress(),
            NetStackHandle::getAccessTokenParamsWithRequestToken(requestToken, requestSecret),
            [weakSelf, callBack, failure](const platform::Value& reply) {
              auto self = weakSelf.lock();
              if (!self) return;
              // Cleared before the caller is told, so a callback that looks at the flag sees the
              // exchange as ended.
              self->isExistRequestAccess = false;
              if (reply["BizResult"].isObject()) {
                self->accessToken = bizText(reply, "AccessToken").value_or("");
                self->accessSecret = bizText(reply, "AccessSecret").value_or("");
                self->accessDate = static_cast<long long>(platform::Date::now().timeIntervalSince1970());
                // Only the token decides success. An empty secret is still passed on, and the
                // waiters in NetRestDoBaseModel check for it.
                if (!self->accessToken.empty()) {
                  if (callBack) callBack(self->accessToken, self->accessSecret);
                } else if (failure) {
                  failure(nullptr);
                }
                return;
              }
              // No pair: the failure is the Status the server gave.
              if (!self->error) self->error = std::make_shared<NetError>();
              // With -1, failReason falls through to the reason that setOperationStatus sets next;
              // a 0 here would read as no network.
              self->error->netStatusCode = -1;
              self->error->setOperationStatus(reply["Status"].intValue());
              if (failure) failure(self->error);
            },
            failed, nullptr);
      },
      failed);
}

}  // namespace vorn
