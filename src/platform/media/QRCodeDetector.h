#pragma once

#include <string>
#include <vector>

namespace ui {
class Image;
}

namespace platform {

// The platform's still-picture detector of QR codes: the texts of the codes a picture shows,
// read by a real decoder. Pictures are read from the bytes they were made from, PNG or JPEG as
// the platform's picture decoder reads them (within its bounds); any other kind, and a picture
// the decoder refuses, shows no code. Any thread.
class QRCodeDetector {
 public:
  // The codes found, in the decoder's order; none for a picture without a readable code.
  static std::vector<std::string> featuresInImage(const ui::Image& image);
};

}  // namespace platform
