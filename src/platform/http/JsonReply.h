#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Value.h"
#include "platform/http/HttpClient.h"

namespace platform::http {

// Parses JSON text keeping what it says: null stays null, "1" stays a text, 1 a number, and an
// integer too long for 64 bits keeps every digit (as a text). None for anything that is not one
// whole JSON value (the empty text included) and for nesting deeper than platform::parseJson takes.
std::optional<Value> parseJson(std::string_view text);

// Why a response did not give a JSON value.
enum class JsonReplyFailure {
  None,
  NoResponse,   // statusCode 0
  HttpStatus,   // a status outside 200-299
  ContentType,  // a content type the caller does not accept
  NotJson,      // the body does not parse
};

struct JsonReply {
  JsonReplyFailure failure = JsonReplyFailure::None;
  int statusCode = 0;  // the response's, 0 without one
  Value value;         // the decoded body when failure is None
  bool ok() const { return failure == JsonReplyFailure::None; }
};

// Decodes a response the way a JSON response reader does: a status of 200-299, a content
// type (without parameters, compared exactly) among `acceptedContentTypes`, and a body that
// parses. The first check that fails names the failure.
JsonReply decodeJsonReply(const HttpResponse& response, const std::vector<std::string>& acceptedContentTypes);

}  // namespace platform::http
