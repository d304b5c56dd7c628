#pragma once

#include "platform/render/Picture.h"

namespace ui {

class View;

struct PaintOptions {
  double scale = 2;    // device pixels a point
  // Each named view's (and bar item's) name drawn over it, as vorn finds it: of those that
  // `show` lists (Renderer::listedViews), not of what lies under the current screen nor of what a
  // view listed over the screen (a guide, a lock) takes the touches from.
  bool names = false;
};

// Draws what the views hold, as the phone's UI framework would: the current screen with
// everything on the windows (presented screens, bars with their badges, the progress overlay,
// the warning bar), the toast and the alerts and action sheets on top. Frames and transforms,
// background colours and alpha, hidden views, clipping, corner radii and borders, texts as
// the font model lays them out, images, table rows, scroll offsets and each control's look.
// Main run loop only.
class ScreenPainter {
 public:
  // The screen, at the screen's size times the scale; the layout pass runs first.
  static Picture paintScreen(const PaintOptions& options = {});
  // One view and its subviews on a transparent picture of the view's size (no window needed).
  static Picture paintView(View& view, double scale = 1);
};

}  // namespace ui
