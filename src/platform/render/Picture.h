#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// A picture of pixels, each 0xAARRGGBB with its colour multiplied by its alpha (as cairo keeps
// them), rows top to bottom. Made by the painter, written to and read from PNG files and bytes.
class Picture {
 public:
  Picture() = default;
  Picture(int width, int height);
  // A copy counts its pixels into pixelsCopied(); a move costs nothing.
  Picture(const Picture& other);
  Picture& operator=(const Picture& other);
  Picture(Picture&& other) noexcept = default;
  Picture& operator=(Picture&& other) noexcept = default;

  // The pixels copied from one picture into another since the program started: work beyond the
  // drawing itself, which a picture drawn view by view (ImageContext) must not repeat for each.
  static std::uint64_t pixelsCopied();

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  std::uint32_t pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)]; }
  std::uint32_t* data() { return pixels_.data(); }
  const std::uint32_t* data() const { return pixels_.data(); }

  // PNG (8 bits a channel, with alpha). False, with the reason as a person reads it (no such
  // folder, a folder in its place, ...), when the file cannot be written.
  bool writePng(const std::string& path, std::string* error = nullptr) const;
  // The picture in a PNG file; none, with the reason, when it cannot be read as one.
  static std::optional<Picture> readPng(const std::string& path, std::string* error = nullptr);
  // The same as the bytes of a PNG file (empty, with the reason, for an empty picture), and back.
  std::string pngData(std::string* error = nullptr) const;
  static std::optional<Picture> fromPngData(const std::string& bytes, std::string* error = nullptr);

 private:
  // The picture cairo read (a cairo_surface_t*, released here), `what` naming its source.
  static std::optional<Picture> fromSurface(void* read, const std::string& what, std::string* error);

  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

// How far two pictures lie apart: the pixels where some channel differs by more than the
// tolerance, out of all. Pictures of different sizes differ everywhere.
struct PictureDifference {
  bool sameSize = true;
  std::size_t differing = 0;
  std::size_t total = 0;
  int largest = 0;  // the largest channel difference met (0-255)
  double share() const { return total ? static_cast<double>(differing) / static_cast<double>(total) : 0; }
  // "1234 of 181760 pixels (0.68%) differ by more than 24, at most by 255"
  std::string describe(int tolerance) const;
};

PictureDifference comparePictures(const Picture& a, const Picture& b, int tolerance);
// `a` faded, with the pixels that differ from `b` by more than the tolerance in red: where to look.
Picture differencePicture(const Picture& a, const Picture& b, int tolerance);

}  // namespace ui
