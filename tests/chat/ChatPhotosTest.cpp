// Photos as a phone's album holds them sent to the agent: reduced by the messaging client to what
// its service takes, upright, in proportion and without their metadata, off the run loop and in
// the order they were sent; a picture that can never be sent told in view, its bubble marked
// failed.
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "ChatTest.h"
#include "platform/core/BackgroundWork.h"
#include "platform/crypto/Crypto.h"
#include "platform/drive/Driver.h"
#include "platform/http/HttpClient.h"
#include "platform/drive/Renderer.h"
#include "platform/render/PictureDecoder.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreen.h"
#include "platform/ui/PhotoLibrary.h"
#include "platform/ui/TextView.h"
#include "support/pictures/MadePictures.h"
#include "support/qr/QRPictures.h"

namespace vorn::test {
namespace {

using platform::Json;
using platform::outside::IMDeliveryState;
using platform::outside::LocalInstantMessaging;

class ChatPhotosTest : public ChatScreenTestBase {
 protected:
  // The user picks the album's picture of that index and sends it.
  void sendFromAlbum(long index) {
    ScreenTest::tap("photoButton");
    settle();
    ASSERT_TRUE(ui::Driver::answerAlert("照片库"));
    runPending();
    ASSERT_TRUE(ui::Driver::selectRow("photos", 0, index));
    runPending();
    settle();
  }
  std::vector<Json> stored() { return chattest::stored(*marketplace); }
  // The bytes of a stored message's picture as the service keeps them.
  std::string storedPicture(const Json& message) { return chattest::storedPicture(*marketplace, message); }
  static std::string shown() { return ui::Renderer::render(); }
  // The view of that name or text in the chat's row lies whole on the screen, within the chat's
  // list as it shows and above its input bar (which stands on the keyboard when it is up): where
  // the user looks.
  static ::testing::AssertionResult inView(std::size_t row, const std::string& nameOrText) {
    std::string error;
    auto view = ui::Driver::findOnScreen("Row[0," + std::to_string(row) + "]/" + nameOrText, &error);
    if (!view) return ::testing::AssertionFailure() << nameOrText << ": " << error << "\n" << shown();
    const ui::Rect whole = view->convertRect(view->bounds(), nullptr);
    const auto seen = ui::onScreenRect(*view);
    auto input = ui::Driver::findOnScreen("chatInputView");
    if (!seen || *seen != whole) return ::testing::AssertionFailure() << nameOrText << " is not whole on the screen";
    if (!input || whole.maxY() > input->convertRect(input->bounds(), nullptr).minY())
      return ::testing::AssertionFailure() << nameOrText << " lies under the input bar";
    return ::testing::AssertionSuccess();
  }
  // The stored picture, decoded at its own size.
  ui::Picture storedPictureDecoded(const Json& message) {
    const auto decoded = ui::PictureDecoder::decode(storedPicture(message), 4096, 4096);
    EXPECT_TRUE(decoded.picture) << decoded.error;
    return decoded.picture.value_or(ui::Picture());
  }
};

TEST_F(ChatPhotosTest, PhotosOfAPhonesSizeArriveReducedInProportionAndShowSent) {
  const std::string jpeg = photoJpeg({4032, 3024, 96, false, 10});
  const std::string png = madePng(1920, 1440, {"RGB", PNG_COLOR_TYPE_RGB, 8, false}, grain);
  ASSERT_GT(jpeg.size(), std::size_t{4} << 20) << "a 12-megapixel photo";
  ASSERT_GT(png.size(), std::size_t{4} << 20);
  ui::PhotoLibrary::addPhoto(ui::Image::imageWithData(jpeg, 1.0, "camera.jpg"));
  ui::PhotoLibrary::addPhoto(ui::Image::imageWithData(png, 1.0, "screen.png"));
  logInToChat();
  auto chat = openChat();
  const std::size_t before = stored().size();
  sendFromAlbum(0);
  sendFromAlbum(1);

  const auto messages = stored();
  ASSERT_EQ(messages.size(), before + 2) << "both arrive at the service";
  for (std::size_t i = before; i < messages.size(); ++i) {
    SCOPED_TRACE(i);
    const Json& body = messages[i]["bodies"][0];
    EXPECT_EQ(body["width"], 1280);
    EXPECT_EQ(body["height"], 960) << "the proportions kept";
    const std::string bytes = storedPicture(messages[i]);
    EXPECT_LE(bytes.size(), LocalInstantMessaging::kMaxPictureBytes);
    EXPECT_TRUE(ui::PictureDecoder::isJpeg(bytes));
    const auto size = ui::Image::pixelSizeOfData(bytes);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 1280);
    EXPECT_EQ(size->height, 960);
  }
  const auto shownRows = chattest::rows(*chat);
  ASSERT_GE(shownRows.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(shownRows.end() - 2, shownRows.end()),
            (std::vector<std::string>{"me: [picture]", "me: [picture]"}));
  EXPECT_EQ(chat->dataArr.back()->emmessage->deliveryState, IMDeliveryState::Delivered);
  EXPECT_EQ(chat->dataArr.back()->cellHeight, 90 + 40) << "the thumbnail of 1280 x 960";
  EXPECT_EQ(shown().find("resendButton"), std::string::npos) << shown();
}

// A photo the camera took turned (its Exif mark says how it shows) goes as it shows: a 3000 x 2000
// picture shown a quarter turned arrives 853 x 1280, what was its left its top.
TEST_F(ChatPhotosTest, ATurnedPhotoArrivesUpright) {
  // Its left half reddish, its right half bluish.
  const std::string jpeg = withCameraMetadata(photoJpeg({3000, 2000, 92}), {6});
  ui::PhotoLibrary::addPhoto(ui::Image::imageWithData(jpeg, 1.0, "turned.jpg"));
  logInToChat();
  openChat();
  sendFromAlbum(0);
  const Json sent = stored().back();
  EXPECT_EQ(sent["bodies"][0]["width"], 853);
  EXPECT_EQ(sent["bodies"][0]["height"], 1280);
  const auto decoded = ui::PictureDecoder::decode(storedPicture(sent), 853, 1280);
  ASSERT_TRUE(decoded.picture) << decoded.error;
  const auto red = [](std::uint32_t pixel) { return ((pixel >> 16) & 0xFF) > 150 && (pixel & 0xFF) < 100; };
  const auto blue = [](std::uint32_t pixel) { return (pixel & 0xFF) > 150 && ((pixel >> 16) & 0xFF) < 100; };
  EXPECT_TRUE(red(decoded.picture->pixel(426, 100)));
  EXPECT_TRUE(blue(decoded.picture->pixel(426, 1180)));
}

// Each photo of the album, as phones and apps write it, reaches the agent upright, within the
// service's bound, of the colours it shows and with nothing but the picture: not where it was
// taken, nor the camera's other notes.
TEST_F(ChatPhotosTest, PhotosAsPhonesWriteThemArriveUprightWithinTheBoundAndWithoutTheirMetadata) {
  const Rgba8 left = photoLeftColour(), right = photoRightColour(), white{255, 255, 255, 255};
  const CameraMetadata located{1, true, true, true};
  const std::string small = photoJpeg({1024, 768, 90, false, 4});
  const struct {
    const char* name;
    std::string bytes;
    std::size_t least, most;  // the bytes a phone writes for it
    std::uint32_t width, height;
    Rgba8 topLeft, bottomRight;  // as it shows
    std::string sent;            // when it goes as it is, its bytes ("": made anew)
  } cases[] = {
      // Shown a quarter turned clockwise: what was its left is its top.
      {"a 12-megapixel JPEG, turned, with a GPS position",
       withCameraMetadata(photoJpeg({4032, 3024, 96, false, 10}), {6, true, true, true}), 4u << 20, 12u << 20, 960, 1280,
       left, right, ""},
      {"a 50-megapixel JPEG with a GPS position", withCameraMetadata(photoJpeg({8160, 6128, 96, false, 10}), located),
       16u << 20, 25u << 20, 1280, 961, left, right, ""},
      {"a progressive 48-megapixel JPEG", photoJpeg({8000, 6000, 85, true, 4}), 1u << 20, 25u << 20, 1280, 960, left, right,
       ""},
      {"Adobe's CMYK JPEG", photoJpeg({3008, 2000, 90, false, 4, JpegColours::InvertedCmyk}), 1u << 20, 12u << 20, 1280, 851,
       left, right, ""},
      {"a small JPEG with a GPS position", withCameraMetadata(small, located), small.size(), 512u << 10, 1024, 768, left,
       right, small},
      {"a small JPEG with no end but an Exif block and GPS position cut short", withCutExifForItsEnd(small), small.size(),
       512u << 10, 1024, 768, left, right, ""},
      {"a PNG with alpha", madePng(1600, 1200, {"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, false},
                                   [&](std::uint32_t x, std::uint32_t) { return x < 800 ? left : Rgba8{0, 0, 0, 0}; }),
       1, 12u << 20, 1280, 960, left, white, ""},
      {"a GIF of two frames",
       madeGif(640, 480, {[&](std::uint32_t x, std::uint32_t) { return x < 320 ? left : right; },
                          [](std::uint32_t, std::uint32_t) { return Rgba8{0, 200, 0, 255}; }}),
       1, 12u << 20, 640, 480, left, right, ""},
      // The album's photos that the scanner reads codes from go to the chat as well.
      {"a long screenshot of 1170 x 20000", phoneShotOfCode(PhoneShot::LongScreenshot, "https://example.test/s"),
       1, 64u << 20, 75, 1280, white, white, ""},
  };
  for (const auto& c : cases) ui::PhotoLibrary::addPhoto(ui::Image::imageWithData(c.bytes, 1.0, c.name));
  logInToChat();
  auto chat = openChat();
  std::size_t sent = stored().size();
  long index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GE(c.bytes.size(), c.least);
    ASSERT_LE(c.bytes.size(), c.most);
    sendFromAlbum(index++);
    const auto messages = stored();
    ASSERT_EQ(messages.size(), ++sent) << "it arrives at the service";
    const Json& body = messages.back()["bodies"][0];
    EXPECT_EQ(body["width"], c.width);
    EXPECT_EQ(body["height"], c.height);
    const std::string bytes = storedPicture(messages.back());
    EXPECT_LE(bytes.size(), LocalInstantMessaging::kMaxPictureBytes);
    EXPECT_EQ(metadataIn(bytes), std::vector<std::string>()) << "nothing but the picture";
    EXPECT_EQ(bytes.find("Exif"), std::string::npos);
    if (!c.sent.empty()) EXPECT_TRUE(bytes == c.sent) << "the picture's own bytes, not encoded again";
    const ui::Picture picture = storedPictureDecoded(messages.back());
    ASSERT_EQ(picture.width(), static_cast<int>(c.width));
    ASSERT_EQ(picture.height(), static_cast<int>(c.height));
    EXPECT_TRUE(nearColour(picture.pixel(4, 4), c.topLeft));
    EXPECT_TRUE(nearColour(picture.pixel(static_cast<int>(c.width) - 5, static_cast<int>(c.height) - 5), c.bottomRight));
    EXPECT_EQ(chattest::rows(*chat).back(), "me: [picture]");
    EXPECT_EQ(chat->dataArr.back()->emmessage->deliveryState, IMDeliveryState::Delivered);
  }
  EXPECT_EQ(shown().find("failedMark"), std::string::npos) << shown();
  EXPECT_EQ(shown().find(chatBaseMessageModel::kPictureRefused), std::string::npos);
}

// A picture that cannot be read (damaged, a text file, larger than any picture may be, or declaring
// so) is told under it where the user looks, its bubble marked failed with no resend offered;
// sending it again reaches nothing, and no later run offers it.
TEST_F(ChatPhotosTest, APictureThatCannotBeReadIsToldInViewAndNotOfferedAgain) {
  std::string damaged = plainPng(200, 100, {200, 40, 40, 255});
  damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x5A);
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"a damaged PNG", damaged},
      {"a JPEG declaring 20000 x 20000", withDeclaredSize(madeJpeg(64, 64, false, grain), 20000, 20000)},
      {"a JPEG declaring 65000 x 65000", withDeclaredSize(photoJpeg({64, 32}), 65000, 65000)},
      {"a file that is no picture", jpegHeaderOverText("a text file that begins as a picture does")},
      {"a picture of more bytes than a photo may take", photoJpeg({64, 32}) + std::string(64u << 20, '\0')},
  };
  for (const auto& c : cases) ui::PhotoLibrary::addPhoto(ui::Image::imageWithData(c.bytes, 1.0, c.name));
  logInToChat();
  auto chat = openChat();
  const std::size_t before = stored().size();
  long index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sendFromAlbum(index++);
    const auto shownRows = chattest::rows(*chat);
    ASSERT_GE(shownRows.size(), 2u);
    EXPECT_EQ(shownRows[shownRows.size() - 2], "me: [picture]");
    EXPECT_EQ(shownRows.back(), std::string("notice: ") + chatBaseMessageModel::kPictureRefused);
    const auto message = chat->dataArr[chat->dataArr.size() - 2]->emmessage;
    EXPECT_EQ(message->deliveryState, IMDeliveryState::Failure);
    EXPECT_FALSE(message->refusal.empty());
    EXPECT_TRUE(inView(chat->dataArr.size() - 1, chatBaseMessageModel::kPictureRefused));
    EXPECT_TRUE(inView(chat->dataArr.size() - 2, "failedMark")) << "the bubble does not look sent";
    EXPECT_EQ(shown().find("resendButton"), std::string::npos) << shown();

    int failures = 0;
    messaging()->asyncSendMessage(message, nullptr, [&](const auto&, const auto& error) { failures += error.has_value(); });
    settle();
    EXPECT_EQ(failures, 1) << "sent again, it fails at once";
    EXPECT_EQ(chattest::rows(*chat).back(), std::string("notice: ") + chatBaseMessageModel::kPictureRefused);
  }
  EXPECT_EQ(stored().size(), before) << "nothing reached the service";
  std::error_code ec;
  EXPECT_FALSE(std::filesystem::exists(LocalInstantMessaging::keptFolder() / (std::string(kAccount) + ".json"), ec))
      << "nothing kept for a later run";
}

