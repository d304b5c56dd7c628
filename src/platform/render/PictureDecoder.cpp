#include "platform/render/PictureDecoder.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include "platform/ui/Image.h"

namespace ui {

namespace {

// What a decode holds besides its picture, counted as it is asked for; past the limit nothing
// more is given.
class WorkingMemory {
 public:
  explicit WorkingMemory(std::size_t limit) : limit_(limit) {}

  bool take(std::size_t bytes) {
    if (bytes > limit_ - held_) return refuse();
    held_ += bytes;
    peak_ = std::max(peak_, held_);
    return true;
  }
  void give(std::size_t bytes) { held_ -= std::min(bytes, held_); }
  // Something was asked for that the limit does not give: the picture is too large to read.
  bool refuse() {
    refused_ = true;
    return false;
  }
  std::size_t peak() const { return peak_; }
  bool refused() const { return refused_; }

 private:
  std::size_t limit_;
  std::size_t held_ = 0;
  std::size_t peak_ = 0;
  bool refused_ = false;
};

// A vector whose bytes are taken from the working memory first; false when they cannot be.
template <typename T>
bool sized(std::vector<T>& v, std::size_t count, WorkingMemory& memory) {
  if (count > (std::size_t{1} << 40) / sizeof(T)) return memory.refuse();
  if (!memory.take(count * sizeof(T))) return false;
  v.assign(count, T{});
  return true;
}

// The size a decode gives: the picture's own, no larger than asked on each side, and both sides
// reduced in proportion where the whole would pass the bound.
struct PixelSize {
  std::uint32_t width;
  std::uint32_t height;
};

PixelSize targetFor(std::uint32_t width, std::uint32_t height, std::uint32_t maxWidth, std::uint32_t maxHeight) {
  std::uint32_t w = std::clamp<std::uint32_t>(maxWidth, 1, width);
  std::uint32_t h = std::clamp<std::uint32_t>(maxHeight, 1, height);
  const double pixels = static_cast<double>(w) * h;
  if (pixels > static_cast<double>(PictureDecoder::kMaxDecodedPixels)) {
    const double f = std::sqrt(static_cast<double>(PictureDecoder::kMaxDecodedPixels) / pixels);
    w = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(std::floor(w * f)));
    h = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(std::floor(h * f)));
    // A side that cannot shrink below a pixel leaves the bound to the other (a picture one pixel
    // wide and millions high).
    h = std::min<std::uint32_t>(h, static_cast<std::uint32_t>(PictureDecoder::kMaxDecodedPixels / w));
    w = std::min<std::uint32_t>(w, static_cast<std::uint32_t>(PictureDecoder::kMaxDecodedPixels / h));
  }
  return {w, h};
}

// What a decode is asked for: the picture no larger than this, or its header alone.
struct Request {
  std::uint32_t maxWidth = 0;
  std::uint32_t maxHeight = 0;
  bool headerOnly = false;
};

// Source pixels, given by their place, averaged into the picture: each of its pixels is the
// rounded mean of the box of source rows and columns that falls on it. Rows come top to bottom
// (one row of sums is held), or in any order (an interlaced picture's passes: sums for every
// pixel of the picture are held). A picture of the source's own size takes the pixels as they are.
class BoxReducer {
 public:
  BoxReducer(std::uint32_t width, std::uint32_t height, Picture& into) : width_(width), height_(height), into_(into) {}

