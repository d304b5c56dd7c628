#pragma once

#include <vector>

#include "platform/ui/Window.h"

namespace vorn {

// The transparent full-screen window that holds a popover bubble. A tap anywhere on it (but
// on a control of the bubble's content) closes the popover. Main run loop only.
class PopoverWindow : public ui::Window {
 public:
  using ui::Window::Window;

  // Takes the bubbles off, gives up being key and leaves.
  void close();
  void touchesBegan(const std::vector<ui::Touch>& touches) override;
  void describe(ui::ViewDescription& d) const override;
};

}  // namespace vorn
