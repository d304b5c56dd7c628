// Pictures from outside are decoded within bounds: no larger than asked, never whole when they
// are larger, and refused from their header when they declare more than a picture may have.
#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include "support/pictures/MadePictures.h"
#include "platform/render/Picture.h"
#include "platform/render/PictureDecoder.h"
#include "platform/ui/Image.h"
#include "support/AppTest.h"

namespace vorn::test {
namespace {

using ui::PictureDecoder;

// Colours, and alphas, that change from pixel to pixel.
Rgba8 varied(std::uint32_t x, std::uint32_t y) {
  return {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 11), static_cast<std::uint8_t>(x * y),
          static_cast<std::uint8_t>((x + 3 * y) * 9)};
}

// Twelve colours in small tiles, some of them see-through: what a palette holds.
Rgba8 tiles(std::uint32_t x, std::uint32_t y) {
  const auto i = static_cast<std::uint8_t>((x / 3 + y / 2) % 12);
  return {static_cast<std::uint8_t>(i * 20), static_cast<std::uint8_t>(255 - i * 20), static_cast<std::uint8_t>(i * 7),
          static_cast<std::uint8_t>(i % 3 == 0 ? 0 : i % 3 == 1 ? 128 : 255)};
}

// Black and white pixels in turn on the left half; red over blue on the right.
Rgba8 halves(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height) {
  if (x < width / 2) return (x + y) % 2 ? Rgba8{255, 255, 255, 255} : Rgba8{0, 0, 0, 255};
  return y < height / 2 ? Rgba8{220, 20, 20, 255} : Rgba8{20, 20, 220, 255};
}

int channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

// A grey PNG one pixel wide and that many high, of one level, written by hand: the library's
// writer makes none higher than a million.
std::string oneWidePng(std::uint32_t height, std::uint8_t level) {
  auto number = [](std::uint32_t value) {
    return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
                       static_cast<char>(value)};
  };
  auto chunk = [&](const std::string& type, const std::string& data) {
    const std::string checked = type + data;
    return number(static_cast<std::uint32_t>(data.size())) + checked +
           number(static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(checked.data()), static_cast<uInt>(checked.size()))));
  };
  std::string rows;
  for (std::uint32_t y = 0; y < height; ++y) rows += {'\0', static_cast<char>(level)};
  uLongf packed = compressBound(static_cast<uLong>(rows.size()));
  std::string data(packed, '\0');
  compress2(reinterpret_cast<Bytef*>(data.data()), &packed, reinterpret_cast<const Bytef*>(rows.data()),
            static_cast<uLong>(rows.size()), 9);
  data.resize(packed);
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", number(1) + number(height) + std::string("\x08\x00\x00\x00\x00", 5)) +
         chunk("IDAT", data) + chunk("IEND", "");
}

class PictureDecoderTest : public AppTest {};

