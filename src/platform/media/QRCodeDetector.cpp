#include "platform/media/QRCodeDetector.h"

#include <cstdint>
#include <optional>

#include <png.h>

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include "platform/ui/Image.h"

namespace platform {

namespace {

// A picture as one byte of grey per pixel.
struct GreyPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// Pictures larger than this are refused rather than decoded (a hostile file could declare any
// size).
constexpr std::uint32_t kMaxSide = 8192;

std::optional<GreyPicture> decodePng(const std::string& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_GRAY;
  GreyPicture picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  return picture;
}

}  // namespace

std::vector<std::string> QRCodeDetector::featuresInImage(const ui::Image& image) {
  std::vector<std::string> texts;
  auto picture = decodePng(image.data());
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
