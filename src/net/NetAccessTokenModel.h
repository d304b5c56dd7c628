#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "net/BaseNetRequestModel.h"

namespace vorn {

// The two signed steps that buy an access token and its secret: "request.do" gives a request
// token and secret, "access.do" trades them for the access pair. Replies arrive on the main
// run loop, where exactly one of the callbacks runs.
class NetAccessTokenModel : public BaseNetRequestModel {
 public:
  using PairCallBack = std::function<void(const std::string& token, const std::string& secret)>;
  using FailureCallBack = std::function<void(const std::shared_ptr<NetError>& error)>;  // error may be null

  std::string accessToken;
  std::string accessSecret;
  long long accessDate = 0;  // when the pair arrived, whole seconds since 1970
  bool isExistRequestAccess = false;  // this object's exchange is running

  // Both steps; the success callback gets the access token and secret.
  void getAccessInfoWithCallBack(PairCallBack callBack, FailureCallBack failure);
  // request.do alone; the success callback gets the request token and secret (empty when the
  // reply carried none).
  void getRequestTokenWithCallBack(std::function<void(const std::optional<std::string>& requestToken,
                                                      const std::string& requestSecret)> callBack,
                                   FailureCallBack failure);
};

}  // namespace vorn
