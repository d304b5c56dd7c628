/*
 * Sets the title through the base button, then applies one fixed look. The look does not depend on
 * the state passed, and repeated calls set the same values again.
 */
#include "search/results/hotSearchButton.h"

#include "platform/ui/Label.h"

namespace vorn {

void hotSearchButton::setTitle(const std::string& title, ui::ControlState state) {
  ui::Button::setTitle(title, state);
  setBackgroundColor(ui::Color::colorWithWhite(245 / 255.0));
  setTitleEdgeInsets({0, 13, 0, 13});
  setBorderColor(ui::Color::rgb255(199, 199, 204));
  setCornerRadius(13);
  setBorderWidth(1);
  titleLabel()->setFont(ui::Font::systemFontOfSize(12));
  setTitleColor(ui::Color::colorWithWhite(106 / 255.0));
}

}  // namespace vorn
