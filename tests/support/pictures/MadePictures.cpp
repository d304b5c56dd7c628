#include "support/pictures/MadePictures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace vorn::test {

namespace {

void appendPng(png_structp png, png_bytep data, std::size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void flushPng(png_structp) {}

struct Palette {
  std::vector<Rgba8> colours;
  std::uint8_t indexOf(Rgba8 c) {
    for (std::size_t i = 0; i < colours.size(); ++i) {
      const Rgba8& p = colours[i];
      if (p.r == c.r && p.g == c.g && p.b == c.b && p.a == c.a) return static_cast<std::uint8_t>(i);
    }
    if (colours.size() == 256) throw std::runtime_error("more than 256 colours for a palette");
    colours.push_back(c);
    return static_cast<std::uint8_t>(colours.size() - 1);
  }
};

void putSample(std::vector<std::uint8_t>& row, std::size_t index, int depth, unsigned value) {
  if (depth == 16) {
    row[index * 2] = static_cast<std::uint8_t>(value >> 8);
    row[index * 2 + 1] = static_cast<std::uint8_t>(value & 0xFF);
  } else if (depth == 8) {
    row[index] = static_cast<std::uint8_t>(value);
  } else {
    const std::size_t bit = index * static_cast<std::size_t>(depth);
    row[bit / 8] |= static_cast<std::uint8_t>(value << (8 - depth - static_cast<int>(bit % 8)));
  }
}

// A PNG written a row at a time: `setUp` sets what it holds beyond its header (its compression,
// a palette), `row` gives each row (of each pass, for an interlaced one).
std::string writtenPng(std::uint32_t width, std::uint32_t height, int depth, int colourType, bool interlaced,
                       const std::function<void(png_structp, png_infop)>& setUp,
                       const std::function<const std::uint8_t*(std::uint32_t y)>& row) {
  std::string bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("the PNG cannot be made");
  }
  png_set_write_fn(png, &bytes, appendPng, flushPng);
  png_set_IHDR(png, info, width, height, depth, colourType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  setUp(png, info);
  png_write_info(png, info);
  const int passes = interlaced ? png_set_interlace_handling(png) : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (std::uint32_t y = 0; y < height; ++y) png_write_row(png, row(y));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

}  // namespace

std::string madePng(std::uint32_t width, std::uint32_t height, const PngKind& kind, const PixelAt& pixel, int compression) {
  Palette palette;
  const bool indexed = kind.colourType == PNG_COLOR_TYPE_PALETTE;
  auto setUp = [&](png_structp png, png_infop info) {
    png_set_compression_level(png, compression);
    if (!indexed) return;
    for (std::uint32_t y = 0; y < height; ++y)
      for (std::uint32_t x = 0; x < width; ++x) palette.indexOf(pixel(x, y));
    std::vector<png_color> colours;
    std::vector<png_byte> alphas;
    for (const Rgba8& c : palette.colours) {
      colours.push_back({c.r, c.g, c.b});
      alphas.push_back(c.a);
    }
    png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
  };
  const int channels = kind.colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                       : kind.colourType == PNG_COLOR_TYPE_RGB     ? 3
                       : kind.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                       : 1;
  std::vector<std::uint8_t> row((std::size_t{width} * static_cast<std::size_t>(channels * kind.depth) + 7) / 8);
  const unsigned top = (1u << kind.depth) - 1;
  auto scaled = [&](std::uint8_t v) { return static_cast<unsigned>(v) * top / 255; };
  return writtenPng(width, height, kind.depth, kind.colourType, kind.interlaced, setUp, [&](std::uint32_t y) {
    std::fill(row.begin(), row.end(), 0);
    for (std::uint32_t x = 0; x < width; ++x) {
      const Rgba8 c = pixel(x, y);
      const std::size_t at = std::size_t{x} * static_cast<std::size_t>(channels);
      if (indexed) {
        putSample(row, x, kind.depth, palette.indexOf(c));
      } else if (channels <= 2) {
        putSample(row, at, kind.depth, scaled(c.r));
        if (channels == 2) putSample(row, at + 1, kind.depth, scaled(c.a));
      } else {
        putSample(row, at, kind.depth, scaled(c.r));
        putSample(row, at + 1, kind.depth, scaled(c.g));
        putSample(row, at + 2, kind.depth, scaled(c.b));
        if (channels == 4) putSample(row, at + 3, kind.depth, scaled(c.a));
      }
    }
    return row.data();
  });
}

std::string plainPng(std::uint32_t width, std::uint32_t height, Rgba8 colour, bool grey) {
  std::vector<std::uint8_t> row;
  for (std::uint32_t x = 0; x < width; ++x) {
    if (grey) {
      row.push_back(colour.r);
    } else {
      row.insert(row.end(), {colour.r, colour.g, colour.b});
    }
  }
  auto setUp = [](png_structp png, png_infop) {
    // Each row less its left neighbour is a run of zeros: runs are all there is to find, which is
    // quick, and as small as the best compression makes it.
    png_set_compression_level(png, 9);
    png_set_compression_strategy(png, 3 /* Z_RLE */);
    png_set_filter(png, 0, PNG_FILTER_SUB);
  };
  return writtenPng(width, height, 8, grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, false, setUp,
                    [&](std::uint32_t) { return row.data(); });
}

std::string madeJpeg(std::uint32_t width, std::uint32_t height, bool progressive, const PixelAt& pixel, bool fullColour,
                     int quality) {
  jpeg_compress_struct c{};
  jpeg_error_mgr errors{};
  c.err = jpeg_std_error(&errors);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = width;
  c.image_height = height;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  if (fullColour) c.comp_info[0].h_samp_factor = c.comp_info[0].v_samp_factor = 1;
  if (progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<JSAMPLE> row(std::size_t{width} * 3);
  while (c.next_scanline < height) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const Rgba8 p = pixel(x, c.next_scanline);
      row[x * 3] = p.r;
      row[x * 3 + 1] = p.g;
      row[x * 3 + 2] = p.b;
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

std::string plainGreyJpeg(std::uint32_t width, std::uint32_t height) {
  std::string b = "\xFF\xD8";
  auto marker = [&](unsigned char m, const std::vector<int>& body) {
    const std::size_t length = body.size() + 2;
    b += {'\xFF', static_cast<char>(m), static_cast<char>(length >> 8), static_cast<char>(length & 0xFF)};
    for (int v : body) b.push_back(static_cast<char>(v));
  };
  std::vector<int> quantisation(65, 1);
  quantisation[0] = 0;
  marker(0xDB, quantisation);
  marker(0xC0, {8, static_cast<int>(height >> 8), static_cast<int>(height & 0xFF), static_cast<int>(width >> 8),
                static_cast<int>(width & 0xFF), 1, 1, 0x11, 0});
  // One code of one bit in each table: a DC difference of nothing, and the end of the block.
  for (int table : {0x00, 0x10}) {
    std::vector<int> huffman(18, 0);
    huffman[0] = table;
    huffman[1] = 1;
    marker(0xC4, huffman);
  }
  marker(0xDA, {1, 1, 0x00, 0, 63, 0});
  const std::size_t blocks = std::size_t{(width + 7) / 8} * ((height + 7) / 8);
  b.append((blocks * 2 + 7) / 8, '\0');
  b += "\xFF\xD9";
  return b;
}

std::string withDeclaredSize(std::string jpeg, std::uint16_t width, std::uint16_t height) {
  for (std::size_t i = 2; i + 9 < jpeg.size();) {
    const auto m = static_cast<unsigned char>(jpeg[i + 1]);
    if (m >= 0xC0 && m <= 0xC2) {
      jpeg[i + 5] = static_cast<char>(height >> 8);
      jpeg[i + 6] = static_cast<char>(height & 0xFF);
      jpeg[i + 7] = static_cast<char>(width >> 8);
      jpeg[i + 8] = static_cast<char>(width & 0xFF);
      return jpeg;
    }
    i += 2 + ((static_cast<unsigned char>(jpeg[i + 2]) << 8) | static_cast<unsigned char>(jpeg[i + 3]));
  }
  throw std::runtime_error("no frame header");
}

}  // namespace vorn::test
