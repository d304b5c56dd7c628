/*
 * Turns pixel buffers into PNG and back through cairo, and measures how far two of them lie apart.
 * Writing encodes the pixels into a byte string first, and only a complete string goes on to the
 * file. Reading, from a file or from bytes, ends in one shared step that checks cairo's surface,
 * copies its rows and releases it. Failures come back as a false, empty or missing result, with
 * the reason in the caller's string if one was given. The state shared between pictures is the
 * atomic count of copied pixels.
 */
#include "platform/render/Picture.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <unistd.h>

#include "platform/render/DrawingLibraries.h"

namespace ui {

namespace {

int channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

// The largest difference of the four channels.
int pixelDistance(std::uint32_t a, std::uint32_t b) {
  int largest = 0;
  for (int shift : {0, 8, 16, 24}) largest = std::max(largest, std::abs(channel(a, shift) - channel(b, shift)));
  return largest;
}

}  // namespace

// Negative sides become 0, and the pixels start as 0, fully transparent. The buffer's size is
// computed from the clamped members, so width_ and height_ must stay declared before pixels_.
Picture::Picture(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0) {}

namespace {

// Counted atomically: nothing keeps pictures to one thread.
std::atomic<std::uint64_t> copiedPixels{0};

}  // namespace

Picture::Picture(const Picture& other) : width_(other.width_), height_(other.height_), pixels_(other.pixels_) {
  copiedPixels += pixels_.size();
}

Picture& Picture::operator=(const Picture& other) {
  if (this == &other) return *this;
  width_ = other.width_;
  height_ = other.height_;
  pixels_ = other.pixels_;
  copiedPixels += pixels_.size();
  return *this;
}

std::uint64_t Picture::pixelsCopied() { return copiedPixels; }

namespace {

// cairo reads the pixels only; the surface borrows them.
cairo_surface_t* borrowedSurface(const Picture& picture) {
  // The cast is there because cairo takes a non-const pointer. The surface must be destroyed
  // before the picture's pixels are freed or reallocated.
  auto* bytes = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(picture.data()));
  return cairo_image_surface_create_for_data(bytes, CAIRO_FORMAT_ARGB32, picture.width(), picture.height(),
                                             picture.width() * 4);
}

cairo_status_t appendPngBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

struct PngReading {
  const std::string* bytes;
  std::size_t at = 0;
};

cairo_status_t readPictureBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* source = static_cast<PngReading*>(closure);
  // A request is met whole or not at all: with 2 bytes left, one for 4 fails and `at` stays. As
  // `at` never passes the size, the subtraction cannot wrap.
  if (source->bytes->size() - source->at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, source->bytes->data() + source->at, length);
  source->at += length;
  return CAIRO_STATUS_SUCCESS;
}

// Why a file could not be written at `path`, as the person who named it reads it (the drawing
// library says only "error while writing to output stream").
std::string whyNotWritten(const std::string& path, int error) {
  // A bare name such as "shot.png" has no parent path, hence the wording for the current folder.
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  const std::string where = folder.empty() ? std::string("the current folder") : folder.string();
  switch (error) {
    case ENOENT: return "there is no folder " + where;
    case ENOTDIR: return where + " is no folder";
    case EISDIR: return "it is a folder";
    case EACCES:
    case EPERM:
    case EROFS: return "it may not be written (" + std::string(std::strerror(error)) + ")";
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    default: return std::strerror(error);
  }
}

}  // namespace

bool Picture::writePng(const std::string& path, std::string* error) const {
  // Encoding comes before the open, which truncates: a picture that cannot be encoded leaves an
  // existing file as it was. pngData has then already set the reason.
  const std::string bytes = pngData(error);
  if (bytes.empty()) return false;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  int failed = fd < 0 ? errno : 0;
  for (std::size_t done = 0; !failed && done < bytes.size();) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    // A write that takes no bytes counts as a full disk; otherwise the loop would never end. A
    // short write only moves `done` on, and the next turn sends the rest.
    if (wrote <= 0) failed = wrote < 0 ? errno : ENOSPC;
    else done += static_cast<std::size_t>(wrote);
  }
  // Closing can report a write error held back until then, so its result counts too, but an
  // earlier failure keeps its own reason.
  if (fd >= 0 && ::close(fd) != 0 && !failed) failed = errno;
  if (!failed) return true;
  // Only a file that was opened here is removed; when the open failed, whatever stands at the path
  // stays.
  if (fd >= 0) ::unlink(path.c_str());  // not a part of a picture
  if (error) *error = "cannot write " + path + ": " + whyNotWritten(path, failed);
  return false;
}

// An empty string means failure, which writePng relies on, so bytes gathered before an error are
// dropped.
std::string Picture::pngData(std::string* error) const {
  if (empty()) {
    if (error) *error = "the picture is empty";
    return {};
  }
  std::string bytes;
  cairo_surface_t* surface = borrowedSurface(*this);
  const cairo_status_t status = cairo_surface_write_to_png_stream(surface, appendPngBytes, &bytes);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    if (error) *error = std::string("cannot make a PNG: ") + cairo_status_to_string(status);
    return {};
  }
  return bytes;
}

