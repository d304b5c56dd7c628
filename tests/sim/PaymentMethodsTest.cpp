/*
 * Checks what status and words the marketplace answers to a balance payment: for a wrong password,
 * for too little balance and for a payment that goes through. The password is enciphered under the
 * key kept in the seeded payment state. The test first reads the default refusal, then sets other
 * words in the state and expects them whatever the status.
 */
#include "MethodFixture.h"
#include "platform/crypto/Crypto.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/PaymentMethods.h"

namespace vorn::test {
namespace {

using nlohmann::json;

class MarketplacePaymentTest : public TwoUserMethodTest {
 protected:
  // The buyer's balance payment of an order, confirmed by the payment password as the app
  // protects it: RC4 under the payment key, then Base64.
  json payFromBalance(const std::string& orderId, const std::string& password) {
    const std::string key = seeded("payment").value("EncrKey", "");
    const std::string code = platform::crypto::base64Encode(platform::crypto::rc4(password, key).value_or(""));
    return call("zamet.lokit.hardpay.post",
                {{"OrderId", orderId}, {"ServiceType", 1}, {"ValidateType", 5}, {"mobilePassword", code}}, buyer)["BizResult"];
  }
};

TEST_F(MarketplacePaymentTest, TheBalancePaymentAnswersInTheWordsItIsGiven) {
  EXPECT_EQ(payFromBalance("2026121300102", "000000")["FeedBackResult"], "支付密码错误");
  const std::string words = "支付结果以银行通知为准" + std::string(500, '.');
  marketplace->withState([&](sim::MarketplaceState& state) { sim::payment::wordBalancePayments(state, words); });
  struct Case {
    const char* what;
    const char* orderId;
    const char* password;
    int status;
  };
  // Order 2026121300102 also shows which check comes first: it costs more than the balance, yet
  // with a wrong password the answer is 19 and not 4.
  const Case cases[] = {
      {"a wrong password", "2026121300102", "000000", 19},
      {"more than the balance", "2026121300102", "135790", 4},
      {"paid", "2026121300104", "135790", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto answer = payFromBalance(c.orderId, c.password);
    EXPECT_EQ(answer["Status"], c.status);
    EXPECT_EQ(answer["FeedBackResult"], words);
  }
}

}  // namespace
}  // namespace vorn::test
