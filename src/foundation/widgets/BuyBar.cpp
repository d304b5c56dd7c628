#include "foundation/widgets/BuyBar.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace vorn {

BuyBar BuyBar::make(double top, double width, double height) {
  const ui::Color orange = ui::Color::rgb255(255, 102, 0);
  BuyBar bar;
  bar.view = std::make_shared<ui::View>(ui::Rect(0, top, width, height));
  bar.view->setName("bottomBar");
  // It keeps to the foot of the screen, whatever room the screen's bars leave it.
  bar.view->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
  bar.view->setBackgroundColor(ui::Color::whiteColor());
  auto caption = std::make_shared<ui::Label>(ui::Rect(15, 14, 50, 20));
  caption->setText("合计：");
  // The caption is as wide as its text, and the total follows it up to the buy button.
  caption->setFrame(ui::Rect(15, 14, caption->sizeThatFits({}).width, 20));
  bar.view->addSubview(caption);
  const double totalLeft = caption->frame().maxX();
  bar.total = std::make_shared<ui::Label>(ui::Rect(totalLeft, 14, width - 135 - totalLeft, 20));
  bar.total->setName("totalPriceLabel");
  bar.total->setTextColor(orange);
  bar.view->addSubview(bar.total);
  bar.buy = ui::Button::buttonWithType(ui::ButtonType::Custom);
  bar.buy->setFrame(ui::Rect(width - 120, 0, 120, height));
  bar.buy->setName("buyButton");
  bar.buy->setTitle("立即购买");
  bar.buy->setBackgroundColor(orange);
  bar.view->addSubview(bar.buy);
  return bar;
}

}  // namespace vorn
