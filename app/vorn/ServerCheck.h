#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/http/HttpClient.h"

namespace vorn::cli {

// Whether a marketplace answers at a base address: any HTTP answer counts, so that a wrong
// address or a server that is not running is said at once rather than met as time-outs of the
// app. The question goes out when the check is made and is answered while the app starts.
class MarketplaceCheck {
 public:
  MarketplaceCheck(const std::string& baseAddress, const std::string& certificateAuthorities, double timeout);
  ~MarketplaceCheck();
  MarketplaceCheck(const MarketplaceCheck&) = delete;
  MarketplaceCheck& operator=(const MarketplaceCheck&) = delete;

  // Waits for the answer, turning the main run loop for what is left of the timeout; false,
  // with the reason, when none came or the marketplace cannot be reached.
  bool answered(std::string& error);

 private:
  std::string baseAddress_;
  double timeout_;
  double deadline_;  // of the steady clock, in seconds
  std::shared_ptr<std::optional<platform::http::HttpResponse>> answer_;
  platform::http::HttpTaskHandle task_;
};

}  // namespace vorn::cli
