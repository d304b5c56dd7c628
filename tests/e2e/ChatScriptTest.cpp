// The conversation with customer service as a vorn script (scripts/chat.vorn), run by the vorn
// interpreter through the real screens against the local marketplace and its messaging service.

#include "RunningAppTest.h"
#include "ScreenText.h"
#include "platform/crypto/Crypto.h"
#include "platform/render/PictureDecoder.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/ChatService.h"
#include "support/pictures/MadePictures.h"
#include "support/qr/QRPictures.h"

namespace vorn::test {
namespace {

class ChatScriptTest : public RunningAppTest {};

TEST_F(ChatScriptTest, TheChatScriptTalksWithTheAgentAndFollowsTheAppsLoginAndLogout) {
  const auto shown = runScript("chat.vorn");
  ASSERT_EQ(shown.size(), 8u) << out.str();

  // The newest page, the order panel slid away above it.
  EXPECT_TRUE(has(shown[0], "screen: ChatDetailViewController") && has(shown[0], "Table chatTableView 21 rows"))
      << shown[0];
  EXPECT_TRUE(has(shown[0], "Label textLabel \"祝您购物愉快🌹\"")) << shown[0];
  EXPECT_TRUE(has(shown[0], "right: orderDetailBarButtonItem[收起]")) << shown[0];
  // The older page on top.
  EXPECT_TRUE(has(shown[1], "Table chatTableView 28 rows") && has(shown[1], "\"你好，我想问一下账号交易的流程\"")) << shown[1];
  // Our text and the agent's answer, emoticons as emoji.
  EXPECT_TRUE(has(shown[2], "ImageView image \"chatBg_isOwn\"\n            Label textLabel \"你好😊 在吗\"")) << shown[2];
  EXPECT_TRUE(has(shown[2], "ImageView image \"chatBg_isUnOwn\"\n            Label textLabel \"您好😊，请问有什么可以帮您\""))
      << shown[2];
  // The agent's picture in the viewer.
  EXPECT_TRUE(has(shown[3], "screen: showImageController") && has(shown[3], "ImageView ShowImage image \"image.png\""))
      << shown[3];
  // The card of the first paid order (an account order on the tests' day), then the order it opens.
  EXPECT_TRUE(has(shown[4], "Button orderCardTitle \"极品 90级 游侠 稀有坐骑 \\n游戏区服:阿露娜远航/电信一区/白帆湾\\n价格:￥1220.00\"") &&
              has(shown[4], "Button orderCardLink \"点击跳转详情\""))
      << shown[4];
  EXPECT_TRUE(has(shown[5], "screen: OrderDetailViewController") && has(shown[5], "\"极品 90级 游侠 稀有坐骑\"")) << shown[5];
  // Logged out: the login shows in place of the chat; logged in again, the chat shows the
  // conversation anew.
  EXPECT_TRUE(has(shown[6], "screen: MeLoginController") && !has(shown[6], "ChatDetailViewController")) << shown[6];
  EXPECT_TRUE(has(shown[7], "screen: ChatDetailViewController") && has(shown[7], "\"您好😊，请问有什么可以帮您\"")) << shown[7];

  std::vector<nlohmann::json> kept;
  bool loggedIn = false;
  marketplace->withState([&](sim::MarketplaceState& state) {
    kept = sim::chat::messagesBetween(state, "vornim10001", "tester");
    loggedIn = sim::chat::isLoggedIn(state, "vornim10001");
  });
  ASSERT_EQ(kept.size(), 26u + 4u);
  EXPECT_EQ(kept[26]["bodies"][0]["text"], "你好[):] 在吗") << "sent with the emoticon's code";
  EXPECT_EQ(kept[29]["ext"]["OrderId"], "ZH2601150004");
  EXPECT_EQ(kept[29]["ext"]["userType"], "buyer");
  EXPECT_TRUE(loggedIn) << "logged in again with the app";

  quit();
  marketplace->withState([&](sim::MarketplaceState& state) { loggedIn = sim::chat::isLoggedIn(state, "vornim10001"); });
  EXPECT_FALSE(loggedIn) << "the app's end logs the chat off";
}

// The chat's camera is fed as the scanner's is: `camera FILE` holds the photo before it, 拍照 takes
// it, and vorn waits for it to be made smaller and sent as it waits for a reply: the next screen
// shows it sent, and the agent has it upright, without where it was taken.
TEST_F(ChatScriptTest, TheChatsCameraTakesThePhotoHeldBeforeItAndItArrivesUpright) {
  const auto photo = home() / "camera.jpg";
  ASSERT_TRUE(writeFile(photo, withCameraMetadata(photoJpeg({4032, 3024, 92, false, 8}), {6, true, true, true})));
  launch();
  run("include " VORN_SCRIPTS "/scripts/include/first-run.vorn; tab 3; include " VORN_SCRIPTS
      "/scripts/include/buyer-login.vorn");
  run("camera on; tab 消息; tap 客服; tap photoButton; alert 相机");
  run("camera " + photo.string());
  const std::string shown = run("tap shutterButton; show");
  EXPECT_TRUE(has(shown, "screen: ChatDetailViewController")) << shown;
  EXPECT_FALSE(has(shown, " animating")) << "sent, no longer on its way\n" << shown;
  EXPECT_FALSE(has(shown, "failedMark")) << shown;

  nlohmann::json last;
  std::string bytes;
  marketplace->withState([&](sim::MarketplaceState& state) {
    last = sim::chat::messagesBetween(state, "vornim10001", "tester").back();
    const auto& file = state.collection("chatservice")["files"][last["bodies"][0]["file"].get<std::string>()];
    bytes = platform::crypto::base64Decode(file["data"].get<std::string>()).value_or("");
  });
  EXPECT_EQ(last["bodies"][0]["width"], 960);
  EXPECT_EQ(last["bodies"][0]["height"], 1280);
  EXPECT_TRUE(metadataIn(bytes).empty());
  const auto decoded = ui::PictureDecoder::decode(bytes, 960, 1280);
  ASSERT_TRUE(decoded.picture) << decoded.error;
  EXPECT_EQ(decoded.width, 960u);
}

}  // namespace
}  // namespace vorn::test
