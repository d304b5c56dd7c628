#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/render/Picture.h"

namespace ui {

// Makes a picture from outside (PNG or JPEG bytes) into one that goes where pictures are taken
// within bounds, as a phone's app draws a photo smaller before it sends it: upright as it is meant
// to show (a JPEG's orientation mark applied), its proportions kept, its longer side no longer and
// its bytes no more than asked. A picture within both bounds that needs no turning goes as it is,
// once it is known to decode; the rest are decoded within the decoder's bounds (PictureDecoder)
// and made a JPEG, smaller in steps until its bytes fit. Any thread: it keeps nothing.
class PictureReduction {
 public:
  // The smallest longer side a reduction goes down to before it gives up.
  static constexpr std::uint32_t kSmallestSide = 160;

  struct Reduced {
    std::string bytes;  // empty when the picture cannot be made into one within the bounds
    std::string error;  // why not
    // The pixel size of the picture in `bytes`, upright.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
  };

  static Reduced reduce(const std::string& bytes, std::uint32_t maxSide, std::size_t maxBytes);

  // The orientation a JPEG's Exif mark gives (1 to 8, as Exif numbers them: 1 upright, 6 turned a
  // quarter clockwise to show, …); 1 for other bytes and for a mark that cannot be read.
  static int orientationOf(const std::string& bytes);
  // The picture turned and mirrored as that orientation says it shows.
  static Picture upright(const Picture& stored, int orientation);
  // JPEG bytes of the picture at that quality (1 to 100), drawn over white where it is not opaque;
  // empty, with the reason, for an empty picture or one the library cannot write.
  static std::string jpegData(const Picture& picture, int quality, std::string* error = nullptr);
};

}  // namespace ui
