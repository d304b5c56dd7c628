// Images: decoded from the bytes the app downloaded (PNG, JPEG) or from the bundle's files by
// name, no larger than they show on the device, and kept decoded for the next picture; a
// placeholder that names the image otherwise (a picture over the decoder's bounds among them).
#include "platform/render/DrawingLibraries.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <list>
#include <string_view>
#include <unordered_map>

#include "platform/core/Bundle.h"
#include "platform/render/Painter.h"
#include "platform/render/PictureDecoder.h"
#include "platform/ui/RemoteImage.h"

namespace ui::painting {

namespace {

// Where an image's picture comes from: the key it is kept by, and the pixel size its header
// declares (none: no picture the decoder reads, or one over its bounds).
struct PictureSource {
  std::string key;
  std::optional<Size> pixels;
};

std::optional<Size> declaredPixels(const std::string& bytes) {
  if (!PictureDecoder::isPng(bytes) && !PictureDecoder::isJpeg(bytes)) return std::nullopt;  // GIF and the rest
  const auto size = Image::pixelSizeOfData(bytes);
  if (!size || !PictureDecoder::fits(static_cast<std::uint64_t>(size->width), static_cast<std::uint64_t>(size->height)))
    return std::nullopt;
  return size;
}

std::optional<std::string> bundleBytes(const std::string& name) {
  const bool hasType = name.size() > 4 && (name.ends_with(".png") || name.ends_with(".jpg"));
  return platform::Bundle::main()->contentsOfResource(name, hasType ? "" : "png");
}

// The picture as a surface of cairo's own: one that borrowed the pixels would have them copied
// when it goes, for the snapshots that drawing it leaves.
cairo_surface_t* surfaceOf(const Picture& picture) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width(), picture.height());
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const auto rowBytes = static_cast<std::size_t>(picture.width()) * 4;
  for (int y = 0; y < picture.height(); ++y)
    std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride, picture.data() + static_cast<std::size_t>(y) * picture.width(), rowBytes);
  cairo_surface_mark_dirty(surface);
  return surface;
}

// Decoded pictures by their source and the size they were decoded at, the least recently drawn
// let go first once they pass the limit (the one just decoded stays, whatever its size). A picture that cannot be decoded is kept as none, so it is not decoded again at each
// drawing.
class DecodedImages {
 public:
  std::optional<PictureSource> sourceOf(const Image& image) {
    const std::string& data = image.data();
    if (!data.empty()) {
      return PictureSource{"data:" + std::to_string(std::hash<std::string_view>()(data)) + ":" + std::to_string(data.size()),
                           declaredPixels(data)};
    }
    if (image.name().empty()) return std::nullopt;
    const std::string key = "name:" + platform::Bundle::main()->resourcePath().string() + "/" + image.name();
    auto it = named_.find(key);
    if (it == named_.end()) {
      // Names come from outside too (a home element's picture): what is known of them is bounded.
      if (named_.size() >= kNamesKnown) named_.clear();
      const auto bytes = bundleBytes(image.name());
      it = named_.emplace(key, bytes ? declaredPixels(*bytes) : std::nullopt).first;
    }
    return PictureSource{key, it->second};
  }

  // The picture at most width x height pixels; none when it cannot be decoded.
  cairo_surface_t* of(const Image& image, const PictureSource& source, std::uint32_t width, std::uint32_t height) {
    const std::string key = source.key + "@" + std::to_string(width) + "x" + std::to_string(height);
    if (auto it = index_.find(key); it != index_.end()) {
      entries_.splice(entries_.begin(), entries_, it->second);
      return it->second->surface;
    }
    std::optional<Picture> picture;
    if (!image.data().empty()) {
      picture = PictureDecoder::decode(image.data(), width, height).picture;
    } else if (auto bytes = bundleBytes(image.name())) {
      picture = PictureDecoder::decode(*bytes, width, height).picture;
    }
    entries_.push_front(Entry{key});
    Entry& entry = entries_.front();
    if (picture) {
      entry.surface = surfaceOf(*picture);
      entry.bytes += static_cast<std::size_t>(picture->width()) * static_cast<std::size_t>(picture->height()) * 4;
    }
    bytes_ += entry.bytes;
    index_[key] = entries_.begin();
    trim();
    return entry.surface;
  }

