#pragma once

#include <string>

#include "support/MarketTest.h"
#include "foundation/HandleHelp.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "platform/core/Json.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/OrderFollowMethods.h"

namespace vorn::test {

inline constexpr const char* kInfoMethod = "zamet.lokit.hardinfo.get";
inline constexpr const char* kKeyMethod = "Zamet.cbo.para.get";
inline constexpr const char* kSmsMethod = "Zamet.lokit.sms.post";
inline constexpr const char* kPayMethod = "zamet.lokit.hardpay.post";
inline constexpr const char* kAliPayMethod = "Zamet.lokit.pay.direct.post";
inline constexpr const char* kCardSecretMethod = "zamet.trade.order.card.secret.get";
inline constexpr const char* kReceiveMethod = "Zamet.trade.order.card.rcv.confirm";

// Seeded orders of the buyer 10001 (balance 1288.50, confirms with the payment password
// "135790"): one of 88.88 to pay, one of 2888.00 beyond the balance, and a paid card order
// with three cards.
inline constexpr const char* kGoldOrder = "2026121300101";
inline constexpr const char* kAccountOrder = "2026121300102";
inline constexpr const char* kCardOrder = "2026121300103";
inline constexpr const char* kPayPassword = "135790";

// The local marketplace with its payment seed, and the seeded buyer's login.
class PaymentTest : public MarketTest {
 protected:
  // Logs a seeded user in, as a login screen would end; returns the token.
  std::string logIn(const std::string& userId = "10001", const std::string& userName = "buyer01") {
    std::string token;
    marketplace->withState([&](sim::MarketplaceState& state) { token = state.logIn(userId); });
    NetCenter::defaultCenter()->cacheLoginStatusWithLoginToken(token, userName, userId);
    return token;
  }
  std::string token() { return NetCenter::defaultCenter()->loginUser()->Token; }
  // The payment key the marketplace hands out.
  std::string seededKey() {
    std::string key;
    marketplace->withState([&](sim::MarketplaceState& state) { key = state.collection("payment")["EncrKey"]; });
    return key;
  }
  // A code as the code panels protect it, under the marketplace's key.
  std::string protectedCode(const std::string& code) {
    return HandleHelp::RCEncodingWithString(code, seededKey()).value_or("");
  }
  // The last payment SMS code the marketplace sent.
  std::string lastSmsCode() {
    std::string code;
    marketplace->withState([&](sim::MarketplaceState& state) {
      const auto& sent = state.collection("paymentsms");
      if (sent.is_array() && !sent.empty()) code = sent.back()["Code"];
    });
    return code;
  }
  platform::Json order(const std::string& orderId) {
    platform::Json copy;
    marketplace->withState([&](sim::MarketplaceState& state) {
      if (auto* found = sim::orders::find(state, orderId)) copy = *found;
    });
    return copy;
  }
  double balance(const std::string& userId = "10001") {
    double value = 0;
    marketplace->withState([&](sim::MarketplaceState& state) { value = (*state.userById(userId))["Balance"]; });
    return value;
  }
  // Adds an order to pay for a user.
  void seedOrder(const platform::Json& order) {
    marketplace->withState([&](sim::MarketplaceState& state) { state.collection("orders").push_back(order); });
  }
};

}  // namespace vorn::test
