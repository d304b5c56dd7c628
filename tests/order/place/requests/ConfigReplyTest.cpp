/*
 * Feeds hand-made replies to the order, consignment, account and role requests and checks what
 * they leave in the request and in the shared order model. A reply goes in through the fixture's
 * helper, which parses it; setOrderConfigModel then copies the configuration into a model, so that
 * call has to come second. The opposite direction is checked as well: the parameters built from a
 * model for creating orders and for saving roles. No server takes part.
 */
#include "order/place/records/OrderConfigModel.h"
#include "order/place/requests/NetAccountBizDetailModel.h"
#include "order/place/requests/NetGoldBizDetailModel.h"
#include "order/place/requests/NetOrderConfigModel.h"
#include "order/place/requests/NetOrderCreatModel.h"
#include "order/place/requests/NetReceiverInfoRequests.h"
#include "payment/records/DataPayModel.h"
#include "platform/core/Json.h"
#include "support/AppTest.h"

namespace {

using platform::Json;
using vorn::NetRestDoBaseModel;
using vorn::Money;
using vorn::OrderConfigModel;
using vorn::Rate;

class ConfigReplyTest : public vorn::test::AppTest {
 protected:
  // Wraps the business part in the outer envelope and hands it straight to the request's finish
  // handler, so parsing runs before this returns. A refusal can thus be made in two places: by a
  // nonzero status here, or by a code inside biz.
  template <class Request>
  std::shared_ptr<Request> replied(const Json& biz, int status = 0) {
    auto request = NetRestDoBaseModel::create<Request>();
    request->downFinishConfigDataWith(Json{{"Status", status}, {"BizResult", biz}});
    return request;
  }
  // GoogleTest builds a new fixture for each test, so this starts unfilled every time. Tests that
  // apply a second reply make a model of their own, lest values of the first remain.
  std::shared_ptr<OrderConfigModel> model = std::make_shared<OrderConfigModel>();
};

TEST_F(ConfigReplyTest, AGuaranteeTradeAsksTheFlaggedFieldsAndAlwaysTheContact) {
  // Flags count as set when they are 1, as a number or as text; 2 and 0 ask nothing. QQ and phone
  // have no flag here and are asked all the same.
  auto request = replied<vorn::NetOrderConfigModel>(
      {{"IsSucceed", 1},         {"BizOfferName", "金币"},       {"GameName", "阿露娜远航"}, {"GameAreaName", ""},
       {"GameServerName", "白帆湾"}, {"Quantity", "12"},           {"BaoXianRate", 5},         {"BaoXianMinMoney", 1},
       {"BaoXianMaxMoney", "100"}, {"IsSupportRoleGrade", 2},      {"IsSupportRole", "1"},     {"IsShowNickname", 0}});
  request->setOrderConfigModel(model);
  EXPECT_EQ(model->inputDict.json(),
            (Json{{"ReceivingRole", "收货角色名"}, {"BuyerQQ", "QQ"}, {"BuyerTel", "您的电话"}}))
      << "a flag of 2 asks nothing";
  // The rate comes as a percentage in this reply: 5 is 5/100, or 50000 millionths. The consignment
  // reply below sends the same rate as the fraction 0.05.
  EXPECT_EQ(model->IndemnityRate, Rate::fromMillionths(50000));
  EXPECT_TRUE(model->isIndemnity);
  EXPECT_EQ(model->MinIndemnityPrice, Money::parse("1"));
  EXPECT_EQ(model->MaxIndemnityPrice, Money::parse("100"));
  EXPECT_EQ(model->commodityQty, 12);
  // The empty area name is dropped together with its slash.
  EXPECT_EQ(model->gameInfo.stringValue(), "阿露娜远航/白帆湾");
  EXPECT_EQ(model->cellHeightOfTitle, 48);

  auto none = replied<vorn::NetOrderConfigModel>({{"IsSucceed", 1}});
  auto plain = std::make_shared<OrderConfigModel>();
  none->setOrderConfigModel(plain);
  // The two are the contacts, QQ and phone.
  EXPECT_EQ(plain->inputDict.count(), 2u);
  EXPECT_FALSE(plain->isIndemnity);
  EXPECT_FALSE(plain->MaxIndemnityPrice) << "a maximum not sent is no bound";
}

TEST_F(ConfigReplyTest, AConsignmentReadsItsItemsByName) {
  // Items are found by ItemName, not by position. One that asks for a role field carries its label
  // in ItemTitle: RoleId has an empty title and is not asked, ReceivingRole has one and is.
  Json items = Json::array({{{"ItemName", "BizOfferName"}, {"ItemValue", "金币 100万"}},
                            {{"ItemName", "UnitPrice"}, {"ItemValue", "12.5"}},
                            {{"ItemName", "Quantity"}, {"ItemValue", 0}},
                            {{"ItemName", "PostSaleIndemnityRate"}, {"ItemValue", 0.05}},
                            {{"ItemName", "RoleId"}, {"ItemTitle", ""}},
                            {{"ItemName", "ReceivingRole"}, {"ItemTitle", "角色名"}},
                            {{"ItemName", "BuyMode"}, {"ItemValue", "x"}}});
  auto request = replied<vorn::NetGoldBizDetailModel>({{"ErrMessage", ""}, {"ObjectData", {{"Items", items}}}});
  ASSERT_TRUE(request->isExistBizDetail);
  // A value other than 1, so that the check below shows the item's 0 overwriting it.
  model->commodityQty = 7;
  request->setOrderConfigModel(model);
  EXPECT_EQ(model->commodityTitle.stringValue(), "金币 100万");
  EXPECT_EQ(model->singlePrice, Money::parse("12.5"));
  EXPECT_EQ(model->commodityQty, 1) << "a quantity of 0 counts as 1";
  EXPECT_EQ(model->IndemnityRate, Rate::fromMillionths(50000));
  EXPECT_FALSE(model->isIndemnity) << "no PostSaleIndemnity item";
  // Unlike the guarantee trade, the contacts are not added on their own.
  EXPECT_EQ(model->inputDict.json(), (Json{{"ReceivingRole", "角色名"}}));

  // A title 5 points wider than the row's value of 220 points: two lines there, though one in the
  // screen's width less 93.
  auto wide = replied<vorn::NetGoldBizDetailModel>(
      {{"ObjectData", {{"Items", Json::array({{{"ItemName", "BizOfferName"}, {"ItemValue", "破军刀暴击加成 全属性满强化+15"}},
                                              {{"ItemName", "GameInfo"}, {"ItemValue", "阿露娜远航/电信一区/星港码头"}}})}}}});
  auto twoLines = std::make_shared<OrderConfigModel>();
  wide->setOrderConfigModel(twoLines);
  // The second line adds 19 points to the 48 of a single line, which the game info below still
  // fits.
  EXPECT_EQ(twoLines->cellHeightOfTitle, 67) << "measured at the width the row draws it in";
  EXPECT_EQ(twoLines->cellHeightOfGameInfo, 48);

  auto noQuantity = replied<vorn::NetGoldBizDetailModel>({{"ObjectData", {{"Items", Json::array()}}}});
  auto kept = std::make_shared<OrderConfigModel>();
  // Without a Quantity item the model's own quantity must stand; only an item that is present,
  // even with 0, replaces it.
  kept->commodityQty = 9;
  noQuantity->setOrderConfigModel(kept);
  EXPECT_EQ(kept->commodityQty, 9);

  struct Refusal {
    Json biz;
    int status;
    bool usable;
    const char* message;
  };
  // A null message gets the request's own text, and a message that was sent is kept. Only the last
  // reply has a proper Items array, so there it is the status of 5 alone that refuses it.
  const Refusal replies[] = {{{{"ErrMessage", nullptr}, {"ObjectData", nullptr}}, 0, false, "获取失败"},
                             {{{"ErrMessage", "下架了"}, {"ObjectData", {{"Items", nullptr}}}}, 0, false, "下架了"},
                             {{{"ErrMessage", "x"}}, 0, false, "x"},  // no configuration sent
                             {{{"ErrMessage", "z"}, {"ObjectData", Json::object()}}, 0, false, "z"},
                             {{{"ErrMessage", "w"}, {"ObjectData", {{"Items", "none"}}}}, 0, false, "w"},
                             {{{"ErrMessage", "y"}, {"ObjectData", {{"Items", Json::array()}}}}, 5, false, "y"}};
  for (const auto& r : replies) {
    SCOPED_TRACE(r.biz.dump());
    auto reply = replied<vorn::NetGoldBizDetailModel>(r.biz, r.status);
    EXPECT_EQ(reply->isExistBizDetail, r.usable);
    EXPECT_EQ(reply->ErrMessage.stringValue(), r.message);
  }
}

TEST_F(ConfigReplyTest, AnAccountTradeKeepsItsDictionaryServicesWithoutMarkup) {
  // The middle entry is not an object and is skipped, which leaves two services in their order.
  // The tags go from the explanation but the words between them stay.
  Json services = Json::array({{{"Id", "a"}, {"Name", "角色分离"}, {"Price", "20"}, {"BuyerExplain", "<p>分离<b>角色</b></p>说明"}},
                               "text",
                               {{"Id", "b"}, {"Name", "修改战网"}, {"PageHint", ""}}});
  auto request = replied<vorn::NetAccountBizDetailModel>(
      {{"IsSucceed", 1}, {"BizOferName", "满级帐号"}, {"BaoXianRate", 0}, {"IncrementConfigs", services}});
  // Both prices start nonzero to show that applying the reply resets them, even though it names
  // neither.
  model->IncrementPrice = *Money::parse("30");
  model->singlePrice = *Money::parse("99");
  request->setOrderConfigModel(model);
  ASSERT_EQ(model->IncrementConfigArray.size(), 2u);
  EXPECT_EQ(model->IncrementConfigArray[0]->BuyerExplain.stringValue(), "分离角色说明");
  EXPECT_EQ(model->IncrementConfigArray[1]->Id.stringValue(), "b");
  EXPECT_EQ(model->commodityTitle.stringValue(), "满级帐号");
  EXPECT_TRUE(model->singlePrice.isZero()) << "no Price";
  EXPECT_TRUE(model->IncrementPrice.isZero());
  EXPECT_FALSE(model->isIndemnity);
  EXPECT_TRUE(model->inputDict.isNil()) << "an account trade asks no role";
}

TEST_F(ConfigReplyTest, CreationParametersLeaveOutWhatIsAbsent) {
  model->BizOfferId = "YX1";
  model->Quantity = "2";
  model->ReceivingRole = "";
  model->BuyerTel = "138 0000 0001";
  // An empty text is still sent, as BuyerGameRole shows; only fields never set are left out. The
  // phone keeps its blanks here and in the consignment post, while the account order below strips
  // them.
  Json guarantee = vorn::NetOrderCreatModel::getParaInfoWithModel(model).json();
  EXPECT_EQ(guarantee, (Json{{"BizOfferId", "YX1"}, {"Quantity", "2"}, {"BuyerGameRole", ""},
                             {"BuyerTel", "138 0000 0001"}, {"IsBuyerBaoXian", false}}));
  Json gold = vorn::NetGoldOrderPostModel::getParaInfoWithModel(model).json();
  EXPECT_EQ(gold["buyerTelephone"], "138 0000 0001");
  EXPECT_FALSE(gold.contains("UserId"));

  auto service = vorn::OrderIdIncrementModel::initWithDict(
      Json{{"Id", "a"}, {"Name", "角色分离"}, {"NeedInfo", Json::array({{{"Key", "角色名"}}})}});
  model->IncrementConfigArray = {service};
  Json account = vorn::NetIDOrderCreatModel::getParaInfoWithModel(model).json();
  EXPECT_EQ(account["BuyerTel"], "13800000001");
  EXPECT_EQ(account["IncrementItems"], Json::array()) << "no service chosen";
  // The model's array holds this same object, so the flag set now is seen by the next call without
  // assigning the array again. The flag itself is not among the parameters sent.
  service->isSeletedIncrement = true;
  account = vorn::NetIDOrderCreatModel::getParaInfoWithModel(model).json();
  EXPECT_EQ(account["IncrementItems"],
            Json::array({{{"Id", "a"}, {"Name", "角色分离"}, {"NeedInfo", Json::array({{{"Key", "角色名"}}})}}}));
}

TEST_F(ConfigReplyTest, AConsignmentPostNeedsObjectData) {
  auto posted = replied<vorn::NetGoldOrderPostModel>({{"ErrMessage", ""}, {"ObjectData", {{"OrderId", 5001}}}});
  ASSERT_TRUE(posted->isPostOK);
  EXPECT_EQ(posted->model->OrderId.intValue(), 5001);
  // An empty object, no business part at all, and text in place of the object: each leaves the
  // post not OK although the status is 0.
  for (const Json& biz : {Json{{"ErrMessage", ""}, {"ObjectData", Json::object()}}, Json(nullptr),
                          Json{{"ObjectData", "5001"}}}) {
    SCOPED_TRACE(biz.dump());
    EXPECT_FALSE(replied<vorn::NetGoldOrderPostModel>(biz)->isPostOK);
  }
}

TEST_F(ConfigReplyTest, RoleListsAreReadIntoRecords) {
  Json r1{{"Id", "1"}, {"UserId", "10001"}, {"GameId", "101"}, {"ReceivingRole", "甲"}};
  Json r2{{"Id", "2"}, {"UserId", "10001"}, {"GameId", ""}};
  Json r3{{"Id", "3"}, {"UserId", "10001"}, {"GameId", "102"}};
  // The roles come as lists within a list and are flattened in order. The second has an empty
  // GameId and is dropped, so serials 1 and 3 remain.
  auto all = replied<vorn::NetReceiverInfoUserGet>({{"code", 0}, {"Response", Json::array({Json::array({r1, r2}), Json::array({r3})})}});
  ASSERT_TRUE(all->receiveArray);
  ASSERT_EQ(all->receiveArray->size(), 2u);
  EXPECT_EQ((*all->receiveArray)[0]->serial.stringValue(), "1");
  EXPECT_EQ((*all->receiveArray)[0]->userId.stringValue(), "10001");
  EXPECT_EQ((*all->receiveArray)[1]->serial.stringValue(), "3");

  Json many = Json::array();
  // Of 600 roles in one reply, 500 are kept.
  for (int i = 0; i < 600; ++i) many.push_back({{"Id", std::to_string(i)}, {"GameId", "101"}});
  EXPECT_EQ(replied<vorn::NetReceiverInfoUserGet>({{"code", 0}, {"Response", Json::array({many})}})->receiveArray->size(), 500u);
  // A successful reply whose Response is not a list still yields a list, an empty one. A refused
  // reply leaves it unset, as the next test checks, so callers can tell the two apart.
  EXPECT_TRUE(replied<vorn::NetReceiverInfoUserGet>({{"code", 0}, {"Response", "x"}})->receiveArray->empty());

  // This request takes a flat list, skips entries that are not objects, and leaves its list unset
  // when the reply holds no role.
  auto one = replied<vorn::NetReceiverInfoGet>({{"code", 0}, {"Response", Json::array({r1, "text", r3})}});
  ASSERT_TRUE(one->receiveList);
  EXPECT_EQ(one->receiveList->size(), 2u);
  EXPECT_FALSE(replied<vorn::NetReceiverInfoGet>({{"code", 0}, {"Response", Json::array()}})->receiveList);
}

TEST_F(ConfigReplyTest, RefusalsWithoutATextGetTheRequestsOwn) {
  // The outer status is 0 in these replies; the nonzero code inside is what refuses them. A
  // missing message is treated like an empty one.
  EXPECT_EQ(replied<vorn::NetReceiverInfoUserGet>({{"code", 3}, {"message", ""}})->message.stringValue(), "收货角色列表获取失败");
  EXPECT_EQ(replied<vorn::NetReceiverInfoUserGet>({{"code", 3}, {"message", "忙"}})->message.stringValue(), "忙");
  EXPECT_FALSE(replied<vorn::NetReceiverInfoUserGet>({{"code", 3}})->receiveArray);
  EXPECT_EQ(replied<vorn::NetReceiverInfoCreate>({{"code", 1}})->message.stringValue(), "收货信息保存失败，请重试");
  EXPECT_EQ(replied<vorn::NetReceiverInfoUpdate>({{"code", 1}})->message.stringValue(), "更新收货信息失败，请重试");
  EXPECT_EQ(replied<vorn::NetReceiverInfoDelete>({{"code", 1}})->message.stringValue(), "删除收货信息失败，请重试");
  // This request has no text of its own, so its message stays nil and a caller must be ready for
  // that.
  EXPECT_TRUE(replied<vorn::NetReceiverInfoGet>({{"code", 1}})->message.isNil());
}

TEST_F(ConfigReplyTest, RoleParametersLeaveOutAbsentFields) {
  model->GameId = "101";
  model->ReceivingRole = "甲";
  Json create = vorn::NetReceiverInfoCreate::getReceiverInfoCreateWithModel(model).json();
  EXPECT_EQ(create, (Json{{"GameId", "101"}, {"ReceivingRole", "甲"}}));
  // The model's serial becomes the Id that names the role to update. Deleting without a serial
  // yields no parameters at all, not an empty Id.
  model->serial = "88";
  EXPECT_EQ(vorn::NetReceiverInfoUpdate::getParamterWithOrderConfigModel(model).json()["Id"], "88");
  EXPECT_EQ(vorn::NetReceiverInfoDelete::getReceiverInfoDeleteParamterWithSerial({}).json(), Json::object());
}

}  // namespace
