// A picture's bytes from outside (a chat picture, an advertisement, a picture chosen by the user):
// its kind and size as the image layer reads them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ui/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const auto pixels = ui::Image::pixelSizeOfData(bytes);
  for (double scale : {1.0, 2.0, 0.0}) {
    const auto image = ui::Image::imageWithData(bytes, scale, "http://img.vorn.test/x.png");
    if (!image) continue;
    if (!pixels) __builtin_trap();  // an image is made only of what has a size
    (void)image->size();
    (void)image->description();
  }
  return 0;
}
