#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Value.h"

namespace platform::outside {

// The client of Alipay: the Alipay app returns to this app with an opened URL that carries the
// result of a payment (host "safepay") or of an authorisation (host "platformapi"); the library
// reads it and calls back with the result dictionary ("resultStatus", "memo", "result").
// Main run loop only; resetAll() drops the installed client.
class Alipay {
 public:
  using CompletionBlock = std::function<void(const Value& resultDic)>;

  virtual ~Alipay() = default;

  // The installed client: a LocalAlipay unless another was installed.
  static std::shared_ptr<Alipay> defaultService();
  static void install(std::shared_ptr<Alipay> service);

  virtual void processOrderWithPaymentResult(const std::string& resultUrl, CompletionBlock completionBlock) = 0;
  virtual void processAuth_V2Result(const std::string& resultUrl, CompletionBlock completionBlock) = 0;
  // Pays a server-signed order string in the Alipay app, which returns to `fromScheme` with the
  // result URL; the callback serves only payments that finish without leaving the app.
  virtual void payOrder(const std::string& orderStr, const std::string& fromScheme, CompletionBlock callback) = 0;

  // The trade number that an order string, or the result text of its payment, carries: the
  // value of its field out_trade_no (fields key=value or key="value", joined by "&"). The
  // seller chooses it when it signs the order string. None when no such field holds one.
  static std::optional<std::string> tradeNumberOf(const std::string& text);
};

// Alipay as it behaves here. A return URL carries, as its percent-encoded query, the JSON text
// {"memo": {"ResultStatus", "memo", "result"}, "requestType"} as the Alipay app writes it; the
// callback gets {"resultStatus", "memo", "result"} at once. A URL whose query is not such a
// text is answered with "resultStatus" "4000" (the payment failed) and an empty memo, so that
// a waiting screen is never told of a payment that was not made. Paying an order only records
// it (in `url` the order string, in `result` the return scheme): the Alipay app's answer comes
// back as a return URL the test or the user opens. Every call is recorded.
class LocalAlipay : public Alipay {
 public:
  struct Call {
    std::string name;  // "processOrderWithPaymentResult", "processAuth_V2Result" or "payOrder"
    std::string url;
    Value result;      // what the callback was given
  };

  // The installed client when it is a local one (the default), else null.
  static std::shared_ptr<LocalAlipay> installed();

  // A return URL as the Alipay app would open it: scheme://host/?<encoded JSON>.
  static std::string returnURL(const std::string& scheme, const std::string& host, const std::string& resultStatus,
                               const std::string& memo = "", const std::string& result = "");
  // The result a return URL carries, {"resultStatus", "memo", "result"} (texts); none when its
  // query is not such a result.
  static std::optional<Value> resultOf(const std::string& resultUrl);

  void processOrderWithPaymentResult(const std::string& resultUrl, CompletionBlock completionBlock) override;
  void processAuth_V2Result(const std::string& resultUrl, CompletionBlock completionBlock) override;
  void payOrder(const std::string& orderStr, const std::string& fromScheme, CompletionBlock callback) override;

  const std::vector<Call>& calls() const { return calls_; }

 private:
  void process(const char* name, const std::string& resultUrl, const CompletionBlock& completionBlock);

  std::vector<Call> calls_;
};

}  // namespace platform::outside