  bool start(bool anyOrder, WorkingMemory& memory) {
    anyOrder_ = anyOrder;
    const auto tw = static_cast<std::uint32_t>(into_.width());
    const auto th = static_cast<std::uint32_t>(into_.height());
    identity_ = tw == width_ && th == height_;
    if (identity_) return true;
    if (!sized(columnOf_, width_, memory) || !sized(columnCount_, tw, memory) || !sized(rowCount_, th, memory)) return false;
    for (std::uint32_t x = 0; x < width_; ++x) {
      columnOf_[x] = static_cast<std::uint32_t>(std::uint64_t{x} * tw / width_);
      ++columnCount_[columnOf_[x]];
    }
    for (std::uint32_t y = 0; y < height_; ++y) ++rowCount_[rowOf(y)];
    // Floats hold a sum exactly up to 2^24, the sums of boxes of 65793 pixels; beyond, the mean
    // is off by far less than a level.
    return sized(sums_, std::size_t{4} * tw * (anyOrder ? th : 1), memory);
  }

  // One pixel of the source.
  void add(std::uint32_t x, std::uint32_t y, std::uint32_t pixel) {
    if (identity_) {
      into_.data()[std::size_t{y} * width_ + x] = pixel;
      return;
    }
    const std::uint32_t row = anyOrder_ ? rowOf(y) : 0;
    float* sum = &sums_[(std::size_t{row} * static_cast<std::uint32_t>(into_.width()) + columnOf_[x]) * 4];
    sum[0] += static_cast<float>(pixel >> 24);
    sum[1] += static_cast<float>((pixel >> 16) & 0xFF);
    sum[2] += static_cast<float>((pixel >> 8) & 0xFF);
    sum[3] += static_cast<float>(pixel & 0xFF);
  }

  // A whole row of the source, rows top to bottom.
  void addRow(std::uint32_t y, const std::uint32_t* pixels) {
    if (identity_) {
      std::memcpy(into_.data() + std::size_t{y} * width_, pixels, std::size_t{width_} * 4);
      return;
    }
    const std::uint32_t row = rowOf(y);
    if (row != current_) {
      writeRow(current_, 0);
      current_ = row;
    }
    for (std::uint32_t x = 0; x < width_; ++x) add(x, y, pixels[x]);
    if (y + 1 == height_) writeRow(current_, 0);
  }

  // The rows held in any order, written at last.
  void finish() {
    if (identity_ || !anyOrder_) return;
    for (std::uint32_t row = 0; row < static_cast<std::uint32_t>(into_.height()); ++row) writeRow(row, row);
  }

 private:
  std::uint32_t rowOf(std::uint32_t y) const {
    return static_cast<std::uint32_t>(std::uint64_t{y} * static_cast<std::uint32_t>(into_.height()) / height_);
  }

  void writeRow(std::uint32_t row, std::uint32_t held) {
    const auto tw = static_cast<std::uint32_t>(into_.width());
    float* sums = &sums_[std::size_t{held} * tw * 4];
    std::uint32_t* out = into_.data() + std::size_t{row} * tw;
    for (std::uint32_t x = 0; x < tw; ++x) {
      const double count = static_cast<double>(columnCount_[x]) * rowCount_[row];
      std::uint32_t pixel = 0;
      for (int c = 0; c < 4; ++c) {
        const auto level = static_cast<std::uint32_t>(std::min(255.0, std::floor(sums[x * 4 + c] / count + 0.5)));
        pixel = (pixel << 8) | level;
        sums[x * 4 + c] = 0;
      }
      out[x] = pixel;
    }
  }

  std::uint32_t width_;
  std::uint32_t height_;
  Picture& into_;
  bool anyOrder_ = false;
  bool identity_ = false;
  std::vector<std::uint32_t> columnOf_;
  std::vector<std::uint32_t> columnCount_;
  std::vector<std::uint32_t> rowCount_;
  std::vector<float> sums_;
  std::uint32_t current_ = 0;
};

bool withinBounds(std::uint64_t width, std::uint64_t height, PictureDecoder::Decoded& out) {
  out.width = static_cast<std::uint32_t>(width);
  out.height = static_cast<std::uint32_t>(height);
  if (width == 0 || height == 0) {
    out.error = "the picture has no pixels";
    return false;
  }
  if (!PictureDecoder::fits(width, height)) {
    out.error = "the picture declares " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels, more than a picture may have";
    out.tooLarge = true;
    return false;
  }
  return true;
}

