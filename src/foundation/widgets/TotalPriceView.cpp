/*
 * Builds the price bar in code and offers it under a nib name. The registered factory makes the
 * view first and then calls build, because the subviews can join only an owned view. Owners fill
 * in the price through the weak label pointer and receive button taps through paymentButtonClick.
 */
#include "foundation/widgets/TotalPriceView.h"

#include "foundation/widgets/BaseButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"

namespace vorn {

TotalPriceView::TotalPriceView(const ui::Rect& frame) : ui::View(frame) {}

void TotalPriceView::build() {
  // A bar made without a width takes the screen's, as the price and button positions are computed
  // from it.
  const double width = frame().width() > 0 ? frame().width() : ui::screenWidth();
  // The browser's bar is black, and so is the nib's: the caption reads white on it, as the
  // orange price beside it reads.
  setBackgroundColor(ui::Color::blackColor());
  line_ = std::make_shared<ui::View>(ui::Rect{0, 0, width, 0.5});
  line_->setBackgroundColor(ui::Color::blackColor());
  addSubview(line_);
  auto caption = std::make_shared<ui::Label>(ui::Rect{15, 14, 45, 20});
  caption->setName("totalPriceTitleLabel");
  caption->setText("总价：");
  caption->setFont(ui::Font::systemFontOfSize(14));
  caption->setTextColor(ui::Color::whiteColor());
  addSubview(caption);
  totalPriceTitleLabel = caption;
  // On a bar 375 wide the price runs from 60 to 255 and the button starts at 265, which leaves 10
  // points between them.
  auto price = std::make_shared<ui::Label>(ui::Rect{60, 14, width - 180, 20});
  price->setName("totalPriceLabel");
  price->setFont(ui::Font::boldSystemFontOfSize(16));
  price->setTextColor(BaseButton::orangeColor());
  addSubview(price);
  totalPriceLabel = price;
  auto button = std::make_shared<BaseButton>(ui::Rect{width - 110, 6, 100, 36});
  button->setName("paymentButton");
  addSubview(button);
  // The button is made in code, so no nib loader calls this for it.
  button->awakeFromNib();
  button->addTarget(this, &TotalPriceView::paymentButtonClickAction, ui::ControlEvent::TouchUpInside);
  paymentButton = button;
}

void TotalPriceView::paymentButtonClickAction() {
  // The callback is optional, and calling an empty std::function would throw.
  if (paymentButtonClick) paymentButtonClick();
}

void TotalPriceView::layoutSubviews() {
  ui::View::layoutSubviews();
  // The line exists only after build, while a layout pass can come earlier.
  if (line_) line_->setFrame(ui::Rect{0, 0, ui::screenWidth(), 0.5});
}

void registerTotalPriceViewNib() {
  // A repeated call keeps the first registration.
  if (ui::Nib::hasNib("TotalPriceView")) return;
  ui::Nib::registerNib("TotalPriceView", [](const std::shared_ptr<void>&) {
    auto view = std::make_shared<TotalPriceView>(ui::Rect{0, 0, ui::screenWidth(), 48});
    view->build();
    return std::vector<std::shared_ptr<ui::View>>{view};
  });
}

}  // namespace vorn
