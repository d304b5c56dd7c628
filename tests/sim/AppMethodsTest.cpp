/*
 * Checks the start-up advertisement, the picture serving behind it and the latest-version answer
 * of the simulated marketplace. Each test calls a method, then changes the marketplace state
 * through withState and calls again to see the reply follow. An empty advertisement list is
 * reported by a code inside BizResult, whereas a missing version parameter shows in the outer
 * Status.
 */
#include "MethodFixture.h"
#include "sim/methods/AppMethods.h"

namespace vorn::test {
namespace {

using nlohmann::json;

const char* const kAdvertisement = "zamet.mobileservice.ad.getstartupadlist";
const char* const kVersion = "zamet.cbo.mobileVersion.get";

class AppMethodsTest : public MethodTest {};

TEST_F(AppMethodsTest, TheAdvertisementsPictureIsAnAddressOnTheMarketplaceThatServesIt) {
  auto reply = call(kAdvertisement, json::object());
  ASSERT_EQ(reply["Status"], 0);
  const json& biz = reply["BizResult"];
  EXPECT_EQ(biz["code"], 0);
  EXPECT_EQ(biz["Response"]["PicUrl"], origin() + "/images/startup-spring.png");
  EXPECT_EQ(biz["Response"]["LinkUrl"], "https://127.0.0.1:18080/h5/activity/spring");

  auto picture = get("/images/startup-spring.png");
  EXPECT_EQ(picture.statusCode, 200);
  EXPECT_EQ(picture.mimeType(), "image/png");
  // A PNG file opens with the byte 0x89 followed by the letters PNG, hence the offset of 1.
  EXPECT_EQ(picture.body.substr(1, 3), "PNG");
}

TEST_F(AppMethodsTest, OnlyPicturesOfThePicturesFolderAreServed) {
  // The paths cover a missing picture, a climb out of the folder written plainly and as %2E%2E, a
  // file that is no picture, a hidden file and addresses outside the folder. All get the same 404.
  for (const char* path : {"/images/none.png", "/images/../users.json", "/images/%2E%2E/users.json",
                           "/images/users.json", "/images/.hidden.png", "/openapi/rest.do", "/"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(get(path).statusCode, 404);
  }
}

TEST_F(AppMethodsTest, AnAddressOfItsOwnIsSentAsItIsAndNoAdvertisementIsCodeMinus14) {
  marketplace->withState([](sim::MarketplaceState& state) {
    sim::app::setStartupAd(state, "https://img.vorn.test/a.png", "http://m.vorn.test/a");
  });
  EXPECT_EQ(call(kAdvertisement, json::object())["BizResult"]["Response"]["PicUrl"], "https://img.vorn.test/a.png");
  marketplace->withState([](sim::MarketplaceState& state) { sim::app::clearStartupAds(state); });
  auto reply = call(kAdvertisement, json::object());
  EXPECT_EQ(reply["Status"], 0);
  EXPECT_EQ(reply["BizResult"]["code"], -14);
}

TEST_F(AppMethodsTest, TheLatestVersionNeedsTheDeviceAndTheCurrentVersion) {
  auto reply = call(kVersion, {{"Device", "2"}, {"CurrentVersion", "320"}});
  ASSERT_EQ(reply["Status"], 0);
  EXPECT_EQ(reply["BizResult"]["LatestVersion"], 320);
  EXPECT_EQ(reply["BizResult"]["IsForce"], 0);
  EXPECT_EQ(reply["BizResult"]["UpdateUrl"], "https://apps.vorn.test/cn/app/vorn-buyer/id1040000001");
  marketplace->withState([](sim::MarketplaceState& state) { sim::app::setLatestVersion(state, 331); });
  // Numbers are accepted here just as the text values were above.
  EXPECT_EQ(call(kVersion, {{"Device", 2}, {"CurrentVersion", 320}})["BizResult"]["LatestVersion"], 331);
  EXPECT_EQ(call(kVersion, {{"CurrentVersion", "320"}})["Status"], sim::status::kBadField);
  EXPECT_EQ(call(kVersion, {{"Device", "2"}})["Status"], sim::status::kBadField);
}

TEST_F(AppMethodsTest, ReleaseNotesOfAnyLengthGoAsLinesJoinedByBackslashNAndMayBeLeftOut) {
  const json current = {{"Device", "2"}, {"CurrentVersion", "320"}};
  EXPECT_EQ(call(kVersion, current)["BizResult"]["Info"], "1.修复已知问题\\n2.优化启动速度");
  const std::string longLine(5000, 'x');
  marketplace->withState([&](sim::MarketplaceState& state) { sim::app::setReleaseNotes(state, {"1.一", "2.二", longLine}); });
  // The separator is two characters, a backslash and an n, not a line break. It stands between
  // notes only, so three notes give two separators and none at the end.
  EXPECT_EQ(call(kVersion, current)["BizResult"]["Info"], "1.一\\n2.二\\n" + longLine);
  marketplace->withState([](sim::MarketplaceState& state) { sim::app::clearReleaseNotes(state); });
  const auto reply = call(kVersion, current);
  EXPECT_EQ(reply["Status"], 0);
  // Without notes the field is absent rather than empty, and the rest of the answer stays.
  EXPECT_FALSE(reply["BizResult"].contains("Info"));
  EXPECT_EQ(reply["BizResult"]["LatestVersion"], 320);
}

}  // namespace
}  // namespace vorn::test
