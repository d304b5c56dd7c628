/*
 * Hosts the two code panels over the dimmed background, slides them in and out, and keeps them
 * above the keyboard. Panels are loaded on first use, wired to the host's callbacks and then kept,
 * so a later showing reuses the same object. Whatever subview is on top counts as the current
 * panel, for replacing as well as closing. Codes and close requests travel from a panel through
 * the host to its owner, with kind 0 for SMS and 1 for the trade password.
 */
#include "order/follow/buyer/OrderCheckBuyerView.h"

#include "foundation/widgets/TradePassWordTextFeild.h"
#include "order/follow/buyer/OrderCheckBuyerSecretView.h"
#include "order/follow/buyer/OrderCheckBuyerSmsView.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Nib.h"

namespace vorn {

OrderCheckBuyerView::OrderCheckBuyerView(const ui::Rect& frame) : ui::View(frame) {}

// The keyboard observers hold a bare this, so they must be removed before the object goes.
OrderCheckBuyerView::~OrderCheckBuyerView() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

void OrderCheckBuyerView::awakeFromNib() {
  auto& center = platform::NotificationCenter::defaultCenter();
  center.addObserver(this, ui::kKeyboardWillShowNotification,
                     [this](const platform::Notification& note) { keywordWillShow(note.userInfo); });
  center.addObserver(this, ui::kKeyboardWillHideNotification,
                     [this](const platform::Notification& note) { keywordWillHide(note.userInfo); });
}

// The member keeps the panel alive after it is taken off the screen. Loading can yield null, which
// is returned as it is and tried again on the next call.
std::shared_ptr<OrderCheckBuyerSmsView> OrderCheckBuyerView::smsView() {
  if (!smsView_) {
    smsView_ = ui::Nib::loadFirst<OrderCheckBuyerSmsView>("OrderCheckBuyerSmsView");
    if (smsView_) smsView_->setName("smsView");
    connectPanels();
  }
  return smsView_;
}

std::shared_ptr<OrderCheckBuyerSecretView> OrderCheckBuyerView::secretView() {
  if (!secretView_) {
    secretView_ = ui::Nib::loadFirst<OrderCheckBuyerSecretView>("OrderCheckBuyerSecretView");
    if (secretView_) secretView_->setName("secretView");
    connectPanels();
  }
  return secretView_;
}

void OrderCheckBuyerView::didMoveToSuperview() { connectPanels(); }

// The callbacks hold the host weakly: the host owns the panels, so a strong pointer would form a
// cycle and neither would be freed. Calling this again just replaces the callbacks, and panels not
// yet loaded are skipped.
void OrderCheckBuyerView::connectPanels() {
  std::weak_ptr<OrderCheckBuyerView> weak = std::static_pointer_cast<OrderCheckBuyerView>(shared_from_this());
  auto close = [weak] {
    if (auto host = weak.lock()) host->closeCurrentViewAndCheckView();
  };
  auto verify = [weak](long long kind) {
    return [weak, kind](const std::string& code) {
      if (auto host = weak.lock(); host && host->validateIdentity) host->validateIdentity(kind, code);
    };
  };
  if (smsView_) {
    smsView_->closeSmsView = close;
    smsView_->verifySmsCode = verify(0);
  }
  if (secretView_) {
    secretView_->closeSecretView = close;
    secretView_->verifyBuyerSecret = verify(1);
  }
}

// A reused panel still holds the last code, so its field is emptied first; the password field's
// covered length is reset along with it. A kind other than 0 or 1, or a panel that did not load,
// shows nothing.
void OrderCheckBuyerView::showValidateIdentityType(long long kind) {
  std::shared_ptr<ui::View> panel;
  if (kind == 0) {
    auto sms = smsView();
    if (auto field = sms ? sms->smsCodeTextField.lock() : nullptr) field->setText("");
    panel = sms;
  } else if (kind == 1) {
    auto secret = secretView();
    if (auto field = secret ? secret->textField.lock() : nullptr) {
      field->setText("");
      field->setTextLength(0);
    }
    panel = secret;
  }
  if (!panel) return;
  std::shared_ptr<ui::View> current = subviews().empty() ? nullptr : subviews().back();
  // If the wanted panel is already on top, it must not be faded out and removed as the old one; it
  // just slides in again.
  if (current == panel) current = nullptr;
  currentView(current, panel, kPanelHeight);
}

// The old panel fades out beneath the new one and is then removed. The new one starts just below
// the visible area: with a host height of 667 and a panel height of 220 it moves from y 667 to y
// 447.
void OrderCheckBuyerView::currentView(const std::shared_ptr<ui::View>& current, const std::shared_ptr<ui::View>& toView,
                                      double toViewHeight) {
  if (toView->superview().get() != this) addSubview(toView);
  if (current) {
    bringSubviewToFront(toView.get());
    std::weak_ptr<ui::View> weakCurrent = current;
    ui::View::animate(0.25, [current] { current->setAlpha(0); },
                      [weakCurrent](bool) {
                        if (auto view = weakCurrent.lock()) view->removeFromSuperview();
                      });
  }
  const double width = bounds().width();
  const double height = bounds().height();
  toView->setFrame({0, height, width, toViewHeight});
  // A panel that was replaced earlier was left at alpha 0 by its fade, so it would stay invisible
  // when shown again.
  toView->setAlpha(1);
  std::weak_ptr<ui::View> weakPanel = toView;
  ui::View::animateWithDuration(
      1.0, 0, 0.5, 5.0, {}, [toView, width, height, toViewHeight] { toView->setFrame({0, height - toViewHeight, width, toViewHeight}); },
      [weakPanel](bool) {
        // The field takes focus only after the slide, so the keyboard's own move of the panel does
        // not start in the middle of it.
        auto panel = weakPanel.lock();
        if (!panel) return;
        if (auto sms = std::dynamic_pointer_cast<OrderCheckBuyerSmsView>(panel)) {
          if (auto field = sms->smsCodeTextField.lock()) field->becomeFirstResponder();
        } else if (auto secret = std::dynamic_pointer_cast<OrderCheckBuyerSecretView>(panel)) {
          if (auto field = secret->textField.lock()) field->becomeFirstResponder();
        }
      });
}

// With no panel showing, finish runs at once, so callers can chain on it either way. Otherwise
// editing ends first, the panel slides below the lower edge, and finish runs after its removal.
void OrderCheckBuyerView::closeCurrentViewFinish(std::function<void()> finish) {
  if (subviews().empty()) {
    if (finish) finish();
    return;
  }
  auto top = subviews().back();
  top->endEditing(true);
  const ui::Rect frame = top->frame();
  const double height = bounds().height();
  ui::View::animateWithDuration(0.25, 0, {}, [top, frame, height] { top->setFrame({0, height, frame.width(), frame.height()}); },
                                [top, finish](bool) {
                                  top->removeFromSuperview();
                                  if (finish) finish();
                                });
}

// The owner is told only after both the panel and the dimming have gone, so the screen is clear
// when it closes.
void OrderCheckBuyerView::closeCurrentViewAndCheckView() {
  std::weak_ptr<OrderCheckBuyerView> weak = std::static_pointer_cast<OrderCheckBuyerView>(shared_from_this());
  closeCurrentViewFinish([weak] {
    auto host = weak.lock();
    if (!host) return;
    ui::View::animate(0.25, [host] { host->setBackgroundColor(ui::Color::clearColor()); },
                      [weak](bool) {
                        if (auto host = weak.lock(); host && host->closeCheckBuyerView) host->closeCheckBuyerView();
                      });
  });
}

// Sets the panel's lower edge on the keyboard's top: a top of 400 and a panel height of 220 give y
// 180. The keyboard's y is used directly as a position in this view, which fits a host that starts
// at the screen's top.
void OrderCheckBuyerView::keywordWillShow(const platform::Value& userInfo) {
  const platform::Value frame = userInfo[ui::kKeyboardFrameEndUserInfoKey];
  const double keyboardTop = frame["y"].doubleValue();
  for (const auto& panel : subviews()) {
    ui::Rect rect = panel->frame();
    rect.origin.y = keyboardTop - rect.height();
    panel->setFrame(rect);
  }
}

// Returns the panels to the resting place they slide to when shown, at the lower edge in the
// standard height.
void OrderCheckBuyerView::keywordWillHide(const platform::Value&) {
  const double width = bounds().width();
  const double height = bounds().height();
  for (const auto& panel : subviews()) {
    ui::View::animate(0.25, [panel, width, height] { panel->setFrame({0, height - kPanelHeight, width, kPanelHeight}); });
  }
}

}  // namespace vorn
