#pragma once

#include "platform/core/Value.h"

namespace vorn {

// The coordinator's receiver of Alipay's result: the screen that waits for a payment makes
// itself the coordinator's aliPayDelegate. The result dictionary ("resultStatus", "memo", ...)
// comes as Alipay gave it.
class AliPayDelegate {
 public:
  virtual ~AliPayDelegate() = default;
  virtual void aliPayCallBackResult(const platform::Value& result) {}
};

}  // namespace vorn