// The service refuses the photo as too large for it (413): told in view as one that cannot be read
// is, and its bubble, though it shows the photo, is marked failed.
TEST_F(ChatPhotosTest, APhotoTheServiceRefusesIsToldInViewAndItsBubbleMarkedFailed) {
  ui::PhotoLibrary::addPhoto(ui::Image::imageWithData(photoJpeg({1024, 768, 90}), 1.0, "photo.jpg"));
  logInToChat();
  auto chat = openChat();
  const std::size_t before = stored().size();
  sim::Fault fault;
  fault.httpStatus = 413;
  fault.times = 1;
  marketplace->setFault("/im/send", fault);
  sendFromAlbum(0);
  const auto shownRows = chattest::rows(*chat);
  ASSERT_GE(shownRows.size(), 2u);
  EXPECT_EQ(shownRows[shownRows.size() - 2], "me: [picture]");
  EXPECT_EQ(shownRows.back(), std::string("notice: ") + chatBaseMessageModel::kPictureRefused);
  EXPECT_EQ(chat->dataArr[chat->dataArr.size() - 2]->emmessage->deliveryState, IMDeliveryState::Failure);
  EXPECT_TRUE(inView(chat->dataArr.size() - 1, chatBaseMessageModel::kPictureRefused));
  EXPECT_TRUE(inView(chat->dataArr.size() - 2, "failedMark"));
  EXPECT_EQ(shown().find("resendButton"), std::string::npos) << shown();
  EXPECT_EQ(stored().size(), before);
}

