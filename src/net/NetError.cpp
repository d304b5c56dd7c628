/*
 * Chooses a failure's display text: five HTTP statuses have fixed ones, which take precedence over
 * any stored reason.
 */
#include "net/NetError.h"

#include "net/FailureTexts.h"

namespace vorn {

std::optional<std::string> NetError::failReason() const {
  switch (netStatusCode) {
    case 0: return "无网络连接";
    case 400: return "网络异常";
    case 404: return "网络无响应";
    case 405: return "网络未允许";
    case 406: return "无法访问";
    // A server Status comes with netStatusCode -1, so Status 4 shows its own text.
    default: return reason;
  }
}

void NetError::setOperationStatus(long long status) {
  operationStatus = status;
  switch (status) {
    case 3: reason = "抱歉服务器异常"; break;
    case 4: reason = "操作过于频繁，请稍后再试"; break;
    default: reason = kOtherFailureText; break;
  }
}

}  // namespace vorn
