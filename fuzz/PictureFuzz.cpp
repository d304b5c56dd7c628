// A picture's bytes from outside (a chat picture, an advertisement, a banner, a picture chosen by
// the user): its kind and size as the image layer reads them, its pixels as the decoders read
// them, at its own size and at the sizes a view asks for, and what of it goes when it is sent.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/render/PictureDecoder.h"
#include "platform/render/PictureReduction.h"
#include "platform/ui/Image.h"

namespace {

// Every pixel's colour is multiplied by its alpha: no channel above it.
bool premultiplied(const ui::Picture& picture) {
  const std::size_t count = static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height());
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t p = picture.data()[i];
    const std::uint32_t alpha = p >> 24;
    if (((p >> 16) & 0xFF) > alpha || ((p >> 8) & 0xFF) > alpha || (p & 0xFF) > alpha) return false;
  }
  return true;
}

}  // namespace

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
  const struct {
    std::uint32_t width, height;
  } asked[] = {{512, 512}, {37, 23}, {1, 1}};
  for (const auto& a : asked) {
    const auto decoded = ui::PictureDecoder::decode(bytes, a.width, a.height);
    if (decoded.workingBytes > ui::PictureDecoder::kWorkingMemory) __builtin_trap();
    if (!decoded.picture) {
      if (decoded.error.empty()) __builtin_trap();  // none says why
      continue;
    }
    const ui::Picture& picture = *decoded.picture;
    // No larger than asked, nor than the picture, and never empty.
    if (picture.width() < 1 || picture.height() < 1) __builtin_trap();
    if (static_cast<std::uint32_t>(picture.width()) > a.width || static_cast<std::uint32_t>(picture.height()) > a.height)
      __builtin_trap();
    if (static_cast<std::uint32_t>(picture.width()) > decoded.width ||
        static_cast<std::uint32_t>(picture.height()) > decoded.height)
      __builtin_trap();
    if (!ui::PictureDecoder::fits(decoded.width, decoded.height)) __builtin_trap();
    if (!premultiplied(picture)) __builtin_trap();
  }
  // What a photo sent keeps of it: never more than it was, and nothing more to take out of it.
  if (const auto plain = ui::PictureReduction::withoutMetadata(bytes)) {
    if (plain->size() > bytes.size()) __builtin_trap();
    if (ui::PictureReduction::withoutMetadata(*plain) != plain) __builtin_trap();
  }
  (void)ui::PictureReduction::orientationOf(bytes);
  return 0;
}
