// Phone credit, mobile data and QQ recharge in the running app, driven by the vorn interpreter
// through the real screens against the local marketplace, from the number to the paid order.
#include "RunningAppTest.h"
#include "ScreenText.h"

namespace vorn::test {
namespace {

class MobileRechargeRoadTest : public RunningAppTest {};

TEST_F(MobileRechargeRoadTest, PhoneCreditAndMobileDataFromTheNumberToThePaidOrder) {
  const auto shown = runScript("mobile.vorn");
  ASSERT_EQ(shown.size(), 13u) << out.str();
  // The number recharged before fills the page and prices the 50 face (the data page beside it is
  // off the screen).
  EXPECT_TRUE(has(shown[0], "screen: MobileRechargeController\nnav: \"手机充值\"")) << shown[0];
  EXPECT_TRUE(has(shown[0], "TextField phoneNumber \"138 0013 8000\"") && has(shown[0], "Row [1,2] \"50元\" ✓") &&
              has(shown[0], "Label priceLabel4 \"￥49.50\"") && !has(shown[0], "flowPhoneNumber"))
      << shown[0];
  // The list of earlier numbers under the emptied field, and one of them chosen.
  EXPECT_TRUE(has(shown[1], "NotesView notesView") && has(shown[1], "Row [0,2] \"18600001111\"")) << shown[1];
  EXPECT_TRUE(has(shown[2], "TextField phoneNumber \"186 0000 1111\"") && has(shown[2], "Label phoneAreaLabel \"北京联通\""))
      << shown[2];
  // The contacts: asked, refused, then allowed and a contact's number taken.
  EXPECT_TRUE(has(shown[3], "alert: \"“Vorn”想访问您的通讯录\" \"\" [不允许] [好]")) << shown[3];
  EXPECT_TRUE(has(shown[4], "alert: \"\" \"请在iPhone的“设置-隐私-通讯录”选项中,选择允许Vorn游戏交易访问你的通讯录.\" [确定]"))
      << shown[4];
  EXPECT_TRUE(has(shown[5], "screen: PeopleListController") && has(shown[5], "detail \"+86 (139) 1234-5678\"")) << shown[5];
  EXPECT_TRUE(has(shown[6], "TextField phoneNumber \"139 1234 5678\"") && has(shown[6], "Label phoneAreaLabel \"江苏移动\""))
      << shown[6];
  // A typed number grouped as it goes, then priced for 20 yuan and ordered.
  EXPECT_TRUE(has(shown[7], "TextField phoneNumber \"138 0013 800\" editing") && has(shown[7], "\"立即充值\" disabled"))
      << shown[7];
  EXPECT_TRUE(has(shown[8], "Row [1,0] \"20元\" ✓") && has(shown[8], "Label priceLabel2 \"￥19.90\"")) << shown[8];
  EXPECT_TRUE(has(shown[9], "screen: OrderDetailViewController") && has(shown[9], "付款完成，等待发货") &&
              has(shown[9], "充值号码：13800138000") && has(shown[9], "浙江移动 20元话费"))
      << shown[9];
  // The mobile-data page: a range and a size priced, ordered and paid.
  EXPECT_TRUE(has(shown[11], "Label rangeLabel \"全国通用\"") && has(shown[11], "Label flowLabel \"500M\"") &&
              has(shown[11], "Label PriceView \"售价:￥29.40\""))
      << shown[11];
  EXPECT_TRUE(has(shown[12], "screen: OrderDetailViewController") && has(shown[12], "浙江移动 500M 全国通用流量") &&
              has(shown[12], "Label orderTotalPriceLabel \"￥29.40\""))
      << shown[12];
}

TEST_F(MobileRechargeRoadTest, AQQRechargeFromTheTypeAndFaceToThePaidOrder) {
  const auto shown = runScript("qq.vorn");
  ASSERT_EQ(shown.size(), 6u) << out.str();
  EXPECT_TRUE(has(shown[0], "screen: QQRechargeController\nnav: \"QQ充值\"") && has(shown[0], "TextField QQNumField \"10001234\"") &&
              has(shown[0], "Label serverTypeInfo \"Q币\"") && has(shown[0], "Label rechargeMoney \"未选择\""))
      << shown[0];
  EXPECT_TRUE(has(shown[1], "Picker pickerView [\"Q币\" 1/3]")) << shown[1];
  EXPECT_TRUE(has(shown[2], "Label serverTypeInfo \"QQ会员\"") && has(shown[2], "Picker pickerView [\"3个月\" 2/2]")) << shown[2];
  EXPECT_TRUE(has(shown[3], "Label priceView \"售价:￥30.00\"") && has(shown[3], "Button rechargeButton \"立即充值\"\n"))
      << shown[3];
  EXPECT_TRUE(has(shown[4], "warning: \"请输入QQ号码\"")) << shown[4];
  EXPECT_TRUE(has(shown[5], "screen: OrderDetailViewController") && has(shown[5], "QQ会员 3个月") &&
              has(shown[5], "付款完成，等待发货"))
      << shown[5];
}

TEST_F(MobileRechargeRoadTest, APhoneCreditOrderIsPaidThroughAlipayAfterACancel) {
  const auto shown = runScript("recharge-alipay.vorn");
  ASSERT_EQ(shown.size(), 5u) << out.str();
  // The order the marketplace sells itself opens to be paid.
  EXPECT_TRUE(has(shown[0], "screen: PaymentViewController") && has(shown[0], "Label TotalPriceLabel \"19.90\"")) << shown[0];
  EXPECT_FALSE(has(shown[0], "抱歉，该订单您无法支付")) << shown[0];
  // Alipay's answers, about the trade number it was handed, are shown.
  EXPECT_TRUE(has(shown[1], "alert: \"支付失败\" \"用户中途取消\"")) << shown[1];
  EXPECT_TRUE(has(shown[2], "screen: OrderDetailViewController") && has(shown[2], "Button orderStatusButton \"立即支付\""))
      << shown[2];
  EXPECT_TRUE(has(shown[3], "alert: \"支付成功\"")) << shown[3];
  EXPECT_TRUE(has(shown[4], "screen: OrderDetailViewController") && has(shown[4], "付款完成，等待发货") &&
              has(shown[4], "浙江移动 20元话费"))
      << shown[4];
}

}  // namespace
}  // namespace vorn::test
