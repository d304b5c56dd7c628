#pragma once

#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"

namespace ui {
struct CurrentScreen;
}

namespace vorn::test {

// A one-line text the platform draws of its own rather than in a view the app made (a tab's
// title, a toast's lines), with where it is drawn: what the screens' check measures to tell
// whether a user sees it whole. Alerts and action sheets are judged by their own placing
// (ui::AlertLayout).
struct PlatformText {
  std::string what;  // "the tab bar's title 2", "the toast's text", as a person finds it
  std::string text;
  ui::Font font;
  ui::Rect box;  // the line it is drawn on, and cut at its end, in window points
};

// The texts the platform draws of its own on the screen now: the tab bar's titles (when it
// shows) and the toast's.
std::vector<PlatformText> platformTexts(const ui::CurrentScreen& screen);

}  // namespace vorn::test
