// The chat's picture viewer: the full picture as wide as the screen, downloaded first when it is
// the agent's and not on the device, saved to the album on a long press, closed by a touch.
#include <algorithm>
#include <filesystem>

#include "ChatTest.h"
#include "chat/ChatMessageBgView.h"
#include "chat/showImageController.h"
#include "foundation/widgets/BaseTapTableView.h"
#include "platform/core/Application.h"
#include "platform/drive/Renderer.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PhotoLibrary.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/RemoteImage.h"

namespace vorn::test {
namespace {

// Starts its tests with a logged-in chat and an open chat screen. Pictures come in as messages,
// either from the agent through the marketplace or from the user through sendImage, and the viewer
// is then opened from the message's row.
class ChatImageViewerTest : public ChatScreenTestBase {
 protected:
  // The order matters: the base sets up the marketplace, then the user logs in to the chat, and
  // only then is the screen opened.
  void SetUp() override {
    ChatScreenTestBase::SetUp();
    logInToChat();
    chat = openChat();
  }
  // The screen is released before the base class takes down what the screen was built on.
  void TearDown() override {
    chat.reset();
    ChatScreenTestBase::TearDown();
  }
  // The agent's picture, arrived in the chat; its row.
  std::shared_ptr<chatBaseMessageModel> agentsPicture() {
    const std::string png = chattest::picture(*marketplace, "chat-photo.png");
    marketplace->withState([&](sim::MarketplaceState& state) { sim::chat::sendPicture(state, kAgent, kAccount, png, stamp(), 0); });
    // sendPicture changes only the marketplace's state. syncNow fetches the message and settle
    // lets the screen take it in, after which the newest row is the last one.
    messaging()->syncNow();
    settle();
    return chat->dataArr.back();
  }
  // Sends the chat screen the action for opening a picture, with a cell made just for the call.
  // The result is null when no viewer is presented, and only pending work has run by then, so a
  // download may still be going on.
  std::shared_ptr<showImageController> open(const std::shared_ptr<chatBaseMessageModel>& row) {
    auto cell = std::make_shared<ChatBaseCell>("any");
    chat->activeWithAction(ChatBaseCellDelegateMothod::kOpenPicture, row, *cell);
    runPending();
    return std::dynamic_pointer_cast<showImageController>(chat->presentedViewController());
  }
  std::string shown() { return ui::Renderer::render(); }

