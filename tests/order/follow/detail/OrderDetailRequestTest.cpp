/*
 * Checks how the reply to an order detail request becomes a record that says whether the current
 * user may pay the order. Most tests send a canned detail through one helper and read the record;
 * the last one asks for orders the marketplace is seeded with. The verdict depends on who is
 * logged in when the request runs, so the login is set first. A refused or unreadable detail still
 * yields a record, with an error message in it.
 */
#include "order/follow/OrderFollowTest.h"
#include "order/follow/requests/NetOrderDetailModel.h"

namespace vorn::test {
namespace {

using platform::Json;
using platform::Value;

class OrderDetailRequestTest : public OrderFollowTest {
 protected:
  // The answer is tied to the method, so the DD1 asked for need not be the order in the reply. A
  // status other than 0 makes the server refuse while still sending the detail.
  std::shared_ptr<NetOrderDetailModel> load(const Json& reply, int status = 0) {
    answer("Zamet.trade.order.detail.get", reply, status);
    auto request = NetRestDoBaseModel::create<NetOrderDetailModel>();
    run(request, NetOrderDetailModel::getPamaInfoWithOrderId("DD1", 1));
    return request;
  }
};

TEST_F(OrderDetailRequestTest, WhoMayPayTheOrder) {
  struct Case {
    const char* name;
    bool loggedIn;
    Json detail;
    bool allowed;
    const char* message;
  };
  // The part shared by the cases: a state, a price and a quantity, enough for an order type and
  // one fee line.
  const Json paid{{"OrderStatusValue", 1}, {"PayStatus", 2}, {"OrderPrice", 10}, {"Qty", 1}};
  // Works on a copy, so the fields one case adds do not leak into the next.
  auto with = [&](Json extra) {
    Json out = paid;
    out.update(extra);
    return out;
  };
  // The user is 10001 when logged in. An order is payable when it has an id, its seller is not the
  // user, and its buyer is either the user or not named. So a detail with seller 20012 and no
  // buyer passes, one with seller 10001 does not, and one naming neither passes even without a
  // login. A missing order id has a message of its own.
  const Case cases[] = {
      {"the buyer", true, with({{"OrderId", "DD1"}, {"BuyerId", "10001"}, {"SellerId", "20012"}}), true, ""},
      {"buyer and seller at once", true, with({{"OrderId", "DD1"}, {"BuyerId", "10001"}, {"SellerId", "10001"}}), false,
       "抱歉，该订单您无法支付"},
      {"another buyer", true, with({{"OrderId", "DD1"}, {"BuyerId", "10002"}, {"SellerId", "20012"}}), false,
       "抱歉，该订单您无法支付"},
      {"nobody logged in", false, with({{"OrderId", "DD1"}, {"BuyerId", "10001"}, {"SellerId", "20012"}}), false,
       "抱歉，该订单您无法支付"},
      // The marketplace sells point cards and recharges itself: no seller, yet the buyer's to pay.
      {"no seller named", true, with({{"OrderId", "DD1"}, {"BuyerId", "10001"}}), true, ""},
      {"an empty seller", true, with({{"OrderId", "DD1"}, {"BuyerId", "10001"}, {"SellerId", ""}}), true, ""},
      {"no seller, another buyer", true, with({{"OrderId", "DD1"}, {"BuyerId", "10002"}}), false,
       "抱歉，该订单您无法支付"},
      {"no seller, nobody logged in", false, with({{"OrderId", "DD1"}, {"BuyerId", "10001"}}), false,
       "抱歉，该订单您无法支付"},
      {"no buyer named", true, with({{"OrderId", "DD1"}, {"SellerId", "20012"}}), true, ""},
      {"no buyer named, the user's own sale", true, with({{"OrderId", "DD1"}, {"SellerId", "10001"}}), false,
       "抱歉，该订单您无法支付"},
      {"neither named, nobody logged in", false, with({{"OrderId", "DD1"}}), true, ""},
      {"ids as numbers", true, with({{"OrderId", "DD1"}, {"BuyerId", 10001}, {"SellerId", 20012}}), true, ""},
      {"no order id", true, with({{"BuyerId", "10001"}, {"SellerId", "20012"}}), false, "订单详情获取失败"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The login outlasts a round, so every case sets its own state; otherwise a case for nobody
    // would run as the user before it.
    if (c.loggedIn) logIn();
    else NetCenter::defaultCenter()->LoginOut();
    auto request = load(c.detail);
    auto model = request->orderDetailModel;
    ASSERT_TRUE(model);
    EXPECT_EQ(model->isSuccessd, c.allowed);
    EXPECT_EQ(model->ErrorMessage.stringValue(), c.message);
    // A refused order still carries its state and fee lines.
    EXPECT_EQ(model->orderType, Value(1));
    EXPECT_EQ(model->serveFeeList.count(), 1u);
  }
}

TEST_F(OrderDetailRequestTest, AMissingDetailFailsToLoadAndEachLoadKeepsItsOwnRecord) {
  // None of these is a JSON object. The record exists all the same, but it is marked as failed and
  // its order type and fee list stay nil.
  for (const Json& biz : {Json(nullptr), Json("text"), Json::array()}) {
    SCOPED_TRACE(biz.dump());
    auto request = load(biz);
    ASSERT_TRUE(request->orderDetailModel);
    EXPECT_FALSE(request->orderDetailModel->isSuccessd);
    EXPECT_EQ(request->orderDetailModel->ErrorMessage.stringValue(), "订单详情获取失败");
    EXPECT_TRUE(request->orderDetailModel->orderType.isNil());
    EXPECT_TRUE(request->orderDetailModel->serveFeeList.isNil());
  }
  // Card fields fill both the request and the record; a second load leaves the first alone.
  auto first = load({{"OrderId", "DD1"}, {"CardStatus", 2}, {"CardMemberList", Json::array({{{"CardNo", "1"}}})}});
  auto second = load({{"OrderId", "DD2"}});
  // The first request is read after the second has loaded, which would show a record shared
  // between them.
  EXPECT_EQ(first->CardStatus, Value(2));
  EXPECT_EQ(first->orderDetailModel->CardStatus, Value(2));
  EXPECT_EQ(first->orderDetailModel->CardMemberList.count(), 1u);
  EXPECT_EQ(first->orderDetailModel->OrderId, Value("DD1"));
  EXPECT_EQ(second->orderDetailModel->OrderId, Value("DD2"));
  // A refusal of the server still reads the detail it came with, then fails.
  answer("Zamet.trade.order.detail.get", {{"OrderId", "DD3"}}, 3);
  auto refused = NetRestDoBaseModel::create<NetOrderDetailModel>();
  // The nil second argument adds nothing to the request, which goes out with the OrderId alone, as
  // the last line confirms.
  EXPECT_EQ(run(refused, NetOrderDetailModel::getPamaInfoWithOrderId("DD3", Value()))->failures, 1);
  ASSERT_TRUE(refused->orderDetailModel);
  EXPECT_EQ(refused->orderDetailModel->OrderId, Value("DD3"));
  EXPECT_EQ(received("Zamet.trade.order.detail.get").back(), Json({{"OrderId", "DD3"}}));
}

TEST_F(OrderDetailRequestTest, TheMarketplaceAnswersSeededOrders) {
  logIn();
  auto request = NetRestDoBaseModel::create<NetOrderDetailModel>();
  EXPECT_EQ(run(request, NetOrderDetailModel::getPamaInfoWithOrderId("DD2601150001", 1))->successes, 1);
  ASSERT_TRUE(request->orderDetailModel);
  EXPECT_TRUE(request->orderDetailModel->isSuccessd);
  EXPECT_EQ(request->orderDetailModel->orderType, Value(0));
  // The goods line shows the unit price and the quantity, ￥30.00 twice, not the total of 60, and
  // the insurance has its own line after it. The comparison covers the order of the lines too.
  EXPECT_EQ(request->orderDetailModel->serveFeeList.json(),
            Json::parse(R"([{"title":"商品金额","price":"￥30.00✕2"},{"title":"交易保险","price":"￥1.50"}])"));
  auto other = NetRestDoBaseModel::create<NetOrderDetailModel>();
  run(other, NetOrderDetailModel::getPamaInfoWithOrderId("DD2601150008", 1));
  // isSuccessd is the record's own verdict on the order, separate from the success count of the
  // request checked above.
  EXPECT_FALSE(other->orderDetailModel->isSuccessd);
}

}  // namespace
}  // namespace vorn::test