// ---- PNG, read as cairo reads it: 8 bits a channel, grey and palettes made RGB, transparency
// made alpha, the colour multiplied by the alpha as cairo rounds it.

struct PngDecoding {
  const std::string* bytes = nullptr;
  std::size_t at = 0;
  WorkingMemory* memory = nullptr;
  Request request;
  PictureDecoder::Decoded* out = nullptr;
  std::vector<std::uint8_t> row;
  std::vector<std::uint32_t> pixels;
  std::optional<BoxReducer> reducer;
  std::optional<Picture> picture;
};

// Each block of the library's starts with its size, so that it can be given back.
constexpr std::size_t kBlockHeader = alignof(std::max_align_t);

png_voidp pngAllocate(png_structp png, png_alloc_size_t size) {
  auto* decoding = static_cast<PngDecoding*>(png_get_mem_ptr(png));
  if (size > (std::size_t{1} << 40)) {
    decoding->memory->refuse();
    return nullptr;
  }
  if (!decoding->memory->take(size + kBlockHeader)) return nullptr;
  auto* block = static_cast<unsigned char*>(std::malloc(size + kBlockHeader));
  if (!block) {
    decoding->memory->give(size + kBlockHeader);
    return nullptr;
  }
  std::memcpy(block, &size, sizeof size);
  return block + kBlockHeader;
}

void pngFree(png_structp png, png_voidp data) {
  if (!data) return;
  auto* block = static_cast<unsigned char*>(data) - kBlockHeader;
  png_alloc_size_t size = 0;
  std::memcpy(&size, block, sizeof size);
  static_cast<PngDecoding*>(png_get_mem_ptr(png))->memory->give(size + kBlockHeader);
  std::free(block);
}

void pngFailed(png_structp png, png_const_charp message) {
  auto* decoding = static_cast<PngDecoding*>(png_get_error_ptr(png));
  decoding->out->error = std::string("the PNG cannot be read: ") + (message ? message : "");
  png_longjmp(png, 1);
}

void pngWarned(png_structp, png_const_charp) {}

void pngRead(png_structp png, png_bytep data, std::size_t length) {
  auto* decoding = static_cast<PngDecoding*>(png_get_io_ptr(png));
  if (decoding->bytes->size() - decoding->at < length) png_error(png, "its bytes end early");
  std::memcpy(data, decoding->bytes->data() + decoding->at, length);
  decoding->at += length;
}

inline int multipliedByAlpha(int alpha, int colour) {
  const int t = alpha * colour + 0x80;
  return (t + (t >> 8)) >> 8;
}

inline std::uint32_t premultiplied(const std::uint8_t* rgba) {
  const std::uint32_t alpha = rgba[3];
  if (alpha == 0) return 0;
  std::uint32_t r = rgba[0], g = rgba[1], b = rgba[2];
  if (alpha != 0xFF) {
    r = static_cast<std::uint32_t>(multipliedByAlpha(static_cast<int>(alpha), static_cast<int>(r)));
    g = static_cast<std::uint32_t>(multipliedByAlpha(static_cast<int>(alpha), static_cast<int>(g)));
    b = static_cast<std::uint32_t>(multipliedByAlpha(static_cast<int>(alpha), static_cast<int>(b)));
  }
  return (alpha << 24) | (r << 16) | (g << 8) | b;
}

