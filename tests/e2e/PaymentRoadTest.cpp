// The payment roads in the running app, driven by the vorn interpreter through the real screens
// against the local marketplace: an order of 0.69 paid from the balance, to the fen, and one
// confirmed by an SMS code.
#include "RunningAppTest.h"
#include "ScreenText.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/OrderFollowMethods.h"

namespace vorn::test {
namespace {

class PaymentRoadTest : public RunningAppTest {};

TEST_F(PaymentRoadTest, ThePaymentScriptPaysAnOrderOf069Exactly) {
  const auto shown = runScript("payment.vorn");
  ASSERT_EQ(shown.size(), 4u) << out.str();
  EXPECT_TRUE(has(shown[0], "screen: PaymentViewController")) << shown[0];
  EXPECT_TRUE(has(shown[0], "Label TotalPriceLabel \"0.69\"")) << shown[0];
  EXPECT_TRUE(has(shown[0], "AttributedLabel AvailMnyView \"账户可用余额：1288.50 元   \"")) << shown[0];
  EXPECT_TRUE(has(shown[1], "alert: \"支付成功\"")) << shown[1];
  EXPECT_TRUE(has(shown[2], "screen: OrderDetailViewController")) << shown[2];
  EXPECT_TRUE(has(shown[2], "Label orderStatusTitle \"付款完成，等待发货\"")) << shown[2];
  EXPECT_TRUE(has(shown[2], "Label orderTotalPriceLabel \"￥0.69\"")) << shown[2];
  EXPECT_TRUE(has(shown[3], "AttributedLabel AvailMnyView \"账户可用余额：1287.81 元   \"")) << shown[3];

  std::size_t payments = 0;
  for (const auto& record : marketplace->requestLog()) payments += record.method == "zamet.lokit.hardpay.post";
  EXPECT_EQ(payments, 1u);
  marketplace->withState([](sim::MarketplaceState& state) {
    EXPECT_EQ((*state.userById("10001"))["Balance"], 1287.81);
    EXPECT_EQ((*sim::orders::find(state, "2026121300104"))["PayStatus"], 2);
  });
}

// seller02's balance payments are confirmed by SMS: from the seed alone, the code the marketplace
// sends is read off the phone and pays seller02's own order from its balance.
TEST_F(PaymentRoadTest, TheSmsPaymentScriptPaysFromTheBalanceWithTheCodeReadOffThePhone) {
  const auto shown = runScript("payment-sms.vorn");
  ASSERT_EQ(shown.size(), 4u) << out.str();
  EXPECT_TRUE(has(shown[0], "Label TotalPriceLabel \"55.00\"")) << shown[0];
  EXPECT_TRUE(has(shown[0], "AttributedLabel AvailMnyView \"账户可用余额：100.00 元   \"")) << shown[0];
  EXPECT_FALSE(has(shown[0], "accountBalanceLower")) << "the balance pays it\n" << shown[0];
  EXPECT_TRUE(has(shown[1], "PaymentSmsView")) << shown[1];
  EXPECT_TRUE(has(shown[1], "TextField bindingMobile \"139****0002\"")) << shown[1];
  EXPECT_TRUE(has(shown[2], "alert: \"支付成功\"")) << shown[2];
  EXPECT_TRUE(has(shown[3], "Label orderStatusTitle \"付款完成，等待发货\"")) << shown[3];
  marketplace->withState([](sim::MarketplaceState& state) {
    EXPECT_EQ((*state.userById("10002"))["Balance"], 45);
    EXPECT_EQ((*sim::orders::find(state, "DD2601150008"))["PayStatus"], 2);
  });
}

}  // namespace
}  // namespace vorn::test
