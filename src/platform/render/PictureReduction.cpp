#include "platform/render/PictureReduction.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include <jpeglib.h>

#include "platform/render/JpegSegments.h"
#include "platform/render/PictureDecoder.h"
#include "platform/render/PictureNumbers.h"

namespace ui {

namespace {

// The qualities a reduced picture is written at, the better first.
constexpr int kReductionQualities[] = {85, 70};

// The orientation entry of an Exif block (its TIFF header at `tiff`, `end` past it); 1 when none.
int exifOrientation(const std::string& b, std::size_t tiff, std::size_t end) {
  if (end - tiff < 8) return 1;
  const bool little = b.compare(tiff, 2, "II") == 0;
  if (!little && b.compare(tiff, 2, "MM") != 0) return 1;
  auto number = [&](std::size_t at, int size) { return pictureNumber(b, at, size, little); };
  const std::uint32_t first = number(tiff + 4, 4);
  if (first > end - tiff || end - tiff - first < 2) return 1;
  const std::size_t ifd = tiff + first;
  const std::uint32_t entries = number(ifd, 2);
  for (std::uint32_t i = 0; i < entries; ++i) {
    const std::size_t entry = ifd + 2 + std::size_t{i} * 12;
    if (entry + 12 > end) return 1;
    if (number(entry, 2) != 0x0112) continue;
    // A SHORT: the value sits in the first two bytes of the entry's value field.
    const std::uint32_t value = number(entry + 8, 2);
    return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
  }
  return 1;
}

struct JpegWriting {
  jpeg_error_mgr errors;
  std::jmp_buf jump;
  std::string* error = nullptr;
};

void jpegWriteFailed(j_common_ptr info) {
  auto& w = *static_cast<JpegWriting*>(info->client_data);
  char message[JMSG_LENGTH_MAX] = {};
  (*info->err->format_message)(info, message);
  if (w.error) *w.error = std::string("the JPEG cannot be written: ") + message;
  std::longjmp(w.jump, 1);
}

// The picture's pixel size as it shows.
struct ShownSize {
  std::uint32_t width;
  std::uint32_t height;
};

// The JPEG segments a reader needs to show the picture as it is meant to look: the frame, its
// tables and scans, and of the application segments JFIF's (APP0), a colour profile (APP2) and
// Adobe's colour transform (APP14). Comments, the other applications' segments (Exif, XMP, a
// maker's notes) and markers no decoder knows go.
bool keptSegment(const std::string& b, const JpegSegments::Segment& s) {
  auto startsWith = [&](const std::string& word) {
    return s.end - s.payload >= word.size() && b.compare(s.payload, word.size(), word) == 0;
  };
  if (s.marker == 0xE0) return startsWith(std::string("JFIF\0", 5));
  if (s.marker == 0xE2) return startsWith(std::string("ICC_PROFILE\0", 12));
  if (s.marker == 0xEE) return startsWith("Adobe");
  return (s.marker >= 0xC0 && s.marker <= 0xDF) || s.marker == 0x01;
}

// None for bytes that do not read as a JPEG whole to its end: what lies where a reader does not
// look for it (past a stray byte, in a segment cut short) could not be taken out with certainty.
std::optional<std::string> jpegWithoutMetadata(const std::string& b) {
  std::string out = "\xFF\xD8";
  JpegSegments segments(b);
  while (const auto s = segments.next()) {
    if (keptSegment(b, *s)) out.append(1, '\xFF').append(1, static_cast<char>(s->marker)).append(b, s->at, s->dataEnd - s->at);
  }
  if (segments.irregular()) return std::nullopt;
  return out;
}

// The PNG chunks a reader needs to show the picture as it is meant to look: the critical ones and
// those that say how its colours, transparency and pixels show. The rest go: texts, Exif, a time,
// provenance manifests, an editor's private chunks, and an animation's frames (the picture a
// reader shows alone stays).
bool keptChunk(const std::string& b, std::size_t type) {
  static constexpr const char* kShown[] = {"IHDR", "PLTE", "IDAT", "IEND", "tRNS", "gAMA", "cHRM",
                                           "sRGB", "iCCP", "sBIT", "bKGD", "pHYs", "cICP"};
  return std::any_of(std::begin(kShown), std::end(kShown), [&](const char* kept) { return b.compare(type, 4, kept) == 0; });
}

// A PNG's chunks that show, to its end; none for bytes that do not read as chunks to the end chunk.
std::optional<std::string> pngWithoutMetadata(const std::string& b) {
  std::string out = b.substr(0, 8);
  std::size_t at = 8;
  while (b.size() - at >= 12) {
    const std::size_t length = pictureNumber(b, at, 4);
    if (length > b.size() - at - 12) break;
    if (keptChunk(b, at + 4)) out.append(b, at, length + 12);
    const bool end = b.compare(at + 4, 4, "IEND") == 0;
    at += length + 12;
    if (end) return out;
  }
  return std::nullopt;
}

// The photo read within the bounds of a photo sent, turned as its orientation (1 to 8) says it
// shows, no larger than maxWidth x maxHeight as it shows.
PictureDecoder::Decoded readUpright(const std::string& bytes, int orientation, std::uint32_t maxWidth,
                                    std::uint32_t maxHeight) {
  const bool turned = orientation >= 5;
  auto decoded = PictureDecoder::decode(bytes, turned ? maxHeight : maxWidth, turned ? maxWidth : maxHeight,
                                        PictureDecoder::kSending);
  if (turned) std::swap(decoded.width, decoded.height);
  if (decoded.picture && orientation != 1) decoded.picture = PictureReduction::upright(*decoded.picture, orientation);
  return decoded;
}

}  // namespace

PictureDecoder::Decoded PictureReduction::readPhoto(const std::string& bytes, std::uint32_t maxWidth,
                                                    std::uint32_t maxHeight) {
  return readUpright(bytes, orientationOf(bytes), maxWidth, maxHeight);
}

int PictureReduction::orientationOf(const std::string& b) {
  // The segments before the first scan, read as the decoder reads them (past a stray byte): an
  // APP1 of "Exif\0\0" holds the mark.
  JpegSegments segments(b);
  while (const auto s = segments.next()) {
    if (s->marker == 0xDA || s->marker == 0xD9) break;
    if (s->marker == 0xE1 && s->end - s->payload >= 6 && b.compare(s->payload, 6, std::string("Exif\0\0", 6)) == 0)
      return exifOrientation(b, s->payload + 6, s->end);
  }
  return 1;
}

Picture PictureReduction::upright(const Picture& stored, int orientation) {
  if (orientation < 2 || orientation > 8) return stored;
  const int w = stored.width(), h = stored.height();
  const bool turned = orientation >= 5;
  Picture out(turned ? h : w, turned ? w : h);
  const int ow = out.width(), oh = out.height();
  for (int y = 0; y < oh; ++y) {
    for (int x = 0; x < ow; ++x) {
      // Where the shown pixel (x, y) lies in the stored picture.
      int sx = x, sy = y;
      switch (orientation) {
        case 2: sx = w - 1 - x; break;
        case 3: sx = w - 1 - x; sy = h - 1 - y; break;
        case 4: sy = h - 1 - y; break;
        case 5: sx = y; sy = x; break;
        case 6: sx = y; sy = h - 1 - x; break;
        case 7: sx = w - 1 - y; sy = h - 1 - x; break;
        case 8: sx = w - 1 - y; sy = x; break;
        default: break;
      }
      out.data()[static_cast<std::size_t>(y) * static_cast<std::size_t>(ow) + static_cast<std::size_t>(x)] =
          stored.pixel(sx, sy);
    }
  }
  return out;
}

std::string PictureReduction::jpegData(const Picture& picture, int quality, std::string* error) {
  if (picture.empty()) {
    if (error) *error = "an empty picture";
    return {};
  }
  JpegWriting w;
  w.error = error;
  jpeg_compress_struct c{};
  c.err = jpeg_std_error(&w.errors);
  w.errors.error_exit = jpegWriteFailed;
  c.client_data = &w;
  unsigned char* out = nullptr;
  unsigned long size = 0;
  std::vector<JSAMPLE> row(static_cast<std::size_t>(picture.width()) * 3);
  if (setjmp(w.jump)) {
    jpeg_destroy_compress(&c);
    std::free(out);
    return {};
  }
  jpeg_create_compress(&c);
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(picture.width());
  c.image_height = static_cast<JDIMENSION>(picture.height());
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, std::clamp(quality, 1, 100), TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    const int y = static_cast<int>(c.next_scanline);
    for (int x = 0; x < picture.width(); ++x) {
      // The colour is multiplied by the alpha: over white, what the alpha leaves shows white.
      const std::uint32_t p = picture.pixel(x, y);
      const unsigned white = 255 - (p >> 24);
      const auto i = static_cast<std::size_t>(x) * 3;
      row[i] = static_cast<JSAMPLE>(std::min(255u, ((p >> 16) & 0xFF) + white));
      row[i + 1] = static_cast<JSAMPLE>(std::min(255u, ((p >> 8) & 0xFF) + white));
      row[i + 2] = static_cast<JSAMPLE>(std::min(255u, (p & 0xFF) + white));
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

std::optional<std::string> PictureReduction::withoutMetadata(const std::string& bytes) {
  if (PictureDecoder::isJpeg(bytes)) return jpegWithoutMetadata(bytes);
  if (PictureDecoder::isPng(bytes)) return pngWithoutMetadata(bytes);
  return std::nullopt;
}

PictureReduction::Reduced PictureReduction::reduce(const std::string& bytes, std::uint32_t maxSide, std::size_t maxBytes) {
  Reduced reduced;
  const PictureDecoder::Bounds& bounds = PictureDecoder::kSending;
  const bool gif = PictureDecoder::isGif(bytes);
  if (!PictureDecoder::isPng(bytes) && !PictureDecoder::isJpeg(bytes) && !gif) {
    reduced.error = "not a PNG, JPEG or GIF picture";
    return reduced;
  }
  const auto header = PictureDecoder::readHeader(bytes, bounds);
  if (!header.error.empty()) {
    reduced.error = header.error;
    return reduced;
  }
  const int orientation = orientationOf(bytes);
  const bool turned = orientation >= 5;
  const ShownSize shown{turned ? header.height : header.width, turned ? header.width : header.height};
  const std::uint32_t longer = std::max(shown.width, shown.height);
  if (orientation == 1 && longer <= maxSide && !gif && !header.inkColours) {
    // One whose metadata cannot be taken out with certainty is made anew: decoded pixels carry none.
    std::optional<std::string> plain = withoutMetadata(bytes);
    if (plain && plain->size() <= maxBytes) {
      // Read whole at the least size: a picture that does not decode goes nowhere.
      const auto check = PictureDecoder::decode(*plain, 1, 1, bounds);
      if (!check.picture) {
        reduced.error = check.error.empty() ? "the picture cannot be read" : check.error;
        return reduced;
      }
      reduced.bytes = std::move(*plain);
      reduced.width = shown.width;
      reduced.height = shown.height;
      return reduced;
    }
  }
  const auto sizeFor = [&](std::uint32_t side) {
    const double scale = static_cast<double>(side) / static_cast<double>(longer);
    return ShownSize{std::max<std::uint32_t>(1, static_cast<std::uint32_t>(std::lround(shown.width * scale))),
                     std::max<std::uint32_t>(1, static_cast<std::uint32_t>(std::lround(shown.height * scale)))};
  };
  // Decoded once, at the largest size it may go at; smaller ones are made from that.
  const std::uint32_t first = std::min(maxSide, longer);
  const ShownSize largest = sizeFor(first);
  auto decoded = readUpright(bytes, orientation, largest.width, largest.height);
  if (!decoded.picture) {
    reduced.error = decoded.error.empty() ? "the picture cannot be read" : decoded.error;
    return reduced;
  }
  const Picture picture = std::move(*decoded.picture);
  for (std::uint32_t side = first; side >= std::min(kSmallestSide, longer); side = side * 3 / 4) {
    const ShownSize size = sizeFor(side);
    const Picture smaller = side == first ? Picture() : PictureDecoder::scaled(picture, size.width, size.height);
    const Picture& made = side == first ? picture : smaller;
    for (int quality : kReductionQualities) {
      std::string jpeg = jpegData(made, quality, &reduced.error);
      if (jpeg.empty()) return reduced;
      if (jpeg.size() <= maxBytes) {
        reduced.bytes = std::move(jpeg);
        reduced.width = static_cast<std::uint32_t>(made.width());
        reduced.height = static_cast<std::uint32_t>(made.height());
        reduced.error.clear();
        return reduced;
      }
    }
    if (side <= kSmallestSide) break;
  }
  reduced.error = "the picture cannot be made small enough";
  return reduced;
}

}  // namespace ui
