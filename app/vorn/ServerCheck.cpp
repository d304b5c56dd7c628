#include "vorn/ServerCheck.h"

#include <optional>

#include "platform/core/RunLoop.h"
#include "platform/http/HttpClient.h"

namespace vorn::cli {

bool marketplaceAnswers(const std::string& baseAddress, const std::string& certificateAuthorities, double timeout,
                        std::string& error) {
  platform::http::HttpRequest request;
  request.method = platform::http::HttpRequest::Method::Get;
  request.url = baseAddress;
  request.timeout = timeout;
  request.certificateAuthorities = certificateAuthorities;
  std::optional<platform::http::HttpResponse> answer;
  auto task = platform::http::HttpClient::shared()->send(
      request, [&answer](const platform::http::HttpResponse& response) { answer = response; });
  platform::RunLoop::main().run_until([&answer] { return answer.has_value(); }, timeout + 1);
  if (!answer) {
    task->cancel();
    error = "the marketplace at " + baseAddress + " did not answer within " +
            std::to_string(static_cast<int>(timeout)) + " s";
    return false;
  }
  if (!answer->received()) {
    error = "the marketplace at " + baseAddress + " cannot be reached: " + answer->errorText;
    return false;
  }
  return true;
}

}  // namespace vorn::cli
