#include "foundation/widgets/BaseButton.h"

namespace vorn {

BaseButton::BaseButton(const ui::Rect& frame) : ui::Button(frame) { UIConfig(); }

void BaseButton::awakeFromNib() {
  ui::Button::awakeFromNib();
  UIConfig();
}

void BaseButton::UIConfig() {
  setBackgroundColor(orangeColor());
  setTitleColor(ui::Color::whiteColor(), ui::ControlStates::Normal);
  setCornerRadius(4);
  setClipsToBounds(true);
  // The button is its own target; configuring again (made in code, then woken from a nib)
  // replaces the handlers rather than doubling them.
  removeTarget(this);
  addTarget([](ui::Control& c) { static_cast<BaseButton&>(c).touchDow(); }, ui::ControlEvent::TouchDown, this);
  addTarget([](ui::Control& c) { static_cast<BaseButton&>(c).touchUpIn(); }, ui::ControlEvent::TouchUpInside, this);
  addTarget([](ui::Control& c) { static_cast<BaseButton&>(c).touchUpOut(); }, ui::ControlEvent::TouchUpOutside, this);
}

void BaseButton::setButtonEnable(bool enable) {
  setEnabled(enable);
  setBackgroundColor(enable ? orangeColor() : disabledColor());
}

void BaseButton::touchDow() { setBackgroundColor(orangeColor()); }
void BaseButton::touchUpIn() { setBackgroundColor(orangeColor()); }
void BaseButton::touchUpOut() { setBackgroundColor(orangeColor()); }

}  // namespace vorn