  std::size_t bytes() const { return bytes_; }

  void setLimit(std::size_t bytes) {
    limit_ = bytes;
    trim();
  }

  ~DecodedImages() {
    while (!entries_.empty()) drop(entries_.begin());
  }

 private:
  struct Entry {
    std::string key;
    cairo_surface_t* surface = nullptr;
    // What keeping it costs: its pixels, and a little for an entry of none.
    std::size_t bytes = 64 + key.size();
  };

  void trim() {
    while (bytes_ > limit_ && entries_.size() > 1) drop(std::prev(entries_.end()));
  }

  void drop(std::list<Entry>::iterator it) {
    if (it->surface) cairo_surface_destroy(it->surface);
    bytes_ -= it->bytes;
    index_.erase(it->key);
    entries_.erase(it);
  }

  static constexpr std::size_t kNamesKnown = 4096;
  std::unordered_map<std::string, std::optional<Size>> named_;
  std::list<Entry> entries_;  // the most recently drawn first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
  std::size_t bytes_ = 0;
  std::size_t limit_ = Painter::kDecodedBytes;
};

// The remote pictures on view that pass the memory cache's limit are kept as they show: decoded
// to their views' size, as PNG. Installed wherever the painter is, which draws them.
std::string reduced(const std::string& bytes, std::uint32_t width, std::uint32_t height) {
  auto picture = PictureDecoder::decode(bytes, width, height).picture;
  return picture ? picture->pngData() : std::string();
}
[[maybe_unused]] const bool reducerInstalled = (RemoteImages::setReducer(&reduced), true);

DecodedImages& decoded() {
  static DecodedImages images;
  return images;
}

Size naturalSize(const Image& image, Size pixels) {
  if (image.size().width > 0 && image.size().height > 0) return image.size();
  const double scale = image.scale() > 0 ? image.scale() : 1;
  return {pixels.width / scale, pixels.height / scale};
}

// The device pixels a length along each axis of the current coordinates covers, rounded up.
std::uint32_t devicePixels(double length, double axisX, double axisY) {
  const double pixels = std::ceil(length * std::hypot(axisX, axisY) - 1e-6);
  return static_cast<std::uint32_t>(std::clamp(pixels, 1.0, 1e9));
}

// Where content of that size goes in the rectangle.
Rect placed(Size size, const Rect& r, ContentMode mode) {
  const double w = std::max(size.width, 1e-9);
  const double h = std::max(size.height, 1e-9);
  switch (mode) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw:
      return r;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
      const double s = mode == ContentMode::ScaleAspectFit ? std::min(r.width() / w, r.height() / h)
                                                           : std::max(r.width() / w, r.height() / h);
      return {r.midX() - w * s / 2, r.midY() - h * s / 2, w * s, h * s};
    }
    default:
      break;
  }
  double x = r.midX() - w / 2;
  double y = r.midY() - h / 2;
  if (mode == ContentMode::Top || mode == ContentMode::TopLeft || mode == ContentMode::TopRight) y = r.minY();
  if (mode == ContentMode::Bottom || mode == ContentMode::BottomLeft || mode == ContentMode::BottomRight) y = r.maxY() - h;
  if (mode == ContentMode::Left || mode == ContentMode::TopLeft || mode == ContentMode::BottomLeft) x = r.minX();
  if (mode == ContentMode::Right || mode == ContentMode::TopRight || mode == ContentMode::BottomRight) x = r.maxX() - w;
  return {x, y, w, h};
}

}  // namespace

