#include "platform/http/JsonReply.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace platform::http {

std::optional<Value> parseJson(std::string_view text) {
  auto json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded()) return std::nullopt;
  return Value(std::move(json));
}

JsonReply decodeJsonReply(const HttpResponse& response, const std::vector<std::string>& acceptedContentTypes) {
  JsonReply reply;
  reply.statusCode = response.statusCode;
  if (!response.received()) {
    reply.failure = JsonReplyFailure::NoResponse;
  } else if (!response.isSuccessStatus()) {
    reply.failure = JsonReplyFailure::HttpStatus;
  } else if (std::find(acceptedContentTypes.begin(), acceptedContentTypes.end(), response.mimeType()) ==
             acceptedContentTypes.end()) {
    reply.failure = JsonReplyFailure::ContentType;
  } else if (auto value = parseJson(response.body)) {
    reply.value = std::move(*value);
  } else {
    reply.failure = JsonReplyFailure::NotJson;
  }
  return reply;
}

}  // namespace platform::http
