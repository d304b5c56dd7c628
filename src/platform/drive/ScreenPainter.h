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

// The picture of the screen that `vorn shot` writes: what the views hold, drawn as the phone's UI
// framework would (platform/render/ draws them: the current screen with everything on the
// windows, the toast and the alerts and action sheets on top), with the names the driver finds
// views by drawn over it when asked. Main run loop only.
class ScreenPainter {
 public:
  // The screen, at the screen's size times the scale; the layout pass runs first.
  static Picture paintScreen(const PaintOptions& options = {});
  // One view and its subviews on a transparent picture of the view's size (no window needed), as
  // an image context draws it (platform/render/ImageContext.h).
  static Picture paintView(View& view, double scale = 1);
};

}  // namespace ui
