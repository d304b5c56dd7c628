/*
 * Builds the view for an empty order list in code and registers it under a layout name. The
 * constructor places the note and the button, while awakeFromNib() adds the border and background.
 */
#include "order/follow/list/OrderBgView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"

namespace vorn {

OrderBgView::OrderBgView(const ui::Rect& frame) : ui::View(frame) {
  const double width = frame.width();
  auto note = std::make_shared<ui::Label>(ui::Rect{0, 120, width, 20});
  note->setName("emptyNote");
  note->setText("您还没有相关的订单");
  note->setTextAlignment(ui::TextAlignment::Center);
  addSubview(note);
  auto button = std::make_shared<ui::Button>(ui::Rect{width / 2 - 60, 160, 120, 36});
  button->setName("guangguangBtn");
  button->setTitle("去逛逛");
  button->setTitleColor(ui::Color::rgb255(255, 102, 0));
  addSubview(button);
  // Kept weakly, so the button lives on through addSubview() and not through this field.
  guangguangBtn = button;
}

void OrderBgView::awakeFromNib() {
  if (auto button = guangguangBtn.lock()) {
    button->setCornerRadius(4);
    button->setBorderWidth(0.5);
    button->setBorderColor(ui::Color::rgb255(255, 102, 0));
  }
  setClipsToBounds(true);
  setBackgroundColor(ui::Color::rgb255(239, 239, 239));
}

void OrderBgView::registerNib() {
  ui::Nib::registerNib("OrderBgView", [](const std::shared_ptr<void>&) {
    // The constructor centres the button from this width: at 320 it runs from 320 / 2 - 60 = 100
    // to 220.
    auto view = std::make_shared<OrderBgView>(ui::Rect{0, 0, ui::screenWidth(), 480});
    return std::vector<std::shared_ptr<ui::View>>{view};
  });
}

}  // namespace vorn