// A photo is made smaller off the run loop (here behind a job that holds the worker until the test
// lets it go): its row shows at once, on its way, the screen answers meanwhile, and a text the user
// sends meanwhile waits for it: the agent gets them in the order they were sent.
TEST_F(ChatPhotosTest, APhotoIsMadeSmallerOffTheRunLoopAndATextSentMeanwhileFollowsIt) {
  ui::PhotoLibrary::addPhoto(ui::Image::imageWithData(photoJpeg({4032, 3024, 92, false, 8}), 1.0, "photo.jpg"));
  logInToChat();
  auto chat = openChat();
  const std::size_t before = stored().size();
  ScreenTest::type("inputTextView", "这张照片收到了吗");
  chattest::WorkerGate gate;

  ScreenTest::tap("photoButton");
  runPending();
  ASSERT_TRUE(ui::Driver::answerAlert("照片库"));
  runPending();
  ASSERT_TRUE(ui::Driver::selectRow("photos", 0, 0));
  runPending();
  EXPECT_EQ(chattest::rows(*chat).back(), "me: [picture]") << "shown at once";
  EXPECT_EQ(chat->dataArr.back()->emmessage->deliveryState, IMDeliveryState::Delivering);
  EXPECT_EQ(platform::BackgroundWork::runningCount(), 2u) << "the photo waits its turn off the run loop";
  ScreenTest::tap("sendButton");
  const auto rows = chattest::rows(*chat);
  EXPECT_EQ(std::vector<std::string>(rows.end() - 2, rows.end()),
            (std::vector<std::string>{"me: [picture]", "me: 这张照片收到了吗"}));
  ASSERT_TRUE(runUntil([] { return platform::http::HttpClient::shared()->runningCount() == 0; }));
  EXPECT_EQ(stored().size(), before) << "the text waits for the photo";

  gate.letGo();
  settle();
  const auto messages = stored();
  ASSERT_EQ(messages.size(), before + 2);
  EXPECT_EQ(messages[before]["bodies"][0]["type"], "image");
  EXPECT_EQ(messages[before + 1]["bodies"][0]["text"], "这张照片收到了吗");
  EXPECT_EQ(chat->dataArr.back()->emmessage->deliveryState, IMDeliveryState::Delivered);
}

