/*
 * Fills order records from JSON replies and checks the values worked out from them. Each reply
 * goes through the records' own key-by-key filling, so a test covers the reading of numbers, texts
 * and nulls as well as the calculation behind it. The fee list and the client order state are
 * computed from a filled detail, while the last two tests look at the stored fields and at a round
 * trip through the exported dictionary. The tests share no data: each builds the records it needs.
 */
#include "foundation/OperationHelp.h"
#include "order/follow/records/OrderDetailModel.h"
#include "order/follow/records/OrderListDataModel.h"
#include "platform/core/Json.h"
#include "support/AppTest.h"

namespace vorn::test {
namespace {

using platform::Json;
using platform::Value;

class OrderRecordsTest : public AppTest {
 protected:
  // Fills a fresh detail for each call, because filling leaves fields alone when their key is
  // missing and a reused model would carry values over from an earlier case.
  static std::shared_ptr<OrderDetailModel> detail(const Json& reply) {
    auto model = std::make_shared<OrderDetailModel>();
    model->setValuesForKeysWithDictionary(reply);
    return model;
  }
  // Flattens the fee list into title and price pairs in list order, so comparing the result also
  // checks the order of the lines. Both keys are read with at(), so a line without a title or a
  // price fails the test instead of passing as empty.
  static std::vector<std::pair<std::string, std::string>> lines(const Value& list) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& line : list.json()) out.emplace_back(line.at("title"), line.at("price"));
    return out;
  }
};

