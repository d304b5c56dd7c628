#include "platform/http/JsonReply.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace platform::http {

namespace {

// The phone's JSON reader keeps an integer too long for 64 bits as a decimal number with all
// its digits (a long card number reads back as it was written); read as a double it would lose
// them. Such an integer is kept here as its text, which every reading of a Value understands.
class ReplyReader : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
 public:
  using json_sax_dom_parser::json_sax_dom_parser;

  bool number_float(number_float_t value, const string_t& text) {
    if (isWholeNumber(text)) {
      string_t digits = text;
      return json_sax_dom_parser::string(digits);
    }
    return json_sax_dom_parser::number_float(value, text);
  }

 private:
  static bool isWholeNumber(const string_t& text) {
    const std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() <= start) return false;
    return std::all_of(text.begin() + static_cast<long>(start), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  }
};

}  // namespace

std::optional<Value> parseJson(std::string_view text) {
  nlohmann::json json;
  ReplyReader reader(json, false);
  if (!nlohmann::json::sax_parse(text, &reader, nlohmann::json::input_format_t::json, true) || json.is_discarded())
    return std::nullopt;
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