// Owns the surface from the call on, so each return must come after its destruction. Cairo reports
// a failed read as a surface with an error status, not as null, so the status is checked first.
std::optional<Picture> Picture::fromSurface(void* read, const std::string& what, std::string* error) {
  auto* surface = static_cast<cairo_surface_t*>(read);
  const cairo_status_t status = cairo_surface_status(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    if (error) *error = "cannot read " + what + ": " + cairo_status_to_string(status);
    return std::nullopt;
  }
  cairo_surface_flush(surface);
  const cairo_format_t format = cairo_image_surface_get_format(surface);
  // Both accepted formats take four bytes a pixel, which the row copy below depends on.
  if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) {
    cairo_surface_destroy(surface);
    if (error) *error = "cannot read " + what + ": not an RGB or RGBA picture";
    return std::nullopt;
  }
  Picture picture(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  for (int y = 0; y < picture.height_; ++y) {
    auto* row = picture.pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width_);
    // Copied row by row because cairo's stride may be longer than the width times 4, while the
    // picture's rows are packed.
    std::memcpy(row, data + static_cast<std::ptrdiff_t>(y) * stride, static_cast<std::size_t>(picture.width_) * 4);
    // A picture without alpha keeps an undefined top byte.
    if (format == CAIRO_FORMAT_RGB24) {
      for (int x = 0; x < picture.width_; ++x) row[x] |= 0xFF000000u;
    }
  }
  cairo_surface_destroy(surface);
  return picture;
}

std::optional<Picture> Picture::readPng(const std::string& path, std::string* error) {
  return fromSurface(cairo_image_surface_create_from_png(path.c_str()), path, error);
}

std::optional<Picture> Picture::fromPngData(const std::string& bytes, std::string* error) {
  PngReading source{&bytes};
  return fromSurface(cairo_image_surface_create_from_png_stream(readPictureBytes, &source), "the PNG bytes", error);
}

// The tolerance is not kept in the result: pass the one the comparison was made with, or the text
// is untrue.
std::string PictureDifference::describe(int tolerance) const {
  if (!sameSize) return "the pictures differ in size";
  char text[160];
  std::snprintf(text, sizeof text, "%zu of %zu pixels (%.2f%%) differ by more than %d, at most by %d", differing, total,
                share() * 100, tolerance, largest);
  return text;
}

PictureDifference comparePictures(const Picture& a, const Picture& b, int tolerance) {
  PictureDifference d;
  // For unequal sizes the total spans both pictures: 10 x 20 against 30 x 5 gives 30 * 20 = 600,
  // all differing, so share() is 1.
  d.total = static_cast<std::size_t>(std::max(a.width(), b.width())) * static_cast<std::size_t>(std::max(a.height(), b.height()));
  if (a.width() != b.width() || a.height() != b.height()) {
    d.sameSize = false;
    d.differing = d.total;
    d.largest = 255;
    return d;
  }
  const std::size_t count = static_cast<std::size_t>(a.width()) * static_cast<std::size_t>(a.height());
  for (std::size_t i = 0; i < count; ++i) {
    const int distance = pixelDistance(a.data()[i], b.data()[i]);
    // Differences within the tolerance count here as well, so `largest` can be above 0 while
    // `differing` is 0. A distance equal to the tolerance does not count as differing.
    d.largest = std::max(d.largest, distance);
    if (distance > tolerance) ++d.differing;
  }
  return d;
}

Picture differencePicture(const Picture& a, const Picture& b, int tolerance) {
  Picture out(a.width(), a.height());
  const bool same = a.width() == b.width() && a.height() == b.height();
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const std::uint32_t p = a.pixel(x, y);
      const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(a.width()) + static_cast<std::size_t>(x);
      // The size test must come first: it keeps b.pixel() from reading outside a smaller `b`. With
      // unequal sizes the whole result, which has the size of `a`, is red.
      if (!same || pixelDistance(p, b.pixel(x, y)) > tolerance) {
        out.data()[i] = 0xFFFF0000u;
        continue;
      }
      // A quarter of the colour over white, opaque.
      auto faded = [&](int shift) {
        const int alpha = channel(p, 24);
        // The colour is already multiplied by alpha, so adding 255 - alpha lays it over white.
        // Alpha 128 with red 64 gives 64 + 127 = 191, then 191 + 47 = 238. As no colour exceeds
        // its alpha, the result stays within 191 to 254 and cannot spill into the next channel.
        const int c = channel(p, shift) + (255 - alpha);  // over white
        return static_cast<std::uint32_t>(191 + c / 4) << shift;
      };
      out.data()[i] = 0xFF000000u | faded(16) | faded(8) | faded(0);
    }
  }
  return out;
}

}  // namespace ui
