/*
 * Holds what the order form's cells share: the extra accessories, the title-and-field layout and
 * the phone formatting. An accessory tap travels from the edit button through
 * triggerAccessoryAction to the delegate, along with the cell's current record. The phone
 * functions keep no state; the caller passes in the stored text, and its length tells typing from
 * deleting.
 */
#include "order/place/cells/OrderFillBaseCell.h"

#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Utf16.h"

namespace vorn {

OrderFillBaseCell::OrderFillBaseCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {}

// Built and started on the first request, then the same spinner is handed out again.
std::shared_ptr<ui::ActivityIndicator> OrderFillBaseCell::activityIndicatorView() {
  if (!activityIndicatorView_) {
    activityIndicatorView_ = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::Gray);
    activityIndicatorView_->setName("activityIndicatorView");
    activityIndicatorView_->startAnimating();
  }
  return activityIndicatorView_;
}

// The two extra kinds are handled first and return, since 5 and 6 must not be cast to the
// platform's enum.
void OrderFillBaseCell::setAccessoryType(int type) {
  if (type == kAccessoryActivity) {
    setAccessoryView(activityIndicatorView());
    return;
  }
  if (type == kAccessoryEditing) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame(ui::Rect(0, 0, 55, frame().size.height));
    button->setImage(ui::Image::imageNamed("receiveInfoEditing"));
    button->setImageEdgeInsets(ui::EdgeInsets{0, 15, 0, 0});
    button->setBackgroundColor(ui::Color::clearColor());
    button->setName("editButton");
    button->addTarget(this, &OrderFillBaseCell::triggerAccessoryAction, ui::ControlEvent::TouchUpInside);
    setAccessoryView(button);
    return;
  }
  ui::TableViewCell::setAccessoryType(static_cast<ui::TableViewCellAccessoryType>(type));
}

void OrderFillBaseCell::triggerAccessoryAction() {
  if (auto target = delegate.lock()) target->triggerAccessoryModel(model);
}

// The field takes what the title leaves, with 15 points free at the right edge: on a 320-point
// screen a 70-point title puts it at 85, 220 wide, ending at 305.
LabelledField addLabelledField(ui::View& contentView, double titleWidth) {
  const double width = ui::screenWidth();
  LabelledField row;
  row.title = std::make_shared<ui::Label>(ui::Rect(15, 14, titleWidth, 20));
  row.title->setName("titleLabel");
  row.title->setFont(ui::Font::systemFontOfSize(15));
  row.field = std::make_shared<ui::TextField>(ui::Rect(15 + titleWidth, 9, width - titleWidth - 30, 30));
  row.field->setName("strTextField");
  contentView.addSubview(row.title);
  contentView.addSubview(row.field);
  return row;
}

std::string orderFillPhoneDisplayForm(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c != ' ') digits += c;
  // The size is read anew each round because the inserts lengthen the string. Index 8 is the
  // seventh digit's end plus the first blank: "13812345678" becomes "138 12345678", then "138 1234
  // 5678". A blank appears only once a digit follows it, so "138" stays as it is.
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i == 3) digits.insert(3, " ");
    if (i == 8) digits.insert(8, " ");
  }
  return digits;
}

std::string orderFillPhoneTyped(ui::TextField& field, const std::string& stored) {
  std::string text = field.text();
  if (text.empty()) return text;
  // Shorter than the stored text means a deletion. Deleting the 1 of "138 1" leaves "138 ", which
  // becomes "138"; other deletions are not regrouped.
  if (ui::utf16::length(text) < ui::utf16::length(stored)) {
    if (text.back() == ' ') {
      text.pop_back();
      field.setText(text);
    }
    return text;
  }
  text = orderFillPhoneDisplayForm(text);
  field.setText(text);
  return text;
}

}  // namespace vorn
