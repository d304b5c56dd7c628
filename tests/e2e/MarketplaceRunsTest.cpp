// What a user did against vorn's own marketplace is there in the next run on the same home, as a
// server keeps it: a feedback conversation, and a card order confirmed as received, which has
// moved on from the paid orders to the finished ones.
#include <string>

#include <gtest/gtest.h>

#include "ScreenText.h"
#include "VornProgram.h"
#include "support/AppTest.h"

namespace vorn::test {
namespace {

constexpr const char* kStart = "2026-01-15 10:00:00";

class MarketplaceRunsTest : public AppTest {
 protected:
  // One run of vorn -c LINE on the test's home, with the local marketplace vorn starts itself
  // (its state kept in the home), in the scripts' folder so that the line may include their parts.
  VornRun run(const std::string& line, const std::string& name) {
    return runInFolder(std::string(VORN_SCRIPTS) + "/scripts",
                       std::string(VORN_BINARY) + " --home " + shellQuoted((home() / "app").string()) + " --now " +
                           shellQuoted(kStart) + " -c " + shellQuoted(line),
                       home(), name);
  }
};

TEST_F(MarketplaceRunsTest, AFeedbackConversationShowsInTheNextRun) {
  // The run ends on the desk's answer: no other request of the app follows it.
  const auto first = run(
      "include include/first-run.vorn; tab 3; select tableView 0 1; type inputTextView 上次买的金币还没到账; "
      "tap sendButton; feedback reply 您好，已为您联系卖家",
      "first");
  ASSERT_EQ(first.exitStatus, 0) << first.err;

  const auto next = run("tab 3; select tableView 0 1; show", "next");
  ASSERT_EQ(next.exitStatus, 0) << next.err;
  const auto shown = screens(next.out);
  ASSERT_EQ(shown.size(), 1u) << next.out;
  EXPECT_TRUE(has(shown[0], "screen: MeUMFeedBackController")) << shown[0];
  EXPECT_TRUE(has(shown[0], "Table tableView 2 rows")) << shown[0];
  EXPECT_TRUE(has(shown[0], "Label FBMessageLabel \"上次买的金币还没到账\"")) << shown[0];
  EXPECT_TRUE(has(shown[0], "Label FBTypeLabel \"客服回复\"")) << shown[0];
  EXPECT_TRUE(has(shown[0], "Label FBMessageLabel \"您好，已为您联系卖家\"")) << shown[0];
}

TEST_F(MarketplaceRunsTest, AConfirmedCardOrderLeavesThePaidOrdersForTheFinishedOnesInEveryLaterRun) {
  // DK2601150003, a delivered card-secret order of the buyer.
  const std::string order = "阿露娜远航点卡 30元";
  const auto first = run("include include/first-run.vorn; tab 3; include include/buyer-login.vorn; tap orderButton201; "
                         "tap " + order + "; tap orderStatusButton; tap consigneeButton; show",
                         "first");
  ASSERT_EQ(first.exitStatus, 0) << first.err;
  EXPECT_TRUE(has(first.out, "warning: \"收货成功\"")) << first.out;
  EXPECT_TRUE(has(first.out, "Button consigneeButton \"确认收货\" disabled")) << first.out;

  const auto next = run("tab 3; tap orderButton201; show; tap 交易成功; show; tap " + order + "; show", "next");
  ASSERT_EQ(next.exitStatus, 0) << next.err;
  const auto shown = screens(next.out);
  ASSERT_EQ(shown.size(), 3u) << next.out;
  EXPECT_TRUE(has(shown[0], "nav: \"已付款\"")) << shown[0];
  EXPECT_TRUE(has(shown[0], "Label orderTitle \"传说之刃\"")) << "the paid list is there: " << shown[0];
  EXPECT_FALSE(has(shown[0], order)) << shown[0];
  EXPECT_TRUE(has(shown[1], "nav: \"交易成功\"")) << shown[1];
  EXPECT_TRUE(has(shown[1], "Label orderTitle \"" + order + "\"")) << shown[1];
  EXPECT_TRUE(has(shown[2], "screen: OrderDetailViewController")) << shown[2];
  EXPECT_TRUE(has(shown[2], "ImageView orderStatusImage image \"Order_Success\"\n          Label orderStatusTitle \"交易成功\""))
      << shown[2];
  EXPECT_FALSE(has(shown[2], "卖家已发货，请尽快提取卡密")) << shown[2];
}

}  // namespace
}  // namespace vorn::test
