/*
 * Checks what the marketplace answers to a request to keep a game as a favourite, and what it then
 * stores. Each test builds the parameters with request(), sends them through call() with or
 * without a login token, and reads the reply at two levels: Status for the call itself and
 * BizResult.code for the outcome of the method. seeded() then reads the stored favourites back,
 * since a refusal has to leave no record behind.
 */
#include "MethodFixture.h"
#include "sim/MarketplaceState.h"
#include "sim/Signature.h"
#include "sim/methods/CollectionMethods.h"

namespace vorn::test {
namespace {

using nlohmann::json;

const char* const kCreate = "zamet.mobileservice.collection.create";

class FavouriteTest : public TwoUserMethodTest {
 protected:
  // The favourite of a game as the result list sends it.
  static json request(const std::string& uid, int category = 5) {
    // Name is the MD5 of the exact text sent as Content, so the record is dumped once and that one
    // string is both sent and hashed.
    std::string content = json({{"gm", "106"}, {"ga", "10601"}, {"gs", "1060101"}, {"gameName", "九霄云梦录"},
                                {"areaName", "电信一区"}, {"serverName", "紫霄宫"}, {"basictype", 2}})
                              .dump();
    return {{"CategoryId", category}, {"Content", content}, {"UID", uid}, {"Name", sim::signature::md5Hex(content)}};
  }
};

TEST_F(FavouriteTest, ALoggedInUserKeepsAGameOnce) {
  auto saved = call(kCreate, request("10001"), buyer);
  EXPECT_EQ(saved["Status"], 0);
  EXPECT_EQ(saved["BizResult"]["code"], 0);
  EXPECT_TRUE(saved["BizResult"]["message"].is_string());

  auto again = call(kCreate, request("10001"), buyer);
  EXPECT_EQ(again["Status"], 0);
  EXPECT_NE(again["BizResult"]["code"], 0);
  EXPECT_FALSE(again["BizResult"]["message"].get<std::string>().empty());

  // Another category, or another user, is another favourite.
  EXPECT_EQ(call(kCreate, request("10001", 1), buyer)["BizResult"]["code"], 0);
  EXPECT_EQ(call(kCreate, request("10002"), seller)["BizResult"]["code"], 0);

  // Four requests went out and the repeat was refused, so three records remain, the first accepted
  // one in front.
  json kept = seeded("favourites");
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0]["UserID"], "10001");
  EXPECT_EQ(kept[0]["CategoryId"], 5);
  EXPECT_EQ(kept[0]["Content"], request("10001")["Content"]);
}

TEST_F(FavouriteTest, AFavouriteKeptAlreadyIsRefusedWithItsReasonOrWithoutOne) {
  ASSERT_EQ(call(kCreate, request("10001"), buyer)["BizResult"]["code"], 0);
  EXPECT_EQ(call(kCreate, request("10001"), buyer)["BizResult"], (json{{"code", 3}, {"message", "已在您的收藏夹中"}}));
  // From here a repeat gets code 1 and an empty message instead of code 3 with its reason. It is
  // still not stored: the two records at the end are those of categories 5 and 1.
  marketplace->withState(
      [](sim::MarketplaceState& state) { sim::collection::setKeptAnswer(state, sim::collection::KeptAnswer::kUnnamed); });
  EXPECT_EQ(call(kCreate, request("10001"), buyer)["BizResult"], (json{{"code", 1}, {"message", ""}}));
  EXPECT_EQ(call(kCreate, request("10001", 1), buyer)["BizResult"]["code"], 0) << "a new favourite is still kept";
  EXPECT_EQ(seeded("favourites").size(), 2u);
}

TEST_F(FavouriteTest, RefusedWithoutALoginForAnotherUserOrWithABrokenRecord) {
  EXPECT_EQ(call(kCreate, request("10001"))["Status"], sim::status::kLoginInvalid);
  EXPECT_EQ(call(kCreate, request("10001"), "feedfacefeedfacefeedfacefeedface")["Status"], sim::status::kLoginInvalid);

  struct Case {
    const char* name;
    json para;
  };
  json wrongDigest = request("10001");
  wrongDigest["Name"] = sim::signature::md5Hex("something else");
  json notJson = request("10001");
  // The digest is made anew from the broken text, so that it matches and the content alone is at
  // fault.
  notJson["Content"] = "{gm:106";
  notJson["Name"] = sim::signature::md5Hex("{gm:106");
  const Case cases[] = {
      {"someone else's id", request("10002")},
      {"no id", request("")},
      {"category out of range", request("10001", 9)},
      {"digest not of the content", wrongDigest},
      {"content not JSON", notJson},
  };
  // The login is valid here, so Status stays 0 and the refusal shows in BizResult, unlike the two
  // calls above.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto reply = call(kCreate, c.para, buyer);
    EXPECT_EQ(reply["Status"], 0);
    EXPECT_NE(reply["BizResult"]["code"], 0);
    EXPECT_FALSE(reply["BizResult"]["message"].get<std::string>().empty());
  }
  EXPECT_TRUE(seeded("favourites").empty());
}

}  // namespace
}  // namespace vorn::test
