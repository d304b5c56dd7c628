#pragma once

#include <optional>

#include "platform/ui/Geometry.h"

namespace ui {

class View;

// The part of a view that lies on the screen, in window coordinates: its bounds cut to each view
// around it that shows only its own area (a scroll view, a view that clips), to what the opaque
// bars of the containers around it leave their content (a view under an opaque navigation bar is
// hidden by it, as a panel slid up out of view is) and to the window.
// None when nothing of it lies there: the pages of a pager beside the one shown, a panel moved
// out of the window. A user can neither see nor touch such a view. (A view of no size around it
// stands for a panel folded away: it cuts nothing, the Driver tells such views apart.)
std::optional<Rect> onScreenRect(const View& view);
// The same for a part of the view: `rect` in the view's own coordinates, cut by what lies around
// the view (the view's own bounds do not cut it).
std::optional<Rect> onScreenRect(const View& view, const Rect& rect);
inline bool liesOffScreen(const View& view) { return !onScreenRect(view); }

}  // namespace ui
