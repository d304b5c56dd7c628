/*
 * Runs the game card requests in the order a buyer meets them: games, faces, recharge methods, the
 * offer's description and the order post. Each test either reads the marketplace's seeded answer
 * or sets a whole envelope with reply() and checks which flag, record and text come out. A text
 * sent by the server generally wins over the request's built-in one, and a nested answer can
 * refuse even when the outer Status is 0. The last tests turn to posting itself: one attempt only,
 * which parameters are sent, and what the marketplace stores.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "RechargeRequestsTest.h"
#include "net/records/LoginUser.h"
#include "recharge/records/DataGameCategoryModel.h"
#include "recharge/records/DataRechargeTypeModel.h"
#include "recharge/records/PointOrderFillModel.h"
#include "recharge/requests/NetBizDetailModel.h"
#include "recharge/requests/NetPointCardModel.h"
#include "recharge/requests/NetPointSubCardModel.h"
#include "recharge/requests/NetPostBizModel.h"
#include "recharge/requests/NetQQCateModel.h"
#include "recharge/requests/NetRechargeTypeModel.h"
#include "session/NetCenter.h"
#include "sim/MarketplaceState.h"

namespace vorn::test {
namespace {

using nlohmann::json;


TEST_F(RechargeRequestsTest, TheGamesFacesAndMethodsOfTheMarketplaceAreRead) {
  auto games = send<NetPointCardModel>();
  ASSERT_TRUE(games->isExistGame);
  EXPECT_EQ(games->dataModel.size(), 7u);
  EXPECT_EQ(games->dataModel.front()->Name.stringValue(), "阿露娜远航");

  auto faces = send<NetPointSubCardModel>(NetPointSubCardModel::getPointSubCateParaInfo("105"));
  ASSERT_TRUE(faces->isExistRechageNum);
  ASSERT_EQ(faces->dataModel.size(), 4u);
  EXPECT_EQ(faces->dataModel[1]->Name.stringValue(), "30元");
  EXPECT_EQ(faces->dataModel[1]->Id.json(), 10502);

  // The face id arrives as the number 10502 but is passed on as a text, next to the game id 105
  // that chose the faces.
  auto methods = send<NetRechargeTypeModel>(NetRechargeTypeModel::netRechargeTypeParaInfo("105", "10502"));
  ASSERT_TRUE(methods->isExistRechargeType);
  ASSERT_EQ(methods->dataType.size(), 2u);
  EXPECT_EQ(methods->dataType[0]->rechargeTypeName.stringValue(), "客服快充");
  EXPECT_EQ(methods->dataType[1]->rechargeTypeName.stringValue(), "自动卡密");
  EXPECT_EQ(methods->dataType[0]->Price.json(), "28.50");
  EXPECT_EQ(received("zamet.trade.order.card.fast2.get").back(), (json{{"gm", "105"}, {"ga", ""}, {"subCateId", "10502"}}))
      << "ga is an empty text";
}

TEST_F(RechargeRequestsTest, ListsWithoutEntriesGiveTheirTexts) {
  reply("zamet.lm.game.get", {{"Status", 0}, {"BizResult", json::array()}});
  auto games = send<NetPointCardModel>();
  EXPECT_FALSE(games->isExistGame);
  EXPECT_EQ(games->FeedBackResult.stringValue(), "暂无游戏列表");

  struct FaceCase {
    json envelope;
    const char* text;
  };
  // State decides before the list does. With State 1, an empty or missing ListJson means there are
  // no faces; with State 0 the reply is a failure although its list holds an entry. State 2 shows
  // the server's own text, and a null BizResult falls back to the failure text.
  const FaceCase faces[] = {
      {{{"Status", 0}, {"BizResult", {{"State", 1}, {"ListJson", json::array()}}}}, "暂无面额列表"},
      {{{"Status", 0}, {"BizResult", {{"State", 1}}}}, "暂无面额列表"},
      {{{"Status", 0}, {"BizResult", {{"State", 0}, {"ListJson", json::array({{{"Id", 1}}})}}}}, "面额获取失败"},
      {{{"Status", 0}, {"FeedBackResult", "停售"}, {"BizResult", {{"State", 2}}}}, "停售"},
      {{{"Status", 0}, {"BizResult", nullptr}}, "面额获取失败"},
  };
  for (const auto& c : faces) {
    SCOPED_TRACE(c.envelope.dump());
    reply("zamet.trade.order.category.get", c.envelope);
    auto request = send<NetPointSubCardModel>(NetPointSubCardModel::getPointSubCateParaInfo("105"));
    EXPECT_FALSE(request->isExistRechageNum);
    EXPECT_EQ(request->FeedBackResult.stringValue(), c.text);
  }

  reply("zamet.trade.order.card.fast2.get", {{"Status", 0}, {"BizResult", json::array()}});
  auto none = send<NetRechargeTypeModel>(NetRechargeTypeModel::netRechargeTypeParaInfo("105", "10502"));
  EXPECT_FALSE(none->isExistRechargeType);
  EXPECT_EQ(none->FeedBackResult.stringValue(), "暂无该面值下充值方式");
  // A record whose Type has no label is still a usable method: the flag is set and only
  // rechargeTypeName stays nil, so a caller must cope with a missing name.
  reply("zamet.trade.order.card.fast2.get",
        {{"Status", 0}, {"BizResult", json::array({{{"BizOfferId", "X1"}, {"Type", "GiftPrice"}}})}});
  auto other = send<NetRechargeTypeModel>(NetRechargeTypeModel::netRechargeTypeParaInfo("105", "10502"));
  ASSERT_TRUE(other->isExistRechargeType);
  EXPECT_TRUE(other->dataType.front()->rechargeTypeName.isNil()) << "another type keeps no label";

  // The QQ services are fetched through the same method as the games, yet the same empty list
  // gives a different text here. A null BizResult is told apart from an empty list and gives the
  // connection text.
  reply("zamet.lm.game.get", {{"Status", 0}, {"BizResult", json::array()}});
  auto services = NetRestDoBaseModel::create<NetQQCateModel>();
  run(services, json::object());
  EXPECT_FALSE(services->isExistCate);
  EXPECT_EQ(services->FeedBackResult.stringValue(), "服务列表获取失败") << "not the connection text";
  reply("zamet.lm.game.get", {{"Status", 0}, {"BizResult", nullptr}});
  // A new request object is made for the second run, so no text or flag of the first one can carry
  // over into the check.
  run(services = NetRestDoBaseModel::create<NetQQCateModel>(), json::object());
  EXPECT_EQ(services->FeedBackResult.stringValue(), "连接失败，请重新获取");
}

TEST_F(RechargeRequestsTest, TheDescriptionReadsTheInnerRefusalAndAnEmptyItemList) {
  auto offer = send<NetBizDetailModel>(NetBizDetailModel::getPointDetailWithBizId("DK26010001"));
  ASSERT_TRUE(offer->isExistBizDetail);
  EXPECT_EQ(offer->arrModel[2]->ItemName.stringValue(), "BizOfferName");

  struct Case {
    json envelope;
    bool exists;
    const char* text;
  };
  // The inner object has its own Status and FeedBackResult. In the first case the inner text x is
  // shown and the outer 外层 is passed over. Items set to null is a failure, whereas an empty Items
  // list is a valid description with nothing in it and leaves the text empty.
  const Case cases[] = {
      {{{"Status", 0}, {"FeedBackResult", "外层"}, {"BizResult", {{"Status", 1}, {"FeedBackResult", "x"}}}}, false, "x"},
      {{{"Status", 0}, {"BizResult", {{"Status", 0}, {"Items", nullptr}}}}, false, "订单页获取失败"},
      {{{"Status", 0}, {"BizResult", {{"Status", 0}, {"FeedBackResult", "无描述"}}}}, false, "无描述"},
      {{{"Status", 0}, {"BizResult", nullptr}}, false, "订单页获取失败"},
      {{{"Status", 0}, {"BizResult", {{"Status", 0}, {"Items", json::array()}}}}, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.envelope.dump());
    reply("Zamet.trade.order.card.desc", c.envelope);
    auto request = send<NetBizDetailModel>(NetBizDetailModel::getPointDetailWithBizId("DK26010001"));
    EXPECT_EQ(request->isExistBizDetail, c.exists);
    EXPECT_EQ(request->FeedBackResult.stringValue(), c.text);
    // Holds for the successful case too, so isExistBizDetail does not promise that arrModel has a
    // first entry.
    EXPECT_TRUE(request->arrModel.empty());
  }
}

TEST_F(RechargeRequestsTest, APostNamesTheNewOrderOrSaysWhyNot) {
  struct Case {
    json envelope;
    bool made;
    const char* text;
  };
  // An order counts as made only when the inner answer succeeds and names a Key. An empty outer
  // FeedBackResult is treated like a missing one and gives way to the built-in text, while 稍后再试 is
  // passed through. The success text ok is kept as well, so a filled text is no sign of failure.
  const Case cases[] = {
      {{{"Status", 0}, {"BizResult", {{"Status", 0}, {"Key", 123}, {"ServiceType", 2}, {"FeedBackResult", "ok"}}}}, true, "ok"},
      {{{"Status", 0}, {"BizResult", {{"Status", 1}, {"FeedBackResult", "库存不足"}}}}, false, "库存不足"},
      {{{"Status", 0}, {"BizResult", nullptr}, {"FeedBackResult", ""}}, false, "订单获取失败，请重新获取"},
      {{{"Status", 0}, {"BizResult", nullptr}, {"FeedBackResult", "稍后再试"}}, false, "稍后再试"},
      // A served post that names no order made nothing that could be paid.
      {{{"Status", 0}, {"BizResult", {{"Status", 0}}}}, false, "订单获取失败，请重新获取"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.envelope.dump());
    reply("Zamet.trade.order.card.post", c.envelope);
    auto post = send<NetPostBizModel>(json{{"bizofferId", "DK26010002"}});
    EXPECT_EQ(post->isPostOk, c.made);
    EXPECT_EQ(post->FeedBackResult.stringValue(), c.text);
    // The model is null unless the post succeeded, so isPostOk has to be checked before the model
    // is read.
    EXPECT_EQ(post->model != nullptr, c.made);
    if (c.made) {
      EXPECT_EQ(post->model->Key.stringValue(), "123");
      EXPECT_EQ(post->model->ServiceType.json(), 2);
      EXPECT_TRUE(post->model->Channels.isNil());
    }
  }
}

TEST_F(RechargeRequestsTest, AnOrderPostThatFailsIsNotSentAgain) {
  sim::Fault dropped;
  dropped.dropConnection = true;
  marketplace->setFault("Zamet.trade.order.card.post", dropped);
  auto post = NetRestDoBaseModel::create<NetPostBizModel>();
  // Three retries are asked for on purpose, to show that an order post disregards them. When a
  // connection drops, the sender can't tell whether the order was made, and a second send could
  // create a second order.
  post->ReTryCount = 3;
  auto outcome = run(post, json{{"bizofferId", "DK26010002"}});
  EXPECT_EQ(outcome->failures, 1);
  // One failure reported to the caller and one call received: the post was neither repeated nor
  // silently dropped.
  EXPECT_EQ(received("Zamet.trade.order.card.post").size(), 1u);
}

TEST_F(RechargeRequestsTest, TheOrderParametersLeaveOutWhatIsAbsent) {
  PointOrderFillModel order;
  order.BizOfferId = "DK26010005";
  order.Quantity = 2;
  // Spaces typed into the phone number are removed before sending, giving 13800138000. The QQ
  // account below keeps its space, so the cleaning applies to Tel and not to AccountCard.
  order.userPhoneNumberValue = "138 0013 8000";
  order.accountValue = "player1";
  EXPECT_EQ(NetPostBizModel::getPointCardParaInfoWithPointModel(order).json(),
            (json{{"bizofferId", "DK26010005"}, {"BuyNum", 2}, {"Tel", "13800138000"}, {"AccountCard", "player1"}}));
  // A QQ order has a fixed quantity, sent as the text 1, whereas the point card order passes on
  // its own Quantity as the number 2.
  EXPECT_EQ(NetPostBizModel::getQQOrderParaInfo("QB26010001", "12345 6").json(),
            (json{{"bizofferId", "QB26010001"}, {"BuyNum", "1"}, {"AccountCard", "12345 6"}}));
}

TEST_F(RechargeRequestsTest, TheMarketplaceRefusesAQuantityPastTheLimitAndHoldsNoCardsBeforePayment) {
  const std::string token = logIn();
  // Eleven is over this offer's limit, and the refusal arrives as an ordinary answer with a text.
  // The same offer with a quantity of 2 is accepted next.
  auto refused = send<NetPostBizModel>(json{{"bizofferId", "DK26010002"}, {"BuyNum", "11"}, {"Tel", "13800138000"}}, token);
  EXPECT_FALSE(refused->isPostOk);
  EXPECT_EQ(refused->FeedBackResult.stringValue(), "购买数量有误");
  auto post = send<NetPostBizModel>(json{{"bizofferId", "DK26010002"}, {"BuyNum", "2"}, {"Tel", "13800138000"}}, token);
  ASSERT_TRUE(post->isPostOk) << post->FeedBackResult.stringValue();
  const std::string orderId = post->model->Key.stringValue();
  // The order is looked up by the Key that the post returned and is read inside the callback,
  // while the state is at hand. Its total of 55.80 for two pieces means 27.90 each.
  marketplace->withState([&](sim::MarketplaceState& state) {
    json& order = *state.orderById(orderId);
    EXPECT_EQ(order["TotalPrice"], "55.80");
    EXPECT_EQ(order["BasicType"], 5);
    EXPECT_EQ(order["CardType"], 2);
    EXPECT_FALSE(order.contains("CardMemberList")) << "no cards before payment";
  });
}

}  // namespace
}  // namespace vorn::test
