/*
 * Finds out whether the marketplace answers. The constructor sends a GET at once, and answered()
 * later runs the main loop until the reply or the deadline, so other start-up work can be done in
 * between.
 */
#include "vorn/ServerCheck.h"

#include <algorithm>
#include <chrono>

#include "platform/core/RunLoop.h"

namespace vorn::cli {

namespace {

double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

MarketplaceCheck::MarketplaceCheck(const std::string& baseAddress, const std::string& certificateAuthorities,
                                   double timeout)
    : baseAddress_(baseAddress),
      timeout_(timeout),
      deadline_(steadySeconds() + timeout),
      answer_(std::make_shared<std::optional<platform::http::HttpResponse>>()) {
  platform::http::HttpRequest request;
  request.method = platform::http::HttpRequest::Method::Get;
  request.url = baseAddress;
  request.timeout = timeout;
  request.certificateAuthorities = certificateAuthorities;
  // The callback holds the shared answer and not this object, so a late reply never writes into a
  // destroyed check.
  task_ = platform::http::HttpClient::shared()->send(
      request, [answer = answer_](const platform::http::HttpResponse& response) { *answer = response; });
}

MarketplaceCheck::~MarketplaceCheck() { task_->cancel(); }

// The deadline counts from construction: with a timeout of 5, a call 2 seconds later waits at most
// 4 more, and a late call waits 0.
bool MarketplaceCheck::answered(std::string& error) {
  auto answer = answer_;
  // A second more than the transfer's own limit, so that its failure is the one told.
  platform::RunLoop::main().run_until([answer] { return answer->has_value(); },
                                      std::max(0.0, deadline_ + 1 - steadySeconds()));
  if (!answer->has_value()) {
    task_->cancel();
    error = "the marketplace at " + baseAddress_ + " did not answer within " +
            std::to_string(static_cast<int>(timeout_)) + " s";
    return false;
  }
  if (!(*answer)->received()) {
    error = "the marketplace at " + baseAddress_ + " cannot be reached: " + (*answer)->errorText;
    return false;
  }
  // Any HTTP status will do, since a reply of any kind shows that the server is there.
  return true;
}

}  // namespace vorn::cli
