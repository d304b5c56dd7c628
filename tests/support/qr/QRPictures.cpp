/*
 * Builds pictures in memory for tests, some showing a QR code and some only a pattern, and returns
 * them as PNG or JPEG bytes. The small ones are drawn whole as grey levels and then encoded. The
 * phone-sized ones are made a row at a time: CodeRows gives the grey levels of row y, the caller
 * turns them into RGB, and libjpeg or libpng takes that row before the next is asked for.
 * phoneShotOfCode keeps these large pictures for the life of the program, keyed by shot and text.
 */
#include "support/qr/QRPictures.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#define ZX_USE_UTF8 1
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include "support/pictures/MadePictures.h"

namespace vorn::test {

namespace {

// Encodes twice: the first call has no buffer and only reports the size needed, the second fills
// the string, which is then cut to the bytes written. A failure of either gives an empty string.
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

// The encoder treats side as a minimum, so a long text can give a larger matrix; the size is
// therefore read back from the matrix and not taken from side.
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

// The code's modules one pixel each, its quiet margin included: true where it is black.
struct CodeModules {
  // Row by row: the module at (x, y) is at y * side + x.
  std::vector<bool> black;
  std::uint32_t side = 0;
};

CodeModules codeModules(const std::string& text) {
  // Asked smaller than the code, the encoder gives it one pixel a module.
  const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                                      .setEncoding(ZXing::CharacterSet::UTF8)
                                      .setMargin(4)
                                      .encode(text, 1, 1);
  CodeModules code{std::vector<bool>(static_cast<std::size_t>(matrix.width() * matrix.height())),
                   static_cast<std::uint32_t>(matrix.width())};
  for (int y = 0; y < matrix.height(); ++y)
    for (int x = 0; x < matrix.width(); ++x) code.black[static_cast<std::size_t>(y * matrix.width() + x)] = matrix.get(x, y);
  return code;
}

// A row of grey levels of a picture with the code codeSide pixels across at (left, top): 255 where
// it is white or outside the code, 0 where it is black.
class CodeRows {
 public:
  CodeRows(const std::string& text, std::uint32_t width, std::uint32_t codeSide, std::uint32_t left, std::uint32_t top)
      : code_(codeModules(text)), codeSide_(codeSide), left_(left), top_(top), row_(width, 255) {}
  // The returned reference is to the one buffer this object reuses, so the next call overwrites
  // it.
  const std::vector<std::uint8_t>& row(std::uint32_t y) {
    std::fill(row_.begin(), row_.end(), std::uint8_t{255});
    // The first test keeps the unsigned y - top_ from wrapping. With a codeSide_ of 0 every row
    // returns here, before the divisions below.
    if (y < top_ || y - top_ >= codeSide_) return row_;
    // Multiplying before dividing spreads the modules evenly over codeSide_ pixels. With 29
    // modules over 2400 pixels, pixel 100 falls in module 1 and pixel 2399 in module 28, so the
    // index stays below side.
    const std::size_t my = std::size_t{y - top_} * code_.side / codeSide_;
    for (std::uint32_t x = 0; x < codeSide_ && left_ + x < row_.size(); ++x) {
      const std::size_t mx = std::size_t{x} * code_.side / codeSide_;
      if (code_.black[my * code_.side + mx]) row_[left_ + x] = 0;
    }
    return row_;
  }