// Only plain data and the decoding (whose objects live in the caller) meet the library's jump.
bool readPng(PngDecoding& d, png_structp png, png_infop info) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &d, pngRead);
  // The size a picture may have is the decoder's bounds' to say, not the library's own limits.
  png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  png_read_info(png, info);
  png_uint_32 width = 0, height = 0;
  int depth = 0, colourType = 0, interlace = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colourType, &interlace, nullptr, nullptr);
  if (!withinBounds(width, height, *d.out)) return false;
  if (d.request.headerOnly) return true;

  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colourType == PNG_COLOR_TYPE_GRAY) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_strip_16(png);
  if (depth < 8) png_set_packing(png);
  if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  const int passes = interlace != PNG_INTERLACE_NONE ? png_set_interlace_handling(png) : 1;
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  if (png_get_bit_depth(png, info) != 8 || png_get_rowbytes(png, info) != std::size_t{width} * 4) {
    d.out->error = "the PNG cannot be read: not an RGB or RGBA picture";
    return false;
  }

  const PixelSize target = targetFor(width, height, d.request.maxWidth, d.request.maxHeight);
  d.picture.emplace(static_cast<int>(target.width), static_cast<int>(target.height));
  d.reducer.emplace(width, height, *d.picture);
  if (!sized(d.row, std::size_t{width} * 4, *d.memory) || !sized(d.pixels, passes == 1 ? width : 0, *d.memory) ||
      !d.reducer->start(passes > 1, *d.memory)) {
    d.out->error = "the PNG needs more memory than a picture may take";
    return false;
  }
  auto* row = d.row.data();
  auto* pixels = d.pixels.data();
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) {
      png_read_row(png, row, nullptr);
      if (passes == 1) {
        for (png_uint_32 x = 0; x < width; ++x) pixels[x] = premultiplied(row + std::size_t{x} * 4);
        d.reducer->addRow(y, pixels);
      } else if (PNG_ROW_IN_INTERLACE_PASS(y, pass)) {
        // The pass leaves its pixels in their places of the row and the others as they were.
        for (png_uint_32 x = PNG_PASS_START_COL(pass); x < width; x += PNG_PASS_COL_OFFSET(pass))
          d.reducer->add(x, y, premultiplied(row + std::size_t{x} * 4));
      }
    }
  }
  d.reducer->finish();
  png_read_end(png, nullptr);
  return true;
}

void decodePng(const std::string& bytes, const Request& request, WorkingMemory& memory, PictureDecoder::Decoded& out) {
  PngDecoding d;
  d.bytes = &bytes;
  d.memory = &memory;
  d.request = request;
  d.out = &out;
  png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &d, pngFailed, pngWarned, &d, pngAllocate, pngFree);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    out.error = "the PNG cannot be read: no memory for its reader";
  } else if (readPng(d, png, info)) {
    out.picture = std::move(d.picture);
  }
  if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
}

// ---- JPEG, read as RGB, scaled down by the library to the nearest eighth above the size asked.

// A progressive JPEG takes a pass over its coefficients for each scan: encoders make about ten,
// and a file of thousands of empty scans would hold the run loop for seconds.
constexpr int kMaxJpegScans = 100;

struct JpegDecoding {
  jpeg_error_mgr errors;
  std::jmp_buf jump;
  jpeg_progress_mgr progress;
  // The library's own memory functions, which the counted ones call.
  jpeg_memory_mgr library;
  WorkingMemory* memory = nullptr;
  PictureDecoder::Decoded* out = nullptr;
  Request request;
  std::vector<JSAMPLE> row;
  std::vector<std::uint32_t> pixels;
  std::optional<BoxReducer> reducer;
  std::optional<Picture> picture;
};

JpegDecoding& decodingOf(j_common_ptr info) { return *static_cast<JpegDecoding*>(info->client_data); }

[[noreturn]] void jpegStopped(j_common_ptr info, const char* why) {
  auto& d = decodingOf(info);
  d.out->error = std::string("the JPEG cannot be read: ") + why;
  std::longjmp(d.jump, 1);
}

void jpegFailed(j_common_ptr info) {
  // A side longer than the library reads at all: a picture larger than any may be.
  if (info->err->msg_code == JERR_IMAGE_TOO_BIG) decodingOf(info).out->tooLarge = true;
  char message[JMSG_LENGTH_MAX] = {};
  (*info->err->format_message)(info, message);
  jpegStopped(info, message);
}

