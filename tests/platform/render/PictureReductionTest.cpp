// A photo made into one that goes where pictures are taken within bounds: upright, in proportion,
// within the side and the bytes asked, and nothing of it but the picture (no Exif, no GPS position,
// no texts); a small upright one as it is but for its metadata, not encoded again.
#include <gtest/gtest.h>

#include <png.h>

#include <string>
#include <vector>

#include "platform/render/PictureDecoder.h"
#include "platform/render/PictureReduction.h"
#include "support/AppTest.h"
#include "support/pictures/MadePictures.h"

namespace vorn::test {
namespace {

using ui::PictureDecoder;
using ui::PictureReduction;

constexpr std::uint32_t kSide = 1280;
constexpr std::size_t kBytes = std::size_t{512} << 10;

bool holdsMetadata(const std::string& bytes) { return !metadataIn(bytes).empty(); }

class PictureReductionTest : public AppTest {};

// The pixels stay as they were taken: only the segments and chunks that are not the picture go,
// what a reader needs to show its colours (JFIF, a colour profile) stays.
TEST_F(PictureReductionTest, ASmallUprightPhotoGoesAsItIsButForItsMetadata) {
  const std::string jpeg = photoJpeg({800, 608, 90, false, 4});
  const std::string profile = std::string("\xFF\xE2\x00\x14ICC_PROFILE\0\x01\x01", 18) + "abcd";
  const std::string profiled = jpeg.substr(0, 2) + profile + jpeg.substr(2);
  const std::string png = madePng(300, 200, {"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, false},
                                  [](std::uint32_t x, std::uint32_t y) { return Rgba8{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 90, 200}; });
  const struct {
    const char* name;
    std::string bytes;
    std::string sent;
  } cases[] = {
      {"JPEG with Exif, a GPS position, XMP and a comment",
       withCameraMetadata(jpeg, {1, true, true, true}), jpeg},
      {"progressive JPEG with a GPS position", withCameraMetadata(photoJpeg({640, 480, 85, true}), {0, true}),
       photoJpeg({640, 480, 85, true})},
      {"JPEG with an editor's own APP0 before JFIF's",
       jpeg.substr(0, 2) + std::string("\xFF\xE0\x00\x0C" "EDIT\0" "31.2N", 14) + jpeg.substr(2), jpeg},
      {"JPEG with a colour profile and the camera's further picture after its end",
       withCameraMetadata(profiled, {0, true}) + photoJpeg({160, 128}), profiled},
      {"PNG with texts, Exif and a time",
       withPngChunk(withPngChunk(withPngChunk(png, "tEXt", std::string("Comment\0at home", 15)), "eXIf", "MM\x00\x2A"),
                    "tIME", std::string("\x07\xEA\x01\x0F\x0A\x00\x00", 7)),
       png},
      {"PNG with a provenance manifest, an editor's private chunk and its sizes' chunk",
       withPngChunk(withPngChunk(withPngChunk(png, "caBX", "jumb c2pa.assertions stds.exif GPSLatitude 31.2375"), "prVt",
                                 "editor 31.2375N 121.4917E"),
                    "pHYs", std::string("\x00\x00\x0B\x13\x00\x00\x0B\x13\x01", 9)),
       withPngChunk(png, "pHYs", std::string("\x00\x00\x0B\x13\x00\x00\x0B\x13\x01", 9))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(holdsMetadata(c.bytes) || c.bytes.size() > c.sent.size());
    const auto reduced = PictureReduction::reduce(c.bytes, kSide, kBytes);
    ASSERT_FALSE(reduced.bytes.empty()) << reduced.error;
    EXPECT_TRUE(reduced.bytes == c.sent) << "the picture's bytes, not encoded again";
    EXPECT_FALSE(holdsMetadata(reduced.bytes));
  }
}

// What must change goes as a JPEG made anew, upright, of the colours it shows, without metadata;
// so does a photo slightly malformed, which decoders show though its metadata may lie where a
// reader of its segments does not look.
TEST_F(PictureReductionTest, ATurnedLargeInkMovingOrMalformedPhotoIsMadeAnUprightJpegOfItsColours) {
  const Rgba8 left = photoLeftColour(), right = photoRightColour();
  const std::string small = photoJpeg({800, 608, 90});
  const PixelAt halves = [&](std::uint32_t x, std::uint32_t) { return x < 400 ? left : right; };
  const struct {
    const char* name;
    std::string bytes;
    std::uint32_t width, height;
    Rgba8 topLeft, bottomRight;  // of the picture as it shows
  } cases[] = {
      // Shown a quarter turned clockwise: its left is the top.
      {"small JPEG turned, with a GPS position", withCameraMetadata(small, {6, true, true, true}), 608, 800, left, right},
      {"small JPEG turned, a stray byte before its Exif", withStrayByteAfterStart(withCameraMetadata(small, {6})), 608, 800,
       left, right},
      {"small JPEG with a stray byte before its Exif and GPS position",
       withStrayByteAfterStart(withCameraMetadata(small, {1, true, true, true})), 800, 608, left, right},
      {"small JPEG with no end but an Exif block and GPS position cut short", withCutExifForItsEnd(small), 800, 608, left,
       right},
      {"JPEG of 12 megapixels with a GPS position", withCameraMetadata(photoJpeg({4032, 3024, 90, false, 4}), {1, true}),
       1280, 960, left, right},
      {"Adobe's inverted CMYK JPEG", photoJpeg({800, 608, 90, false, 0, JpegColours::InvertedCmyk}), 800, 608, left, right},
      {"GIF of two frames", madeGif(800, 300, {halves, [](std::uint32_t, std::uint32_t) { return Rgba8{0, 200, 0, 255}; }}),
       800, 300, left, right},
      // What is transparent shows white.
      {"PNG with alpha larger than the side", madePng(1600, 400, {"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8, false},
                                                      [&](std::uint32_t x, std::uint32_t y) {
                                                        return x < 800 ? left : Rgba8{0, 0, 0, 0};
                                                      }),
       1280, 320, left, {255, 255, 255, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto reduced = PictureReduction::reduce(c.bytes, kSide, kBytes);
    ASSERT_FALSE(reduced.bytes.empty()) << reduced.error;
    EXPECT_TRUE(PictureDecoder::isJpeg(reduced.bytes));
    EXPECT_LE(reduced.bytes.size(), kBytes);
    EXPECT_FALSE(holdsMetadata(reduced.bytes));
    EXPECT_EQ(reduced.width, c.width);
    EXPECT_EQ(reduced.height, c.height);
    const auto decoded = PictureDecoder::decode(reduced.bytes, c.width, c.height);
    ASSERT_TRUE(decoded.picture) << decoded.error;
    EXPECT_FALSE(decoded.inkColours);
    EXPECT_EQ(decoded.width, c.width);
    EXPECT_TRUE(nearColour(decoded.picture->pixel(4, 4), c.topLeft));
    EXPECT_TRUE(nearColour(decoded.picture->pixel(static_cast<int>(c.width) - 5, static_cast<int>(c.height) - 5), c.bottomRight));
  }
}

TEST_F(PictureReductionTest, WhatIsNoPictureOrDeclaresMorePixelsThanAnyIsRefusedAndTold) {
  const struct {
    const char* name;
    std::string bytes;
    const char* why;
  } cases[] = {
      {"text", "<html>a page</html>", "not a PNG, JPEG or GIF picture"},
      {"a JPEG's header over text", jpegHeaderOverText("this is a text file, not the rest of a picture"),
       "the JPEG cannot be read"},
      {"a JPEG that declares 60000 x 60000", withDeclaredSize(photoJpeg({64, 32}), 60000, 60000), "more than a picture may have"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto reduced = PictureReduction::reduce(c.bytes, kSide, kBytes);
    EXPECT_TRUE(reduced.bytes.empty());
    EXPECT_NE(reduced.error.find(c.why), std::string::npos) << reduced.error;
  }
}

// Every reader of a photo the user picks reads it so: upright, at the size asked as it shows,
// within what a phone's camera writes; what is too large to read is told apart from what is no
// picture.
TEST_F(PictureReductionTest, APhotoIsReadAsItShowsWithinTheBoundsOfWhatACameraWrites) {
  const Rgba8 left = photoLeftColour(), right = photoRightColour();
  const std::string small = photoJpeg({800, 608, 90});
  const struct {
    const char* name;
    std::string bytes;
    std::uint32_t askedWidth, askedHeight;
    std::uint32_t width, height;  // as it shows (0: none read)
    Rgba8 topLeft, bottomRight;
    bool tooLarge;
  } cases[] = {
      {"a JPEG turned a quarter clockwise", withCameraMetadata(small, {6}), 304, 400, 608, 800, left, right, false},
      {"a JPEG turned a quarter anticlockwise", withCameraMetadata(small, {8}), 304, 400, 608, 800, right, left, false},
      {"a progressive 48-megapixel JPEG", photoJpeg({8000, 6000, 85, true, 4}), 1280, 960, 8000, 6000, left, right, false},
      {"a JPEG that declares 60000 x 60000", withDeclaredSize(photoJpeg({64, 32}), 60000, 60000), 64, 64, 0, 0, {}, {}, true},
      {"more bytes than a photo may take", small + std::string(PictureDecoder::kSending.maxBytes, '\0'), 64, 64, 0, 0, {}, {},
       true},
      {"a JPEG's header over text", jpegHeaderOverText("a text file, not the rest of a picture"), 64, 64, 0, 0, {}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto read = PictureReduction::readPhoto(c.bytes, c.askedWidth, c.askedHeight);
    EXPECT_EQ(read.tooLarge, c.tooLarge) << read.error;
    if (c.width == 0) {
      EXPECT_FALSE(read.picture);
      EXPECT_FALSE(read.error.empty());
      continue;
    }
    ASSERT_TRUE(read.picture) << read.error;
    EXPECT_EQ(read.width, c.width);
    EXPECT_EQ(read.height, c.height);
    ASSERT_EQ(read.picture->width(), static_cast<int>(c.askedWidth));
    ASSERT_EQ(read.picture->height(), static_cast<int>(c.askedHeight));
    EXPECT_TRUE(nearColour(read.picture->pixel(2, 2), c.topLeft));
    EXPECT_TRUE(nearColour(read.picture->pixel(static_cast<int>(c.askedWidth) - 3, static_cast<int>(c.askedHeight) - 3),
                           c.bottomRight));
  }
}

}  // namespace
}  // namespace vorn::test
