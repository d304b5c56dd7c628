/*
 * Checks two methods: one sends a page layout unless the client already holds its current stamp,
 * the other counts the questionnaires of a category whose ids lie above the one the client knows.
 * The layout test takes the stamp from a first reply and sends it back in later requests. The
 * count test starts from the seeded questionnaires, then adds one through withState() to see the
 * answer move.
 */
#include "MethodFixture.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/HomeMethods.h"

namespace vorn::test {
namespace {

using nlohmann::json;

const char* const kLayout = "zamet.mobileservice.funcversion.get";
const char* const kCount = "zamet.mobileservice.investigation.count";

class HomeMethodsTest : public TwoUserMethodTest {
 protected:
  std::string origin() const { return "https://127.0.0.1:" + std::to_string(marketplace->port()); }
  static json countBody(const std::string& uid, long long known, long long category = 1) {
    return {{"CategoryId", category}, {"SignTime", "2026-01-15 10:00:00"}, {"investigationId", known}, {"UId", uid}};
  }
};

TEST_F(HomeMethodsTest, TheLayoutComesUnlessTheClientHoldsItsStamp) {
  const json base = {{"FuncVersion", "3.2.0"}, {"DeviceType", "IPhone"}};
  auto reply = call(kLayout, base);
  ASSERT_EQ(reply["Status"], 0);
  const json& layout = reply["BizResult"]["Response"];
  EXPECT_EQ(reply["BizResult"]["code"], 0);
  EXPECT_EQ(layout["Refresh"], 1);
  const json stamp = layout["ModifiedTime"];
  ASSERT_TRUE(stamp.is_string());
  ASSERT_TRUE(layout["BizResult"].is_array());
  // The marketplace's own pictures are http addresses of its picture port (the app takes only
  // those for remote home pictures), which serves them; the app's own picture names stay.
  const json& banner = layout["BizResult"][0]["Element"][0];
  const std::string picture = banner.value("PicUrl", "");
  // rfind with position 0 looks only at the start of the text, so a result of 0 means that it
  // begins with this prefix.
  EXPECT_EQ(picture.rfind("http://127.0.0.1:", 0), 0u) << picture;
  EXPECT_NE(picture.find("/images/home-banner-1.png"), std::string::npos) << picture;
  EXPECT_EQ(getUrl(picture).statusCode, 200);
  EXPECT_EQ(getUrl(picture).contentType, "image/png");
  EXPECT_EQ(layout["BizResult"][1]["Element"][0]["PicUrl"], "index_entry_goods");

  json current = base;
  current["ModifiedTime"] = stamp;
  // The whole Response is compared, so a layout or stamp sent along with Refresh 0 would fail
  // here.
  EXPECT_EQ(call(kLayout, current)["BizResult"]["Response"], (json{{"Refresh", 0}}));
  current["ModifiedTime"] = "2020-01-01 00:00:00";
  EXPECT_EQ(call(kLayout, current)["BizResult"]["Response"]["Refresh"], 1);
  // FuncVersion is left out, which is refused in Status, before any BizResult code matters.
  EXPECT_EQ(call(kLayout, {{"DeviceType", "IPhone"}})["Status"], 60);
}

TEST_F(HomeMethodsTest, TheCountIsOfTheCategorysQuestionnairesNewerThanTheOneKnown) {
  struct Case {
    long long known;
    long long category;
    json response;
  };
  // maxid is the category's highest id whatever the client knows; count covers only the ids above
  // known. In category 1, known 0 gives 2, 31 gives 1 (32 alone) and 32 gives 0, with maxid 32
  // each time. A category without questionnaires gives 0 for both.
  const Case cases[] = {
      {0, 1, {{"count", 2}, {"maxid", 32}}},
      {31, 1, {{"count", 1}, {"maxid", 32}}},
      {32, 1, {{"count", 0}, {"maxid", 32}}},
      {0, 2, {{"count", 1}, {"maxid", 40}}},
      {0, 9, {{"count", 0}, {"maxid", 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.known) + " of " + std::to_string(c.category));
    auto reply = call(kCount, countBody("10001", c.known, c.category), buyer);
    ASSERT_EQ(reply["Status"], 0);
    EXPECT_EQ(reply["BizResult"]["Response"], c.response);
  }
  marketplace->withState([](sim::MarketplaceState& state) { sim::home::addQuestionnaire(state, 35, 1); });
  EXPECT_EQ(call(kCount, countBody("10001", 32), buyer)["BizResult"]["Response"], (json{{"count", 1}, {"maxid", 35}}));
  // Only the token's user asks for the count.
  EXPECT_EQ(call(kCount, countBody("10001", 0))["Status"], 50);
  // The seller's token is a valid login, so the mismatch with UId is refused in BizResult and not
  // in Status.
  EXPECT_EQ(call(kCount, countBody("10001", 0), seller)["BizResult"]["code"], 1);
  EXPECT_EQ(call(kCount, {{"UId", "10001"}}, buyer)["Status"], 60);
}

}  // namespace
}  // namespace vorn::test