TEST_F(PictureDecoderTest, APngDecodedAtItsOwnSizeIsWhatCairoReads) {
  const struct {
    PngKind kind;
    PixelAt pixel;
  } cases[] = {
      {{"RGB", PNG_COLOR_TYPE_RGB, 8, false}, varied},
      {{"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, false}, varied},
      {{"RGBA of 16 bits, interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 16, true}, varied},
      {{"grey of 1 bit", PNG_COLOR_TYPE_GRAY, 1, false}, varied},
      {{"grey and alpha of 16 bits", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false}, varied},
      {{"palette with transparency", PNG_COLOR_TYPE_PALETTE, 8, false}, tiles},
      {{"palette of 4 bits, interlaced", PNG_COLOR_TYPE_PALETTE, 4, true}, tiles},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind.name);
    const std::string bytes = madePng(37, 23, c.kind, c.pixel);
    std::string why;
    const auto cairos = ui::Picture::fromPngData(bytes, &why);
    ASSERT_TRUE(cairos) << why;
    const auto decoded = PictureDecoder::decode(bytes, 4000, 4000);
    ASSERT_TRUE(decoded.picture) << decoded.error;
    const auto difference = ui::comparePictures(*decoded.picture, *cairos, 0);
    EXPECT_TRUE(difference.sameSize);
    EXPECT_EQ(difference.differing, 0u) << difference.describe(0);
  }
}

TEST_F(PictureDecoderTest, APictureLargerThanAskedIsAveragedDownAsItIsReadWithoutBeingHeldWhole) {
  constexpr std::uint32_t kWidth = 400, kHeight = 300;
  const PixelAt pixel = [](std::uint32_t x, std::uint32_t y) { return halves(x, y, kWidth, kHeight); };
  const std::size_t whole = std::size_t{kWidth} * kHeight * 4;
  const struct {
    const char* name;
    std::string bytes;
    int tolerance;
    std::size_t working;  // the most it may hold besides the picture
  } cases[] = {
      {"PNG", madePng(kWidth, kHeight, {"RGB", PNG_COLOR_TYPE_RGB, 8, false}, pixel), 1, whole / 4},
      // An interlaced picture's passes come in turn: sums for every pixel asked are held.
      {"interlaced PNG", madePng(kWidth, kHeight, {"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, true}, pixel), 1, whole / 4},
      {"JPEG", madeJpeg(kWidth, kHeight, false, pixel), 12, whole / 4},
      // A progressive JPEG holds its coefficients, the colour's at half resolution: 3 bytes a pixel.
      {"progressive JPEG", madeJpeg(kWidth, kHeight, true, pixel), 12, whole * 7 / 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto decoded = PictureDecoder::decode(c.bytes, 40, 30);
    ASSERT_TRUE(decoded.picture) << decoded.error;
    EXPECT_EQ(decoded.width, kWidth);
    EXPECT_EQ(decoded.height, kHeight);
    ASSERT_EQ(decoded.picture->width(), 40);
    ASSERT_EQ(decoded.picture->height(), 30);
    // Each pixel is the mean of the 10 x 10 it stands for: the black and white ones make grey.
    EXPECT_TRUE(nearColour(decoded.picture->pixel(5, 5), {128, 128, 128, 255}, c.tolerance));
    EXPECT_TRUE(nearColour(decoded.picture->pixel(19, 29), {128, 128, 128, 255}, c.tolerance));
    EXPECT_TRUE(nearColour(decoded.picture->pixel(30, 5), {220, 20, 20, 255}, c.tolerance));
    EXPECT_TRUE(nearColour(decoded.picture->pixel(39, 29), {20, 20, 220, 255}, c.tolerance));
    EXPECT_EQ(channel(decoded.picture->pixel(39, 0), 24), 255);
    EXPECT_LT(decoded.workingBytes, c.working);
    // Each side as asked, and none larger than the picture.
    const auto narrow = PictureDecoder::decode(c.bytes, 201, 7);
    ASSERT_TRUE(narrow.picture) << narrow.error;
    EXPECT_EQ(narrow.picture->width(), 201);
    EXPECT_EQ(narrow.picture->height(), 7);
    const auto larger = PictureDecoder::decode(c.bytes, 5000, 5000);
    ASSERT_TRUE(larger.picture) << larger.error;
    EXPECT_EQ(larger.picture->width(), static_cast<int>(kWidth));
    EXPECT_EQ(larger.picture->height(), static_cast<int>(kHeight));
  }
}

TEST_F(PictureDecoderTest, APictureOverTheBoundsIsRefusedFromItsHeaderBeforeAPixelIsDecoded) {
  std::string tooManyBytes = madePng(4, 4, {"RGB", PNG_COLOR_TYPE_RGB, 8, false}, varied);
  tooManyBytes.resize(ui::Image::kMaxDataBytes + 1, '\0');
  // A progressive JPEG of 6000 x 6000 in full colour needs 216 MB of coefficients.
  const std::string progressive = withDeclaredSize(madeJpeg(16, 16, true, varied, true), 6000, 6000);
  const struct {
    const char* name;
    std::string bytes;
    std::uint32_t width, height;  // what the header declares, when it is read
    const char* why;
    std::size_t working;  // the most the decoder may have taken
  } cases[] = {
      // A quarter of a megabyte, as a server may send one for a banner.
      {"PNG of 16000 x 16000", plainPng(16000, 16000, {0, 0, 0, 255}, true), 16000, 16000, "more than a picture may have", 64 << 10},
      {"JPEG of 16000 x 16000", plainGreyJpeg(16000, 16000), 16000, 16000, "more than a picture may have", 64 << 10},
      {"PNG too wide", madePng(PictureDecoder::kMaxSide + 1, 1, {"grey", PNG_COLOR_TYPE_GRAY, 1, false}, varied),
       PictureDecoder::kMaxSide + 1, 1, "more than a picture may have", 64 << 10},
      {"JPEG too wide", plainGreyJpeg(PictureDecoder::kMaxSide + 1, 8), PictureDecoder::kMaxSide + 1, 8,
       "more than a picture may have", 64 << 10},
      // Taller than the JPEG library reads at all, though its pixels are few: the library refuses it.
      {"JPEG taller than any JPEG is read", withDeclaredSize(photoJpeg({64, 32}), 1, 65535), 0, 0,
       "Maximum supported image dimension", 64 << 10},
      // Its coefficients are refused as they are asked for, before they are made.
      {"progressive JPEG larger than its working memory", progressive, 6000, 6000, "needs more memory",
       PictureDecoder::kWorkingMemory},
      {"more bytes than a picture may take", tooManyBytes, 0, 0, "bytes are more than a picture may take", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto decoded = PictureDecoder::decode(c.bytes, 750, 750);
    EXPECT_FALSE(decoded.picture);
    EXPECT_NE(decoded.error.find(c.why), std::string::npos) << decoded.error;
    EXPECT_TRUE(decoded.tooLarge) << "refused for its size";
    EXPECT_EQ(decoded.width, c.width);
    EXPECT_EQ(decoded.height, c.height);
    // Nothing in step with the picture's size was held: what reading a header takes.
    EXPECT_LE(decoded.workingBytes, c.working);
  }
}

// A phone's album holds JPEGs of every colour model and GIFs: each shows its colours, as RGB.
TEST_F(PictureDecoderTest, EveryColourModelAndAGifsFirstFrameDecodeToTheColoursTheyShow) {
  const Rgba8 left = photoLeftColour(), right = photoRightColour();
  const Rgba8 leftGrey{left.r, left.r, left.r, 255}, rightGrey{right.r, right.r, right.r, 255};
  // The first frame: the left half as the photo's, the right half transparent; the second all green.
  const PixelAt first = [&](std::uint32_t x, std::uint32_t) { return x < 32 ? left : Rgba8{0, 0, 0, 0}; };
  const PixelAt second = [](std::uint32_t, std::uint32_t) { return Rgba8{0, 200, 0, 255}; };
  const struct {
    const char* name;
    std::string bytes;
    Rgba8 left, right;
    int tolerance;
  } cases[] = {
      {"YCbCr JPEG", photoJpeg({64, 32, 95}), left, right, 6},
      {"grey JPEG", photoJpeg({64, 32, 95, false, 0, JpegColours::Grey}), leftGrey, rightGrey, 6},
      {"Adobe's inverted CMYK JPEG", photoJpeg({64, 32, 95, false, 0, JpegColours::InvertedCmyk}), left, right, 6},
      {"Adobe's inverted YCCK JPEG", photoJpeg({64, 32, 95, true, 0, JpegColours::InvertedYcck}), left, right, 6},
      {"GIF", madeGif(64, 32, {first, second}), left, {0, 0, 0, 0}, 0},
      {"interlaced GIF", madeGif(64, 32, {first, second}, true), left, {0, 0, 0, 0}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (std::uint32_t side : {64u, 16u}) {
      SCOPED_TRACE(side);
      const auto decoded = PictureDecoder::decode(c.bytes, side, side);
      ASSERT_TRUE(decoded.picture) << decoded.error;
      ASSERT_EQ(decoded.picture->width(), static_cast<int>(side));
      EXPECT_EQ(decoded.width, 64u);
      const std::uint32_t l = decoded.picture->pixel(1, 1), r = decoded.picture->pixel(static_cast<int>(side) - 2, 1);
      EXPECT_TRUE(nearColour(l, c.left, c.tolerance));
      EXPECT_TRUE(nearColour(r, c.right, c.tolerance));
      EXPECT_EQ(channel(l, 24), 255);
      EXPECT_EQ(channel(r, 24), c.right.a);
    }
  }
}

// A photo read to be sent may take what a phone's camera writes, more than a picture a view shows
// may take; what declares more pixels than any picture may have is refused either way.
TEST_F(PictureDecoderTest, APhotoReadToBeSentMayTakeWhatACameraWritesAndABombStillNone) {
  // A small picture followed by what a camera appends (its other pictures), past 16 MB.
  const std::string appended = photoJpeg({64, 32, 90}) + std::string(PictureDecoder::kShown.maxBytes, '\0');
  // Its coefficients take 3 bytes a pixel, 108 MB: more than a shown picture may hold.
  const std::string progressive = photoJpeg({6000, 6000, 60, true});
  const struct {
    const char* name;
    std::string bytes;
    const char* shown;    // why a view's decode refuses it
    const char* sending;  // why the sending's does ("": it takes it)
  } cases[] = {
      {"a photo with more bytes than a download brings", appended, "bytes are more than a picture may take", ""},
      {"a progressive photo of 36 megapixels", progressive, "needs more memory", ""},
      {"more bytes than a photo may take", std::string(PictureDecoder::kSending.maxBytes + 1, '\0'),
       "bytes are more than a picture may take", "bytes are more than a picture may take"},
      {"a JPEG that declares 60000 x 60000", withDeclaredSize(photoJpeg({64, 32}), 60000, 60000), "more than a picture may have",
       "more than a picture may have"},
      {"a GIF that declares 65535 x 65535",
       [] {
         std::string gif = madeGif(2, 2, {[](std::uint32_t, std::uint32_t) { return Rgba8{1, 2, 3, 255}; }});
         gif[6] = gif[7] = gif[8] = gif[9] = '\xFF';
         return gif;
       }(),
       "more than a picture may have", "more than a picture may have"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto shown = PictureDecoder::decode(c.bytes, 100, 100);
    EXPECT_FALSE(shown.picture);
    EXPECT_NE(shown.error.find(c.shown), std::string::npos) << shown.error;
    EXPECT_TRUE(shown.tooLarge);
    const auto sending = PictureDecoder::decode(c.bytes, 100, 100, PictureDecoder::kSending);
    EXPECT_EQ(sending.picture.has_value(), !*c.sending) << sending.error;
    EXPECT_EQ(sending.tooLarge, !!*c.sending);
    EXPECT_NE(sending.error.find(c.sending), std::string::npos) << sending.error;
    EXPECT_LE(sending.workingBytes, PictureDecoder::kSending.workingMemory);
  }
}

TEST_F(PictureDecoderTest, BytesThatAreNoWholePictureGiveNoneAndAJpegCutShortShowsWhatCame) {
  const std::string png = madePng(64, 48, {"RGB", PNG_COLOR_TYPE_RGB, 8, false}, varied, 0);
  std::string badHeader = png;
  badHeader[29] = static_cast<char>(badHeader[29] ^ 0x55);  // the header's check value
  const std::string jpeg = madeJpeg(64, 48, false, varied);
  const struct {
    const char* name;
    std::string bytes;
    bool picture;
  } cases[] = {
      {"nothing", "", false},
      {"a GIF", "GIF89a\x01\x00\x01\x00\x80\x00\x00", false},
      // The library has no words for what it met.
      {"a GIF cut in its frame's header",
       std::string("\x47\x49\x46\x38\x39\x61\x10\x00\x08\x01\x80\x00\x00\xFF\xFF\xFF\x00\x00\x00"
                   "\x21\xF1\x04\x01\x00\x00\x00\x00\x2C\x00\x00\x00\x00\x10\x00\x08\x00\x00",
                   37),
       false},
      {"text", "<html>not found</html>", false},
      {"a PNG cut in its data", png.substr(0, png.size() / 2), false},
      {"a PNG with a broken header", badHeader, false},
      {"a PNG's signature alone", png.substr(0, 8), false},
      {"a JPEG's start and then text", "\xFF\xD8\xFFnot a picture", false},
      {"a JPEG cut in its data", jpeg.substr(0, jpeg.size() / 2), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto decoded = PictureDecoder::decode(c.bytes, 100, 100);
    EXPECT_EQ(decoded.picture.has_value(), c.picture) << decoded.error;
    EXPECT_EQ(decoded.error.empty(), c.picture) << decoded.error;
    EXPECT_FALSE(decoded.tooLarge) << "no picture, not one too large";
  }
}

// A phone's long screenshot is a picture: its height is bounded by its pixels alone, its rows by
// their length; what it decodes to is no larger than a decode gives, however narrow it is.
TEST_F(PictureDecoderTest, ALongScreenshotIsAPictureAndItsDecodeStaysWithinTheBound) {
  const struct {
    const char* name;
    std::string bytes;
    std::uint32_t width, height;
    int decodedWidth, decodedHeight;  // asked for the whole
    Rgba8 colour;
  } cases[] = {
      {"a PNG screenshot of 1170 x 20000", plainPng(1170, 20000, {250, 250, 250, 255}), 1170, 20000, 495, 8467,
       {250, 250, 250, 255}},
      {"a JPEG of 8 x 40000", plainGreyJpeg(8, 40000), 8, 40000, 8, 40000, {128, 128, 128, 255}},
      // Six million pixels high and one wide: the side that cannot shrink leaves the bound to the other.
      {"a PNG of 1 x 6000000", oneWidePng(6000000, 90), 1, 6000000, 1, 4194304, {90, 90, 90, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto decoded = PictureDecoder::decode(c.bytes, c.width, c.height);
    ASSERT_TRUE(decoded.picture) << decoded.error;
    EXPECT_EQ(decoded.width, c.width);
    EXPECT_EQ(decoded.height, c.height);
    EXPECT_EQ(decoded.picture->width(), c.decodedWidth);
    EXPECT_EQ(decoded.picture->height(), c.decodedHeight);
    EXPECT_LE(static_cast<std::uint64_t>(c.decodedWidth) * static_cast<std::uint64_t>(c.decodedHeight),
              PictureDecoder::kMaxDecodedPixels);
    EXPECT_TRUE(nearColour(decoded.picture->pixel(0, decoded.picture->height() - 1), c.colour));
  }
}

}  // namespace
}  // namespace vorn::test
