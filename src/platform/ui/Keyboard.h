#pragma once

#include <memory>

#include "platform/ui/Geometry.h"

namespace ui {

class View;

// Notifications of the on-screen keyboard, posted through the platform's notification centre.
// userInfo: kKeyboardFrameEndUserInfoKey {"x", "y", "width", "height"} (screen coordinates)
// and kKeyboardAnimationDurationUserInfoKey (seconds). The will-notifications are posted when
// the keyboard is asked for or dismissed, and the show ones again when the editing moves to another
// view while the keyboard stays up; the did-notifications on the next loop turn.
inline constexpr const char* kKeyboardWillShowNotification = "KeyboardWillShowNotification";
inline constexpr const char* kKeyboardDidShowNotification = "KeyboardDidShowNotification";
inline constexpr const char* kKeyboardWillHideNotification = "KeyboardWillHideNotification";
inline constexpr const char* kKeyboardDidHideNotification = "KeyboardDidHideNotification";
inline constexpr const char* kKeyboardFrameEndUserInfoKey = "KeyboardFrameEndUserInfoKey";
inline constexpr const char* kKeyboardAnimationDurationUserInfoKey = "KeyboardAnimationDurationUserInfoKey";

// The keyboard and the first responder (the one view that takes typing). Main run loop only.
class Keyboard {
 public:
  static bool isVisible();
  // The keyboard's frame on the screen while it shows (216 points high, 226 on 414-point phones).
  static Rect frame();
  static std::shared_ptr<View> firstResponder();

  // For views that take the keyboard (text fields): the first responder, and showing or hiding
  // the keyboard (posting the notifications). The keyboard shows only while a view is being edited:
  // asked to show with none, it stays down. A view that gives up the keyboard while another takes
  // it (a hand-over) leaves the keyboard up; a hand-over that ends with none taking it lets it down.
  static void setFirstResponder(const std::shared_ptr<View>& view);
  // Makes `view` the first responder, the one before giving it up first within a hand-over; false
  // when that one refuses.
  static bool handOverTo(const std::shared_ptr<View>& view);
  static void clearFirstResponder(const View* view);
  static void show();
  static void hide();

  // As on the phone, only a view in a window (Window::holding) takes the keyboard. One asked while
  // in none (its screen still loading, or a row not shown) takes it once it is in one, unless
  // another view took it or it was asked to resign meanwhile; the last one asked waits.
  static void takeWhenInWindow(const std::shared_ptr<View>& view);
  // Whether the view may be edited now: it lies in a window (Window::holding) that no window covers
  // (Stacking::coverOver: a lock over the app). Under a cover it is as in no window: the keyboard is
  // never up over the cover, and a view asked meanwhile takes the keyboard once the cover goes.
  static bool canEdit(const View& view);
  static void dropWaiting(const View* view);
  // Brings the keyboard in line with the windows: a first responder that lies in no window any more
  // (its view removed, its screen pushed over or covered, the bar that showed it given another
  // screen's items), or in one a cover lies over, gives it up without being asked, and the keyboard goes down; then the view
  // waiting for a window takes it if it is in one now. The platform calls it where views join or
  // leave a window, after a navigation transition has begun, and at each layout pass for whatever
  // else took a view away.
  static void settle();

 private:
  // Marks a hand-over for as long as it lives.
  class HandOver {
   public:
    HandOver();
    ~HandOver();
    HandOver(const HandOver&) = delete;
    HandOver& operator=(const HandOver&) = delete;
  };
};

}  // namespace ui
