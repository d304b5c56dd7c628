/*
 * Works on a copy of the label's attributed text and sets it back whole, so earlier runs stay in
 * front.
 */
#include "foundation/widgets/LabelAttributedLable.h"

#include "platform/ui/Label.h"

namespace vorn {

void LabelAttributedLable::appendText(ui::Label& label, const std::string& text, const ui::Color& textColor) {
  ui::AttributedString attributed = label.attributedText();
  attributed.append(text, ui::Font::systemFontOfSize(14), textColor);
  label.setAttributedText(attributed);
}

}  // namespace vorn
