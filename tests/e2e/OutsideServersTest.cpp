// The app meeting servers other than the marketplace that do not answer, as vorn runs it: what it
// waits for ends as the app's own time-outs end it, vorn moving the app's clock on to them, and
// never as a run still busy.
#include <string>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "OutsideServer.h"
#include "RunningAppTest.h"
#include "platform/http/HttpClient.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/AppMethods.h"

namespace vorn::test {
namespace {

bool mentions(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class OutsideServersTest : public RunningAppTest {
 protected:
  void SetUp() override {
    RunningAppTest::SetUp();
    // No reply of these servers comes, however long vorn waits: the test need not wait at all.
    replyGrace = 0;
  }

  OutsideServer outside;
};

TEST_F(OutsideServersTest, ARunAgainstAStalledServerEndsInTheAppsOwnTimeOut) {
  base = outside.url("/openapi/");
  const double start = clock().now();
  launch();
  ASSERT_TRUE(interpreter->settle()) << err.str();
  EXPECT_TRUE(mentions(err.str(), "vorn: no reply to POST " + base +
                                 "request.do within 0 s: the app's clock moves on 20 s to its time-out\n"))
      << err.str();
  EXPECT_GE(clock().now(), start + 20) << "the access token's exchange timed out as the app times it out";

  run("swipe scrollView left; swipe scrollView left; swipe scrollView left");  // the first-run guide
  const double before = clock().now();
  const auto screen = run("tab 分类; show");
  EXPECT_TRUE(mentions(screen, "screen: ChooseGoodsViewController\n")) << screen;
  EXPECT_TRUE(mentions(screen, "(gone) warning: \"无网络连接\"\n")) << screen;
  EXPECT_GE(clock().now() - before, 20);
  EXPECT_LE(clock().now() - before, 20 + cli::Interpreter::kDefaultSettleHorizon);
  EXPECT_FALSE(mentions(err.str(), "still busy")) << err.str();
}

TEST_F(OutsideServersTest, APictureServerThatDripsDoesNotKeepTheLaunchFromSettling) {
  // The advertisement's picture, the home's first banner (fetched again each time the banner turns
  // back to it) and its first card come from a server that sends their first bytes and no more.
  const std::string card = outside.url("/drip-card.png");
  marketplace->withState([&](sim::MarketplaceState& state) {
    sim::app::setStartupAd(state, outside.url("/drip-advertisement.png"), "http://m.vorn.test/activity/spring");
    state.collection("homelayout")["BizResult"][0]["Element"][0]["PicUrl"] = outside.url("/drip-banner.png");
    state.collection("homelayout")["BizResult"][2]["Element"][0]["PicUrl"] = card;
  });
  const double start = clock().now();
  launch(320, false);
  ASSERT_TRUE(interpreter->settle()) << err.str();
  // Whether its own time-out moved the clock or another's did first depends on the turn the
  // downloads took: either way the card's was met.
  EXPECT_TRUE(mentions(err.str(), "vorn: no reply to GET " + card + " within 0 s: ")) << err.str();
  EXPECT_GE(clock().now(), start + 20);
  // Its time-out ended the card's picture, which is drawn missing. A picture asked again meanwhile
  // (pictures wait their turn for a download) is left to its own time-out, still ahead: nothing
  // waits past its time-out.
  for (const auto& transfer : platform::http::HttpClient::shared()->running())
    EXPECT_GT(transfer.timesOutAt, clock().now()) << transfer.text << "\n" << err.str();
  const auto screen = run("show");
  EXPECT_TRUE(mentions(screen, "ImageView 问卷调查 tag=1 url \"" + card + "\"\n")) << screen;
  EXPECT_FALSE(mentions(err.str(), "still busy")) << err.str();
}

}  // namespace
}  // namespace vorn::test
