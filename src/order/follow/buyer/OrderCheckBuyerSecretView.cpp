/*
 * Builds the trade-password panel and passes the typed code to its owner through two callbacks,
 * one for the code and one for closing. Each edit updates the field's covered length, and the
 * sixth digit starts a short delay, after which the keyboard is dismissed and the code handed on.
 * The owner must set the callbacks; an unset one is skipped.
 */
#include "order/follow/buyer/OrderCheckBuyerSecretView.h"

#include "foundation/widgets/TradePassWordTextFeild.h"
#include "order/follow/buyer/BuyerPanelFilter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"

namespace vorn {

// The field is 270 wide and centred: a width of 370 puts it at x = 50. The delegate is not set
// here, because shared_from_this does not work until a shared_ptr owns the panel.
OrderCheckBuyerSecretView::OrderCheckBuyerSecretView(const ui::Rect& frame) : ui::View(frame) {
  const double width = frame.width();
  setBackgroundColor(ui::Color::whiteColor());
  auto title = std::make_shared<ui::Label>(ui::Rect{15, 15, width - 60, 20});
  title->setName("secretTitle");
  title->setText("请输入支付密码");
  addSubview(title);
  auto close = ui::Button::outlet(ui::Rect{width - 40, 10, 30, 30});
  close->setName("closeSecretView");
  close->setTitle("✕");
  close->addTarget(this, &OrderCheckBuyerSecretView::closeSecretViewClick, ui::ControlEvent::TouchUpInside);
  addSubview(close);
  auto field = std::make_shared<TradePassWordTextFeild>(ui::Rect{(width - 270) / 2, 80, 270, 45});
  field->setName("textField");
  field->setKeyboardType(ui::KeyboardType::NumberPad);
  addSubview(field);
  textField = field;
}

void OrderCheckBuyerSecretView::awakeFromNib() {
  separateLineHeight = 0.5;
  if (auto field = textField.lock()) {
    field->setType(0);
    field->setDelegate(std::static_pointer_cast<OrderCheckBuyerSecretView>(shared_from_this()));
    field->addTarget(this, &OrderCheckBuyerSecretView::textFieldEditingChanged, ui::ControlEvent::EditingChanged);
  }
}

// converView is placed apart from the field, so each layout pass puts its centre back on the
// field's.
void OrderCheckBuyerSecretView::layoutSubviews() {
  auto field = textField.lock();
  if (field && field->converView) field->converView->setCenter(field->center());
}

// The factory runs when the nib is loaded, so the panel takes the screen width of that moment.
void OrderCheckBuyerSecretView::registerNib() {
  ui::Nib::registerNib("OrderCheckBuyerSecretView", [](const std::shared_ptr<void>&) {
    return std::vector<std::shared_ptr<ui::View>>{std::make_shared<OrderCheckBuyerSecretView>(
        ui::Rect{0, 0, ui::screenWidth(), kHeight})};
  });
}

// Lengths other than six only update the cover. The delayed task holds the panel weakly, so
// closing it within the 0.1 s hands nothing on.
void OrderCheckBuyerSecretView::textFieldEditingChanged(ui::TextField& field) {
  const auto length = static_cast<long long>(platform::text::length(field.text()));
  if (auto cover = textField.lock()) cover->setTextLength(length);
  if (length != 6) return;
  std::weak_ptr<OrderCheckBuyerSecretView> weak = std::static_pointer_cast<OrderCheckBuyerSecretView>(shared_from_this());
  platform::RunLoop::main().post_delayed(0.1, [weak] {
    if (auto panel = weak.lock()) panel->textFieldEndEditing();
  });
}

// The keyboard is dismissed before the callback, because the owner may start sliding the panel
// away in it.
void OrderCheckBuyerSecretView::textFieldEndEditing() {
  auto field = textField.lock();
  if (!field) return;
  field->resignFirstResponder();
  if (verifyBuyerSecret) verifyBuyerSecret(field->text());
}

void OrderCheckBuyerSecretView::closeSecretViewClick(ui::Button&) {
  if (closeSecretView) closeSecretView();
}

// The length of the replaced text is passed along, so that typing over a selection can be measured
// by its net effect: replacing two of six digits with two leaves six.
bool OrderCheckBuyerSecretView::shouldChangeCharactersInRange(ui::TextField& field, ui::Range range,
                                                              const std::string& text) {
  return BuyerPanelFilter::accepts(*this, field, range.length, text, "请正确输入支付密码");
}

}  // namespace vorn
