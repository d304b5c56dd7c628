// Photos of a phone's size sent to the agent: reduced by the messaging client to what its service
// takes, upright and in proportion, and a picture that can never be sent told in the chat.
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "ChatTest.h"
#include "platform/crypto/Crypto.h"
#include "platform/drive/Driver.h"
#include "platform/drive/Renderer.h"
#include "platform/render/PictureDecoder.h"
#include "platform/ui/Image.h"
#include "platform/ui/PhotoLibrary.h"
#include "support/pictures/MadePictures.h"

namespace vorn::test {
namespace {

using platform::Json;
using platform::outside::IMDeliveryState;
using platform::outside::LocalInstantMessaging;

// A photo's grain: a smooth picture with noise on it, which neither JPEG nor PNG packs small.
Rgba8 grain(std::uint32_t x, std::uint32_t y) {
  std::uint32_t h = x * 374761393u + y * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  const int noise = static_cast<int>((h >> 16) & 0x3F) - 32;
  auto channel = [&](std::uint32_t base) { return static_cast<std::uint8_t>(std::clamp(static_cast<int>(base) + noise, 0, 255)); };
  return {channel(60 + x % 128), channel(90 + y % 128), channel(150), 255};
}

// A JPEG's bytes with an Exif mark of that orientation before its other markers.
std::string withOrientation(const std::string& jpeg, std::uint8_t orientation) {
  const std::string exif("\xFF\xE1\x00\x22"
                         "Exif\0\0"
                         "MM\x00\x2A\x00\x00\x00\x08"
                         "\x00\x01"
                         "\x01\x12\x00\x03\x00\x00\x00\x01\x00",
                         29);
  // The entry's value, its padding, and no further directory.
  return jpeg.substr(0, 2) + exif + std::string(1, static_cast<char>(orientation)) + std::string(6, '\0') +
         jpeg.substr(2);
}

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
};

TEST_F(ChatPhotosTest, PhotosOfAPhonesSizeArriveReducedInProportionAndShowSent) {
  const std::string jpeg = madeJpeg(4000, 3000, false, grain, false, 95);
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
  const std::string jpeg = withOrientation(
      madeJpeg(3000, 2000, false, [](std::uint32_t x, std::uint32_t) {
        return x < 1500 ? Rgba8{220, 30, 30, 255} : Rgba8{30, 30, 220, 255};
      }),
      6);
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

// A picture that cannot be read (damaged, or larger than any picture may be) is told under it, with
// no resend offered; sending it again reaches nothing, and no later run offers it.
TEST_F(ChatPhotosTest, APictureThatCannotBeReadIsToldAndNotOfferedAgain) {
  std::string damaged = plainPng(200, 100, {200, 40, 40, 255});
  damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x5A);
  const std::string oversized = withDeclaredSize(madeJpeg(64, 64, false, grain), 20000, 20000);
  ui::PhotoLibrary::addPhoto(ui::Image::imageWithData(damaged, 1.0, "damaged.png"));
  ui::PhotoLibrary::addPhoto(ui::Image::imageWithData(oversized, 1.0, "oversized.jpg"));
  logInToChat();
  auto chat = openChat();
  const std::size_t before = stored().size();
  for (long index : {0L, 1L}) {
    SCOPED_TRACE(index);
    sendFromAlbum(index);
    const auto shownRows = chattest::rows(*chat);
    ASSERT_GE(shownRows.size(), 2u);
    EXPECT_EQ(shownRows[shownRows.size() - 2], "me: [picture]");
    EXPECT_EQ(shownRows.back(), std::string("notice: ") + chatBaseMessageModel::kPictureRefused);
    const auto message = chat->dataArr[chat->dataArr.size() - 2]->emmessage;
    EXPECT_EQ(message->deliveryState, IMDeliveryState::Failure);
    EXPECT_FALSE(message->refusal.empty());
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

}  // namespace
}  // namespace vorn::test
