#include "support/qr/QRPictures.h"

#include <cstdint>
#include <fstream>
#include <vector>

#include <png.h>

#define ZX_USE_UTF8 1
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include "support/pictures/MadePictures.h"

namespace vorn::test {

namespace {

std::string encodeGrey(const std::vector<std::uint8_t>& pixels, int width, int height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_GRAY;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) return {};
  std::string bytes(size, '\0');
  if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr)) return {};
  bytes.resize(size);
  return bytes;
}

// Grey levels as the colour JPEG of a camera: every channel the same, at the quality of a photo.
std::string encodeJpeg(const std::vector<std::uint8_t>& pixels, int width, int height) {
  const auto w = static_cast<std::uint32_t>(width);
  return madeJpeg(w, static_cast<std::uint32_t>(height), false, [&](std::uint32_t x, std::uint32_t y) {
    const std::uint8_t level = pixels[std::size_t{y} * w + x];
    return Rgba8{level, level, level, 255};
  }, false, 85);
}

struct GreyPixels {
  std::vector<std::uint8_t> pixels;
  int width = 0;
  int height = 0;
};

GreyPixels codePixels(const std::string& text, int side) {
  const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                                    .setEncoding(ZXing::CharacterSet::UTF8)
                                    .setMargin(4)
                                    .encode(text, side, side);
  GreyPixels grey{std::vector<std::uint8_t>(static_cast<std::size_t>(matrix.width() * matrix.height())), matrix.width(),
                  matrix.height()};
  for (int y = 0; y < matrix.height(); ++y)
    for (int x = 0; x < matrix.width(); ++x)
      grey.pixels[static_cast<std::size_t>(y * matrix.width() + x)] = matrix.get(x, y) ? 0 : 255;
  return grey;
}

GreyPixels plainPixels(int side) {
  GreyPixels grey{std::vector<std::uint8_t>(static_cast<std::size_t>(side * side)), side, side};
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      grey.pixels[static_cast<std::size_t>(y * side + x)] = static_cast<std::uint8_t>((x * 7 + y * 13) % 251);
  return grey;
}

}  // namespace

std::string qrPicturePng(const std::string& text, int side) {
  const GreyPixels grey = codePixels(text, side);
  return encodeGrey(grey.pixels, grey.width, grey.height);
}

std::string plainPicturePng(int side) {
  const GreyPixels grey = plainPixels(side);
  return encodeGrey(grey.pixels, grey.width, grey.height);
}

std::string qrPictureJpeg(const std::string& text, int side) {
  const GreyPixels grey = codePixels(text, side);
  return encodeJpeg(grey.pixels, grey.width, grey.height);
}

std::string plainPictureJpeg(int side) {
  const GreyPixels grey = plainPixels(side);
  return encodeJpeg(grey.pixels, grey.width, grey.height);
}

bool writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

}  // namespace vorn::test
