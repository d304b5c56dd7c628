#pragma once

#include "platform/ui/Geometry.h"

namespace ui {

// The phone's screen: 320 x 568 points at scale 2 unless set otherwise. `vorn --width` and tests
// choose among the phones the app runs on.
class Screen {
 public:
  static Screen& mainScreen();

  Rect bounds() const { return {0, 0, size_.width, size_.height}; }
  double scale() const { return scale_; }
  // Any size and scale (a 480-point-high phone, say).
  void setSize(Size size, double scale);
  // One of the phones by width: 320 (x 568, scale 2), 375 (x 667, scale 2), 414 (x 736, scale 3).
  // False for any other width (nothing changes).
  bool setWidth(double width);
  // Back to 320 x 568 at scale 2.
  void reset();

 private:
  Size size_{320, 568};
  double scale_ = 2;
};

// The main screen's width in points, which most layouts are computed from. Use this one rather
// than a copy of it:  auto field = std::make_shared<ui::TextField>(ui::Rect{15, 0, ui::screenWidth() - 30, 44});
inline double screenWidth() { return Screen::mainScreen().bounds().width(); }

}  // namespace ui
