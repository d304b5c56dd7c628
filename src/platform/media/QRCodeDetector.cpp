#include "platform/media/QRCodeDetector.h"

#include <cstdint>
#include <limits>

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include "platform/render/PictureDecoder.h"
#include "platform/render/PictureReduction.h"
#include "platform/ui/Image.h"

namespace platform {

namespace {

// Asked of a decode: as large as it gives (ui::PictureDecoder::kMaxDecodedPixels), in proportion.
constexpr std::uint32_t kLargestDecode = std::numeric_limits<std::uint32_t>::max();

// The codes the picture shows, read as one byte of grey per pixel; transparent parts read as
// black, where their colour is laid on nothing.
std::vector<std::string> codesIn(const ui::Picture& picture) {
  std::vector<std::string> texts;
  if (picture.empty()) return texts;
  const std::size_t count = static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height());
  std::vector<std::uint8_t> grey(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t p = picture.data()[i];
    const std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    grey[i] = static_cast<std::uint8_t>((2126 * r + 7152 * g + 722 * b + 5000) / 10000);
  }
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::QRCode);
  hints.setTryHarder(true);
  const ZXing::ImageView view(grey.data(), picture.width(), picture.height(), ZXing::ImageFormat::Lum);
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

}  // namespace

std::vector<std::string> QRCodeDetector::featuresInImage(const ui::Image& image) {
  // A hold of its own: a remote picture's bytes would otherwise go with the memory cache's room.
  const auto bytes = image.sharedData();
  if (!bytes) return {};
  const auto decoded = ui::PictureDecoder::decode(*bytes, kLargestDecode, kLargestDecode);
  return decoded.picture ? codesIn(*decoded.picture) : std::vector<std::string>{};
}

QRCodeDetector::PhotoCodes QRCodeDetector::featuresInPhoto(const std::string& bytes) {
  PhotoCodes found;
  const auto decoded = ui::PictureReduction::readPhoto(bytes, kLargestDecode, kLargestDecode);
  if (!decoded.picture) {
    found.reading = decoded.tooLarge ? PhotoCodes::Reading::TooLarge : PhotoCodes::Reading::NotAPicture;
    return found;
  }
  found.reading = PhotoCodes::Reading::Read;
  found.codes = codesIn(*decoded.picture);
  return found;
}

}  // namespace platform