void jpegQuiet(j_common_ptr) {}

void jpegProgress(j_common_ptr info) {
  if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxJpegScans)
    jpegStopped(info, "too many scans");
}

void jpegCounted(j_common_ptr info, std::size_t bytes) {
  if (!decodingOf(info).memory->take(bytes)) jpegStopped(info, "it needs more memory than a picture may take");
}

void* jpegSmall(j_common_ptr info, int pool, std::size_t size) {
  jpegCounted(info, size);
  return decodingOf(info).library.alloc_small(info, pool, size);
}

void* jpegLarge(j_common_ptr info, int pool, std::size_t size) {
  jpegCounted(info, size);
  return decodingOf(info).library.alloc_large(info, pool, size);
}

JSAMPARRAY jpegSamples(j_common_ptr info, int pool, JDIMENSION perRow, JDIMENSION rows) {
  jpegCounted(info, (std::size_t{perRow} * sizeof(JSAMPLE) + sizeof(JSAMPROW)) * rows);
  return decodingOf(info).library.alloc_sarray(info, pool, perRow, rows);
}

JBLOCKARRAY jpegBlocks(j_common_ptr info, int pool, JDIMENSION perRow, JDIMENSION rows) {
  jpegCounted(info, (std::size_t{perRow} * sizeof(JBLOCK) + sizeof(JBLOCKROW)) * rows);
  return decodingOf(info).library.alloc_barray(info, pool, perRow, rows);
}

// The whole-picture arrays are made later, inside the library: counted when they are asked for.
jvirt_sarray_ptr jpegVirtualSamples(j_common_ptr info, int pool, boolean preZero, JDIMENSION perRow, JDIMENSION rows,
                                    JDIMENSION maxAccess) {
  jpegCounted(info, (std::size_t{perRow} * sizeof(JSAMPLE) + sizeof(JSAMPROW)) * rows);
  return decodingOf(info).library.request_virt_sarray(info, pool, preZero, perRow, rows, maxAccess);
}

jvirt_barray_ptr jpegVirtualBlocks(j_common_ptr info, int pool, boolean preZero, JDIMENSION perRow, JDIMENSION rows,
                                   JDIMENSION maxAccess) {
  jpegCounted(info, (std::size_t{perRow} * sizeof(JBLOCK) + sizeof(JBLOCKROW)) * rows);
  return decodingOf(info).library.request_virt_barray(info, pool, preZero, perRow, rows, maxAccess);
}

// A pixel of ink's colours as a screen shows it: what each ink leaves of white, times what the
// black leaves. Adobe's encoders (whose marker the picture then carries) write the inks inverted,
// 255 for none; others as they are.
inline std::uint32_t fromInks(const JSAMPLE* p, bool inverted) {
  auto left = [inverted](JSAMPLE ink) { return inverted ? unsigned{ink} : 255u - ink; };
  const unsigned k = left(p[3]);
  auto channel = [k](unsigned c) { return (c * k + 127) / 255; };
  return 0xFF000000u | (channel(left(p[0])) << 16) | (channel(left(p[1])) << 8) | channel(left(p[2]));
}

