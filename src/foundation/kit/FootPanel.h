#pragma once

#include "platform/ui/Geometry.h"

namespace ui {
class View;
}

namespace vorn {

// Where a panel `height` points high lies at the foot of what shows of `container`, in the
// container's coordinates and as wide as it: a wheel with its buttons, a choice sheet. A screen's
// view ends above an opaque tab bar and below an opaque navigation bar, so the panel is placed
// from the view it lies in, not from the screen's height; in a list it lies at the foot of the
// part scrolled into view, above what a translucent bar covers of it. A container lower than the
// panel gets it at its top. Main run loop only.
ui::Rect footPanelFrame(const ui::View& container, double height);

}  // namespace vorn
