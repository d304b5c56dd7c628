#include "support/qr/QRPictures.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#define ZX_USE_UTF8 1
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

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
  jpeg_compress_struct c{};
  jpeg_error_mgr errors{};
  c.err = jpeg_std_error(&errors);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(width);
  c.image_height = static_cast<JDIMENSION>(height);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 85, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3);
  while (c.next_scanline < c.image_height) {
    for (int x = 0; x < width; ++x) {
      const std::uint8_t level = pixels[static_cast<std::size_t>(c.next_scanline) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
      row[static_cast<std::size_t>(x) * 3] = row[static_cast<std::size_t>(x) * 3 + 1] = row[static_cast<std::size_t>(x) * 3 + 2] = level;
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  std::string bytes(reinterpret_cast<const char*>(out), size);
  jpeg_destroy_compress(&c);
  std::free(out);
  return bytes;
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