// A phone's photo of tens of megabytes does not hold the screen's turn: the turn that takes it from
// the picker shows its row, on its way, and neither copies its bytes nor writes them (here the
// worker is held); the worker writes it as it came, then makes it smaller, and it goes, the made
// picture in the place of the one as it came.
TEST_F(ChatPhotosTest, ALargePhotoIsNeitherCopiedNorWrittenOnTheRunLoopAndGoesMadeByTheWorker) {
  // A 12-megapixel photo with the further pictures a camera appends: 30 MB.
  std::string bytes = photoJpeg({4032, 3024, 92, false, 8});
  bytes.resize(std::size_t{30} << 20, '\0');
  const auto photo = ui::Image::imageWithData(bytes, 1.0, "camera.jpg");
  ui::PhotoLibrary::addPhoto(photo);
  logInToChat();
  auto chat = openChat();
  const std::size_t before = stored().size();
  const auto holders = photo->sharedData().use_count();
  const auto pictures = platform::Home::caches() / "IMFiles";
  const auto files = [&] {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(pictures, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
      names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  const auto earlier = files();
  platform::BackgroundWork::hold(true);

  ScreenTest::tap("photoButton");
  runPending();
  ASSERT_TRUE(ui::Driver::answerAlert("照片库"));
  runPending();
  ASSERT_TRUE(ui::Driver::selectRow("photos", 0, 0));
  runPending();
  EXPECT_EQ(chattest::rows(*chat).back(), "me: [picture]") << "shown at once";
  const auto message = chat->dataArr.back()->emmessage;
  EXPECT_EQ(message->deliveryState, IMDeliveryState::Delivering);
  EXPECT_EQ(chat->dataArr.back()->cellHeight, 90 + 40) << "as high as the picture that goes";
  EXPECT_EQ(files(), earlier) << "nothing written on the run loop";
  EXPECT_GT(photo->sharedData().use_count(), holders) << "the photo's own bytes, shared, not a copy";

  platform::BackgroundWork::hold(false);
  settle();
  EXPECT_EQ(message->deliveryState, IMDeliveryState::Delivered);
  const auto messages = stored();
  ASSERT_EQ(messages.size(), before + 1);
  EXPECT_EQ(messages.back()["bodies"][0]["width"], 1280);
  EXPECT_EQ(messages.back()["bodies"][0]["height"], 960);
  const std::string file = message->messageBodies.front()->image.localPath;
  EXPECT_EQ(std::filesystem::path(file), pictures / (message->messageId + "-image_jpg"));
  std::string kept;
  ASSERT_TRUE(platform::readFile(file, kept));
  EXPECT_TRUE(kept == storedPicture(messages.back())) << "the made picture in the place of the one as it came";
  EXPECT_EQ(photo->sharedData().use_count(), holders) << "let go of once written";
}

}  // namespace
}  // namespace vorn::test