bool readJpeg(JpegDecoding& d, jpeg_decompress_struct& info, const std::string& bytes) {
  if (setjmp(d.jump)) return false;
  jpeg_create_decompress(&info);
  info.client_data = &d;
  // Everything the library asks for from here on is counted against the working memory.
  d.library = *info.mem;
  info.mem->alloc_small = jpegSmall;
  info.mem->alloc_large = jpegLarge;
  info.mem->alloc_sarray = jpegSamples;
  info.mem->alloc_barray = jpegBlocks;
  info.mem->request_virt_sarray = jpegVirtualSamples;
  info.mem->request_virt_barray = jpegVirtualBlocks;
  d.progress.progress_monitor = jpegProgress;
  info.progress = &d.progress;
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  if (!withinBounds(info.image_width, info.image_height, *d.out)) return false;
  // Ink's colours come as the inks, made RGB here: the library turns no CMYK into RGB.
  const bool inks = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  d.out->inkColours = inks;
  if (d.request.headerOnly) return true;
  info.out_color_space = inks ? JCS_CMYK : JCS_RGB;
  const int components = inks ? 4 : 3;
  // The smallest eighth of the picture that is still as large as asked.
  const PixelSize target = targetFor(info.image_width, info.image_height, d.request.maxWidth, d.request.maxHeight);
  for (unsigned eighths = 1; eighths <= 8; ++eighths) {
    info.scale_num = eighths;
    info.scale_denom = 8;
    jpeg_calc_output_dimensions(&info);
    if (info.output_width >= target.width && info.output_height >= target.height) break;
  }
  jpeg_start_decompress(&info);
  const std::uint32_t width = info.output_width;
  const std::uint32_t height = info.output_height;
  if (info.output_components != components || width < target.width || height < target.height) {
    d.out->error = "the JPEG cannot be read: not a picture of colours it knows";
    return false;
  }
  d.picture.emplace(static_cast<int>(target.width), static_cast<int>(target.height));
  d.reducer.emplace(width, height, *d.picture);
  if (!sized(d.row, std::size_t{width} * static_cast<std::size_t>(components), *d.memory) ||
      !sized(d.pixels, width, *d.memory) || !d.reducer->start(false, *d.memory)) {
    d.out->error = "the JPEG needs more memory than a picture may take";
    return false;
  }
  const bool inverted = info.saw_Adobe_marker;
  JSAMPROW rows[1] = {d.row.data()};
  while (info.output_scanline < height) {
    const std::uint32_t y = info.output_scanline;
    if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
    for (std::uint32_t x = 0; x < width; ++x) {
      const JSAMPLE* p = d.row.data() + std::size_t{x} * static_cast<std::size_t>(components);
      d.pixels[x] = inks ? fromInks(p, inverted)
                         : 0xFF000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }
    d.reducer->addRow(y, d.pixels.data());
  }
  jpeg_finish_decompress(&info);
  return true;
}

void decodeJpeg(const std::string& bytes, const Request& request, WorkingMemory& memory, PictureDecoder::Decoded& out) {
  JpegDecoding d{};
  d.memory = &memory;
  d.out = &out;
  d.request = request;
  jpeg_decompress_struct info{};
  info.err = jpeg_std_error(&d.errors);
  d.errors.error_exit = jpegFailed;
  // Warnings (a picture cut short, say) let the decode go on, as the phone's does.
  d.errors.output_message = jpegQuiet;
  if (readJpeg(d, info, bytes) && !request.headerOnly) out.picture = std::move(d.picture);
  jpeg_destroy_decompress(&info);
}

// ---- GIF: its first frame on its logical screen, what the frame leaves uncovered transparent, as
// the phone shows a GIF that does not move.

struct GifReading {
  const std::string* bytes = nullptr;
  std::size_t at = 0;
};

int gifRead(GifFileType* gif, GifByteType* into, int length) {
  auto* reading = static_cast<GifReading*>(gif->UserData);
  const std::size_t count = std::min(static_cast<std::size_t>(std::max(length, 0)), reading->bytes->size() - reading->at);
  std::memcpy(into, reading->bytes->data() + reading->at, count);
  reading->at += count;
  return static_cast<int>(count);
}

// The library's words for its error, which it has not for every code.
std::string gifError(int code) {
  const char* words = GifErrorString(code);
  return words ? words : "its data is damaged";
}

// Rows of an interlaced frame come in four passes: every eighth from the first, every eighth from
// the fifth, every fourth from the third, every second from the second.
constexpr int kGifPassStart[] = {0, 4, 2, 1};
constexpr int kGifPassStep[] = {8, 8, 4, 2};