  std::shared_ptr<ChatDetailViewController> chat;
};

TEST_F(ChatImageViewerTest, TheAgentsPictureIsDownloadedThenShownAsWideAsTheScreen) {
  auto row = agentsPicture();
  const std::string remote = row->emmessage->messageBodies.front()->image.remotePath;
  // The remote path is cut from "/im/" on, which drops what stands before it. The hold has to be
  // placed before the viewer opens, because opening starts the download.
  auto hold = marketplace->holdNext(remote.substr(remote.find("/im/")));  // the picture comes later
  auto viewer = open(row);
  ASSERT_TRUE(viewer);
  ASSERT_TRUE(runUntil([&] { return hold.waiting() == 1; }));
  EXPECT_EQ(viewer->modalTransitionStyle(), ui::ModalTransitionStyle::CoverVertical);
  EXPECT_TRUE(platform::Application::shared()->isStatusBarHidden());
  // The viewer's subviews are reached through weak pointers, so they have to be locked for each
  // use and are valid only while the views exist.
  EXPECT_TRUE(viewer->activityIndicatorView.lock()->isAnimating()) << "the spinner while it downloads";
  hold.release();
  settle();
  EXPECT_FALSE(viewer->activityIndicatorView.lock()->isAnimating());
  ASSERT_TRUE(viewer->ShowImage.lock()->image());
  EXPECT_EQ(viewer->ShowImage.lock()->image()->size(), (ui::Size{1000, 500}));
  // The width is fitted to the screen and the height follows: 320 * 500 / 1000 = 160.
  EXPECT_DOUBLE_EQ(viewer->imageHeight, 160) << "1000 x 500 on a 320-point screen";

  // A touch closes it; the status bar comes back once it is gone.
  std::weak_ptr<showImageController> gone = viewer;
  ASSERT_TRUE(viewer->view()->tap());
  viewer.reset();
  runPending();
  EXPECT_FALSE(chat->presentedViewController());
  EXPECT_TRUE(gone.expired());
  EXPECT_FALSE(platform::Application::shared()->isStatusBarHidden());
}

TEST_F(ChatImageViewerTest, APictureAlreadyOnTheDeviceShowsAtOnceAndAFailedDownloadSaysSo) {
  auto row = agentsPicture();
  bool fetched = false;
  // Brings the picture onto the device ahead of the viewer; the wait makes sure that the fetch has
  // ended before the row is opened.
  messaging()->asyncFetchMessage(row->emmessage, [&](const auto&, const auto&) { fetched = true; });
  ASSERT_TRUE(runUntil([&] { return fetched; }));
  auto viewer = open(row);
  // Nothing has been settled since open, so the image cannot have come from a download that the
  // test waited for.
  ASSERT_TRUE(viewer->ShowImage.lock()->image()) << "no download: shown at once";
  EXPECT_TRUE(viewer->activityIndicatorView.lock()->isHidden());
  viewer->dismissViewControllerAnimated(false);
  runPending();

  sim::Fault fault;
  fault.httpStatus = 500;
  // A second message is needed, because the first one's picture is already on the device and would
  // not be downloaded.
  auto other = agentsPicture();
  const std::string remote = other->emmessage->messageBodies.front()->image.remotePath;
  marketplace->setFault(remote.substr(remote.find("/im/")), fault);
  auto failing = open(other);
  settle();
  EXPECT_FALSE(failing->ShowImage.lock()->image());
  EXPECT_NE(shown().find("overlay: error \"下载原图失败\""), std::string::npos) << shown();
  // The error is still up after 1.4 seconds and gone after 1.4 + 0.2 = 1.6, so its display time
  // lies between the two.
  clock().advance(1.4);
  runPending();
  EXPECT_TRUE(ui::ProgressOverlay::isVisible());
  clock().advance(0.2);
  runPending();
  EXPECT_FALSE(ui::ProgressOverlay::isVisible());
}

TEST_F(ChatImageViewerTest, TheUsersOwnPictureIsTheOneTaken) {
  // The scale of 1.0 makes one pixel one point, so the picture counts as 300 x 600.
  chat->sendImage(ui::Image::imageWithData(chattest::picture(*marketplace, "chat-receipt.png"), 1.0, "receipt"));
  settle();
  auto viewer = open(chat->dataArr.back());
  ASSERT_TRUE(viewer);
  ASSERT_TRUE(viewer->ShowImage.lock()->image());
  // The same fitting as for the agent's picture, this time enlarging it: 320 * 600 / 300 = 640.
  EXPECT_DOUBLE_EQ(viewer->imageHeight, 640) << "300 x 600 at the view's 320 points";
  EXPECT_TRUE(viewer->activityIndicatorView.lock()->isHidden());
}

// The device lets the chat's pictures go (their bound, 清除缓存, the system emptying its caches): a
// row whose picture's file went downloads it again, the user's own as the agent's, and so does the
// viewer.
TEST_F(ChatImageViewerTest, APictureWhoseFileWentIsDownloadedAgain) {
  chat->sendImage(ui::Image::imageWithData(chattest::picture(*marketplace, "chat-receipt.png"), 1.0, "receipt"));
  settle();
  const auto own = chat->dataArr.back();
  ASSERT_EQ(own->emmessage->deliveryState, platform::outside::IMDeliveryState::Delivered);
  const auto agents = agentsPicture();
  settle();
  // Both stores have to go, the files here and the images in memory on the next line. A copy left
  // in either could be shown without a new download.
  std::filesystem::remove_all(platform::Home::caches() / "IMFiles");
  ui::RemoteImages::clearMemory();
  auto table = chat->chatTableView.lock();
  // The cells are set up anew after the loss, which makes the rows ask for their pictures again.
  table->reloadData();
  for (const auto& row : {own, agents}) {
    SCOPED_TRACE(row == own ? "own" : "agent's");
    // The row's place is looked up, since the list may hold other rows besides these two.
    const auto index = std::find(chat->dataArr.begin(), chat->dataArr.end(), row) - chat->dataArr.begin();
    auto cell = table->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(static_cast<long>(index), 0));
    ASSERT_TRUE(cell);
    auto bubble = std::dynamic_pointer_cast<ChatMessageBgView>(cell->contentView()->viewWithTag(ChatBaseCell::kBubbleTag));
    ASSERT_TRUE(bubble);
    settle();
    const auto shown = bubble->imageBtn->currentBackgroundImage();
    // A pointer to an image is not enough: the image must also not be one that was let go.
    EXPECT_TRUE(shown && !shown->isLetGo());
  }
  auto viewer = open(own);
  ASSERT_TRUE(viewer);
  settle();
  ASSERT_TRUE(viewer->ShowImage.lock()->image());
  EXPECT_DOUBLE_EQ(viewer->imageHeight, 640) << "300 x 600 as wide as the screen";
}

TEST_F(ChatImageViewerTest, ALongPressOffersSavingThePictureOnce) {
  auto viewer = open(agentsPicture());
  settle();
  ASSERT_TRUE(viewer->view()->longPress());
  runPending();
  // The simulated press runs from its beginning to its end; reacting to both would put up two
  // sheets.
  ASSERT_EQ(ui::AlertStack::shown().size(), 1u) << "only the end of the press counts";
  EXPECT_EQ(ui::AlertStack::top()->renderLine(), "sheet: \"\" [保存图片] [取消]");
  ASSERT_TRUE(ui::AlertStack::answer("取消"));
  runPending();
  EXPECT_TRUE(ui::PhotoLibrary::savedImages().empty());
  EXPECT_EQ(chat->presentedViewController(), viewer) << "still open";

  ASSERT_TRUE(viewer->view()->longPress());
  runPending();
  ASSERT_TRUE(ui::AlertStack::answer("保存图片"));
  runPending();
  ASSERT_EQ(ui::PhotoLibrary::savedImages().size(), 1u);
  // Compares pointers: the very image on display is saved, not a copy or a smaller version.
  EXPECT_EQ(ui::PhotoLibrary::savedImages().front(), viewer->ShowImage.lock()->image());
  EXPECT_NE(shown().find("overlay: success \"保存成功\""), std::string::npos) << shown();

  // Has to be set before the sheet is answered, since the answer starts the write.
  ui::PhotoLibrary::failNextWrite("denied");
  ASSERT_TRUE(viewer->view()->longPress());
  runPending();
  ASSERT_TRUE(ui::AlertStack::answer("保存图片"));
  runPending();
  EXPECT_NE(shown().find("overlay: error \"保存失败\""), std::string::npos) << shown();
  // The same 1.6 seconds after which the download error above was gone.
  clock().advance(1.6);
  runPending();
  EXPECT_FALSE(ui::ProgressOverlay::isVisible());
}

}  // namespace
}  // namespace vorn::test
