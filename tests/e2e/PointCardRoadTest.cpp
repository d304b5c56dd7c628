// Point-card recharge in the running app, driven by the vorn interpreter through the real
// screens against the local marketplace: from the recharge page, and from the home page's card
// entries, through payment to the paid order's detail and its card secrets.
#include "RunningAppTest.h"
#include "ScreenText.h"

namespace vorn::test {
namespace {

class PointCardRoadTest : public RunningAppTest {};

TEST_F(PointCardRoadTest, ACardSecretOrderFromTheRechargePageIsPaidAndItsCardsRead) {
  const auto shown = runScript("pointcard.vorn");
  ASSERT_EQ(shown.size(), 11u) << out.str();
  EXPECT_TRUE(has(shown[0], "screen: PointRechageController\nnav: \"点卡充值\"")) << shown[0];
  EXPECT_TRUE(has(shown[0], "Label rechageGame \"未选择\"") && has(shown[0], "Button rechageBtn \"立即充值\" disabled"));
  EXPECT_TRUE(has(shown[0], "warning: \"请选择游戏\"")) << shown[0];
  // The game chooser, pushed with the page as its delegate, then the A-Z picker of the row.
  EXPECT_TRUE(has(shown[1], "screen: CategoryChooseController\nnav: \"游戏\"")) << shown[1];
  EXPECT_TRUE(has(shown[1], "index [A D H J Q S #]") && has(shown[1], "Label \"  J\"\n    Row [3,0] \"九霄云梦录\"")) << shown[1];
  EXPECT_TRUE(has(shown[2], "Label rechageGame \"九霄云梦录\"")) << shown[2];
  EXPECT_TRUE(has(shown[3], "screen: PointFilterGameInfoController\nnav: \"游戏\"")) << shown[3];
  EXPECT_TRUE(has(shown[3], "index [A D H J Q S #]") && has(shown[3], "Row [2,0] \"幻境方舟\"")) << shown[3];
  // The face picker opened with the first face chosen, turned to the second.
  EXPECT_TRUE(has(shown[4], "Label rechageGame \"幻境方舟\"") && has(shown[4], "Label rechageNum \"10元\"") &&
              has(shown[4], "Picker pickerView [\"30元\" 2/4]"))
      << shown[4];
  EXPECT_TRUE(has(shown[5], "Label rechageNum \"30元\"") && has(shown[5], "sheet: \"\" [客服快充] [自动卡密] [取消]"))
      << shown[5];
  EXPECT_TRUE(has(shown[6], "Label priceView \"售价:￥27.90\"") && has(shown[6], "Button rechageBtn \"立即充值\"\n"))
      << shown[6];
  EXPECT_TRUE(has(shown[7], "screen: PointSecretController") && has(shown[7], "Label goodsNumberInfo \"3件\"") &&
              has(shown[7], "TextField phoneNumText \"138 0013 8000\"") && has(shown[7], "Label priceLabel \"83.70\""))
      << shown[7];
  EXPECT_TRUE(has(shown[8], "alert: \"支付成功\"")) << shown[8];
  // The paid order over the recharge page, its three cards delivered with the payment.
  EXPECT_TRUE(has(shown[9], "screen: OrderDetailViewController") && has(shown[9], "Label orderStatusTitle \"卖家已发货，请尽快提取卡密\"") &&
              has(shown[9], "Label orderTotalPriceLabel \"￥83.70\"") && has(shown[9], "Button orderStatusButton \"卡号卡密\""))
      << shown[9];
  EXPECT_TRUE(has(shown[10], "screen: PointSecretReceController")) << shown[10];
  EXPECT_TRUE(has(shown[10], "Row [2,1]\n      Label titleLabel \"密码：\"\n      Label cardSecretInfo \"")) << shown[10];
  EXPECT_FALSE(has(shown[10], "cardSecretInfo \"******\"")) << "every secret fetched";
}

TEST_F(PointCardRoadTest, TheHomePagesCardEntriesLeadTheirOrdersToPayment) {
  const auto shown = runScript("cardorder.vorn");
  ASSERT_EQ(shown.size(), 6u) << out.str();
  EXPECT_TRUE(has(shown[0], "screen: PointOrderFillController\nnav: \"下单页\"")) << shown[0];
  // (The game account, role and phone fields lie below the fold.)
  EXPECT_TRUE(has(shown[0], "Header [1] \"收货信息\"") && has(shown[0], "Row [1,3] \"用户类型\" detail \"   \" ›"))
      << shown[0];
  EXPECT_TRUE(has(shown[1], "warning: \"请选择游戏区\"")) << shown[1];
  // The phone number is still being typed, the form scrolled to its end above the keyboard.
  EXPECT_TRUE(has(shown[2], "Row [1,3] \"用户类型\" detail \"新用户\"") && has(shown[2], "TextField accountValue \"hero01\"") &&
              has(shown[2], "TextField userPhoneNumberValue \"138 0013 800\" editing"))
      << shown[2];
  // Opened without a recharge page behind it, the form still leads its order to payment.
  EXPECT_TRUE(has(shown[3], "screen: OrderDetailViewController") && has(shown[3], "充值号码：hero01") &&
              has(shown[3], "幻境方舟>双线二区>极光") && has(shown[3], "付款完成，等待发货"))
      << shown[3];
  EXPECT_TRUE(has(shown[4], "幻境方舟 30元 点卡（自动卡密）") && has(shown[4], "Button orderStatusButton \"卡号卡密\""))
      << shown[4];
  EXPECT_TRUE(has(shown[5], "screen: PointSecretReceController") && has(shown[5], "Label titleLabel \"卡号：\"")) << shown[5];
}

}  // namespace
}  // namespace vorn::test
