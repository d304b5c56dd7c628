#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Label.h"

namespace ui {

enum class ToastKind { StatusBar = 0, NavigationBar = 1, Custom = 2 };
enum class ToastPresentation { Cover = 0, Push = 1 };
enum class ToastAnimation { Linear = 0, Spring = 1, Gravity = 2 };
enum class ToastDirection { Top = 0, Bottom = 1, Left = 2, Right = 3 };

// How a toast looks and moves.
struct ToastOptions {
  std::string text = {};
  std::string subtitleText = {};
  Font font = Font::fontWithName("HelveticaNeue-Light", 12);
  Font subtitleFont = Font::fontWithName("HelveticaNeue-Light", 12);
  Color textColor = Color::whiteColor();
  Color subtitleTextColor = Color::whiteColor();
  Color backgroundColor = Color::rgba(0, 122 / 255.0, 1.0);
  TextAlignment textAlignment = TextAlignment::Center;
  TextAlignment subtitleTextAlignment = TextAlignment::Center;
  ToastKind kind = ToastKind::StatusBar;
  ToastPresentation presentation = ToastPresentation::Cover;
  bool underStatusBar = false;
  double timeInterval = 2.0;  // seconds it stays once in
  ToastAnimation animationIn = ToastAnimation::Linear;
  ToastAnimation animationOut = ToastAnimation::Linear;
  ToastDirection inDirection = ToastDirection::Top;
  ToastDirection outDirection = ToastDirection::Top;
  bool rotatesWithDevice = true;
  std::string identifier = {};
};

// Where a toast is drawn on a screen of that size: its strip across the top, and one line for
// its text and, when it has one, one for its subtitle (each inset 8 points from the sides).
struct ToastLayout {
  Rect strip;
  Rect text;
  Rect subtitle;  // empty without a subtitle
};
ToastLayout toastLayout(const ToastOptions& toast, const Rect& screen);

// The toast banner facility: one toast at a time across the top of the screen; a toast asked
// for while another shows waits its turn. A toast comes in at once, its appearance callback
// runs on the next turn (its slide-in done), it stays timeInterval seconds of the app's clock,
// goes, and its completion callback runs on the turn after; then the next one comes.
// dismissNotification sends the shown one away at once. The renderer shows the toast on screen
// as `toast: "TEXT" "SUBTITLE"`. Main run loop only.
class Toast {
 public:
  // The options callers start from (setDefaultOptions replaces them).
  static const ToastOptions& defaultOptions();
  static void setDefaultOptions(const ToastOptions& options);

  static void showNotification(const ToastOptions& options, std::function<void()> appearance = nullptr,
                               std::function<void()> completion = nullptr);
  static void dismissNotification(bool animated = true);
  static bool isShowingNotification();
  // The toast on screen, and how many wait.
  static std::optional<ToastOptions> current();
  static std::size_t waiting();
};

}  // namespace ui
