#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"

namespace ui {

enum class ImageRenderingMode { Automatic = 0, AlwaysOriginal = 1, AlwaysTemplate = 2 };
enum class ImageOrientation { Up = 0, Down, Left, Right, UpMirrored, DownMirrored, LeftMirrored, RightMirrored };

// An image as state: the name it was loaded by (or how it was drawn), its size in points, scale,
// orientation and rendering mode. Images are immutable and shared; the "with" methods return a
// new image.
class Image {
 public:
  // Picture bytes from outside larger than this are refused unread: downloads stop at it, and
  // what is larger is no picture a view decodes (a photo the user sends may be larger: it is read
  // within the bounds of what a camera writes, PictureDecoder::kSending).
  static constexpr std::size_t kMaxDataBytes = std::size_t{16} << 20;

  // The image of that name; none for an empty name.
  static std::shared_ptr<Image> imageNamed(const std::string& name);
  // An image drawn as one filled colour (bar backgrounds and the like).
  static std::shared_ptr<Image> imageWithColor(const Color& color, Size size, double scale = 1.0);
  // An empty image (the "no hairline" shadow image).
  static std::shared_ptr<Image> emptyImage();
  // An image decoded from PNG, JPEG or GIF bytes (only the size is read: nothing is drawn here);
  // none when the bytes are no image of those kinds. `source` names it for the renderer (the
  // address it came from).
  static std::shared_ptr<Image> imageWithData(const std::string& bytes, double scale = 1.0, std::string source = {});
  // The same of bytes that a cache holds and may let go of to bound its memory (the remote
  // pictures' memory cache): the image holds them only while the cache does, and once they are
  // gone it has no bytes and draws as missing.
  static std::shared_ptr<Image> imageWithHeldData(const std::shared_ptr<const std::string>& bytes, double scale = 1.0,
                                                  std::string source = {});
  // The pixel size that PNG, JPEG or GIF bytes declare; none for other bytes.
  static std::optional<Size> pixelSizeOfData(const std::string& bytes);
  // The picture in that file (PNG, JPEG or GIF), named by its path; none when the file cannot be
  // read or holds no such picture.
  static std::shared_ptr<Image> imageWithContentsOfFile(const std::string& path);

  const std::string& name() const { return name_; }
  Size size() const { return size_; }
  double scale() const { return scale_; }
  ImageOrientation orientation() const { return orientation_; }
  ImageRenderingMode renderingMode() const { return renderingMode_; }
  // The colour it was drawn with, for images made by imageWithColor.
  const std::optional<Color>& fillColor() const { return fillColor_; }

  std::shared_ptr<Image> imageWithRenderingMode(ImageRenderingMode mode) const;
  std::shared_ptr<Image> withOrientation(ImageOrientation orientation) const;
  std::shared_ptr<Image> withSize(Size size, double scale = 1.0) const;

  // Where a decoded image came from (its address), else empty.
  const std::string& source() const { return source_; }
  // The encoded bytes a decoded image was made from (and its copies keep), else empty: what a
  // picture is sent or saved as. Held bytes are there while their cache keeps them: use them at
  // once, before anything can ask the cache for another picture.
  const std::string& data() const;
  // Its bytes were held by a cache that let them go.
  bool isLetGo() const;
  // Its bytes as a hold of their own (none without bytes), for what keeps a picture (the album):
  // held bytes stay as long as any hold on them does.
  std::shared_ptr<const std::string> sharedData() const;

  // How the renderer names it: the name, the source, "color(r,g,b,a)" or "empty".
  std::string description() const;

 private:
  std::string name_;
  std::string source_;
  std::shared_ptr<const std::string> data_;
  std::weak_ptr<const std::string> heldData_;
  bool held_ = false;
  Size size_;
  double scale_ = 1.0;
  ImageOrientation orientation_ = ImageOrientation::Up;
  ImageRenderingMode renderingMode_ = ImageRenderingMode::Automatic;
  std::optional<Color> fillColor_;
};

}  // namespace ui
