/*
 * Follows point cards through the marketplace: choosing a game's faces and methods, ordering,
 * paying and reading a card's secret. Orders are made through method calls, but the tests look at
 * them, and mark one paid, directly in the marketplace state under withState. The number in an
 * answer's Key joins the two sides, since its text form finds the order. A quick charge names the
 * game account to fill, while a card secret order gets a card list once it is paid.
 */
#include "MethodFixture.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/OrderFollowMethods.h"

namespace vorn::test {
namespace {

using nlohmann::json;

const char* const kFaces = "zamet.trade.order.category.get";
const char* const kMethods = "zamet.trade.order.card.fast2.get";
const char* const kDescription = "Zamet.trade.order.card.desc";
const char* const kPointCardPost = "Zamet.trade.order.card.post";
const char* const kSecret = "zamet.trade.order.card.secret.get";

class PointCardMethodsTest : public TwoUserMethodTest {
 protected:
  // A complete charge that the marketplace accepts. The refusal cases change one field of a fresh
  // copy, so the reason for a refusal is that field alone.
  json quickCharge() const {
    return {{"bizofferId", "DK26010001"}, {"AreaId", "10501"}, {"ServerId", "1050101"}, {"BuyNum", 2},
            {"ChargeType", "直充"}, {"UserType", "老用户"}, {"Tel", "13800138000"}, {"AccountCard", "hero"},
            {"GameUserName", "青岚"}};
  }
  json post(const json& para, const std::string& token) { return call(kPointCardPost, para, token)["BizResult"]; }
};

TEST_F(PointCardMethodsTest, AGamesFacesAndTheMethodsInStockAreServed) {
  const json games = call("zamet.lm.game.get", json::object(), "", "2.1")["BizResult"];
  ASSERT_EQ(games.size(), 7u);
  EXPECT_EQ(games[1], (json{{"Id", 105}, {"Name", "幻境方舟"}}));
  const json faces = call(kFaces, {{"gm", "105"}})["BizResult"];
  EXPECT_EQ(faces["State"], 1);
  EXPECT_EQ(faces["ListJson"].size(), 4u);
  EXPECT_EQ(call(kFaces, {{"gm", 999}})["BizResult"]["ListJson"], json::array()) << "an unknown game has no faces";
  EXPECT_EQ(call(kFaces, json::object())["Status"], 60);
  const json methods = call(kMethods, {{"gm", "105"}, {"ga", ""}, {"subCateId", 10502}})["BizResult"];
  ASSERT_EQ(methods.size(), 2u);
  EXPECT_EQ(methods[0], (json{{"BizOfferId", "DK26010001"}, {"Name", "幻境方舟30元客服快充"}, {"Price", "28.50"},
                              {"Type", "ConsignmentPrice"}}));
  // A missing product is still an answered call, with the refusal inside BizResult and null Items,
  // whereas the missing gm above fails the call itself with Status 60.
  const json unknown = call(kDescription, {{"bizofferId", "NOPE"}})["BizResult"];
  EXPECT_EQ(unknown, (json{{"Status", 1}, {"FeedBackResult", "商品不存在或已下架"}, {"Items", nullptr}}));
}

TEST_F(PointCardMethodsTest, AQuickChargeOrderIsCheckedAgainstItsDescription) {
  EXPECT_EQ(call(kPointCardPost, quickCharge())["Status"], 50) << "only for a logged-in buyer";
  struct Case {
    const char* key;
    json value;
    const char* refusal;
  };
  // ServerId 1050201 is sent along with the unchanged area 10501, and BuyNum 6 is refused where 2
  // passes.
  const Case cases[] = {{"ServerId", "1050201", "请选择正确的游戏区服"}, {"ChargeType", "网银", "请选择充值类型和用户类型"},
                        {"GameUserName", "", "请完善信息"},            {"Tel", "12800138000", "手机号码格式不对"},
                        {"BuyNum", 6, "购买数量有误"},                 {"bizofferId", "NOPE", "商品不存在或已下架"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    json para = quickCharge();
    para[c.key] = c.value;
    EXPECT_EQ(post(para, buyer), (json{{"Status", 1}, {"FeedBackResult", c.refusal}}));
  }
  const json made = post(quickCharge(), buyer);
  ASSERT_EQ(made["Status"], 0);
  EXPECT_EQ(made["ServiceType"], 4);
  marketplace->withState([&](sim::MarketplaceState& state) {
    const json& order = *state.orderById(std::to_string(made["Key"].get<long long>()));
    EXPECT_EQ(order["BuyerId"], "10001");
    // Two pieces at the 28.50 of DK26010001 come to 57.00.
    EXPECT_EQ(order["TotalPrice"], "57.00");
    EXPECT_EQ(order["AreaName"], "双线一区");
    EXPECT_EQ(order["CardType"], 1);
    EXPECT_EQ(order["OrderStatusValue"], 0) << "waiting for payment";
  });
}

TEST_F(PointCardMethodsTest, ACardSecretOrderGetsItsCardsWhenPaidAndOnlyItsBuyerReadsThem) {
  // BuyNum is a text here and a number in the quick charge; both are accepted.
  const json made = post({{"bizofferId", "DK26010002"}, {"BuyNum", "2"}, {"Tel", "13800138000"}}, buyer);
  ASSERT_EQ(made["Status"], 0);
  const std::string orderId = std::to_string(made["Key"].get<long long>());
  std::string cardId;
  marketplace->withState([&](sim::MarketplaceState& state) {
    json& order = *state.orderById(orderId);
    EXPECT_FALSE(order.contains("CardMemberList"));
    EXPECT_FALSE(order.contains("SellerId")) << "the marketplace sells the cards itself";
    // The order is marked paid in the state, not through a payment call. This is the step that
    // makes CardMemberList appear.
    sim::orders::markPaid(order);
    // A failed ASSERT leaves the lambda and not the test, so cardId would stay empty for the calls
    // below.
    ASSERT_EQ(order["CardMemberList"].size(), 2u);
    EXPECT_EQ(order["CardMemberList"][0]["CardPwd"], "******") << "the secret is not in the order";
    EXPECT_EQ(order["CardStatus"], 1);
    cardId = std::to_string(order["CardMemberList"][1]["CardId"].get<long long>());
  });
  const json secret = call(kSecret, {{"OrderId", orderId}, {"CardId", cardId}}, buyer)["BizResult"];
  EXPECT_EQ(secret["Status"], 0);
  EXPECT_EQ(secret["FeedBackResult"].get<std::string>().size(), 14u) << "dddd-dddd-dddd";
  // The seller is logged in too but did not buy the order, so he gets Status 2 and not the login
  // refusal.
  EXPECT_EQ(call(kSecret, {{"OrderId", orderId}, {"CardId", cardId}}, seller)["BizResult"]["Status"], 2);
  // The same details sent again make a second order; the answer does not lead back to the first.
  const json again = post({{"bizofferId", "DK26010002"}, {"BuyNum", "2"}, {"Tel", "13800138000"}}, buyer);
  EXPECT_NE(again["Key"], made["Key"]);
}

}  // namespace
}  // namespace vorn::test
