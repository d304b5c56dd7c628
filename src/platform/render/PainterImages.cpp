// Images: decoded from the bytes the app downloaded (PNG, JPEG) or from the bundle's files by
// name, kept decoded for the next picture; a placeholder that names the image otherwise.
#include "platform/render/DrawingLibraries.h"
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "platform/core/Bundle.h"
#include "platform/render/Painter.h"

namespace ui::painting {

namespace {

// ---- decoding ----

struct PngSource {
  const std::string* bytes;
  std::size_t at = 0;
};

cairo_status_t readPngBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* source = static_cast<PngSource*>(closure);
  if (source->bytes->size() - source->at < length) return CAIRO_STATUS_READ_ERROR;
  std::copy_n(source->bytes->data() + source->at, length, data);
  source->at += length;
  return CAIRO_STATUS_SUCCESS;
}

cairo_surface_t* decodePng(const std::string& bytes) {
  PngSource source{&bytes};
  cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(readPngBytes, &source);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  return surface;
}

struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

void jpegFailed(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void jpegQuiet(j_common_ptr) {}

// Only plain data lives across the jump: the surface is released on the way out.
cairo_surface_t* decodeJpeg(const std::string& bytes) {
  jpeg_decompress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = jpegFailed;
  error.manager.output_message = jpegQuiet;
  cairo_surface_t* volatile surface = nullptr;
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    if (surface) cairo_surface_destroy(surface);
    return nullptr;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  const int width = static_cast<int>(info.output_width);
  const int height = static_cast<int>(info.output_height);
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384 || info.output_components != 3) {
    jpeg_destroy_decompress(&info);
    return nullptr;
  }
  surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               static_cast<JDIMENSION>(width) * 3, 1);
  while (info.output_scanline < info.output_height) {
    const int y = static_cast<int>(info.output_scanline);
    jpeg_read_scanlines(&info, row, 1);
    auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = row[0] + x * 3;
      out[x] = 0xFF000000u | (static_cast<std::uint32_t>(p[0]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  cairo_surface_mark_dirty(surface);
  return surface;
}

cairo_surface_t* decode(const std::string& bytes) {
  if (bytes.size() >= 8 && bytes.compare(0, 8, std::string("\x89PNG\r\n\x1a\n", 8)) == 0) return decodePng(bytes);
  if (bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xD8)
    return decodeJpeg(bytes);
  return nullptr;  // GIF and the rest: a placeholder
}

// Decoded pictures by their bytes or file, and the images that have none; emptied when it grows
// past a bound (a long run that shows many pictures).
class DecodedImages {
 public:
  static constexpr std::size_t kLimit = 256;

  cairo_surface_t* of(const Image& image) {
    std::string key;
    const std::string& data = image.data();
    if (!data.empty()) {
      key = "data:" + std::to_string(std::hash<std::string_view>()(data)) + ":" + std::to_string(data.size());
    } else if (!image.name().empty()) {
      auto bundle = platform::Bundle::main();
      key = "name:" + bundle->resourcePath().string() + "/" + image.name();
    } else {
      return nullptr;
    }
    auto it = entries_.find(key);
    if (it != entries_.end()) return it->second;
    cairo_surface_t* surface = nullptr;
    if (!data.empty()) {
      surface = decode(data);
    } else {
      const std::string& name = image.name();
      const bool hasType = name.size() > 4 && (name.ends_with(".png") || name.ends_with(".jpg"));
      if (auto bytes = platform::Bundle::main()->contentsOfResource(name, hasType ? "" : "png")) surface = decode(*bytes);
    }
    if (entries_.size() >= kLimit) clear();
    entries_.emplace(key, surface);
    return surface;
  }

  ~DecodedImages() { clear(); }

 private:
  void clear() {
    for (auto& [key, surface] : entries_) {
      if (surface) cairo_surface_destroy(surface);
    }
    entries_.clear();
  }
  std::unordered_map<std::string, cairo_surface_t*> entries_;
};

DecodedImages& decoded() {
  static DecodedImages images;
  return images;
}

Size pictureSize(cairo_surface_t* surface, const Image& image) {
  const double scale = image.scale() > 0 ? image.scale() : 1;
  return {cairo_image_surface_get_width(surface) / scale, cairo_image_surface_get_height(surface) / scale};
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
  if (cairo_surface_t* surface = decoded().of(image)) return pictureSize(surface, image);
  return std::nullopt;
}

void Painter::image(const Image& image, const Rect& rect, ContentMode mode, std::optional<Color> tint) {
  if (rect.width() <= 0 || rect.height() <= 0) return;
  if (image.fillColor()) {
    fillRect(rect, *image.fillColor());
    return;
  }
  cairo_surface_t* surface = decoded().of(image);
  const bool templated = image.renderingMode() == ImageRenderingMode::AlwaysTemplate;
  if (!surface) {
    if (!image.name().empty() || !image.source().empty()) placeholder(rect, image.description(), templated ? tint : std::nullopt);
    return;
  }
  const Size natural = image.size().width > 0 && image.size().height > 0 ? image.size() : pictureSize(surface, image);
  const Rect to = placed(natural, rect, mode);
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
