#pragma once

#include <memory>

#include "platform/render/Picture.h"
#include "platform/ui/Geometry.h"

namespace ui {

class Image;
class View;

// A picture being drawn, as the phone's 2-D drawing opens one for layers to be drawn into (the
// picture an app makes of some of its views): as large as asked, in points at a scale, clear
// where nothing is drawn. Main run loop only.
class ImageContext {
 public:
  ImageContext(Size size, double scale);

  Size size() const { return size_; }
  double scale() const { return scale_; }

  // Draws the view's layer as it shows (its background, content, border and subviews), its top
  // left at `origin`: where the view stands on its window plays no part. It costs what the view
  // draws: what was drawn before stays where it is, uncopied.
  void renderView(View& view, Point origin = {});

  // What is drawn so far.
  const Picture& picture() const { return picture_; }
  // The same as an image of the context's size and scale, with the bytes of a PNG file; none
  // where pictures cannot be drawn (the drawing libraries are missing).
  std::shared_ptr<Image> image() const;

 private:
  static bool canDraw();

  Size size_;
  double scale_;
  Picture picture_;
};

}  // namespace ui
