// A picture handed to the QR code reader (a photo of a payment code): decoded, then searched for
// codes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/media/QRCodeDetector.h"
#include "platform/ui/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const auto image = ui::Image::imageWithData(bytes);
  if (!image) return 0;
  std::size_t seen = 0;
  for (const auto& text : platform::QRCodeDetector::featuresInImage(*image)) seen += text.size();
  (void)seen;
  return 0;
}
