/*
 * Shows the order id on one line and puts it on the general pasteboard when the button is tapped.
 * The copy reads the label rather than the order, so what is copied is the text on screen.
 */
#include "order/follow/detail/OrderDetailOrderIDCell.h"

#include "foundation/kit/UIKitHelper.h"
#include "order/follow/records/OrderDetailModel.h"
#include "platform/core/Pasteboard.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vorn {

OrderDetailOrderIDCell::OrderDetailOrderIDCell() {
  const double width = ui::screenWidth();
  setFrame({0, 0, width, 44});
  // On a screen 320 wide the label runs from 15 to 235 and the button from 245 to 305, so a long
  // id shrinks its font instead of reaching under the button.
  auto label = std::make_shared<ui::Label>(ui::Rect{15, 12, width - 100, 20});
  label->setName("orderIDLabel");
  label->setFont(ui::Font::systemFontOfSize(14));
  label->setAdjustsFontSizeToFitWidth(true);
  contentView()->addSubview(label);
  orderIDLabel = label;
  auto button = ui::Button::outlet(ui::Rect{width - 75, 8, 60, 28});
  button->setName("orderIDCopyButton");
  button->setTitle("复制");
  button->addTarget(this, &OrderDetailOrderIDCell::orderIDCopyClick, ui::ControlEvent::TouchUpInside);
  contentView()->addSubview(button);
  orderIDCopyButton = button;
}

void OrderDetailOrderIDCell::setModel(const std::shared_ptr<OrderDetailModel>& order) {
  OrderDetailBaseCell::setModel(order);
  // A null order leaves the earlier id in place.
  if (auto label = orderIDLabel.lock(); label && order) label->setText(order->OrderId.stringValue());
}

void OrderDetailOrderIDCell::orderIDCopyClick(ui::Button&) {
  auto label = orderIDLabel.lock();
  platform::Pasteboard::general()->setString(label ? label->text() : std::string());
  UIKitHelper::showWarningTopAlertNavViewOfMessage("已复制到剪切板", 2.0);
}

}  // namespace vorn
