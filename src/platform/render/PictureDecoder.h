#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/render/Picture.h"

namespace ui {

// Decodes the PNG, JPEG and GIF bytes of a picture from outside within fixed bounds, whatever size
// its header declares: the header is read first, and a picture over the bounds is refused before
// a pixel is decoded; the rest are decoded no larger than asked, reduced while they are read
// (JPEG by the library's scaled decoding, PNG and GIF row by row into a box average, an interlaced
// one from the passes that suffice), so the full-size picture is never held. A JPEG's colours are
// made RGB whatever its colour model (grey, YCbCr, RGB, CMYK and YCCK, Adobe's inverted ones
// included); a GIF gives its first frame. Pixels are as cairo reads a PNG (0xAARRGGBB, the colour
// multiplied by the alpha); a picture decoded at its own size is the same pixel for pixel. Any
// thread: it keeps nothing between calls.
class PictureDecoder {
 public:
  // A picture whose header declares more pixels than this is refused: 8192 x 8192, above what a
  // phone's camera takes (48 and 50 megapixels), while reading every pixel of it, as any decode
  // must whatever size it is shown at, stays within about a second.
  static constexpr std::uint64_t kMaxPixels = 8192ull * 8192ull;
  // Nor may its rows be longer than this: the decoders hold a few rows at a time, whose buffers
  // stay small. Its height is bounded by its pixels alone: a phone's long screenshot (1170 x
  // 20000) is a picture too.
  static constexpr std::uint32_t kMaxSide = 16384;
  // The largest picture a decode gives (16 MB): more than a whole screen at three pixels to the
  // point; a view larger still shows it scaled up.
  static constexpr std::uint64_t kMaxDecodedPixels = 2048ull * 2048ull;
  // What the decoders may hold besides the picture they give (the libraries' own allocations
  // included) for a picture a view shows. A progressive JPEG keeps all its coefficients while it
  // is read (3 bytes a pixel for the usual colour sampling), so one of more than about 32
  // megapixels is refused by this.
  static constexpr std::size_t kWorkingMemory = std::size_t{96} << 20;

  // What one decode may take: the bytes it reads, and what it may hold besides its picture.
  struct Bounds {
    std::size_t maxBytes;
    std::size_t workingMemory;
  };
  // A picture a view shows (a download, a file the app keeps): no more bytes than a download
  // brings (ui::Image::kMaxDataBytes).
  static constexpr Bounds kShown{std::size_t{16} << 20, kWorkingMemory};
  // A photo of the album read to be sent (PictureReduction), one at a time, off the run loop:
  // what a phone's camera writes, a 50-megapixel JPEG of 25 MB with room to spare, and a
  // progressive one of as many pixels as a picture may have at the usual colour sampling (its
  // coefficients take 3 bytes a pixel: 192 MB), or of 50 megapixels with its colour at half
  // resolution across only (4 bytes a pixel).
  static constexpr Bounds kSending{std::size_t{64} << 20, std::size_t{200} << 20};

  struct Decoded {
    std::optional<Picture> picture;
    // Why there is none.
    std::string error;
    // The pixel size the header declares (0 x 0 when none could be read).
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // A JPEG whose colours are ink's (CMYK or YCCK), which few readers show as they are.
    bool inkColours = false;
    // The most the decoder held at once besides the picture.
    std::size_t workingBytes = 0;
    // Refused for its size alone, whatever it holds: more bytes than its bounds take, a header
    // declaring more pixels than a picture may have, or more memory to read it than its bounds
    // give (a bomb, or a picture too large for the use). Not for bytes that are no picture.
    bool tooLarge = false;
  };

  // The picture in PNG, JPEG or GIF bytes, at most maxWidth x maxHeight pixels (its own size where
  // it is smaller on a side; both reduced in proportion where their product passes
  // kMaxDecodedPixels): each pixel the average of those of the full picture that fall on it.
  static Decoded decode(const std::string& bytes, std::uint32_t maxWidth, std::uint32_t maxHeight,
                        const Bounds& bounds = kShown);
  // The header alone: the size and colours a decode would find, or why it would refuse the
  // picture from its header; no picture.
  static Decoded readHeader(const std::string& bytes, const Bounds& bounds = kShown);
  // The picture made smaller (or no larger) to that size, each pixel the average of those it
  // stands for.
  static Picture scaled(const Picture& picture, std::uint32_t width, std::uint32_t height);

  // Why a picture of that many bytes, more than its bounds' maxBytes, is refused.
  static std::string tooManyBytes(std::size_t bytes);
  // Whether a picture of that pixel size is within the bounds (none without pixels is): its pixels
  // and the length of its rows.
  static bool fits(std::uint64_t width, std::uint64_t height);
  // Whether the bytes start as a PNG, a JPEG or a GIF does.
  static bool isPng(const std::string& bytes);
  static bool isJpeg(const std::string& bytes);
  static bool isGif(const std::string& bytes);
};

}  // namespace ui
