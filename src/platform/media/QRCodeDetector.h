#pragma once

#include <string>
#include <vector>

namespace ui {
class Image;
}

namespace platform {

// The platform's still-picture detector of QR codes: the texts of the codes a picture shows,
// read by a real decoder. A picture is read from the bytes it was made from (PNG, JPEG or GIF) by
// the platform's picture decoder, reduced while it is read, which a code's modules survive. Any
// thread.
class QRCodeDetector {
 public:
  // The codes in a frame of the camera (video-sized, read within the bounds of a picture shown),
  // in the decoder's order; none for a picture without a readable code, of another kind, or one
  // the decoder refuses.
  static std::vector<std::string> featuresInImage(const ui::Image& image);

  // What a photo the user picked holds: read as every photo picked is
  // (ui::PictureReduction::readPhoto: within the bounds of what a phone's camera writes, upright),
  // or why it is not.
  struct PhotoCodes {
    enum class Reading {
      Read,         // a picture: `codes` holds what it shows (none: no code)
      NotAPicture,  // no picture the decoder reads: another kind of file, or one damaged
      TooLarge,     // refused for its size: more bytes or pixels than a photo may have (a bomb)
    };
    Reading reading = Reading::NotAPicture;
    std::vector<std::string> codes;
  };
  // Up to a second for a 50-megapixel photo: off the run loop.
  static PhotoCodes featuresInPhoto(const std::string& bytes);
};

}  // namespace platform
