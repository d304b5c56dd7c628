#pragma once

#include <cstdint>
#include <functional>
#include <string>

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

}  // namespace vorn::test
