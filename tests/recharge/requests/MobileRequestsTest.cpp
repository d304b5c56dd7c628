/*
 * Sends the phone, QQ and mobile data requests to the local marketplace and checks what each one
 * makes of the answer. A static builder usually prepares the parameters, send() runs the request,
 * and the test then reads its flag, its records or its FeedBackResult. Seeded answers come first
 * in a test; reply() then puts a fixed envelope in place of the method's handler, so the order of
 * these steps matters. Where the sent parameters count, received() shows what reached the
 * marketplace, the latest call last.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "recharge/records/DataBizofferIdModel.h"
#include "recharge/records/DataGameCategoryModel.h"
#include "recharge/requests/NetFlowSizeModel.h"
#include "recharge/requests/NetGetBizofferIdModel.h"
#include "recharge/requests/NetPhoneHistoryModel.h"
#include "recharge/requests/NetQQHistoryModel.h"
#include "recharge/requests/NetQQSubCateModel.h"
#include "session/NetCenter.h"
#include "sim/MarketplaceState.h"
#include "RechargeRequestsTest.h"

namespace vorn::test {
namespace {

using nlohmann::json;

// Adds nothing to the base; it gives these tests a suite name of their own, apart from the tests
// that use RechargeRequestsTest directly.
class MobileRequestsTest : public RechargeRequestsTest {};

TEST_F(MobileRequestsTest, TheOfferLookupKeepsTheRecordAndOnlyARecordSetsTheFlag) {
  auto phone = send<NetGetBizofferIdModel>(NetGetBizofferIdModel::getPhoneBizofferWithPhoneNumber("13800138000", "50"));
  ASSERT_TRUE(phone->isExistBizofferID);
  EXPECT_EQ(phone->model->BizofferId.stringValue(), "HF2601CM50");
  EXPECT_EQ(phone->model->Price.json(), "49.50");
  EXPECT_TRUE(phone->model->AreaId.isNumber());
  EXPECT_EQ(received("Zamet.trade.order.card.fast.get").back(), (json{{"mobile", "13800138000"}, {"subCateValue", "50"}}));

  // Both lookups go to the same method; the QQ one is told apart by its parameters and by the
  // version text passed here.
  auto qq = send<NetGetBizofferIdModel>(NetGetBizofferIdModel::getQQBizofferIdWithParaInfo("301", "30102"), "",
                                        NetGetBizofferIdModel::kQQVersion);
  ASSERT_TRUE(qq->isExistBizofferID);
  EXPECT_EQ(qq->model->BizofferId.stringValue(), "QB260130102");
  EXPECT_EQ(received("Zamet.trade.order.card.fast.get").back()["ga"], " ") << "a single space";

  struct Case {
    json envelope;
    bool exists;
    const char* feedBack;
  };
  // Only an object in BizResult counts as a record. The third case has a price but no offer id and
  // still sets the flag, so a true flag alone does not promise a BizofferId; the array in the last
  // case sets nothing.
  const Case cases[] = {{{{"Status", 0}, {"BizResult", nullptr}, {"FeedBackResult", "暂不支持"}}, false, "暂不支持"},
                        {{{"Status", 0}, {"BizResult", nullptr}}, false, ""},
                        {{{"Status", 0}, {"BizResult", {{"Price", "1"}}}}, true, ""},
                        {{{"Status", 0}, {"BizResult", json::array({1})}}, false, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.envelope.dump());
    reply("Zamet.trade.order.card.fast.get", c.envelope);
    auto request = send<NetGetBizofferIdModel>(NetGetBizofferIdModel::getPhoneBizofferWithPhoneNumber("1", "20"));
    EXPECT_EQ(request->isExistBizofferID, c.exists);
    // The model must exist even when no record came, because it carries the refusal text that is
    // read here.
    EXPECT_EQ(request->model->FeedBackResult.stringValue(), c.feedBack);
    EXPECT_TRUE(request->model->BizofferId.isNil()) << "a record without an offer id names none";
  }
}

TEST_F(MobileRequestsTest, HistoriesAreTheNumbersAsTextsOrSayWhyNot) {
  const std::string token = logIn();
  auto phones = send<NetPhoneHistoryModel>(json::object(), token);
  ASSERT_TRUE(phones->isExistHistory);
  EXPECT_EQ(phones->phoneNumArr.front(), "13800138000");
  auto qq = send<NetQQHistoryModel>(json{{"gm", "301"}}, token);
  ASSERT_TRUE(qq->isExistHistory);
  EXPECT_EQ(qq->qqNumArr, (std::vector<std::string>{"10001234", "88886666"})) << "numbers become their digits";

  // For phone numbers an empty list and an empty object give the same text.
  for (const json& empty : {json::array(), json::object()}) {
    reply("zamet.trade.card.mobilehistory.get", {{"Status", 0}, {"BizResult", empty}});
    auto none = send<NetPhoneHistoryModel>(json::object(), token);
    EXPECT_FALSE(none->isExistHistory);
    EXPECT_EQ(none->FeedBackResult.stringValue(), "暂无历史记录");
  }
  // For QQ numbers the two differ: an empty list means no history yet, while an object in place of
  // the list is a failed fetch. A FeedBackResult sent along with the object replaces the built-in
  // text.
  reply("Zamet.trade.card.qqhistory.get", {{"Status", 0}, {"BizResult", json::array()}});
  EXPECT_EQ(send<NetQQHistoryModel>(json{{"gm", "301"}}, token)->FeedBackResult.stringValue(), "当前没有历史记录");
  reply("Zamet.trade.card.qqhistory.get", {{"Status", 0}, {"BizResult", json::object()}});
  EXPECT_EQ(send<NetQQHistoryModel>(json{{"gm", "301"}}, token)->FeedBackResult.stringValue(), "获取QQ历史记录失败");
  reply("Zamet.trade.card.qqhistory.get", {{"Status", 0}, {"BizResult", json::object()}, {"FeedBackResult", "忙"}});
  EXPECT_EQ(send<NetQQHistoryModel>(json{{"gm", "301"}}, token)->FeedBackResult.stringValue(), "忙");
}

TEST_F(MobileRequestsTest, TheQQFacesOfAServiceTypeOrTheirText) {
  auto faces = send<NetQQSubCateModel>(NetQQSubCateModel::getQQSubCateParaInfo("301"));
  ASSERT_TRUE(faces->isExistSubCate);
  EXPECT_EQ(faces->dataModel.size(), 3u);
  EXPECT_EQ(faces->dataModel[1]->CateName.stringValue(), "30Q币");
  EXPECT_EQ(received("Zamet.lm.card.categoryType.get").back(), (json{{"Gm", "301"}}));
  // The list holding 1 and 2 is not empty, but none of its entries is an object, so it yields no
  // faces either.
  for (const json& empty : {json::array(), json::object(), json::array({1, 2})}) {
    SCOPED_TRACE(empty.dump());
    reply("Zamet.lm.card.categoryType.get", {{"Status", 0}, {"BizResult", empty}});
    auto none = send<NetQQSubCateModel>(NetQQSubCateModel::getQQSubCateParaInfo("301"));
    EXPECT_FALSE(none->isExistSubCate);
    EXPECT_EQ(none->FeedBackResult.stringValue(), "充值面额信息获取失败");
  }
}

TEST_F(MobileRequestsTest, TheDataLookupTellsTheNumbersPlaceThenTheOfferOfASize) {
  // An absent size or third argument leaves its key out altogether instead of sending an empty
  // text.
  EXPECT_EQ(NetFlowSizeModel::getPhoneBizofferWithPhoneNumber("13800138000", std::nullopt, std::nullopt).json(),
            (json{{"Mobile", "13800138000"}}));
  auto first = send<NetFlowSizeModel>(NetFlowSizeModel::getPhoneBizofferWithPhoneNumber("13800138000", std::nullopt, std::nullopt));
  EXPECT_EQ(first->AreaName.stringValue(), first->Province.stringValue() + "移动");
  EXPECT_EQ(first->Valid.stringValue(), "当月有效");
  ASSERT_TRUE(first->Flow.isArray());
  EXPECT_EQ(first->Flow[0].json(), (json{{"number", "100M"}, {"id", "CM100"}}));
  EXPECT_EQ(first->Range.count(), 2u);
  EXPECT_TRUE(first->BizOfferID.isNil());
  // The second step names a size by its id, as in the id field of a Flow entry, and only then does
  // the answer carry an offer and its price.
  auto second = send<NetFlowSizeModel>(NetFlowSizeModel::getPhoneBizofferWithPhoneNumber("13800138000", "CM500", std::nullopt));
  EXPECT_EQ(second->BizOfferID.stringValue(), "LL2601CM500");
  EXPECT_EQ(second->Price.json(), "29.40");
  EXPECT_EQ(received("zamet.vendor.card.flowsize.post").back(), (json{{"Mobile", "13800138000"}, {"FlowSize", "CM500"}}));
}

}  // namespace
}  // namespace vorn::test
