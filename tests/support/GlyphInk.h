#pragma once

#include <cstdint>

#include "platform/render/Picture.h"

namespace vorn::test {

// Whether a pixel of a picture painted on a transparent ground (ScreenPainter::paintView of a view
// without a background) is ink: at least half covered.
inline bool isInk(const ui::Picture& p, int x, int y) {
  return x >= 0 && y >= 0 && x < p.width() && y < p.height() && (p.pixel(x, y) >> 24) >= 128;
}

// The ink pixels in [x0, x1) x [y0, y1) whose four neighbours are ink too: the inside of solid
// shapes. A glyph an icon font draws is solid; the box that names a character no font has is a
// frame and small hex digits of thin strokes, with next to no inside. Needs vorn_platform_render.
inline int solidInk(const ui::Picture& p, int x0, int y0, int x1, int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      count += isInk(p, x, y) && isInk(p, x - 1, y) && isInk(p, x + 1, y) && isInk(p, x, y - 1) && isInk(p, x, y + 1);
    }
  }
  return count;
}

}  // namespace vorn::test
