/*
 * Ties a pair of callbacks to the platform's keyboard notifications, registered under this
 * object's own address. start() moves the callbacks into the notification centre's handlers, and
 * stop(), which the destructor also runs, removes both by that address.
 */
#include "foundation/KeyboardObserver.h"

#include <utility>

#include "platform/core/NotificationCenter.h"
#include "platform/ui/Keyboard.h"

namespace vorn {

void KeyboardObserver::start(WillShow willShow, WillHide willHide) {
  // Without this a second start would register further handlers; the callbacks passed to it are
  // dropped and the first pair stays.
  if (observing_) return;
  observing_ = true;
  auto& center = platform::NotificationCenter::defaultCenter();
  center.addObserver(this, ui::kKeyboardWillShowNotification, [willShow = std::move(willShow)](const platform::Notification&) {
    if (willShow) willShow(ui::Keyboard::frame().height());
  });
  center.addObserver(this, ui::kKeyboardWillHideNotification, [willHide = std::move(willHide)](const platform::Notification&) {
    if (willHide) willHide();
  });
}

void KeyboardObserver::stop() {
  observing_ = false;
  auto& center = platform::NotificationCenter::defaultCenter();
  center.removeObserver(this, ui::kKeyboardWillShowNotification);
  center.removeObserver(this, ui::kKeyboardWillHideNotification);
}

}  // namespace vorn
