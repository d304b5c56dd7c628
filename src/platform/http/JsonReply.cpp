#include "platform/http/JsonReply.h"

#include <algorithm>

#include "platform/core/JsonDocument.h"

namespace platform::http {

std::optional<Value> parseJson(std::string_view text) {
  // The phone's JSON reader keeps an integer too long for 64 bits with all its digits (a long
  // card number reads back as it was written): such an integer is kept as its text, which every
  // reading of a Value understands. Read into a document: a reply is read on the main thread.
  auto document = JsonDocument::read(text, true);
  if (!document) return std::nullopt;
  return Value::ofDocument(std::move(document));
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
