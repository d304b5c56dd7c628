// A picture handed to the QR code reader (a photo of a payment code): decoded, then searched for
// codes, as a frame of the camera and as a photo picked in the album.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/media/QRCodeDetector.h"
#include "platform/ui/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::size_t seen = 0;
  if (const auto image = ui::Image::imageWithData(bytes)) {
    for (const auto& text : platform::QRCodeDetector::featuresInImage(*image)) seen += text.size();
  }
  const auto photo = platform::QRCodeDetector::featuresInPhoto(bytes);
  // Codes come only from a picture that was read.
  if (!photo.codes.empty() && photo.reading != platform::QRCodeDetector::PhotoCodes::Reading::Read) __builtin_trap();
  for (const auto& text : photo.codes) seen += text.size();
  (void)seen;
  return 0;
}