TEST_F(OrderRecordsTest, FeeLinesStartWithTheGoodsAndListEveryFeeThatIsNotZero) {
  using Lines = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    const char* name;
    Json reply;
    Lines lines;
  };
  // The goods line stands even with no price or quantity, while a fee gets a line only when it is
  // neither missing, null nor zero. A negative fee counts as not zero: IncrementFee -5 gives
  // "￥-5.00". The last case names the fees in reverse, so the expected order has to come from
  // getServerFeeList and not from the reply.
  const Case cases[] = {
      {"no fields", Json::object(), {{"商品金额", "￥0.00✕0"}}},
      {"price and quantity", {{"OrderPrice", 30}, {"Qty", 2}}, {{"商品金额", "￥30.00✕2"}}},
      {"texts read by value", {{"OrderPrice", "12.5"}, {"Qty", "3"}, {"VipKefuFee", "2"}},
       {{"商品金额", "￥12.50✕3"}, {"客服服务", "￥2.00"}}},
      {"zero, negative and fractional fees",
       {{"OrderPrice", 1}, {"Qty", 1}, {"PostSaleIndemnityFee", 0}, {"IncrementFee", -5}, {"BargainFee", 12.5},
        {"FastShipFee", nullptr}},
       {{"商品金额", "￥1.00✕1"}, {"增值服务", "￥-5.00"}, {"议价费", "￥12.50"}}},
      {"every fee in its order",
       {{"BargainFee", 7}, {"FastShipFee", 6}, {"ActivityServiceFee", 5}, {"AdditionalServiceFee", 4},
        {"IncrementFee", 3}, {"VipKefuFee", 2}, {"PostSaleIndemnityFee", 1}},
       {{"商品金额", "￥0.00✕0"}, {"交易保险", "￥1.00"}, {"客服服务", "￥2.00"}, {"增值服务", "￥3.00"},
        {"流程服务", "￥4.00"}, {"活动服务费", "￥5.00"}, {"快速发货", "￥6.00"}, {"议价费", "￥7.00"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto model = detail(c.reply);
    EXPECT_EQ(lines(model->getServerFeeList()), c.lines);
    EXPECT_TRUE(model->serveFeeList.isNil());  // computing does not store
  }
}

TEST_F(OrderRecordsTest, ClientOrderStateOfADetail) {
  struct Case {
    Json reply;
    int state;
  };
  // The state depends on up to three fields. With order status 4 and pay status 2 the basic type
  // decides: 5 gives state 1 and 2 gives state 2, but with pay status 1 the same basic type 5
  // gives 0. Order status 2 gives 3 with no pay status at all, and "3" as text must give the same
  // state as the number 3.
  const Case cases[] = {
      {{{"OrderStatusValue", 0}, {"PayStatus", 2}}, 1},
      {{{"OrderStatusValue", 0}, {"PayStatus", 1}}, 0},
      {{{"OrderStatusValue", 4}, {"PayStatus", 2}, {"BasicType", 5}}, 1},
      {{{"OrderStatusValue", 4}, {"PayStatus", 2}, {"BasicType", 2}}, 2},
      {{{"OrderStatusValue", 4}, {"PayStatus", 1}, {"BasicType", 5}}, 0},
      {{{"OrderStatusValue", 7}, {"PayStatus", 2}}, 0},
      {{{"OrderStatusValue", "3"}, {"PayStatus", 2}}, 1},
      {{{"OrderStatusValue", 3}, {"PayStatus", 2}}, 1},
      {{{"OrderStatusValue", 2}}, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply.dump());
    EXPECT_EQ(OperationHelp::orderStateWithOrderDetailModel(*detail(c.reply)), c.state);
  }
}

TEST_F(OrderRecordsTest, RepliesFillBothRecordsAndUnknownKeysAreIgnored) {
  // One reply serves both records: the row is checked through Id and the detail through OrderId,
  // and neither may fail on the keys it does not know, such as the list under Whatever.
  const Json reply{{"Id", "DD1"},           {"OrderId", "DD1"}, {"ServiceType", 1}, {"Status", 0},
                   {"RoleName", "剑侠"},    {"pointCardTel", "138"}, {"OrderPrice", "9.5"}, {"Whatever", {1, 2}}};
  OrderListDataModel row;
  row.setValuesForKeysWithDictionary(reply);
  EXPECT_EQ(row.Id, Value("DD1"));
  EXPECT_EQ(row.ServiceType, Value(1));
  EXPECT_EQ(row.RoleName, Value("剑侠"));
  EXPECT_EQ(row.pointCardTel, Value("138"));
  // The reply does carry Status 0, so nil here shows that the row did not take the key, not that
  // the value was absent.
  EXPECT_TRUE(row.valueForKey("Status").isNil());

  auto model = detail(reply);
  EXPECT_EQ(model->OrderId, Value("DD1"));
  EXPECT_EQ(model->OrderPrice, Value("9.5"));  // kept as the server sent it
  // Filling never clears a field whose key is missing.
  model->setValuesForKeysWithDictionary(Json{{"Name", "金币"}});
  EXPECT_EQ(model->OrderId, Value("DD1"));
}

TEST_F(OrderRecordsTest, ADetailSurvivesItsDictionaryCopy) {
  auto model = detail({{"OrderId", "DD2"}, {"KefuQQ", 10001}, {"BasicType", "2"}, {"CardMemberList", Json::array({1})}});
  // The list has to be assigned by hand, since computing it leaves the field nil and the copy
  // would then have no fee list to carry.
  model->serveFeeList = model->getServerFeeList();
  model->orderType = 1;
  model->isSuccessd = true;
  model->ErrorMessage = "x";
  auto copy = JsonRecord::modelWithDictionary<OrderDetailModel>(model->exportDictionary());
  ASSERT_TRUE(copy);
  // Equal texts cannot reveal a field that the export leaves out on both sides, which is why two
  // fields are also read directly from the copy.
  EXPECT_EQ(copy->exportJsonText(), model->exportJsonText());
  EXPECT_TRUE(copy->isSuccessd);
  EXPECT_EQ(copy->KefuQQ, Value(10001));
  // A dictionary without most keys still makes a record.
  auto sparse = JsonRecord::modelWithDictionary<OrderDetailModel>(Value(Json{{"OrderId", "DD3"}}));
  ASSERT_TRUE(sparse);
  EXPECT_TRUE(sparse->TotalPrice.isNilOrNull());
}

}  // namespace
}  // namespace vorn::test
