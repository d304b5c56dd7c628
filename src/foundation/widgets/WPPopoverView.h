#pragma once

#include <memory>

#include "platform/ui/Forward.h"

namespace vorn {

// Pops a dark bubble with some content up under a view, in a window of its own over the app's
// main window, and closes it again. Main run loop only.
class WPPopoverView {
 public:
  // Shows `content` in a bubble under `anchor` (the bubble's top at the anchor's middle),
  // growing from nothing over 0.3 seconds; the popover window becomes key. `animated` is not used.
  static void presentPopoverInView(const std::shared_ptr<ui::View>& anchor, const std::shared_ptr<ui::View>& content,
                                   bool animated);
  // Closes the popover that is key, giving the main window back its key status. Nothing when
  // no popover is shown.
  static void dismiss();
  // The app's main window: the lowest shown window that holds a screen (or else the lowest
  // shown window that is no popover).
  static std::shared_ptr<ui::Window> mainWindow();
};

}  // namespace vorn
