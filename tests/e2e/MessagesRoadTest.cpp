// The message centre and the news in the running app, driven by the vorn interpreter through
// the scripts messages.vorn and news.vorn against the local marketplace.
#include <filesystem>
#include <fstream>

#include "RunningAppTest.h"
#include "ScreenText.h"
#include "platform/core/DeploySettings.h"
#include "platform/outside/WeChat.h"
#include "sim/Marketplace.h"

namespace vorn::test {
namespace {

class MessagesRoadTest : public RunningAppTest {
 protected:
  std::size_t received(const std::string& method) const {
    std::size_t count = 0;
    for (const auto& record : marketplace->requestLog())
      if (record.method == method) ++count;
    return count;
  }
};

TEST_F(MessagesRoadTest, APushedOrderMessageArrivesInTheCentreIsReadInItsListAndCleared) {
  launch();
  const auto shown = screens(scriptOutput("messages.vorn"));
  ASSERT_EQ(shown.size(), 7u) << out.str();

  // The buyer's centre: the broadcasts of the last day, then the chat; the bar leads to the
  // push switches.
  EXPECT_TRUE(has(shown[0], "screen: MessageViewController\nnav: \"消息\" right: pushSettingItem[推送设置]")) << shown[0];
  EXPECT_TRUE(has(shown[0], "Label mainTitle \"资讯\"")) << shown[0];
  EXPECT_TRUE(has(shown[0], "Label subTitle \"暂无消息\"")) << shown[0];
  EXPECT_FALSE(has(shown[0], "订单消息")) << shown[0];

  // The push arrives as the newest row, with its red dot and the tab's.
  EXPECT_TRUE(has(shown[1], "Row [0,0]\n        ImageView headImage image \"Message_Type_Cell_2\"\n"
                            "        Label mainTitle \"订单消息\"\n"
                            "        Label timeLabel \"17:50\"\n"
                            "        Label subTitle \"您的订单已付款\"\n"
                            "        View stateView\n"))
      << shown[1];
  EXPECT_TRUE(has(shown[1], "[消息]*•")) << shown[1];

  // Its list shows the order card.
  EXPECT_TRUE(has(shown[2], "screen: MessageListViewController\nnav: \"订单消息\"")) << shown[2];
  EXPECT_TRUE(has(shown[2], "Label itemDetail1 \"订单号:O20260115100011\"")) << shown[2];
  EXPECT_TRUE(has(shown[2], "Label title \"已付款\"")) << shown[2];

  // Back in the centre the message is read.
  EXPECT_TRUE(has(shown[3], "Label subTitle \"您的订单已付款\"\n      Row [0,1]")) << shown[3];

  // Cleared: the category is gone.
  EXPECT_FALSE(has(shown[4], "订单消息")) << shown[4];

  // The push switches: both on; the order-state one is posted off.
  EXPECT_TRUE(has(shown[5], "screen: MessagePushTableViewController")) << shown[5];
  EXPECT_TRUE(has(shown[5], "Switch orderStateSwitch tag=12 on")) << shown[5];
  EXPECT_TRUE(has(shown[6], "Switch orderStateSwitch tag=12 off")) << shown[6];
  EXPECT_EQ(received("zamet.passport.subscription.post"), 1u);

  // A post the marketplace refuses puts the switch back (to off).
  sim::Fault refused;
  refused.status = 3;
  marketplace->setFault("zamet.passport.subscription.post", refused);
  const auto reverted = run("tap orderStateSwitch; show");
  EXPECT_TRUE(has(reverted, "Switch orderStateSwitch tag=12 off")) << reverted;
  EXPECT_EQ(received("zamet.passport.subscription.post"), 2u);
}

// The news the marketplace pushed shows its articles with their pictures, which the marketplace
// serves itself wherever it runs, rather than the placeholders.
TEST_F(MessagesRoadTest, TheNewsPushedShowsItsArticlesPictures) {
  const std::string includes = std::string(VORN_SCRIPTS) + "/scripts/include/";
  launch();
  run("include " + includes + "first-run.vorn; tab 我的; include " + includes + "buyer-login.vorn; tab 消息");
  const std::string news = run("select tableView 0 0; show");
  ASSERT_TRUE(has(news, "nav: \"资讯消息\"")) << news;
  for (const std::string picture : {"news-1.jpg", "news-2.jpg"})
    EXPECT_TRUE(has(news, "ImageView headImage image \"/images/" + picture + "\"")) << news;
}

TEST_F(MessagesRoadTest, TheNewsShowsTheChosenChannelsAndSharesAnArticleOpenedFromOne) {
  launch();
  const auto shown = screens(scriptOutput("news.vorn"));
  ASSERT_EQ(shown.size(), 6u) << out.str();

  // The start-up update brought channels 5 and 7: the dot; only the default channel is chosen.
  EXPECT_TRUE(has(shown[0], "screen: NewsIndexViewController")) << shown[0];
  EXPECT_TRUE(has(shown[0], "Button newsItem0 \"推荐\" tag=200 selected")) << shown[0];
  EXPECT_FALSE(has(shown[0], "newsItem1")) << shown[0];
  EXPECT_TRUE(has(shown[0], "View newItemDot")) << shown[0];

  EXPECT_TRUE(has(shown[1], "screen: NewsAddNewsItemsViewController\nnav: \"频道定制\"")) << shown[1];
  EXPECT_TRUE(has(shown[1], "Label itemTitle \"攻略\"\n        ImageView itemIsNew")) << shown[1];

  // 攻略 chosen: in the strip; the dot is gone.
  EXPECT_TRUE(has(shown[2], "Button newsItem1 \"攻略\" tag=201")) << shown[2];
  EXPECT_FALSE(has(shown[2], "newItemDot")) << shown[2];

  // The article opened from 攻略's page, titled by the page and ready to share.
  EXPECT_TRUE(has(shown[3], "screen: NewsDetailViewController\nnav: \"版本更新速递\"")) << shown[3];
  EXPECT_TRUE(has(shown[4], "UMShareView")) << shown[4];
  EXPECT_FALSE(has(shown[5], "shareButton0")) << shown[5];

  auto wechat = platform::outside::LocalWeChatApi::installed();
  ASSERT_EQ(wechat->sentLinkMessages().size(), 1u);
  EXPECT_EQ(wechat->sentLinkMessages().front().webpageUrl, "https://127.0.0.1:18080/news/article/3");
  EXPECT_EQ(wechat->sentLinkMessages().front().title, "版本更新速递");
  EXPECT_EQ(wechat->sentLinkMessages().front().scene, 0);

  // WeChat's answer comes back to the article.
  const std::string appId = platform::DeploySettings::shared()->string("outside.weChatAppId");
  const auto answered = run("open \"" + platform::outside::LocalWeChatApi::messageURL(appId, 0) + "\"; show");
  EXPECT_TRUE(has(answered, "warning: \"分享成功\"")) << answered;
}

}  // namespace
}  // namespace vorn::test
