#pragma once

#include <memory>

namespace ui {
class Button;
class Label;
class View;
}  // namespace ui

namespace vorn {

// The bottom bar of an order form: "合计：", the total in orange and the orange "立即购买" button at
// the right edge (named totalPriceLabel and buyButton, the bar bottomBar). The caller adds the
// bar to its view and targets the button.
struct BuyBar {
  std::shared_ptr<ui::View> view;
  std::shared_ptr<ui::Label> total;
  std::shared_ptr<ui::Button> buy;

  // A bar of the given height whose top edge is at `top`, as wide as `width`.
  static BuyBar make(double top, double width, double height);
};

}  // namespace vorn
