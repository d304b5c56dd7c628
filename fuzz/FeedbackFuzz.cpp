// What the feedback service answers, read as the feedback client reads it, under each kind of
// HTTP answer: the first byte chooses the status, the rest is the body.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/http/HttpClient.h"
#include "platform/outside/Feedback.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const int kStatuses[] = {200, 201, 204, 0, 400, 404, 500, 502};
  platform::http::HttpResponse response;
  response.statusCode = size > 0 ? kStatuses[data[0] % 8] : 200;
  response.contentType = "application/json";
  if (size > 0) response.body.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (!response.received()) response.errorText = "connection refused";
  platform::Value thread;
  const auto failure = platform::outside::LocalFeedbackService::readAnswer(response, thread);
  std::size_t seen = failure ? failure->size() : 0;
  // What the feedback screen reads of each entry.
  for (std::size_t i = 0; i < thread.count(); ++i) {
    const platform::Value entry = thread[i];
    seen += entry["content"].stringValue().size() + entry["type"].stringValue().size() +
            static_cast<std::size_t>(entry["created_at"].doubleValue() != 0) + entry["is_failed"].boolValue() +
            entry["reply_id"].description().size();
  }
  (void)seen;
  return 0;
}