 private:
  CodeModules code_;
  std::uint32_t codeSide_, left_, top_;
  std::vector<std::uint8_t> row_;
};

// A photo's noise at a pixel, in [-grain, grain].
int photoNoise(std::uint32_t x, std::uint32_t y, int grain) {
  // A hash of the position, not a random generator, so the same picture comes out each time. The
  // unsigned products are meant to wrap.
  std::uint32_t h = x * 374761393u + y * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  // A grain of 16 takes the remainder by 33, 0 to 32, and shifts it to -16 to 16; a grain of 0
  // gives no noise. The grain must not be negative.
  return static_cast<int>((h >> 16) % static_cast<std::uint32_t>(2 * grain + 1)) - grain;
}

}  // namespace

std::string qrPhotoJpeg(const std::string& text, const CodePhoto& photo) {
  jpeg_compress_struct c{};
  jpeg_error_mgr errors{};
  // With libjpeg's standard handler a fatal error prints a message and exits the process, so no
  // error comes back to the caller.
  c.err = jpeg_std_error(&errors);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // Starting from a null buffer, libjpeg allocates the output itself and leaves freeing it to this
  // function.
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = photo.width;
  c.image_height = photo.height;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  // Needs in_color_space set first, and resets quality and scan script, so both are set after it.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, photo.quality, TRUE);
  if (photo.progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  // The subtractions are unsigned: the code must not be larger than the photo. By default it
  // starts at (2800, 1800).
  CodeRows code(text, photo.width, photo.codeSide, (photo.width - photo.codeSide) / 2, (photo.height - photo.codeSide) / 2);
  std::vector<JSAMPLE> row(std::size_t{photo.width} * 3);
  while (c.next_scanline < photo.height) {
    const std::uint32_t y = c.next_scanline;
    const auto& levels = code.row(y);
    for (std::uint32_t x = 0; x < photo.width; ++x) {
      const int noise = photoNoise(x, y, photo.grain);
      // A paper's white and a printed black under a room's light; a wall around it.
      const bool inCode = levels[x] == 0;
      const int base[3] = {inCode ? 30 : 225, inCode ? 30 : 220, inCode ? 34 : 205};
      JSAMPLE* p = row.data() + std::size_t{x} * 3;
      // The last term darkens each band of 97 rows by 0 to 12 levels from top to bottom. A white
      // red of 225 with noise -16 at y = 96 becomes 197; the clamp matters once the grain is
      // larger than the default.
      for (int i = 0; i < 3; ++i) p[i] = static_cast<JSAMPLE>(std::clamp(base[i] + noise - static_cast<int>(y % 97) / 8, 0, 255));
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  // Flushes the last data and sets out and size to their final values, so the copy has to come
  // after it.
  jpeg_finish_compress(&c);
  std::string bytes(reinterpret_cast<const char*>(out), size);
  jpeg_destroy_compress(&c);
  std::free(out);
  return bytes;
}

std::string qrScreenshotPng(const std::string& text, std::uint32_t width, std::uint32_t height, std::uint32_t codeSide,
                            std::uint32_t top) {
  std::string bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng's default error handler jumps back here; the structs are freed and the failure becomes
  // an exception.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("the screenshot cannot be made");
  }
  png_set_write_fn(
      png, &bytes,
      [](png_structp made, png_bytep data, std::size_t length) {
        static_cast<std::string*>(png_get_io_ptr(made))->append(reinterpret_cast<const char*>(data), length);
      },
      [](png_structp) {});
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 3);
  png_write_info(png, info);
  CodeRows code(text, width, codeSide, (width - codeSide) / 2, top);
  std::vector<png_byte> row(std::size_t{width} * 3);
  for (std::uint32_t y = 0; y < height; ++y) {
    const auto& levels = code.row(y);
    // Lines of a chat's text: grey bands 30 pixels high every 90, in from the sides.
    const bool textLine = y % 90 < 30 && (y < top || y >= top + codeSide);
    for (std::uint32_t x = 0; x < width; ++x) {
      // At a width of 1170 the bands cover x = 61 to 969. The width must be at least 200, or the
      // unsigned subtraction wraps.
      const std::uint8_t level = textLine && x > 60 && x < width - 200 ? 170 : levels[x];
      row[std::size_t{x} * 3] = row[std::size_t{x} * 3 + 1] = row[std::size_t{x} * 3 + 2] = level;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

const std::string& phoneShotOfCode(PhoneShot shot, const std::string& text) {
  // The tests' own thread alone asks for them.
  static std::map<std::pair<PhoneShot, std::string>, std::string> shots;
  // Creates an empty entry on first use, and empty means not made yet, so a shot whose making
  // throws is tried again. References into a std::map survive later insertions, which lets the
  // turned photo call this function while holding its own entry.
  auto& bytes = shots[{shot, text}];
  if (!bytes.empty()) return bytes;
  switch (shot) {
    case PhoneShot::Photo48: bytes = qrPhotoJpeg(text, {}); break;
    case PhoneShot::Photo48Turned: bytes = withCameraMetadata(phoneShotOfCode(PhoneShot::Photo48, text), {6}); break;
    // Quality and grain keep their defaults.
    case PhoneShot::Photo50Progressive: bytes = qrPhotoJpeg(text, {8160, 6120, 2400, true}); break;
    case PhoneShot::LongScreenshot: bytes = qrScreenshotPng(text, 1170, 20000, 600, 17000); break;
  }
  return bytes;
}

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

// Replaces an existing file but creates no directories: if the path cannot be opened, the stream
// is already failed and the result is false. Binary mode keeps newline bytes in the picture
// unchanged.
bool writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

}  // namespace vorn::test
