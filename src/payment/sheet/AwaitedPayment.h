#pragma once

#include <optional>
#include <string>
#include <utility>

namespace vorn {

// The one payment the sheet has handed to an outside service and waits to hear about: the
// service and the order. Every outside answer (the service library's callback, a return
// address opened in the app, typed or forged alike) goes through take(): it counts only when it
// comes from that service, names that order, and is the first to do so. Main run loop only.
class AwaitedPayment {
 public:
  enum class Service { Alipay, WeChat };

  // Starts waiting for an answer about `orderId` from `service`, in place of any earlier wait.
  void await(Service service, std::string orderId) { awaited_ = Awaited{service, std::move(orderId)}; }
  void clear() { awaited_.reset(); }
  bool isAwaiting() const { return awaited_.has_value(); }

  // True for the awaited answer, once: the wait ends with it. False for any other answer.
  bool take(Service service, const std::string& orderId) {
    if (!awaited_ || awaited_->service != service || orderId.empty() || awaited_->orderId != orderId) return false;
    awaited_.reset();
    return true;
  }

 private:
  struct Awaited {
    Service service;
    std::string orderId;
  };
  std::optional<Awaited> awaited_;
};

}  // namespace vorn
