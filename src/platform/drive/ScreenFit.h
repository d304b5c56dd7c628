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

// Where the user sees what is typed into the text field or text view being edited, and none when
// it lies there; else where it lies and what hides it ("lies at y 380–420 (x 15–305), under the
// keyboard at y 352–568"). What must show is the field whole, or the text view's line being
// typed: within what holds it (no list or clipping view cuts it), in the part of the screen the
// screen shows its content in (between its bars; the whole screen for a view on a bar or one put
// over the screen), above the keyboard while it is up.
std::optional<std::string> typedOutOfSight(const View& entry);

// "y 64–108 (x 0–320)": where a rectangle of window points lies, for a message.
std::string placeText(const Rect& rect);

// Where `rect` (in `container`'s coordinates) can be seen: within `band` (window points) and what
// cuts the container's content on the screen (the views around it that clip, the opaque bars, the
// window), moved by the innermost scroll view that holds it (the container itself, when it is
// one) as far as its content goes. A scroll view that does not scroll moves with the one around
// it, if the part lies within it.
Reach reachOf(const View& container, const Rect& rect, const Rect& band);

}  // namespace ui
