#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Geometry.h"

namespace ui {

class ScrollView;
class View;
struct CurrentScreen;

// Where a user can see a part of a view, looking and swiping as on the phone: what a check of
// the screens' layout measures. Main run loop only.
struct Reach {
  Rect now;                  // the part where it lies now, in window points
  std::optional<Rect> area;  // where it can show (between the bars, inside the views that clip it); none: nowhere
  Rect best;                 // where the swipe that shows most of it puts it (`now` when nothing scrolls it)
  std::shared_ptr<ScrollView> scroller;  // the scroll view whose swipe moves it, if one does
  // At its best place it lies wholly in the area; a part as long as the area or longer reaches
  // across it from where it starts to the area's end.
  bool whole = false;

  // Where it lies against the area, for a person who must mend it: "y 524–568 (x 20–300) lies
  // outside the visible y 64–519 (x 0–320), and swiping tableView brings it no further than
  // y 500–544".
  std::string describe() const;
};

// The area a screen shows its content in: below the navigation bar that shows (opaque or not),
// above the tab bar that shows, within the screen.
Rect barsBand(const CurrentScreen& screen);

// Where `rect` (in `container`'s coordinates) can be seen: within `band` (window points) and what
// cuts the container's content on the screen (the views around it that clip, the opaque bars, the
// window), moved by the innermost scroll view that holds it (the container itself, when it is
// one) as far as its content goes. A scroll view that does not scroll moves with the one around
// it, if the part lies within it.
Reach reachOf(const View& container, const Rect& rect, const Rect& band);

}  // namespace ui
