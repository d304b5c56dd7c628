#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

namespace ui {
struct CurrentScreen;
}

namespace vorn::test {

// A text the platform draws of its own rather than in a view the app made (a tab's title, a
// toast's lines, an alert's or an action sheet's title, message and buttons), with where it is
// drawn: what the screens' check measures to tell whether a user sees it whole.
struct PlatformText {
  std::string what;  // "the tab bar's title 2", "the alert's message", as a person finds it
  std::string text;
  ui::Font font;
  ui::Rect box;          // where its lines go, in window points
  bool oneLine = true;   // drawn on one line and cut at the box's end; else wrapped at its width
  // What scrolls it: the area a swipe moves it through (window points) and the whole of the
  // content that swipe reaches, when it lies in such content; none: it must show where it is.
  std::optional<ui::Rect> scrollArea{};
  std::optional<ui::Rect> scrollContent{};
};

// The texts the platform draws of its own on the screen now: the tab bar's titles (when it
// shows), the toast's, and the alerts' and action sheets' (each alert above the last).
std::vector<PlatformText> platformTexts(const ui::CurrentScreen& screen);

}  // namespace vorn::test
