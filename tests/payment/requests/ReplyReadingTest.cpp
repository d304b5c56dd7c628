/*
 * Hands ready-made JSON replies straight to the payment models and checks how each one reads them,
 * with no exchange over the network; it also checks the parameters some of them build. A reply has
 * two layers, an outer envelope with its own Status and a BizResult inside with another, and the
 * tables vary one layer at a time. Most tests run a table of cases through a new model per row, so
 * nothing read from one reply can leak into the next, and name the row in a trace.
 */
#include <gtest/gtest.h>

#include "net/NetRestDoBaseModel.h"
#include "payment/requests/NetAliPayModel.h"
#include "payment/requests/NetDirectLokit.h"
#include "payment/requests/NetEncrKeyModel.h"
#include "payment/requests/NetLokitGetModel.h"
#include "payment/requests/NetSeedSmsModel.h"
#include "platform/core/Json.h"
#include "support/AppTest.h"

namespace vorn::test {
namespace {

using platform::Json;

class ReplyReadingTest : public AppTest {};

// Value is a text that itself holds JSON, so the model has to parse it a second time. Cases that
// need another shape build their entry by hand.
Json channel(const std::string& key, const std::string& value) { return {{"Key", key}, {"Value", value}}; }

// Calls the reading step directly, as if the reply had just arrived. The caller gets the model
// whether or not the reply was usable and has to look at isLokitOk.
std::shared_ptr<NetLokitGetModel> readInfo(const Json& reply) {
  auto request = NetRestDoBaseModel::create<NetLokitGetModel>();
  request->downFinishConfigDataWith(reply);
  return request;
}

// The expected texts follow from reading an amount to four decimals and then raising any remainder
// to the next fen. 12.341 is 1234 fen and a part, so it becomes 12.35; 49.9999 carries over to
// 50.00; 12.30001 loses its fifth decimal, leaves no remainder and stays 12.30. Amounts such as
// 1.005 and 0.69 have no exact binary form, so arithmetic on doubles could miss a fen or add one.
TEST_F(ReplyReadingTest, TheAmountDueIsRaisedToTheFenOnlyWhenAPartOfAFenRemains) {
  const struct {
    Json amount;  // as the server sends it: a text or a number
    const char* text;
  } cases[] = {{"12.345", "12.35"}, {"100.001", "100.01"}, {"49.9999", "50.00"}, {"12.5", "12.50"},
               {"12.30001", "12.30"}, {"12.341", "12.35"}, {"12.34", "12.34"}, {"1.005", "1.01"},
               {"2.675", "2.68"},    {"100", "100.00"},   {"0", "0.00"},       {"0.69", "0.69"},
               {"1.67", "1.67"},     {0.69, "0.69"},      {1.67, "1.67"},      {88.88, "88.88"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount.dump());
    auto request = readInfo({{"Status", 0}, {"BizResult", {{"Status", 0}, {"TotalPrice", c.amount}, {"AvailMny", c.amount}}}});
    ASSERT_TRUE(request->isLokitOk);
    // The amount due comes out as a text with two decimals even when the server sent a number, so
    // 0.69 and "0.69" must give the same result.
    EXPECT_EQ(request->getPayModel->TotalPrice, platform::Value(c.text));
    EXPECT_EQ(request->getPayModel->AvailMny, platform::Value(c.amount)) << "the balance is kept as it came";
  }
}

// The two amounts are judged differently when absent: without an amount due there is nothing to
// pay, while a missing or null balance only means that none can be spent. A balance that is
// present but unreadable still spoils the information. For the range cases, 983368547758046 times
// 10,000 is about 9.83e18, beyond the signed 64-bit limit of about 9.22e18.
TEST_F(ReplyReadingTest, AmountsThatAreNoNumbersMakeTheInformationUnusable) {
  const struct {
    const char* name;
    Json biz;
    bool usable;
  } cases[] = {
      {"no amount due", {{"Status", 0}, {"AvailMny", 5}}, false},
      {"amount not a number", {{"Status", 0}, {"TotalPrice", "十元"}, {"AvailMny", 5}}, false},
      {"balance not a number", {{"Status", 0}, {"TotalPrice", "1"}, {"AvailMny", "abc"}}, false},
      {"balance a list", {{"Status", 0}, {"TotalPrice", "1"}, {"AvailMny", Json::array()}}, false},
      // 15 whole digits read to 4 decimals: more than an amount can hold, never a wrapped one.
      {"balance out of range", {{"Status", 0}, {"TotalPrice", "1"}, {"AvailMny", 983368547758046}}, false},
      {"amount out of range", {{"Status", 0}, {"TotalPrice", "983368547758046"}, {"AvailMny", 5}}, false},
      {"no balance: none to spend", {{"Status", 0}, {"TotalPrice", "1"}}, true},
      {"balance null", {{"Status", 0}, {"TotalPrice", "1"}, {"AvailMny", nullptr}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = readInfo({{"Status", 0}, {"BizResult", c.biz}});
    EXPECT_EQ(request->isLokitOk, c.usable);
    if (!c.usable) {
      // These replies carry no text of their own, so the model's fixed reason has to appear.
      EXPECT_EQ(request->FeedBackResult, platform::Value("支付信息请求失败"));
    }
  }
}

TEST_F(ReplyReadingTest, TheLastEnabledAlipayChannelGivesTheChannelId) {
  // The three configurations differ in form as well as in content: enable may be true or 1, and
  // channelid a number or a text. The id keeps the type it came with, which is why the table
  // expects the text "9" in one row and the number 7 in another.
  const std::string on7 = R"({"enable":true,"channelid":7})";
  const std::string on9 = R"({"enable":1,"channelid":"9"})";
  const std::string off = R"({"enable":false,"channelid":5})";
  const struct {
    const char* name;
    Json channels;
    // A nil value stands for no channel taken.
    platform::Value expected;
  } cases[] = {
      {"two enabled: the later wins", Json::array({channel("ChargeConfig.alipay", on7), channel("ChargeConfig.alipay", on9)}), "9"},
      {"a disabled later one keeps the earlier", Json::array({channel("ChargeConfig.alipay", on7), channel("ChargeConfig.alipay", off)}), 7},
      {"disabled only", Json::array({channel("ChargeConfig.alipay", off)}), platform::Value()},
      {"letter case differs", Json::array({channel("chargeconfig.Alipay", on7)}), platform::Value()},
      {"other channel", Json::array({channel("ChargeConfig.weixin", on7)}), platform::Value()},
      {"value not JSON", Json::array({channel("ChargeConfig.alipay", "enable=1")}), platform::Value()},
      {"value not text", Json::array({{{"Key", "ChargeConfig.alipay"}, {"Value", {{"enable", true}, {"channelid", 7}}}}}), platform::Value()},
      {"entries not dictionaries", Json::array({"ChargeConfig.alipay", 3, nullptr}), platform::Value()},
      {"no list", Json("ChargeConfig.alipay"), platform::Value()},
      {"empty", Json::array(), platform::Value()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = readInfo({{"Status", 0}, {"BizResult", {{"Status", 0}, {"TotalPrice", "1"}, {"Channels", c.channels}}}});
    // A broken or missing channel list must not spoil the rest of the information: the order can
    // still be paid another way, so this has to hold in each row.
    ASSERT_TRUE(request->isLokitOk);
    EXPECT_EQ(request->getPayModel->aliPayChannelid, c.expected);
  }
}

TEST_F(ReplyReadingTest, UnusablePaymentInformationCarriesTheReason) {
  // The rows show where the reason is taken from. A refusal inside BizResult gives its own text;
  // without a usable BizResult the text beside it counts, if it is a text and not empty; otherwise
  // the fixed one is used. An empty text or the number 12 therefore falls through to the fixed
  // reason.
  const struct {
    const char* name;
    Json reply;
    const char* reason;
  } cases[] = {
      {"BizResult null", {{"Status", 0}, {"BizResult", nullptr}}, "支付信息请求失败"},
      {"BizResult missing, text beside it", {{"Status", 0}, {"FeedBackResult", "订单不存在"}}, "订单不存在"},
      {"Status not 0", {{"Status", 3}, {"BizResult", {{"Status", 0}}}, {"FeedBackResult", ""}}, "支付信息请求失败"},
      {"BizResult a list", {{"Status", 0}, {"BizResult", Json::array({1})}}, "支付信息请求失败"},
      {"feedback not text", {{"Status", 0}, {"BizResult", "x"}, {"FeedBackResult", 12}}, "支付信息请求失败"},
      {"refused by the business", {{"Status", 0}, {"BizResult", {{"Status", 3}, {"FeedBackResult", "订单已关闭"}}}}, "订单已关闭"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = readInfo(c.reply);
    EXPECT_FALSE(request->isLokitOk);
    EXPECT_EQ(request->FeedBackResult, platform::Value(c.reason));
  }
  // A refused record is kept as it came: nothing rounded, no channel taken.
  auto refused = readInfo({{"Status", 0},
                           {"BizResult", {{"Status", 3}, {"TotalPrice", "12.341"}, {"AvailMny", 12.341},
                                          {"Channels", Json::array({channel("ChargeConfig.alipay", R"({"enable":true,"channelid":7})")})}}}});
  // The record exists although isLokitOk would be false, so a caller that tests only this pointer
  // would take a refused order for a payable one.
  ASSERT_TRUE(refused->getPayModel);
  EXPECT_EQ(refused->getPayModel->TotalPrice, platform::Value("12.341"));
  // The channel in this reply is enabled and would give 7 in an accepted record; nil shows that
  // the list was not read at all.
  EXPECT_TRUE(refused->getPayModel->aliPayChannelid.isNil());
}

TEST_F(ReplyReadingTest, BalancePaymentParametersCarryTheCodeByValidateType) {
  const struct {
    unsigned long long validateType;
    // The parameter that carries the code, or null where the validate type has none and the code
    // must be left out.
    const char* codeKey;
  } cases[] = {{5, "mobilePassword"}, {1, "SmsCode"}, {3, nullptr}, {0, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.validateType);
    const Json params = NetDirectLokit::getPayParaInfoWithOrderId("77", "1", c.validateType, "Q0dF").json();
    Json expected = {{"OrderId", "77"}, {"ServiceType", "1"}, {"ValidateType", c.validateType}};
    if (c.codeKey) expected[c.codeKey] = "Q0dF";
    // Comparing the whole object also catches a parameter too many, such as the code sent under
    // both names. The validate type stays a number while the order id and service type are texts.
    EXPECT_EQ(params, expected);
  }
}

// Three things must hold together: envelope Status 0, business Status 0 and PayStatus 2. Each
// refused row breaks at least one of them, and the row with texts shows that "0" and "2" count
// like the numbers.
TEST_F(ReplyReadingTest, OnlyAPaidReplyMakesTheBalancePaymentGood) {
  const struct {
    const char* name;
    Json reply;
    bool ok;
    // The Status expected on the model, which is the business one. A refused envelope with Status
    // 3 still reads 0 here, so 0 alone does not mean paid; isLokitOk has to decide.
    long long status;
  } cases[] = {
      {"paid", {{"Status", 0}, {"BizResult", {{"Status", 0}, {"PayStatus", 2}, {"FeedBackResult", "支付成功"}}}}, true, 0},
      {"processed, not paid", {{"Status", 0}, {"BizResult", {{"Status", 0}, {"PayStatus", 1}}}}, false, 0},
      {"paid as texts", {{"Status", 0}, {"BizResult", {{"Status", "0"}, {"PayStatus", "2"}}}}, true, 0},
      {"wrong password", {{"Status", 0}, {"BizResult", {{"Status", 19}, {"PayStatus", 2}}}}, false, 19},
      {"envelope refused", {{"Status", 3}, {"BizResult", {{"Status", 0}, {"PayStatus", 2}}}}, false, 0},
      {"BizResult null", {{"Status", 0}, {"BizResult", nullptr}}, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = NetRestDoBaseModel::create<NetDirectLokit>();
    request->downFinishConfigDataWith(c.reply);
    EXPECT_EQ(request->isLokitOk, c.ok);
    EXPECT_EQ(request->Status.intValue(), c.status);
  }
  // Read once more outside the table to check the fields it leaves out: the server's own text is
  // kept on success, and PayStatus keeps its number.
  auto paid = NetRestDoBaseModel::create<NetDirectLokit>();
  paid->downFinishConfigDataWith(Json{{"Status", 0}, {"BizResult", {{"Status", 0}, {"PayStatus", 2}, {"FeedBackResult", "支付成功"}}}});
  EXPECT_EQ(paid->FeedBackResult, platform::Value("支付成功"));
  EXPECT_EQ(paid->PayStatus, platform::Value(2));
}

TEST_F(ReplyReadingTest, ThePaymentKeyIsTheFirstEntryOfAListThatCame) {
  auto two = NetRestDoBaseModel::create<NetEncrKeyModel>();
  // Both entries have the same Key, so only their position can decide which one is taken.
  two->downFinishConfigDataWith(Json{{"Status", 0},
                                 {"BizResult", Json::array({{{"Key", "LoKit.EncrKey"}, {"Value", "first"}},
                                                            {{"Key", "LoKit.EncrKey"}, {"Value", "second"}}})}});
  ASSERT_TRUE(two->isKeyOk);
  EXPECT_EQ(two->keyModel->Value, platform::Value("first"));

  // Each reply fails for one reason. The refused envelope holds a list that would do otherwise,
  // and the dictionary holds a Value that would do inside a list, so neither may be accepted for
  // its content.
  const struct {
    const char* name;
    Json reply;
  } refusals[] = {{"empty list", {{"Status", 0}, {"BizResult", Json::array()}}},
                  {"null", {{"Status", 0}, {"BizResult", nullptr}}},
                  {"envelope refused", {{"Status", 4}, {"BizResult", Json::array({{{"Value", "k"}}})}}},
                  {"a dictionary", {{"Status", 0}, {"BizResult", {{"Value", "k"}}}}},
                  {"entry no dictionary", {{"Status", 0}, {"BizResult", Json::array({"k"})}}}};
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.name);
    auto request = NetRestDoBaseModel::create<NetEncrKeyModel>();
    request->downFinishConfigDataWith(c.reply);
    EXPECT_FALSE(request->isKeyOk);
  }
}

TEST_F(ReplyReadingTest, ThePaymentSmsReplySaysWhetherItWasSent) {
  // On success the server's "ok" gives way to the app's fixed text. A business refusal keeps the
  // server's words, and a reply whose envelope or BizResult is unusable gets the general failure
  // text.
  const struct {
    const char* name;
    Json reply;
    bool sent;
    const char* text;
  } cases[] = {
      {"sent", {{"Status", 0}, {"BizResult", {{"Status", 0}, {"FeedBackResult", "ok"}}}}, true, "短信验证码已发送,有效期15分钟!"},
      {"refused", {{"Status", 0}, {"BizResult", {{"Status", 3}, {"FeedBackResult", "发送过于频繁"}}}}, false, "发送过于频繁"},
      {"null", {{"Status", 0}, {"BizResult", nullptr}}, false, "发送失败"},
      {"envelope refused", {{"Status", 5}, {"BizResult", {{"Status", 0}}}}, false, "发送失败"},
      {"a list", {{"Status", 0}, {"BizResult", Json::array()}}, false, "发送失败"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto request = NetRestDoBaseModel::create<NetSeedSmsModel>();
    request->downFinishConfigDataWith(c.reply);
    EXPECT_EQ(request->isSmsOk, c.sent);
    EXPECT_EQ(request->FeedBackResult, platform::Value(c.text));
  }
}

TEST_F(ReplyReadingTest, AlipayParametersAreFixedBesideTheOrder) {
  // The order id, service type and channel go out in the types they were given, the amount as the
  // text passed in. The last three parameters are constants that the caller cannot set.
  const Json with = NetAliPayModel::getAliPayParamInfoWithOrderId(77, 1, "12.35", 7).json();
  EXPECT_EQ(with, (Json{{"orderId", 77}, {"servicetype", 1}, {"moneyRequest", "12.35"}, {"channelId", 7},
                        {"validatetype", "0"}, {"couponNo", ""}, {"SecurityInfo", ""}}));
  const Json without = NetAliPayModel::getAliPayParamInfoWithOrderId(77, 1, "12.35", platform::Value()).json();
  // A nil channel leaves the parameter out altogether; sent as null it would still be contained
  // and fail here.
  EXPECT_FALSE(without.contains("channelId"));
  EXPECT_EQ(without["validatetype"], "0");
  // The SMS parameters are texts, the Alipay ones keep the numbers.
  EXPECT_EQ(NetSeedSmsModel::getSmsParamInfoWithOrderId(std::string("77"), std::string("1")).json(),
            (Json{{"OrderId", "77"}, {"ServiceType", "1"}}));
}

}  // namespace
}  // namespace vorn::test
