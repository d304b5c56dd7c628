#include "platform/outside/Alipay.h"

#include <nlohmann/json.hpp>

#include "platform/core/Json.h"
#include "platform/core/Reset.h"
#include "platform/core/URL.h"

namespace platform::outside {

namespace {

struct InstalledAlipay {
  std::shared_ptr<Alipay> service;
};

// The result the Alipay app put into its return URL, or none.
std::optional<nlohmann::json> resultOf(const std::string& resultUrl) {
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
  if (status == memo->end() || !(status->is_string() || status->is_number_integer())) return std::nullopt;
  const auto textOf = [&](const char* key) {
    auto it = memo->find(key);
    return it != memo->end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  return nlohmann::json{{"resultStatus", status->is_string() ? status->get<std::string>() : status->dump()},
                        {"memo", textOf("memo")},
                        {"result", textOf("result")}};
}

}  // namespace

std::shared_ptr<Alipay> Alipay::defaultService() {
  auto installed = sharedInstance<InstalledAlipay>();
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
  const nlohmann::json result =
      resultOf(resultUrl).value_or(nlohmann::json{{"resultStatus", "4000"}, {"memo", ""}, {"result", ""}});
  calls_.push_back(Call{name, resultUrl, Value(result)});
  if (completionBlock) completionBlock(Value(result));
}

}  // namespace platform::outside
