/*
 * Drives the payment request models through complete exchanges with the simulated marketplace and
 * checks both what each model reads from the reply and what the marketplace then holds. A test
 * logs in, builds a request through the fixture's helpers, runs it, and looks at the order or the
 * balance afterwards. Steps inside a test share one marketplace state, so their order matters:
 * refusals on an order are tried while it is still unpaid, and settling an Alipay payment needs
 * the string signed before it.
 */
#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "payment/PaymentTest.h"
#include "payment/requests/NetAliPayModel.h"
#include "payment/requests/NetCardSecretInfoModel.h"
#include "payment/requests/NetDirectLokit.h"
#include "payment/requests/NetEncrKeyModel.h"
#include "payment/requests/NetLokitGetModel.h"
#include "payment/requests/NetReceiveConfirmModel.h"
#include "payment/requests/NetSeedSmsModel.h"
#include "platform/core/URL.h"
#include "platform/outside/Alipay.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/PaymentMethods.h"

namespace vorn::test {
namespace {

using platform::Json;

// The helpers build on each other: info() and pay() take their model from request(), so both go
// out with the login's token. A test that needs a request without a token calls
// NetRestDoBaseModel::create itself.
class PaymentMethodsTest : public PaymentTest {
 protected:
  template <class T>
  std::shared_ptr<T> request() {
    auto made = NetRestDoBaseModel::create<T>();
    made->pamaToken = token();
    return made;
  }
  // The one success expected here means that a reply came and was read, not that the order can be
  // paid. A refused order also arrives this way, with isLokitOk false, so callers must check that
  // flag before they use getPayModel.
  std::shared_ptr<NetLokitGetModel> info(const std::string& orderId, const platform::Value& serviceType = 1) {
    auto made = request<NetLokitGetModel>();
    EXPECT_EQ(run(made, NetLokitGetModel::getLoKitParaInfo(orderId, serviceType))->successes, 1);
    return made;
  }
  // Takes the code as plain text and passes it through protectedCode before sending. The result of
  // run() is not checked here, because callers use this for refused payments too and judge by
  // isLokitOk.
  std::shared_ptr<NetDirectLokit> pay(const std::string& orderId, const std::string& serviceType,
                                      unsigned long long validateType, const std::string& code) {
    auto made = request<NetDirectLokit>();
    run(made, NetDirectLokit::getPayParaInfoWithOrderId(orderId, serviceType, validateType, protectedCode(code)));
    return made;
  }
};

TEST_F(PaymentMethodsTest, TheBuyerPaysFromTheBalanceWithThePaymentPassword) {
  logIn();
  auto first = info(kGoldOrder);
  ASSERT_TRUE(first->isLokitOk) << first->FeedBackResult.stringValue();
  // A reference into the model that first owns, so first has to stay alive while record is read;
  // the assertion above keeps a refused reply from being read here.
  const auto& record = *first->getPayModel;
  EXPECT_EQ(record.TotalPrice, platform::Value("88.88"));
  EXPECT_DOUBLE_EQ(record.AvailMny.doubleValue(), 1288.5);
  // Validate type 5 asks for the payment password, and it is the type handed to pay() below.
  EXPECT_EQ(record.ValidateType.intValue(), 5);
  EXPECT_EQ(record.aliPayChannelid, platform::Value(7));
  EXPECT_EQ(record.Mobile, platform::Value("138****0001"));

  auto key = NetRestDoBaseModel::create<NetEncrKeyModel>();
  run(key, Json{{"key", "LoKit.EncrKey"}});
  ASSERT_TRUE(key->isKeyOk);
  EXPECT_EQ(key->keyModel->Value.stringValue(), seededKey());

  // The wrong password goes first, while the order is unpaid, so that PayStatus 0 afterwards shows
  // the refusal left the order untouched.
  auto wrong = pay(kGoldOrder, "1", 5, "000000");
  EXPECT_FALSE(wrong->isLokitOk);
  EXPECT_EQ(wrong->Status.intValue(), 19);
  EXPECT_EQ(wrong->FeedBackResult, platform::Value("支付密码错误"));
  EXPECT_EQ(order(kGoldOrder)["PayStatus"], 0);

  auto paid = pay(kGoldOrder, "1", 5, kPayPassword);
  EXPECT_TRUE(paid->isLokitOk);
  EXPECT_EQ(paid->PayStatus.intValue(), 2);
  EXPECT_EQ(order(kGoldOrder)["PayStatus"], 2) << "the order detail reads it paid";
  // 1288.5 less 88.88 leaves 1199.62. The tolerance is there because these amounts have no exact
  // binary form.
  EXPECT_NEAR(balance(), 1288.5 - 88.88, 1e-9);

  auto again = info(kGoldOrder);
  EXPECT_FALSE(again->isLokitOk) << "a paid order offers no payment";
  EXPECT_FALSE(again->FeedBackResult.stringValue().empty());
}

TEST_F(PaymentMethodsTest, AnSmsConfirmedPaymentTakesTheLastCodeSentOnce) {
  logIn("10002", "seller02");
  // A total of 0.00 takes nothing from the balance, so the outcome hangs on the code alone.
  seedOrder({{"OrderId", "2026121300900"}, {"BuyerId", "10002"}, {"SellerId", "10001"}, {"ServiceType", 1},
             {"TotalPrice", "0.00"}, {"OrderStatusValue", 0}, {"PayStatus", 0}});
  auto record = info("2026121300900");
  ASSERT_TRUE(record->isLokitOk);
  // Validate type 1 asks for an SMS code, where the first test's order asked for the payment
  // password.
  EXPECT_EQ(record->getPayModel->ValidateType.intValue(), 1);

  auto sms = request<NetSeedSmsModel>();
  run(sms, NetSeedSmsModel::getSmsParamInfoWithOrderId(std::string("2026121300900"), std::string("1")));
  EXPECT_TRUE(sms->isSmsOk);
  EXPECT_EQ(sms->FeedBackResult, platform::Value("短信验证码已发送,有效期15分钟!"));
  const std::string code = lastSmsCode();
  // An empty or cut code would make the two payments below meaningless, so the test stops here.
  ASSERT_EQ(code.size(), 6u);

  // The wrong code is chosen to differ from the one sent: if that happens to be 123456, 654321 is
  // tried instead. The refusal must not use up the real code, which the next line still pays with.
  EXPECT_FALSE(pay("2026121300900", "1", 1, code == "123456" ? "654321" : "123456")->isLokitOk);
  EXPECT_TRUE(pay("2026121300900", "1", 1, code)->isLokitOk);
}

TEST_F(PaymentMethodsTest, OrdersOfOthersAndShortBalancesAreRefused) {
  logIn();
  // A balance that is too small does not make the information unusable. The model reports both
  // amounts, and the refusal comes only when the payment is tried.
  auto short_ = info(kAccountOrder, 5);
  ASSERT_TRUE(short_->isLokitOk);
  EXPECT_GT(short_->getPayModel->TotalPrice.doubleValue(), short_->getPayModel->AvailMny.doubleValue());
  auto refused = pay(kAccountOrder, "5", 5, kPayPassword);
  EXPECT_FALSE(refused->isLokitOk);
  EXPECT_EQ(order(kAccountOrder)["PayStatus"], 0);

  // This order belongs to buyer 10002. Its total of 1.00 is small and the payment below uses the
  // right password, so ownership is what is left to refuse it.
  seedOrder({{"OrderId", "2026121300901"}, {"BuyerId", "10002"}, {"SellerId", "10001"}, {"ServiceType", 1},
             {"TotalPrice", "1.00"}, {"OrderStatusValue", 0}, {"PayStatus", 0}});
  EXPECT_FALSE(info("2026121300901")->isLokitOk);
  EXPECT_FALSE(pay("2026121300901", "1", 5, kPayPassword)->isLokitOk);
  EXPECT_EQ(order("2026121300901")["PayStatus"], 0);

  // Without a login the server asks for one.
  NetCenter::defaultCenter()->LoginOut();
  // Created without request(), so no token is put on it. The refusal is counted as a failure of
  // the exchange, unlike a refused order, which info() sees as a success.
  auto anonymous = NetRestDoBaseModel::create<NetLokitGetModel>();
  EXPECT_EQ(run(anonymous, NetLokitGetModel::getLoKitParaInfo(kGoldOrder, 1))->failures, 1);
}

TEST_F(PaymentMethodsTest, TheAlipayOrderStringComesSignedAndEscaped) {
  logIn();
  auto signature = request<NetAliPayModel>();
  run(signature, NetAliPayModel::getAliPayParamInfoWithOrderId(kGoldOrder, 1, "88.88", 7));
  const std::string escaped = signature->InterfaceInfo.stringValue();
  ASSERT_FALSE(escaped.empty());
  // The plain string puts its values in quotes, as in total_fee="88.88", so a single quote found
  // here would mean that it came unescaped.
  EXPECT_EQ(escaped.find('"'), std::string::npos) << "percent-escaped";
  // A text that cannot be decoded becomes empty, and the searches below then fail instead of the
  // test throwing.
  const std::string plain = platform::URL::percentDecoded(escaped).value_or("");
  EXPECT_NE(plain.find("total_fee=\"88.88\""), std::string::npos);
  EXPECT_NE(plain.find("channel_id=\"7\""), std::string::npos);
  // The marketplace signs a trade number of its own, new for each string, not the order id.
  const auto trade = platform::outside::Alipay::tradeNumberOf(plain);
  ASSERT_TRUE(trade) << plain;
  EXPECT_NE(*trade, kGoldOrder);
  auto again = request<NetAliPayModel>();
  // The same arguments as before, so a different trade number can only come from the signing
  // itself.
  run(again, NetAliPayModel::getAliPayParamInfoWithOrderId(kGoldOrder, 1, "88.88", 7));
  const auto second = platform::outside::Alipay::tradeNumberOf(
      platform::URL::percentDecoded(again->InterfaceInfo.stringValue()).value_or(""));
  ASSERT_TRUE(second);
  EXPECT_NE(*second, *trade);
  // Alipay's notice of the payment names that trade number, and the marketplace finds the order.
  std::string paid, error;
  // The first string is settled although a second was signed after it: a newer trade number does
  // not put the earlier one out of use. The state is reached only inside the callback, and the
  // order id comes back through paid.
  marketplace->withState([&](sim::MarketplaceState& state) {
    EXPECT_TRUE(sim::payment::settleAlipay(state, plain, marketplace->now(), paid, error)) << error;
  });
  EXPECT_EQ(paid, kGoldOrder);
  EXPECT_EQ(order(kGoldOrder)["PayStatus"], 2);

  auto wrongAmount = request<NetAliPayModel>();
  // A refusal leaves InterfaceInfo empty and puts the reason in FeedBackResult, so an empty string
  // is the sign that there is nothing to hand to Alipay.
  run(wrongAmount, NetAliPayModel::getAliPayParamInfoWithOrderId(kGoldOrder, 1, "1.00", platform::Value()));
  EXPECT_TRUE(wrongAmount->InterfaceInfo.stringValue().empty());
  EXPECT_FALSE(wrongAmount->FeedBackResult.stringValue().empty());
}

// Trade numbers signed in one second share "LK" and the time and nothing more: 16 hex digits of
// a random source follow (64 bits), so that one cannot be worked out from another or from the
// clock.
TEST_F(PaymentMethodsTest, TradeNumbersSignedTogetherShareNothingButTheirTime) {
  logIn();
  std::vector<std::string> trades;
  // Eight strings give 28 pairs to compare, signed one right after another so that their times are
  // close or equal.
  for (int i = 0; i < 8; ++i) {
    auto signature = request<NetAliPayModel>();
    run(signature, NetAliPayModel::getAliPayParamInfoWithOrderId(kGoldOrder, 1, "88.88", 7));
    const auto trade = platform::outside::Alipay::tradeNumberOf(
        platform::URL::percentDecoded(signature->InterfaceInfo.stringValue()).value_or(""));
    ASSERT_TRUE(trade);
    trades.push_back(*trade);
  }
  const std::regex form("LK[0-9]{14}[0-9A-F]{16}");
  for (std::size_t i = 0; i < trades.size(); ++i) {
    SCOPED_TRACE(trades[i]);
    // This must hold before the cut below: substr(16) throws on a text shorter than 16, and
    // std::mismatch with three iterators needs the second range to be at least as long as the
    // first.
    ASSERT_TRUE(std::regex_match(trades[i], form));
    for (std::size_t j = 0; j < i; ++j) {
      // A count or a clock would leave most leading digits of the random parts alike.
      const std::string a = trades[i].substr(16), b = trades[j].substr(16);
      const auto alike = std::mismatch(a.begin(), a.end(), b.begin()).first - a.begin();
      // A counter ending in 1 and then 2 would agree in 15 of 16 digits. Two random parts agree in
      // their first 8 with a chance of 1 in 16^8, about 4.3 billion, so a chance failure is not a
      // concern.
      EXPECT_LT(alike, 8) << trades[j];
    }
  }
}

TEST_F(PaymentMethodsTest, CardSecretsComeOnePerCardAndReceiptIsConfirmedOnce) {
  logIn();
  auto secret = request<NetCardSecretInfoModel>();
  run(secret, NetCardSecretInfoModel::getCardSecretParaInfo(std::string(kCardOrder), 880102));
  EXPECT_EQ(secret->Status.intValue(), 0);
  // On success the card secret itself travels in FeedBackResult, the field that carries the reason
  // when a request is refused.
  EXPECT_EQ(secret->FeedBackResult, platform::Value("2648-1193-5570"));

  auto unknown = request<NetCardSecretInfoModel>();
  run(unknown, NetCardSecretInfoModel::getCardSecretParaInfo(std::string(kCardOrder), 999));
  EXPECT_NE(unknown->Status.intValue(), 0);

  auto confirm = request<NetReceiveConfirmModel>();
  run(confirm, NetReceiveConfirmModel::getReceiveParaInfo(std::string(kCardOrder)));
  EXPECT_EQ(confirm->Status.intValue(), 0);
  EXPECT_EQ(order(kCardOrder)["CardStatus"], 2);
  auto twice = request<NetReceiveConfirmModel>();
  // The same confirmation again must be refused with a status other than 0, so a repeated tap
  // cannot pass for a second receipt.
  run(twice, NetReceiveConfirmModel::getReceiveParaInfo(std::string(kCardOrder)));
  EXPECT_NE(twice->Status.intValue(), 0);
}

}  // namespace
}  // namespace vorn::test
