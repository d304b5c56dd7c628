#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/TextMetrics.h"

namespace ui {

class AlertBase;

// Where the parts of an alert or an action sheet lie on the screen, as the phone places them: the
// one place that knows, for the painter, the renderer, the driver's taps and checks of a screen.
//
// An alert is a box 270 points wide in the middle of the screen: its title and message over its
// buttons, two side by side (the cancel button on the left), more one under another (the cancel
// button last). An action sheet is a panel of its title and choices at the foot of the screen,
// the cancel button in a panel of its own under it. Either keeps inside the screen, clear of the
// status bar, with margins. What does not fit scrolls inside its box while the rest stays put: an
// alert's title and message (together, as on the phone) over its buttons, which stay whole at
// the box's foot; a sheet's choices under its title, over its cancel button. A part meant to stay
// put that would take more than half the room (an alert of many buttons, a sheet of a long
// title) scrolls with the rest, so that what scrolls keeps room to be read.
//
// Every rectangle is in screen points where the alert's scroll offset puts it now; what scrolls
// shows only inside `scrollArea` (a text's rectangle holds its whole text and may reach past it).
// Main run loop only.
struct AlertLayout {
  enum class Kind { Alert, Sheet };

  // A text of the alert: its whole text, laid out in the font at the rectangle's width.
  struct Text {
    std::string text;
    Font font;
    Rect rect;
    TextLayout layout;
    bool scrolls = false;  // lies in the part that scrolls
  };

  struct Button {
    int index = -1;  // the button's index in the alert
    Rect rect;
    Font font;
    bool scrolls = false;  // lies in the part that scrolls
    // The hairlines that part it from what lies above it and, side by side, on its left.
    bool lineAbove = false;
    bool lineLeft = false;
  };

  // The lines of a text, or the choices of a sheet, that show whole now: `first` to `last`, from 1,
  // of `count` (first and last are 0 when none shows whole).
  struct Shown {
    std::string of;  // "message", "title" or "choices"
    std::size_t first = 0;
    std::size_t last = 0;
    std::size_t count = 0;
  };

  Kind kind = Kind::Alert;
  Rect screen;
  Rect bounds;     // where the boxes keep: the screen under the status bar, less the margins
  Rect box;        // the title, the message or choices, and an alert's buttons (empty: none)
  Rect cancelBox;  // a sheet's cancel button's own panel (empty: none)
  Text title;
  Text message;    // an alert's; a sheet has none
  Rect scrollArea;           // what shows of the part that scrolls
  double contentHeight = 0;  // the whole height of that part
  double offset = 0;         // how far it is scrolled, within 0 and maxOffset()
  std::vector<Button> buttons;  // in the order they are drawn

  // The alert on that screen at its scroll offset (kept within reach), or on the main screen.
  static AlertLayout of(const AlertBase& alert, const Rect& screen);
  static AlertLayout of(const AlertBase& alert);

  double maxOffset() const;
  bool scrolls() const { return maxOffset() > 0; }
  // The button of that index, or none.
  const Button* button(int index) const;
  // Whether the rectangle shows whole: inside the screen, and inside the scroll area when it lies in
  // the part that scrolls.
  bool showsWhole(const Rect& rect, bool inScrollingPart) const;
  // The offset, nearest the current one, at which the rectangle (of the part that scrolls, where it
  // lies now) shows whole, as far as the part scrolls.
  double offsetShowing(const Rect& rect) const;
  // The index of the button a finger at that point touches (a button that scrolls only where it
  // shows), or -1.
  int buttonAt(Point point) const;
  // What of the part that scrolls shows now: an alert's message lines (its title's when it has no
  // message), a sheet's choices.
  Shown shown() const;
  // For the renderer's line of an alert that scrolls: "(scrolls: message lines 1-14 of 30)"; empty
  // when all of it shows.
  std::string scrollNote() const;
};

}  // namespace ui
