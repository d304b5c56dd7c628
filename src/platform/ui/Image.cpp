/*
 * Makes image descriptions and reads the pixel size that PNG, GIF and JPEG headers declare,
 * without decoding a pixel. The "with" methods copy the whole object and change the copy, so an
 * image already handed out stays as it was and encoded bytes are shared by pointer. Those bytes
 * hang on a strong pointer when the image owns them and on a weak one when a cache does. The
 * readers at the end try the strong pointer first.
 */
#include "platform/ui/Image.h"

#include <fstream>
#include <sstream>

namespace ui {

std::shared_ptr<Image> Image::imageNamed(const std::string& name) {
  if (name.empty()) return nullptr;
  auto image = std::make_shared<Image>();
  image->name_ = name;
  return image;
}

std::shared_ptr<Image> Image::imageWithColor(const Color& color, Size size, double scale) {
  auto image = std::make_shared<Image>();
  image->fillColor_ = color;
  image->size_ = size;
  image->scale_ = scale;
  return image;
}

std::shared_ptr<Image> Image::emptyImage() { return std::make_shared<Image>(); }

std::shared_ptr<Image> Image::imageWithRenderingMode(ImageRenderingMode mode) const {
  auto copy = std::make_shared<Image>(*this);
  copy->renderingMode_ = mode;
  return copy;
}

std::shared_ptr<Image> Image::withOrientation(ImageOrientation orientation) const {
  auto copy = std::make_shared<Image>(*this);
  copy->orientation_ = orientation;
  return copy;
}

std::shared_ptr<Image> Image::withSize(Size size, double scale) const {
  auto copy = std::make_shared<Image>(*this);
  copy->size_ = size;
  copy->scale_ = scale;
  return copy;
}

namespace {

unsigned byteAt(const std::string& b, std::size_t i) { return static_cast<unsigned char>(b[i]); }

}  // namespace

std::optional<Size> Image::pixelSizeOfData(const std::string& b) {
  static const std::string kPng("\x89PNG\r\n\x1a\n", 8);
  // 24 bytes reach just past the two sizes: 8 of signature, 4 of chunk length, 4 of "IHDR", then
  // width at 16 and height at 20, big-endian.
  if (b.size() >= 24 && b.compare(0, 8, kPng) == 0 && b.compare(12, 4, "IHDR") == 0) {
    auto be32 = [&](std::size_t i) {
      return (byteAt(b, i) << 24) | (byteAt(b, i + 1) << 16) | (byteAt(b, i + 2) << 8) | byteAt(b, i + 3);
    };
    return Size{static_cast<double>(be32(16)), static_cast<double>(be32(20))};
  }
  if (b.size() >= 10 && (b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0)) {
    // GIF stores its sizes low byte first: 0x40 0x01 is 0x0140, so 320.
    return Size{static_cast<double>(byteAt(b, 6) | (byteAt(b, 7) << 8)), static_cast<double>(byteAt(b, 8) | (byteAt(b, 9) << 8))};
  }
  if (b.size() >= 4 && byteAt(b, 0) == 0xFF && byteAt(b, 1) == 0xD8) {
    // JPEG: walk the segments to the frame header (SOF0-SOF15 but DHT, JPG and DAC).
    std::size_t i = 2;
    // The bound keeps the furthest read below, i + 8, inside the data; a file cut off before its
    // frame header falls out of the loop and gives none.
    while (i + 9 < b.size()) {
      if (byteAt(b, i) != 0xFF) return std::nullopt;
      const unsigned marker = byteAt(b, i + 1);
      // A marker may be preceded by extra 0xFF fill bytes, so step one byte and look again.
      if (marker == 0xFF) {
        ++i;
        continue;
      }
      const std::size_t length = (byteAt(b, i + 2) << 8) | byteAt(b, i + 3);
      if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
        // In a frame header the height (offset 5) comes before the width (offset 7).
        return Size{static_cast<double>((byteAt(b, i + 7) << 8) | byteAt(b, i + 8)),
                    static_cast<double>((byteAt(b, i + 5) << 8) | byteAt(b, i + 6))};
      }
      // The length counts its own two bytes but not the marker's two. A segment at 2 with length
      // 16 therefore puts the next marker at 2 + 2 + 16 = 20.
      if (length < 2) return std::nullopt;
      i += 2 + length;
    }
  }
  return std::nullopt;
}

std::shared_ptr<Image> Image::imageWithData(const std::string& bytes, double scale, std::string source) {
  if (!pixelSizeOfData(bytes)) return nullptr;
  auto owned = std::make_shared<const std::string>(bytes);
  auto image = imageWithHeldData(owned, scale, std::move(source));
  if (!image) return nullptr;
  // This one owns its bytes rather than pointing at someone else's.
  image->data_ = std::move(owned);
  // A reset weak pointer counts as expired, so held_ must be cleared with it or isLetGo() would
  // report owned bytes as gone.
  image->heldData_.reset();
  image->held_ = false;
  return image;
}

std::shared_ptr<Image> Image::imageWithHeldData(const std::shared_ptr<const std::string>& bytes, double scale,
                                                std::string source) {
  const auto pixels = bytes ? pixelSizeOfData(*bytes) : std::optional<Size>();
  if (!pixels) return nullptr;
  // Guards the division below; 200 pixels at scale 2 make 100 points.
  if (scale <= 0) scale = 1;
  auto image = std::make_shared<Image>();
  image->size_ = {pixels->width / scale, pixels->height / scale};
  image->scale_ = scale;
  image->source_ = std::move(source);
  image->heldData_ = bytes;
  image->held_ = true;
  return image;
}

std::shared_ptr<Image> Image::imageWithContentsOfFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return imageWithData(bytes.str(), 1.0, path);
}

const std::string& Image::data() const {
  static const std::string kNone;
  if (data_) return *data_;
  // The cache keeps its own hold: the bytes stay after this one goes.
  if (auto held = heldData_.lock()) return *held;
  return kNone;
}

// held_ is needed because a weak pointer that was never set is expired too.
bool Image::isLetGo() const { return held_ && heldData_.expired(); }

std::shared_ptr<const std::string> Image::sharedData() const { return data_ ? data_ : heldData_.lock(); }

std::string Image::description() const {
  if (!name_.empty()) return name_;
  if (!source_.empty()) return source_;
  if (fillColor_) return "color" + fillColor_->description().substr(4);
  return "empty";
}

}  // namespace ui