bool readGif(GifFileType* gif, const Request& request, WorkingMemory& memory, PictureDecoder::Decoded& out,
             std::optional<Picture>& picture) {
  auto failed = [&](const char* what) {
    out.error = "the GIF cannot be read: " + (what ? std::string(what) : gifError(gif->Error));
    return false;
  };
  const auto width = static_cast<std::uint32_t>(std::max(gif->SWidth, 0));
  const auto height = static_cast<std::uint32_t>(std::max(gif->SHeight, 0));
  if (!withinBounds(width, height, out)) return false;
  if (request.headerOnly) return true;
  int transparent = NO_TRANSPARENT_COLOR;
  for (;;) {
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    if (DGifGetRecordType(gif, &record) == GIF_ERROR) return failed(nullptr);
    if (record == TERMINATE_RECORD_TYPE) return failed("it has no picture");
    if (record == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return failed(nullptr);
      GraphicsControlBlock control{};
      if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4 &&
          DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
        transparent = control.TransparentColor;
      while (block) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return failed(nullptr);
      }
      continue;
    }
    if (record == IMAGE_DESC_RECORD_TYPE) break;
  }
  if (DGifGetImageDesc(gif) == GIF_ERROR) return failed(nullptr);
  const GifImageDesc& frame = gif->Image;
  const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
  if (!colours || !colours->Colors) return failed("it has no colours");
  if (frame.Width <= 0 || frame.Height <= 0 || frame.Left < 0 || frame.Top < 0 ||
      !PictureDecoder::fits(static_cast<std::uint64_t>(frame.Width), static_cast<std::uint64_t>(frame.Height)))
    return failed("its first frame has no size a picture may have");
  std::uint32_t palette[256] = {};
  for (int i = 0; i < std::min(colours->ColorCount, 256); ++i) {
    const GifColorType& c = colours->Colors[i];
    palette[i] = i == transparent ? 0 : 0xFF000000u | (std::uint32_t{c.Red} << 16) | (std::uint32_t{c.Green} << 8) | c.Blue;
  }

  const PixelSize target = targetFor(width, height, request.maxWidth, request.maxHeight);
  picture.emplace(static_cast<int>(target.width), static_cast<int>(target.height));
  BoxReducer reducer(width, height, *picture);
  std::vector<GifPixelType> line;
  std::vector<std::uint32_t> pixels;
  const auto frameWidth = static_cast<std::uint32_t>(frame.Width);
  const auto left = static_cast<std::uint32_t>(frame.Left);
  const auto top = static_cast<std::uint32_t>(frame.Top);
  if (!sized(line, frameWidth, memory) || !sized(pixels, width, memory) || !reducer.start(frame.Interlace, memory)) {
    out.error = "the GIF needs more memory than a picture may take";
    return false;
  }
  auto readLine = [&] { return DGifGetLine(gif, line.data(), frame.Width) != GIF_ERROR; };
  if (!frame.Interlace) {
    for (std::uint32_t y = 0; y < height; ++y) {
      std::fill(pixels.begin(), pixels.end(), 0u);
      if (y >= top && y - top < static_cast<std::uint32_t>(frame.Height)) {
        if (!readLine()) return failed(nullptr);
        for (std::uint32_t x = 0; x < frameWidth && left + x < width; ++x) pixels[left + x] = palette[line[x]];
      }
      reducer.addRow(y, pixels.data());
    }
    return true;
  }
  for (int pass = 0; pass < 4; ++pass) {
    for (int row = kGifPassStart[pass]; row < frame.Height; row += kGifPassStep[pass]) {
      if (!readLine()) return failed(nullptr);
      const std::uint32_t y = top + static_cast<std::uint32_t>(row);
      if (y >= height) continue;
      for (std::uint32_t x = 0; x < frameWidth && left + x < width; ++x) reducer.add(left + x, y, palette[line[x]]);
    }
  }
  reducer.finish();
  return true;
}

