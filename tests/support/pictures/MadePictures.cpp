/*
 * Makes PNG, JPEG and GIF bytes in memory for tests, and patches or inspects such bytes. The
 * library encoders write into a std::string or a malloc'd buffer, with pixels drawn from a
 * callback; other functions build, edit or walk the raw segments and chunks through the big-endian
 * helpers. PNG and GIF share Palette, which must know the picture's colours before the palette is
 * written, so a palette PNG asks its callback for a pixel more than once and needs the same
 * answer. photoJpeg encodes one band through JpegInMemory and hands it to stackedBands, which
 * repeats the compressed data to the full height.
 */
#include "support/pictures/MadePictures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

namespace vorn::test {

namespace {

// The io pointer is the string writtenPng gave to png_set_write_fn, so that string must outlive
// the write struct.
void appendPng(png_structp png, png_bytep data, std::size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Nothing is buffered outside the string. A null flush function would select libpng's default,
// which takes the io pointer for a FILE*.
void flushPng(png_structp) {}

// The step through unsigned char keeps bytes from 0x80 up from turning negative where char is
// signed. `at` must lie within the string.
unsigned madeByte(const std::string& b, std::size_t at) { return static_cast<unsigned char>(b[at]); }
std::size_t madeBigEndian16(const std::string& b, std::size_t at) { return (madeByte(b, at) << 8) | madeByte(b, at + 1); }
// The most significant byte goes first, and bits above `size` bytes are dropped: 300 in 2 bytes is
// 01 2C.
void putBigEndian(std::string& b, std::uint32_t value, int size) {
  for (int i = size - 1; i >= 0; --i) b.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
// A JPEG written into memory.
class JpegInMemory {
 public:
  JpegInMemory() {
    // The error manager has to be in place before jpeg_create_compress, which reports its own
    // failures through it.
    c.err = jpeg_std_error(&errors_);
    jpeg_create_compress(&c);
    // With out_ null, libjpeg allocates the buffer itself and grows it as the data comes.
    jpeg_mem_dest(&c, &out_, &size_);
  }
  ~JpegInMemory() {
    jpeg_destroy_compress(&c);
    // jpeg_destroy_compress leaves the output buffer to the caller, who releases it with free.
    std::free(out_);
  }
  // `c` holds the addresses of errors_, out_ and size_, so a copy would point into the object it
  // came from.
  JpegInMemory(const JpegInMemory&) = delete;
  JpegInMemory& operator=(const JpegInMemory&) = delete;
  std::string finish() {
    // out_ and size_ are settled only when the compressor finishes, so the string is taken after
    // this. All scanlines must have been written by then.
    jpeg_finish_compress(&c);
    return std::string(reinterpret_cast<const char*>(out_), size_);
  }

  // Open to the caller, who sets the parameters and writes the rows between construction and
  // finish().
  jpeg_compress_struct c{};

 private:
  jpeg_error_mgr errors_{};
  unsigned char* out_ = nullptr;
  unsigned long size_ = 0;
};

// The length counts its own two bytes but not the marker: a payload of 4 bytes gives a length of
// 6. A payload may be 65533 bytes at most, or the 16-bit length wraps.
std::string madeSegment(unsigned char marker, const std::string& payload) {
  std::string segment{'\xFF', static_cast<char>(marker)};
  putBigEndian(segment, static_cast<std::uint32_t>(payload.size() + 2), 2);
  return segment + payload;
}

// Colours in the order first met, a colour's position being its index. Alpha counts too: the same
// red, green and blue at two alphas are two entries.
struct Palette {
  std::vector<Rgba8> colours;
  // Finds the colour or adds it, so one call serves both for collecting a palette and for looking
  // up in it.
  std::uint8_t indexOf(Rgba8 c) {
    for (std::size_t i = 0; i < colours.size(); ++i) {
      const Rgba8& p = colours[i];
      if (p.r == c.r && p.g == c.g && p.b == c.b && p.a == c.a) return static_cast<std::uint8_t>(i);
    }
    // Checked after the search, so a full palette still answers for the colours it has. The last
    // index is 255, which fits the byte returned.
    if (colours.size() == 256) throw std::runtime_error("more than 256 colours for a palette");
    colours.push_back(c);
    return static_cast<std::uint8_t>(colours.size() - 1);
  }
};

// `index` counts samples, not pixels, and `value` must fit in `depth` bits. Below 8 bits the
// sample is ORed in, so the row must have been zeroed before.
void putSample(std::vector<std::uint8_t>& row, std::size_t index, int depth, unsigned value) {
  if (depth == 16) {
    row[index * 2] = static_cast<std::uint8_t>(value >> 8);
    row[index * 2 + 1] = static_cast<std::uint8_t>(value & 0xFF);
  } else if (depth == 8) {
    row[index] = static_cast<std::uint8_t>(value);
  } else {
    // Samples fill a byte from its high bits. At depth 2, index 5 starts at bit 10: byte 1,
    // shifted left by 8 - 2 - 2 = 4, so a value of 3 sets 0x30.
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
  // libpng reports an error by jumping back here, where setjmp then returns non-zero. The structs
  // are freed and the caller gets an exception.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("the PNG cannot be made");
  }
  png_set_write_fn(png, &bytes, appendPng, flushPng);
  png_set_IHDR(png, info, width, height, depth, colourType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // After the header, because libpng checks a palette's length against the colour type and depth;
  // before png_write_info, which writes the palette and its alphas.
  setUp(png, info);
  png_write_info(png, info);
  // Seven passes for Adam7. libpng picks each pass's pixels out of full rows, so `row` is asked
  // for each y again in each pass and must give the same data.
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
    // The palette goes into the file ahead of the pixels, so the whole picture is walked here
    // first. Later lookups then find their colours; one first met while rows are written would be
    // missing from the file.
    for (std::uint32_t y = 0; y < height; ++y)
      for (std::uint32_t x = 0; x < width; ++x) palette.indexOf(pixel(x, y));
    std::vector<png_color> colours;
    std::vector<png_byte> alphas;
    for (const Rgba8& c : palette.colours) {
      colours.push_back({c.r, c.g, c.b});
      alphas.push_back(c.a);
    }
    // The colours must fit the depth: four at most at depth 2.
    png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
  };
  const int channels = kind.colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                       : kind.colourType == PNG_COLOR_TYPE_RGB     ? 3
                       : kind.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                                       : 1;
  // Rounded up to whole bytes: 3 grey pixels at 4 bits are 12 bits, which take 2 bytes.
  std::vector<std::uint8_t> row((std::size_t{width} * static_cast<std::size_t>(channels * kind.depth) + 7) / 8);
  const unsigned top = (1u << kind.depth) - 1;
  // Stretches 0..255 to the depth's range, rounding down. At 16 bits 128 becomes 128 * 65535 / 255
  // = 32896; at 1 bit only 255 gives 1.
  auto scaled = [&](std::uint8_t v) { return static_cast<unsigned>(v) * top / 255; };
  return writtenPng(width, height, kind.depth, kind.colourType, kind.interlaced, setUp, [&](std::uint32_t y) {
    // putSample ORs the small depths in, so bits left from the row before would show through.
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
    // The same buffer serves each row; libpng is done with it when png_write_row returns.
    return row.data();
  });
}

std::string plainPng(std::uint32_t width, std::uint32_t height, Rgba8 colour, bool grey) {
  // Built once and handed out for each y, so the work per row is only the compression. The
  // colour's alpha is not used.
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
    // The first pixel has no left neighbour and keeps its value: a row of (10, 20, 30) becomes 10,
    // 20, 30 and then zeros.
    png_set_filter(png, 0, PNG_FILTER_SUB);
  };
  return writtenPng(width, height, 8, grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB, false, setUp,
                    [&](std::uint32_t) { return row.data(); });
}

std::string madeJpeg(std::uint32_t width, std::uint32_t height, bool progressive, const PixelAt& pixel, bool fullColour,
                     int quality) {
  JpegInMemory jpeg;
  jpeg_compress_struct& c = jpeg.c;
  c.image_width = width;
  c.image_height = height;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  // The defaults follow from the input colour space, so that is set before, and whatever departs
  // from them after.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  // The default gives brightness 2 x 2 samples to 1 x 1 for each colour component. Bringing it
  // down to 1 x 1 puts all three at the same resolution.
  if (fullColour) c.comp_info[0].h_samp_factor = c.comp_info[0].v_samp_factor = 1;
  if (progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<JSAMPLE> row(std::size_t{width} * 3);
  // jpeg_write_scanlines moves next_scanline on, so it serves as the row number.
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
  return jpeg.finish();
}

std::string plainGreyJpeg(std::uint32_t width, std::uint32_t height) {
  std::string b = "\xFF\xD8";
  auto marker = [&](unsigned char m, const std::vector<int>& body) {
    // As in madeSegment, the length includes its own two bytes: the quantisation body of 65 is
    // declared as 67.
    const std::size_t length = body.size() + 2;
    b += {'\xFF', static_cast<char>(m), static_cast<char>(length >> 8), static_cast<char>(length & 0xFF)};
    for (int v : body) b.push_back(static_cast<char>(v));
  };
  // One byte for precision and table number (0), then 64 steps of 1. The steps do not show in the
  // picture, as each coefficient is zero, but a step may not be zero itself.
  std::vector<int> quantisation(65, 1);
  quantisation[0] = 0;
  marker(0xDB, quantisation);
  // 8 bits a sample, height before width, then one component: id 1, sampling 1 x 1, quantisation
  // table 0. Both sizes are 16-bit, so 65535 is the most.
  marker(0xC0, {8, static_cast<int>(height >> 8), static_cast<int>(height & 0xFF), static_cast<int>(width >> 8),
                static_cast<int>(width & 0xFF), 1, 1, 0x11, 0});
  // One code of one bit in each table: a DC difference of nothing, and the end of the block.
  for (int table : {0x00, 0x10}) {
    // The table's class and number, 16 counts of codes by length, and one symbol. The single code
    // of length 1 is the bit 0, and its symbol stays 0.
    std::vector<int> huffman(18, 0);
    huffman[0] = table;
    huffman[1] = 1;
    marker(0xC4, huffman);
  }
  marker(0xDA, {1, 1, 0x00, 0, 63, 0});
  // Blocks of 8 x 8, rounded up each way: 20 x 10 pixels are 3 * 2 = 6 blocks, so 12 bits, so 2
  // bytes of zeros. Zero bytes need no stuffing, which only 0xFF does.
  const std::size_t blocks = std::size_t{(width + 7) / 8} * ((height + 7) / 8);
  b.append((blocks * 2 + 7) / 8, '\0');
  b += "\xFF\xD9";
  return b;
}

std::string withDeclaredSize(std::string jpeg, std::uint16_t width, std::uint16_t height) {
  // Goes from segment to segment after the start marker; the bound keeps the last byte patched
  // below, i + 8, inside the string. The segments before the frame header must follow each other
  // without stray bytes.
  for (std::size_t i = 2; i + 9 < jpeg.size();) {
    const auto m = static_cast<unsigned char>(jpeg[i + 1]);
    // The frame headers of baseline, extended sequential and progressive JPEGs.
    if (m >= 0xC0 && m <= 0xC2) {
      // After the marker (2 bytes), the length (2) and the precision (1) come the height and then
      // the width. The scan data stays as it was.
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

namespace {

// The noise of the grain at a pixel: a hash of its place.
std::uint32_t grainHash(std::uint32_t x, std::uint32_t y) {
  // Unsigned arithmetic wraps by definition, so a place gives the same hash on each call and
  // platform, as callers that ask for a pixel again need.
  const std::uint32_t h = x * 374761393u + y * 668265263u;
  return (h ^ (h >> 13)) * 1274126177u;
}

}  // namespace

Rgba8 grain(std::uint32_t x, std::uint32_t y) {
  // Six bits of the hash, moved to -32..31.
  const int noise = static_cast<int>((grainHash(x, y) >> 16) & 0x3F) - 32;
  auto channel = [&](std::uint32_t base) { return static_cast<std::uint8_t>(std::clamp(static_cast<int>(base) + noise, 0, 255)); };
  // Red and green climb over 128 pixels and start again; blue stays level under the same noise.
  // Red runs from 28 to 218 and green from 58 to 248, so the clamp does not flatten the grain.
  return {channel(60 + x % 128), channel(90 + y % 128), channel(150), 255};
}

::testing::AssertionResult nearColour(std::uint32_t pixel, Rgba8 colour, int tolerance) {
  // The alpha in the top byte is left out of the comparison.
  const int got[3] = {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF), static_cast<int>(pixel & 0xFF)};
  const int want[3] = {colour.r, colour.g, colour.b};
  for (int i = 0; i < 3; ++i) {
    if (std::abs(got[i] - want[i]) > tolerance)
      return ::testing::AssertionFailure() << "rgb(" << got[0] << "," << got[1] << "," << got[2] << "), not rgb("
                                           << want[0] << "," << want[1] << "," << want[2] << ")";
  }
  return ::testing::AssertionSuccess();
}

// photoJpeg paints its halves from these two functions, so what a test expects follows a change of
// colour here.
Rgba8 photoLeftColour() { return {200, 60, 50, 255}; }
Rgba8 photoRightColour() { return {40, 70, 190, 255}; }

namespace {

// The band stacked to the height: its segments as they are but the frame's height, and each scan's
// data once for every band, a restart marker between, with the restart interval one band's
// units (MCUs) of that scan.
std::string stackedBands(const std::string& band, std::uint32_t bandHeight, std::uint32_t height) {
  struct Component {
    unsigned id, h, v;
  };
  std::vector<Component> components;
  unsigned maxH = 1, maxV = 1;
  std::uint32_t width = 0;
  // The height must be a whole number of bands, which photoJpeg checks before it encodes.
  const std::uint32_t bands = height / bandHeight;
  std::string out = "\xFF\xD8";
  std::size_t at = 2;
  while (at + 4 <= band.size()) {
    const unsigned marker = madeByte(band, at + 1);
    // The end marker has no length to read; the output gets its own at the end.
    if (marker == 0xD9) break;
    const std::size_t length = madeBigEndian16(band, at + 2);
    std::string segment = band.substr(at, 2 + length);
    at += 2 + length;
    if (marker == 0xC0 || marker == 0xC2) {
      width = static_cast<std::uint32_t>(madeBigEndian16(segment, 7));
      segment[5] = static_cast<char>(height >> 8);
      segment[6] = static_cast<char>(height & 0xFF);
      // Three bytes a component from offset 10: id, sampling, table. A sampling byte of 0x21 means
      // 2 across and 1 down.
      for (unsigned i = 0; i < madeByte(segment, 9); ++i) {
        const unsigned sampling = madeByte(segment, 11 + i * 3);
        components.push_back({madeByte(segment, 10 + i * 3), sampling >> 4, sampling & 15});
        maxH = std::max(maxH, sampling >> 4);
        maxV = std::max(maxV, sampling & 15);
      }
    }
    if (marker != 0xDA) {
      out += segment;
      continue;
    }
    // The component's own size in samples, rounded up, then in blocks, rounded up: 100 pixels at
    // sampling 1 of 2 are 50 samples, so 7 blocks.
    auto blocks = [](std::uint32_t pixels, unsigned sampling, unsigned most) {
      return ((pixels * sampling + most - 1) / most + 7) / 8;
    };
    std::uint32_t units = 0;
    // A scan of several components counts in units of 8 * maxH by 8 * maxV pixels: a band 4000
    // wide and 16 high at 2 x 2 has 250. A scan of one component counts that component's blocks
    // alone, which in the same band is 500 * 2 = 1000 for brightness.
    if (madeByte(segment, 4) > 1) {
      units = ((width + 8 * maxH - 1) / (8 * maxH)) * ((bandHeight + 8 * maxV - 1) / (8 * maxV));
    } else {
      for (const auto& c : components)
        if (c.id == madeByte(segment, 5)) units = blocks(width, c.h, maxH) * blocks(bandHeight, c.v, maxV);
    }
    std::string interval;
    putBigEndian(interval, units, 2);
    // The interval stands before each scan because the scans of a progressive picture differ in
    // their units. It is a 16-bit field, so a band may have 65535 units at most.
    out += madeSegment(0xDD, interval) + segment;
    // The data runs to the next 0xFF that is not followed by 0x00, the pair that stands for a
    // plain 0xFF byte.
    std::size_t end = at;
    while (end + 1 < band.size() && !(madeByte(band, end) == 0xFF && madeByte(band, end + 1) != 0x00)) ++end;
    const std::string data = band.substr(at, end - at);
    out.reserve(out.size() + (data.size() + 2) * bands);
    // A decoder starts afresh at a restart marker, with its DC predictions back at zero, so each
    // copy decodes just as the first did. That is why the compressed bytes can be repeated
    // unchanged.
    for (std::uint32_t i = 0; i < bands; ++i) {
      out += data;
      // Restart markers count 0xD0 to 0xD7 and begin again, so the ninth is 0xD0. The last band
      // has none, as the next segment or the end marker closes it.
      if (i + 1 < bands) out += {'\xFF', static_cast<char>(0xD0 + i % 8)};
    }
    at = end;
  }
  return out + "\xFF\xD9";
}

}  // namespace

std::string photoJpeg(const PhotoJpeg& photo) {
  JpegInMemory jpeg;
  jpeg_compress_struct& c = jpeg.c;
  const bool inks = photo.colours == JpegColours::InvertedCmyk || photo.colours == JpegColours::InvertedYcck;
  c.image_width = photo.width;
  c.input_components = inks ? 4 : photo.colours == JpegColours::Grey ? 1 : 3;
  c.in_color_space = inks ? JCS_CMYK : photo.colours == JpegColours::Grey ? JCS_GRAYSCALE : JCS_RGB;
  // Chooses the file's colour space from the input's. jpeg_set_colorspace below sets the
  // components anew, so the progression and the sampling are dealt with after it.
  jpeg_set_defaults(&c);
  if (photo.colours == JpegColours::InvertedCmyk) jpeg_set_colorspace(&c, JCS_CMYK);
  if (photo.colours == JpegColours::InvertedYcck) jpeg_set_colorspace(&c, JCS_YCCK);
  jpeg_set_quality(&c, photo.quality, TRUE);
  if (photo.progressive) jpeg_simple_progression(&c);
  // A band is one row of units high: the largest vertical sampling times 8, which makes 16 rows
  // for the default YCbCr and 8 for grey.
  int most = 1;
  for (int i = 0; i < c.num_components; ++i) most = std::max(most, c.comp_info[i].v_samp_factor);
  const auto bandHeight = static_cast<std::uint32_t>(most * DCTSIZE);
  // stackedBands can repeat only whole bands: at 16 rows a band a height of 3024 passes as 189 of
  // them.
  if (photo.height % bandHeight != 0) throw std::runtime_error("a photo's height is whole bands");
  // The encoder sees just the band; stackedBands writes the photo's height into the frame header.
  c.image_height = bandHeight;
  jpeg_start_compress(&c, TRUE);
  std::vector<JSAMPLE> row(std::size_t{photo.width} * static_cast<std::size_t>(c.input_components));
  while (c.next_scanline < bandHeight) {
    const std::uint32_t y = c.next_scanline;
    for (std::uint32_t x = 0; x < photo.width; ++x) {
      const std::uint32_t h = grainHash(x, y);
      // A grain of 8 takes the hash modulo 17 and subtracts 8, giving -8..8. The rows are those of
      // the band, so the noise repeats from band to band.
      const int noise = photo.grain ? static_cast<int>((h >> 16) % static_cast<std::uint32_t>(2 * photo.grain + 1)) - photo.grain : 0;
      const Rgba8 base = x < photo.width / 2 ? photoLeftColour() : photoRightColour();
      // The clamp matters for a large grain: the right half's red is 40, and noise of -50 would
      // otherwise wrap round to a bright value.
      auto level = [noise](std::uint8_t v) { return static_cast<JSAMPLE>(std::clamp(v + noise, 0, 255)); };
      JSAMPLE* p = row.data() + std::size_t{x} * static_cast<std::size_t>(c.input_components);
      p[0] = level(base.r);
      if (c.input_components == 1) continue;
      p[1] = level(base.g);
      p[2] = level(base.b);
      // Adobe's inks inverted, 255 for none: what is left of white is the colour, and no black.
      if (inks) p[3] = 255;
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  return stackedBands(jpeg.finish(), bandHeight, photo.height);
}

std::string jpegHeaderOverText(const std::string& text) {
  std::string bytes = photoJpeg({64, 32});
  // Cut at the scan header, so the tables and the frame header stay and the text stands where the
  // scan would begin.
  bytes.resize(bytes.find("\xFF\xDA"));
  return bytes + text;
}

std::string withCameraMetadata(const std::string& jpeg, const CameraMetadata& metadata) {
  std::string added;
  if (metadata.orientation || metadata.gps) {
    // Big-endian TIFF: the first directory (orientation, where the GPS directory is), then the
    // GPS directory (version, latitude, longitude), then the degrees, minutes and seconds.
    const std::uint32_t entries = (metadata.orientation ? 1u : 0u) + (metadata.gps ? 1u : 0u);
    // Offsets count from the start of the TIFF header: 8 bytes of header, 2 for the entry count,
    // 12 an entry, 4 for the next directory's offset. With orientation and GPS both, the GPS
    // directory is at 38, the latitude at 104 and the longitude at 128.
    const std::uint32_t gpsAt = 8 + 2 + 12 * entries + 4;
    const std::uint32_t latitudeAt = gpsAt + 2 + 12 * 5 + 4;
    const std::uint32_t longitudeAt = latitudeAt + 24;
    // The length is given because the literal holds a zero byte, where the string would otherwise
    // end.
    std::string tiff = std::string("MM\x00\x2A", 4);
    putBigEndian(tiff, 8, 4);
    // An entry is 12 bytes. A value shorter than its 4-byte field stands at the field's front with
    // zeros after it: orientation 6 is 00 06 00 00.
    auto entry = [&tiff](std::uint32_t tag, std::uint32_t type, std::uint32_t count, std::uint32_t value, int inlineSize) {
      putBigEndian(tiff, tag, 2);
      putBigEndian(tiff, type, 2);
      putBigEndian(tiff, count, 4);
      putBigEndian(tiff, value, inlineSize);
      if (inlineSize < 4) tiff.append(static_cast<std::size_t>(4 - inlineSize), '\0');
    };
    putBigEndian(tiff, entries, 2);
    // A directory's entries go in ascending order of tag, so the orientation comes before the GPS
    // pointer.
    if (metadata.orientation) entry(0x0112, 3, 1, static_cast<std::uint32_t>(metadata.orientation), 2);
    if (metadata.gps) entry(0x8825, 4, 1, gpsAt, 4);
    putBigEndian(tiff, 0, 4);
    if (metadata.gps) {
      putBigEndian(tiff, 5, 2);
      entry(0x0000, 1, 4, 0x02030000, 4);
      entry(0x0001, 2, 2, 'N' << 8, 2);
      // Three fractions of 8 bytes each do not fit in the field, so it holds their offset instead.
      entry(0x0002, 5, 3, latitudeAt, 4);
      entry(0x0003, 2, 2, 'E' << 8, 2);
      entry(0x0004, 5, 3, longitudeAt, 4);
      putBigEndian(tiff, 0, 4);
      // Each number is a fraction over 1. The order has to match latitudeAt and longitudeAt: 24
      // bytes of latitude, then the longitude.
      for (std::uint32_t part : {31u, 14u, 15u, 121u, 29u, 30u}) {
        putBigEndian(tiff, part, 4);
        putBigEndian(tiff, 1, 4);
      }
    }
    added += madeSegment(0xE1, std::string("Exif\0\0", 6) + tiff);
  }
  if (metadata.xmp) {
    // The 29 bytes include the zero that ends the name. The minutes are decimal here: 14.25 is 14
    // minutes and 15 seconds.
    added += madeSegment(0xE1, std::string("http://ns.adobe.com/xap/1.0/\0", 29) +
                                   "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                                   "<rdf:Description xmlns:exif=\"http://ns.adobe.com/exif/1.0/\" exif:GPSLatitude=\"31,14.25N\" "
                                   "exif:GPSLongitude=\"121,29.5E\"/></rdf:RDF></x:xmpmeta>");
  }
  if (metadata.comment) added += madeSegment(0xFE, "taken on the balcony at home");
  // The additions go between the two-byte start marker and the rest, so the input must begin with
  // that marker.
  return jpeg.substr(0, 2) + added + jpeg.substr(2);
}

std::string withStrayByteAfterStart(const std::string& jpeg) { return jpeg.substr(0, 2) + "*" + jpeg.substr(2); }

std::string withCutExifForItsEnd(const std::string& jpeg) {
  // A bare start marker serves as the JPEG, and taking it off again leaves the Exif segment alone.
  const std::string exif = withCameraMetadata("\xFF\xD8", {0, true}).substr(2);
  // The last 8 bytes are the longitude's seconds. The segment's length still declares them, so it
  // claims more than is there.
  return jpeg.substr(0, jpeg.size() - 2) + exif.substr(0, exif.size() - 8);
}

namespace {

// Bytes that say what they hold wherever they stand, in a segment or chunk or hidden in a stray
// one: an Exif block, XMP, and a TIFF directory's entry that points at a GPS directory (a long or
// a directory, one, in either byte order).
const struct {
  const char* name;
  // For a GPS entry these are the tag, type and count; the offset after them varies and is left
  // out.
  std::string bytes;
} kMetadataSigns[] = {
    {"Exif", std::string("Exif\0\0", 6)},
    {"XMP", "http://ns.adobe.com/xap"},
    {"GPS", std::string("\x88\x25\x00\x04\x00\x00\x00\x01", 8)},
    {"GPS", std::string("\x88\x25\x00\x0D\x00\x00\x00\x01", 8)},
    {"GPS", std::string("\x25\x88\x04\x00\x01\x00\x00\x00", 8)},
    {"GPS", std::string("\x25\x88\x0D\x00\x01\x00\x00\x00", 8)},
};

// Keeps one of each name, in the order first found.
void addPart(std::vector<std::string>& parts, const std::string& name) {
  if (std::find(parts.begin(), parts.end(), name) == parts.end()) parts.push_back(name);
}

// A JPEG's segments as a forgiving reader finds them, to the bytes' end (past its end marker, the
// pictures a camera appends): a stray byte is passed over to the next 0xFF, a scan's data to the
// next marker, and a segment cut short is still one.
void jpegMetadataIn(const std::string& b, std::vector<std::string>& parts) {
  for (std::size_t i = 2; i + 1 < b.size();) {
    const unsigned marker = madeByte(b, i + 1);
    if (madeByte(b, i) != 0xFF || marker == 0xFF || marker == 0x00) {
      ++i;
      continue;
    }
    // These markers stand alone, without a length. The start and end markers are among them, so
    // the walk goes on into a picture appended after the end.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9)) {
      i += 2;
      continue;
    }
    const std::size_t length = i + 4 <= b.size() ? madeBigEndian16(b, i + 2) : 0;
    const auto says = [&](const std::string& word) { return b.compare(i + 4, word.size(), word) == 0; };
    // JFIF's APP0, a colour profile's APP2 and Adobe's APP14 say how the picture shows.
    const bool shows = (marker == 0xE0 && says(std::string("JFIF\0", 5))) ||
                       (marker == 0xE2 && says("ICC_PROFILE")) || (marker == 0xEE && says("Adobe"));
    // The other application segments and those from 0xF0 up, comments (0xFE) included. 0xFF was
    // passed over above.
    if ((marker >= 0xE0 && marker <= 0xEF && !shows) || marker >= 0xF0) {
      char name[5];
      std::snprintf(name, sizeof name, "FF%02X", marker);
      addPart(parts, name);
    }
    // The length includes its own two bytes; taking 2 as the least steps over the marker and
    // length even where the length reads 0 or 1.
    i += 2 + std::max<std::size_t>(length, 2);
    if (marker != 0xDA) continue;
    // In scan data, 0xFF before 0x00, before another 0xFF or before a restart marker does not end
    // the scan; any other marker does.
    while (i + 1 < b.size() && !(madeByte(b, i) == 0xFF && madeByte(b, i + 1) != 0x00 && madeByte(b, i + 1) != 0xFF &&
                                 (madeByte(b, i + 1) < 0xD0 || madeByte(b, i + 1) > 0xD7)))
      ++i;
  }
}

}  // namespace

std::vector<std::string> metadataIn(const std::string& b) {
  std::vector<std::string> parts;
  if (b.size() >= 8 && b.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) == 0) {
    // Every chunk but those that show the picture (a private one, an animation's frames included),
    // and what follows its end.
    static const std::vector<std::string> kShowing{"IHDR", "PLTE", "IDAT", "IEND", "tRNS", "gAMA", "cHRM",
                                                   "sRGB", "iCCP", "sBIT", "bKGD", "pHYs", "cICP"};
    std::size_t i = 8;
    bool ended = false;
    // 12 bytes is the smallest chunk: length, type and checksum around no data.
    while (!ended && i + 12 <= b.size()) {
      const std::string type = b.substr(i + 4, 4);
      if (std::find(kShowing.begin(), kShowing.end(), type) == kShowing.end()) addPart(parts, type);
      ended = type == "IEND";
      // The length counts the data alone: a header chunk declares 13 and takes 25 bytes.
      i += 12 + ((std::size_t{madeByte(b, i)} << 24) | (madeByte(b, i + 1) << 16) | (madeByte(b, i + 2) << 8) | madeByte(b, i + 3));
    }
    if (i < b.size()) addPart(parts, ended ? "after IEND" : "a chunk cut short");
  } else if (b.size() >= 2 && madeByte(b, 0) == 0xFF && madeByte(b, 1) == 0xD8) {
    jpegMetadataIn(b, parts);
  }
  // Searched through all the bytes whatever the format, so data that is neither PNG nor JPEG gets
  // this search alone.
  for (const auto& sign : kMetadataSigns) {
    if (b.find(sign.bytes) != std::string::npos) addPart(parts, sign.name);
  }
  return parts;
}

std::string withPngChunk(const std::string& png, const std::string& type, const std::string& data) {
  // After the signature (8 bytes) and the header chunk (25).
  std::string chunk;
  putBigEndian(chunk, static_cast<std::uint32_t>(data.size()), 4);
  // The checksum covers the type and the data but not the length. The type must be four
  // characters.
  const std::string checked = type + data;
  chunk += checked;
  putBigEndian(chunk, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(checked.data()),
                                                       static_cast<uInt>(checked.size()))), 4);
  return png.substr(0, 33) + chunk + png.substr(33);
}

namespace {

int appendGif(GifFileType* gif, const GifByteType* data, int length) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
  // giflib takes a count other than the one it asked for as a failed write.
  return length;
}

}  // namespace

std::string madeGif(std::uint32_t width, std::uint32_t height, const std::vector<PixelAt>& frames, bool interlaced) {
  // Every transparent colour is one, the palette's.
  auto colourAt = [](const PixelAt& frame, std::uint32_t x, std::uint32_t y) {
    const Rgba8 c = frame(x, y);
    // GIF has one transparent index and no partial alpha, so any alpha but 0 becomes 255.
    // Otherwise one colour at two alphas would use up two entries.
    return c.a == 0 ? Rgba8{0, 0, 0, 0} : Rgba8{c.r, c.g, c.b, 255};
  };
  Palette palette;
  std::vector<std::vector<GifPixelType>> indices;
  // All frames are indexed before anything is written, as their shared palette goes out ahead of
  // the first.
  for (const auto& frame : frames) {
    indices.emplace_back(std::size_t{width} * height);
    for (std::uint32_t y = 0; y < height; ++y)
      for (std::uint32_t x = 0; x < width; ++x) indices.back()[std::size_t{y} * width + x] = palette.indexOf(colourAt(frame, x, y));
  }
  int transparent = NO_TRANSPARENT_COLOR;
  // giflib wants a colour map whose size is a power of two; the entries not used stay black.
  std::vector<GifColorType> colours(256, GifColorType{0, 0, 0});
  for (std::size_t i = 0; i < palette.colours.size(); ++i) {
    const Rgba8& c = palette.colours[i];
    colours[i] = {c.r, c.g, c.b};
    if (c.a == 0) transparent = static_cast<int>(i);
  }
  ColorMapObject* map = GifMakeMapObject(256, colours.data());
  std::string bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, appendGif, &error);
  if (!gif || !map) throw std::runtime_error("the GIF cannot be made");
  // The control blocks below belong to GIF89a. The version goes out with the screen description,
  // so it is set before that.
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, static_cast<int>(width), static_cast<int>(height), 8, 0, map);
  for (const auto& frame : indices) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSAL_UNSPECIFIED;
    // In hundredths of a second, so a frame stays for a tenth.
    control.DelayTime = 10;
    control.TransparentColor = transparent;
    GifByteType extension[4];
    const std::size_t length = EGifGCBToExtension(&control, extension);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension);
    // No colour map of its own: the frame uses the one given with the screen.
    EGifPutImageDesc(gif, 0, 0, static_cast<int>(width), static_cast<int>(height), interlaced, nullptr);
    // An interlaced frame's rows go in its four passes.
    const std::uint32_t starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < (interlaced ? 4 : 1); ++pass) {
      // For a height of 10 the passes write rows 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
      // giflib takes rows in the order given, so the interlacing is done here.
      for (std::uint32_t y = interlaced ? starts[pass] : 0; y < height; y += interlaced ? steps[pass] : 1)
        EGifPutLine(gif, const_cast<GifPixelType*>(frame.data() + std::size_t{y} * width), static_cast<int>(width));
    }
  }
  // Closing writes the GIF's trailer, so the bytes are complete only after this. The map made
  // above is still ours to free.
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return bytes;
}

}  // namespace vorn::test
