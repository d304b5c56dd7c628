#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vorn::test {

// Pictures made in a test, row by row (never whole): PNG of every colour type, baseline and
// progressive JPEG.
struct Rgba8 {
  std::uint8_t r, g, b, a;
};
using PixelAt = std::function<Rgba8(std::uint32_t x, std::uint32_t y)>;

struct PngKind {
  const char* name;
  int colourType;  // PNG_COLOR_TYPE_…
  int depth;       // bits a channel (a palette index for a palette)
  bool interlaced;
};

// Grey takes the red; a palette is made of the picture's colours (256 at most).
std::string madePng(std::uint32_t width, std::uint32_t height, const PngKind& kind, const PixelAt& pixel,
                    int compression = 1);
// A PNG of that size of one colour all over (8-bit RGB, or grey of its red), made a row at a time.
std::string plainPng(std::uint32_t width, std::uint32_t height, Rgba8 colour, bool grey = false);
// YCbCr with the colour at half resolution each way, or at full (fullColour), at that quality.
std::string madeJpeg(std::uint32_t width, std::uint32_t height, bool progressive, const PixelAt& pixel,
                     bool fullColour = false, int quality = 92);
// A baseline grey JPEG of that size, mid grey all over, written without an encoder: each block
// takes two bits, so that 16000 x 16000 pixels are a megabyte made at once.
std::string plainGreyJpeg(std::uint32_t width, std::uint32_t height);
// The bytes with the frame header's pixel size replaced: a picture that declares another size.
std::string withDeclaredSize(std::string jpeg, std::uint16_t width, std::uint16_t height);

// A photo as a phone's camera or an editor writes it, of any size, made in a moment: a band one
// row of blocks high is encoded, and the picture is that band stacked to its height, each band a
// restart interval of its own (as cameras write them), in every scan of a progressive one. Its
// left half is reddish, its right half bluish, with a grain that makes the bytes as many as a
// photo's (a grain of 8 at quality 95 gives about 3 bits a pixel: 17 MB at 50 megapixels).
enum class JpegColours { YCbCr, Grey, InvertedCmyk, InvertedYcck };
struct PhotoJpeg {
  std::uint32_t width = 4000;
  std::uint32_t height = 3000;
  int quality = 92;
  bool progressive = false;
  int grain = 0;
  JpegColours colours = JpegColours::YCbCr;
};
std::string photoJpeg(const PhotoJpeg& photo);
// A photo's grain: a smooth picture with noise on it (the noise of a photoJpeg's grain), which
// neither JPEG nor PNG packs small.
Rgba8 grain(std::uint32_t x, std::uint32_t y);
// Whether a pixel (0xAARRGGBB) shows near the colour: each of its red, green and blue within
// `tolerance` of the colour's; what it is when it is not.
::testing::AssertionResult nearColour(std::uint32_t pixel, Rgba8 colour, int tolerance = 12);
// A file that is no picture though it begins as a JPEG does: a JPEG's header (its size included),
// then the text.
std::string jpegHeaderOverText(const std::string& text);
// The colour of a photoJpeg's left and right halves, without the grain.
Rgba8 photoLeftColour();
Rgba8 photoRightColour();

// The metadata a phone's camera writes into a JPEG, put in after its start: Exif (APP1) with the
// orientation mark (none when 0) and, with `gps`, where it was taken (N 31°14'15", E 121°29'30");
// XMP (APP1) saying the same; a comment.
struct CameraMetadata {
  int orientation = 0;
  bool gps = false;
  bool xmp = false;
  bool comment = false;
};
std::string withCameraMetadata(const std::string& jpeg, const CameraMetadata& metadata);
// A JPEG as it comes slightly malformed, which decoders read with a warning: a stray byte right
// after its start; its end marker replaced by an Exif block with a GPS position cut short.
std::string withStrayByteAfterStart(const std::string& jpeg);
std::string withCutExifForItsEnd(const std::string& jpeg);
// The parts of a JPEG (its segments wherever they stand, a stray byte passed over, one cut short
// and those after its end included: "FFE1", …) or a PNG (every chunk that does not show the
// picture: "tEXt", a private "prVt", …, and "after IEND") that hold what is not the picture (Exif,
// XMP, IPTC, comments, texts, a time), and what says it is metadata wherever it lies in the bytes
// ("Exif", "XMP", "GPS" for a GPS directory's entry).
std::vector<std::string> metadataIn(const std::string& bytes);
// A chunk of that type and data put into a PNG after its header (tEXt, eXIf, …).
std::string withPngChunk(const std::string& png, const std::string& type, const std::string& data);

// A GIF of the frames (each colour with an alpha of 0 transparent, 256 colours at most in all,
// one palette), the first after a graphics control block naming the transparent colour.
std::string madeGif(std::uint32_t width, std::uint32_t height, const std::vector<PixelAt>& frames,
                    bool interlaced = false);

}  // namespace vorn::test
