/*
 * Checks phone credit, mobile data and QQ top-ups: first which offer a number is given, then which
 * orders are accepted and how they appear in the histories. Lookups run without a token, while
 * orders and histories are made as a logged-in user. A refusal mostly shows inside BizResult, as
 * null or as a Status of its own, so the tests look past the envelope's Status.
 */
#include "MethodFixture.h"
#include "sim/MarketplaceState.h"

namespace vorn::test {
namespace {

using nlohmann::json;

const char* const kLookup = "Zamet.trade.order.card.fast.get";
const char* const kFlow = "zamet.vendor.card.flowsize.post";
const char* const kPost = "Zamet.trade.order.card.post";
const char* const kPhoneHistory = "zamet.trade.card.mobilehistory.get";
const char* const kQQHistory = "Zamet.trade.card.qqhistory.get";

class MobileRechargeMethodsTest : public TwoUserMethodTest {};

TEST_F(MobileRechargeMethodsTest, ANumbersOperatorAndProvinceDecideItsOffers) {
  const json offer = call(kLookup, {{"mobile", "13300001111"}, {"subCateValue", "30"}}, "", "2.0")["BizResult"];
  EXPECT_EQ(offer["BizofferId"], "HF2601CT30");
  EXPECT_EQ(offer["GameName"], "电信");
  EXPECT_EQ(offer["AreaName"], "北京");
  EXPECT_EQ(offer["AreaId"], 11);
  EXPECT_EQ(offer["Price"], "29.85");
  // The first number has a prefix that matches no offer, the second is a good number with a face
  // value that is not sold. Both are successful calls with a null result and a text to show the
  // user.
  for (const json& para : {json{{"mobile", "12300001111"}, {"subCateValue", "30"}},
                           json{{"mobile", "13300001111"}, {"subCateValue", "40"}}}) {
    SCOPED_TRACE(para.dump());
    const json reply = call(kLookup, para, "", "2.0");
    EXPECT_EQ(reply["Status"], 0);
    EXPECT_TRUE(reply["BizResult"].is_null());
    EXPECT_FALSE(reply.value("FeedBackResult", "").empty());
  }
  // Without a FlowSize the reply lists the sizes on sale and names no offer; the offer id comes
  // only once a size of the number's own operator is asked for, as with CU500 below.
  const json sizes = call(kFlow, {{"Mobile", "18600001111"}})["BizResult"];
  EXPECT_EQ(sizes["Operators"], "联通");
  EXPECT_EQ(sizes["Flow"].size(), 3u);
  EXPECT_FALSE(sizes.contains("BizOfferID"));
  EXPECT_TRUE(call(kFlow, {{"Mobile", "18600001111"}, {"FlowSize", "CM500"}})["BizResult"].is_null())
      << "a size of another operator";
  EXPECT_EQ(call(kFlow, {{"Mobile", "18600001111"}, {"FlowSize", "CU500"}})["BizResult"]["BizOfferID"], "LL2601CU500");

  // A number whose data is not sold: its place, but empty lists; its credit has no offer either.
  const json none = call(kFlow, {{"Mobile", "17012345678"}})["BizResult"];
  EXPECT_EQ(none["Operators"], "虚拟运营商");
  EXPECT_EQ(none["Flow"], json::array());
  EXPECT_EQ(none["Range"], json::array());
  EXPECT_TRUE(call(kLookup, {{"mobile", "17012345678"}, {"subCateValue", "30"}}, "", "2.0")["BizResult"].is_null());
}

TEST_F(MobileRechargeMethodsTest, OrdersMustFitTheirNumberAndJoinTheHistory) {
  // No token is sent, so the envelope itself carries the refusal.
  EXPECT_EQ(call(kPhoneHistory, json::object())["Status"], 50);
  const json refusals[] = {
      {{"AreaId", "11"}, {"BizOfferId", "HF2601CM50"}, {"AccountCard", "13300001111"}},  // a 电信 number
      {{"AreaId", "44"}, {"BizOfferId", "HF2601CT50"}, {"AccountCard", "13300001111"}},  // another province
      {{"AreaId", "9"}, {"BizOfferId", "LL2601CT500"}, {"AccountCard", "13300001111"}},  // no such range
      {{"bizofferId", "QB260130101"}, {"BuyNum", "1"}, {"AccountCard", "12a45"}},
      {{"bizofferId", "QB260130101"}, {"BuyNum", "2"}, {"AccountCard", "12345"}},
  };
  for (const auto& para : refusals) {
    SCOPED_TRACE(para.dump());
    // The refusals are posted as the seller, whose phone history is read further down.
    EXPECT_EQ(call(kPost, para, seller)["BizResult"]["Status"], 1);
  }
  // The same number as in the refused rows, now with the area and operator that the lookup gave
  // for it: 11 and a CT offer.
  const json made = call(kPost, {{"AreaId", "11"}, {"BizOfferId", "HF2601CT50"}, {"AccountCard", "13300001111"}}, seller);
  ASSERT_EQ(made["BizResult"]["Status"], 0);
  // Exactly one entry, so the refused orders for this number left nothing in the history.
  EXPECT_EQ(call(kPhoneHistory, json::object(), seller)["BizResult"], (json::array({{{"MobileNum", "13300001111"}}})));
  // Placed by the buyer, under an offer whose numbers are listed with gm 302. The account is sent
  // as text and comes back as a number.
  ASSERT_EQ(call(kPost, {{"bizofferId", "QB260130201"}, {"BuyNum", "1"}, {"AccountCard", "55555"}}, buyer)["BizResult"]["Status"], 0);
  const json qq = call(kQQHistory, {{"gm", "302"}}, buyer)["BizResult"];
  EXPECT_EQ(qq, (json::array({{{"QqNum", 55555}}}))) << "the type's own numbers, newest first";
  // The 301 list has its own two entries, and the order just placed is not added to them.
  EXPECT_EQ(call(kQQHistory, {{"gm", "301"}}, buyer)["BizResult"].size(), 2u);
}

}  // namespace
}  // namespace vorn::test