std::optional<Size> Painter::shownSize(const Image& image) {
  if (image.size().width > 0 && image.size().height > 0) return image.size();
  const auto source = decoded().sourceOf(image);
  if (!source || !source->pixels) return std::nullopt;
  return naturalSize(image, *source->pixels);
}

std::size_t Painter::decodedBytes() { return decoded().bytes(); }

void Painter::setDecodedBytesLimit(std::size_t bytes) { decoded().setLimit(bytes); }

void Painter::image(const Image& image, const Rect& rect, ContentMode mode, std::optional<Color> tint) {
  if (rect.width() <= 0 || rect.height() <= 0) return;
  if (image.fillColor()) {
    fillRect(rect, *image.fillColor());
    return;
  }
  const bool templated = image.renderingMode() == ImageRenderingMode::AlwaysTemplate;
  cairo_surface_t* surface = nullptr;
  Rect to;
  if (const auto source = decoded().sourceOf(image); source && source->pixels) {
    to = placed(naturalSize(image, *source->pixels), rect, mode);
    // Decoded no larger than it shows on the device, nor than it is.
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    const auto width = std::min(devicePixels(to.width(), m.xx, m.yx), static_cast<std::uint32_t>(source->pixels->width));
    const auto height = std::min(devicePixels(to.height(), m.xy, m.yy), static_cast<std::uint32_t>(source->pixels->height));
    surface = decoded().of(image, *source, width, height);
  }
  if (!surface) {
    if (!image.name().empty() || !image.source().empty()) placeholder(rect, image.description(), templated ? tint : std::nullopt);
    return;
  }
  const double sx = to.width() / cairo_image_surface_get_width(surface);
  const double sy = to.height() / cairo_image_surface_get_height(surface);
  if (!(sx > 0) || !(sy > 0)) return;
  cairo_save(cr_);
  cairo_translate(cr_, to.minX(), to.minY());
  cairo_scale(cr_, sx, sy);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, 0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
  cairo_clip(cr_);
  if (templated && tint) {
    setColor(*tint);
    cairo_mask(cr_, pattern);
  } else {
    cairo_set_source(cr_, pattern);
    cairo_paint(cr_);
  }
  cairo_pattern_destroy(pattern);
  cairo_restore(cr_);
}

void Painter::placeholder(const Rect& rect, const std::string& name, std::optional<Color> tint) {
  if (rect.width() <= 0 || rect.height() <= 0) return;
  const Color ink = tint.value_or(Color::rgb255(120, 120, 128));
  Color fill = tint ? Color{tint->red, tint->green, tint->blue, 0.18} : Color::rgb255(228, 228, 232);
  fillRect(rect, fill);
  strokeRect(rect, Color{ink.red, ink.green, ink.blue, 0.6}, hairline());
  if (rect.width() < 8 || rect.height() < 6) return;
  TextBox box;
  box.rect = rect.insetBy(1.5, 1);
  box.alignment = TextAlignment::Center;
  box.mode = LineBreakMode::CharWrapping;
  box.numberOfLines = 0;
  const double size = std::clamp(std::min(rect.height() * 0.32, rect.width() / 5), 5.0, 10.0);
  const Font font = Font::systemFontOfSize(size);
  const StyledText lettering = StyledText::plain(name, font, ink);
  // Where the name goes: its lines, in the middle of the box. Under another view (a bubble's
  // text, a picture over a frame) the placeholder stays plain: the name would run through it.
  const TextLayout lines = TextMetrics::layoutItems(lettering.items, box.rect.width(), 0, LineBreakMode::CharWrapping, 0,
                                                    TextMetrics::lineHeight(font));
  const double width = std::min(lines.size.width, box.rect.width());
  const double height = std::min(lines.size.height, box.rect.height());
  const Rect place = toDevice({box.rect.midX() - width / 2, box.rect.midY() - height / 2, width, height});
  named_.push_back({viewDrawn_.order, place});
  for (const Rect& over : viewDrawn_.covered) {
    if (over.intersects(place)) return;
  }
  text(lettering, box);
}

}  // namespace ui::painting
