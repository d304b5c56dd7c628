#include "platform/media/QRCodeDetector.h"

#include <cstdint>
#include <optional>

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include "platform/render/PictureDecoder.h"
#include "platform/ui/Image.h"

namespace platform {

namespace {

// A picture as one byte of grey per pixel.
struct GreyPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// The picture (PNG or JPEG, as an album's photo is) read by the platform's picture decoder,
// within its bounds: one larger than a decode gives is reduced, which a code's modules survive.
// Transparent parts read as black, where their colour is laid on nothing.
std::optional<GreyPicture> decodeGrey(const std::string& bytes) {
  auto decoded = ui::PictureDecoder::decode(bytes, ui::PictureDecoder::kMaxSide, ui::PictureDecoder::kMaxSide);
  if (!decoded.picture || decoded.picture->empty()) return std::nullopt;
  const ui::Picture& picture = *decoded.picture;
  GreyPicture grey;
  grey.width = picture.width();
  grey.height = picture.height();
  const std::size_t count = static_cast<std::size_t>(grey.width) * static_cast<std::size_t>(grey.height);
  grey.pixels.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t p = picture.data()[i];
    const std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    grey.pixels[i] = static_cast<std::uint8_t>((2126 * r + 7152 * g + 722 * b + 5000) / 10000);
  }
  return grey;
}

}  // namespace

std::vector<std::string> QRCodeDetector::featuresInImage(const ui::Image& image) {
  std::vector<std::string> texts;
  // A hold of its own: a remote picture's bytes would otherwise go with the memory cache's room.
  const auto bytes = image.sharedData();
  auto picture = bytes ? decodeGrey(*bytes) : std::nullopt;
  if (!picture) return texts;
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::QRCode);
  hints.setTryHarder(true);
  const ZXing::ImageView view(picture->pixels.data(), picture->width, picture->height, ZXing::ImageFormat::Lum);
  // The decoder may throw on a malformed symbol; a picture it cannot read shows no code.
  try {
    for (const auto& result : ZXing::ReadBarcodes(view, hints)) {
      if (result.isValid()) texts.push_back(result.text());
    }
  } catch (...) {
    texts.clear();
  }
  return texts;
}

}  // namespace platform