void decodeGif(const std::string& bytes, const Request& request, WorkingMemory& memory, PictureDecoder::Decoded& out) {
  GifReading reading{&bytes, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&reading, gifRead, &error);
  if (!gif) {
    out.error = "the GIF cannot be read: " + gifError(error);
    return;
  }
  std::optional<Picture> picture;
  if (readGif(gif, request, memory, out, picture) && !request.headerOnly) out.picture = std::move(picture);
  DGifCloseFile(gif, &error);
}

PictureDecoder::Decoded decodeWithin(const std::string& bytes, const Request& request, const PictureDecoder::Bounds& bounds) {
  PictureDecoder::Decoded out;
  if (bytes.size() > bounds.maxBytes) {
    out.error = PictureDecoder::tooManyBytes(bytes.size());
    out.tooLarge = true;
    return out;
  }
  WorkingMemory memory(bounds.workingMemory);
  if (PictureDecoder::isPng(bytes)) {
    decodePng(bytes, request, memory, out);
  } else if (PictureDecoder::isJpeg(bytes)) {
    decodeJpeg(bytes, request, memory, out);
  } else if (PictureDecoder::isGif(bytes)) {
    decodeGif(bytes, request, memory, out);
  } else {
    out.error = "the bytes are no PNG, JPEG or GIF picture";
  }
  out.workingBytes = memory.peak();
  if (!out.error.empty() && memory.refused()) out.tooLarge = true;
  return out;
}

}  // namespace

std::string PictureDecoder::tooManyBytes(std::size_t bytes) {
  return "the picture's " + std::to_string(bytes) + " bytes are more than a picture may take";
}

bool PictureDecoder::fits(std::uint64_t width, std::uint64_t height) {
  return width > 0 && height > 0 && width <= kMaxSide && width * height <= kMaxPixels;
}

bool PictureDecoder::isPng(const std::string& bytes) {
  return bytes.size() >= 8 && bytes.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) == 0;
}

bool PictureDecoder::isJpeg(const std::string& bytes) {
  return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xD8;
}

bool PictureDecoder::isGif(const std::string& bytes) {
  return bytes.size() >= 6 && (bytes.compare(0, 6, "GIF87a") == 0 || bytes.compare(0, 6, "GIF89a") == 0);
}

PictureDecoder::Decoded PictureDecoder::decode(const std::string& bytes, std::uint32_t maxWidth, std::uint32_t maxHeight,
                                               const Bounds& bounds) {
  return decodeWithin(bytes, Request{maxWidth, maxHeight, false}, bounds);
}

PictureDecoder::Decoded PictureDecoder::readHeader(const std::string& bytes, const Bounds& bounds) {
  return decodeWithin(bytes, Request{0, 0, true}, bounds);
}

Picture PictureDecoder::scaled(const Picture& picture, std::uint32_t width, std::uint32_t height) {
  const auto w = static_cast<std::uint32_t>(picture.width());
  const auto h = static_cast<std::uint32_t>(picture.height());
  if (w == 0 || h == 0) return Picture();
  Picture out(static_cast<int>(std::clamp<std::uint32_t>(width, 1, w)), static_cast<int>(std::clamp<std::uint32_t>(height, 1, h)));
  // Nothing from outside: what the reducer holds is a row of sums of a picture already made.
  WorkingMemory memory(std::numeric_limits<std::size_t>::max());
  BoxReducer reducer(w, h, out);
  reducer.start(false, memory);
  for (std::uint32_t y = 0; y < h; ++y) reducer.addRow(y, picture.data() + std::size_t{y} * w);
  return out;
}

static_assert(PictureDecoder::kShown.maxBytes == Image::kMaxDataBytes, "a picture shown takes what a download brings");

}  // namespace ui
