/*
 * Turns the URL Alipay returns with into a result dictionary, and finds the trade number in an
 * order string. Both result methods go through process(), which unpacks the URL with resultOf(),
 * records the call and then runs the callback before returning. returnURL() builds what resultOf()
 * takes apart, so the two must keep the same key names. The client sits in one shared holder that
 * install() fills and defaultService() reads.
 */
#include "platform/outside/Alipay.h"

#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/Json.h"
#include "platform/core/Reset.h"
#include "platform/core/URL.h"

namespace platform::outside {

namespace {

struct InstalledAlipay {
  std::shared_ptr<Alipay> service;
};

}  // namespace

// Walks the fields from left to right, with `at` on the first character of the current one. For
// a&out_trade_no="7=8"&b=2 the first "=" is at 14 but an "&" stands at 1, so `at` moves to 2; the
// key is then the 12 characters before the "=", and the value is 7=8.
std::optional<std::string> Alipay::tradeNumberOf(const std::string& text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const auto equals = text.find('=', at);
    if (equals == std::string::npos) return std::nullopt;
    if (const auto amp = text.find('&', at); amp < equals) {  // a field without a value
      at = amp + 1;
      continue;
    }
    std::string value;
    std::size_t end = std::string::npos;
    if (equals + 1 < text.size() && text[equals + 1] == '"') {
      // A quoted value runs to its closing quote, "&" and "=" included.
      const auto close = text.find('"', equals + 2);
      if (close == std::string::npos) return std::nullopt;
      value = text.substr(equals + 2, close - equals - 2);
      // The search starts after the closing quote, so an "&" inside the value does not end the
      // field.
      end = text.find('&', close + 1);
    } else {
      end = text.find('&', equals + 1);
      value = text.substr(equals + 1, end == std::string::npos ? std::string::npos : end - equals - 1);
    }
    if (std::string_view(text).substr(at, equals - at) == "out_trade_no") {
      // The first out_trade_no decides: when it is empty, later fields are not looked at.
      if (value.empty()) return std::nullopt;
      return value;
    }
    if (end == std::string::npos) return std::nullopt;
    at = end + 1;
  }
  return std::nullopt;
}

std::optional<Value> LocalAlipay::resultOf(const std::string& resultUrl) {
  auto url = URL::URLWithString(resultUrl);
  if (!url || !url->query()) return std::nullopt;
  auto text = URL::percentDecoded(*url->query());
  if (!text) return std::nullopt;
  const auto parsed = parseJson(*text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const nlohmann::json& json = *parsed;
  auto memo = json.find("memo");
  if (memo == json.end() || !memo->is_object()) return std::nullopt;
  auto status = memo->find("ResultStatus");
  // The status may be text or a whole number: 9000 and "9000" both come out as the text "9000".
  if (status == memo->end() || !(status->is_string() || status->is_number_integer())) return std::nullopt;
  // A missing or non-text field becomes empty text instead of failing the whole result.
  const auto textOf = [&](const char* key) {
    auto it = memo->find(key);
    return it != memo->end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  return Value(nlohmann::json{{"resultStatus", status->is_string() ? status->get<std::string>() : status->dump()},
                              {"memo", textOf("memo")},
                              {"result", textOf("result")}});
}

std::shared_ptr<Alipay> Alipay::defaultService() {
  auto installed = sharedInstance<InstalledAlipay>();
  // Also runs after install() was given null, so callers get a fresh LocalAlipay and not a null
  // client.
  if (!installed->service) installed->service = std::make_shared<LocalAlipay>();
  return installed->service;
}

void Alipay::install(std::shared_ptr<Alipay> service) { sharedInstance<InstalledAlipay>()->service = std::move(service); }

std::shared_ptr<LocalAlipay> LocalAlipay::installed() {
  return std::dynamic_pointer_cast<LocalAlipay>(Alipay::defaultService());
}

std::string LocalAlipay::returnURL(const std::string& scheme, const std::string& host, const std::string& resultStatus,
                                   const std::string& memo, const std::string& result) {
  const nlohmann::json body{{"memo", {{"ResultStatus", resultStatus}, {"memo", memo}, {"result", result}}},
                            {"requestType", host}};
  return scheme + "://" + host + "/?" + URL::percentEncoded(body.dump());
}

void LocalAlipay::processOrderWithPaymentResult(const std::string& resultUrl, CompletionBlock completionBlock) {
  process("processOrderWithPaymentResult", resultUrl, completionBlock);
}

void LocalAlipay::processAuth_V2Result(const std::string& resultUrl, CompletionBlock completionBlock) {
  process("processAuth_V2Result", resultUrl, completionBlock);
}

void LocalAlipay::payOrder(const std::string& orderStr, const std::string& fromScheme, CompletionBlock) {
  calls_.push_back(Call{"payOrder", orderStr, Value(fromScheme)});
}

void LocalAlipay::process(const char* name, const std::string& resultUrl, const CompletionBlock& completionBlock) {
  const Value result =
      resultOf(resultUrl).value_or(Value(nlohmann::json{{"resultStatus", "4000"}, {"memo", ""}, {"result", ""}}));
  // Recorded before the callback runs, so a callback that reads calls() already finds this one.
  calls_.push_back(Call{name, resultUrl, result});
  if (completionBlock) completionBlock(result);
}

}  // namespace platform::outside
