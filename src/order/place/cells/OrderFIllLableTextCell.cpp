/*
 * Shows one contact of the order record in a text field and writes each edit straight back to that
 * record. The cell's tag picks the contact, so it has to be set before setModel runs. Phone edits
 * pass through the typing rule shared with the other phone rows, which may rewrite the field; QQ
 * edits are stored as they are. The keyboard goes away on return, on the form's resign
 * notification, or once a complete phone number proves valid.
 */
#include "order/place/cells/OrderFIllLableTextCell.h"

#include "foundation/HandleHelp.h"
#include "foundation/OperationHelp.h"
#include "foundation/kit/UIKitHelper.h"
#include "order/place/records/OrderConfigModel.h"
#include "order/place/records/OrderFillCoordinate.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Utf16.h"

namespace vorn {

// The cell keeps only weak pointers to label and field; the content view keeps them alive. The
// observer captures a bare this, so the destructor has to remove it.
OrderFIllLableTextCell::OrderFIllLableTextCell(const std::string& reuseIdentifier) : OrderFillBaseCell(reuseIdentifier) {
  auto row = addLabelledField(*contentView(), 70);
  row.field->addTarget(this, &OrderFIllLableTextCell::strTextFieldChanged, ui::ControlEvent::EditingChanged);
  titleLabel = row.title;
  strTextField = row.field;
  platform::NotificationCenter::defaultCenter().addObserver(this, kOrderFillLoginTextFieldResign,
                                                            [this](const platform::Notification&) { hiddenKeyboard(); });
}

OrderFIllLableTextCell::~OrderFIllLableTextCell() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

void OrderFIllLableTextCell::setModel(const std::shared_ptr<OrderConfigModel>& record) {
  OrderFillBaseCell::setModel(record);
  auto title = titleLabel.lock();
  auto field = strTextField.lock();
  if (!title || !field) return;
  // Set here and not in the constructor, because shared_from_this needs a shared_ptr that already
  // owns the cell.
  if (auto self = std::dynamic_pointer_cast<ui::TextFieldDelegate>(shared_from_this())) field->setDelegate(self);
  // Both contacts are numbers: the number pad, as the other phone fields have it.
  const bool contact = cellTag == OrderFillCoordinate::kContactPhoneTag || cellTag == OrderFillCoordinate::kContactQQTag;
  field->setKeyboardType(contact ? ui::KeyboardType::NumberPad : ui::KeyboardType::Default);
  // A reused cell shows this row's value, never the text the row it showed before left behind.
  if (cellTag == OrderFillCoordinate::kContactPhoneTag) {
    title->setText("手机号");
    field->setPlaceholder("请输入正确格式的手机号");
    field->setText(record ? record->BuyerTel.stringValue() : std::string());
  } else if (cellTag == OrderFillCoordinate::kContactQQTag) {
    title->setText("QQ号");
    field->setPlaceholder("请输入您常用的QQ号");
    field->setText(record ? record->BuyerQQ.stringValue() : std::string());
  } else {
    field->setText("");
  }
}

void OrderFIllLableTextCell::strTextFieldChanged() {
  auto field = strTextField.lock();
  if (!field || !model) return;
  if (cellTag == OrderFillCoordinate::kContactQQTag) {
    model->BuyerQQ = field->text();
    return;
  }
  if (cellTag != OrderFillCoordinate::kContactPhoneTag) return;
  const std::string stored = model->BuyerTel.stringValue();
  // Worked out before orderFillPhoneTyped, which may rewrite the field. An equal length still
  // counts as typing, as when one digit replaces another; an emptied field does not.
  const bool typed = !field->text().empty() && ui::utf16::length(field->text()) >= ui::utf16::length(stored);
  const std::string text = orderFillPhoneTyped(*field, stored);
  model->BuyerTel = text;
  // 13 is a full number in display form, 11 digits and two blanks: "138 1234 567" plus an 8 gives
  // "138 1234 5678" and is checked. Shorter text and deletions pass without a warning.
  if (!typed || ui::utf16::length(text) != 13) return;
  if (!HandleHelp::isValidateMobile(OperationHelp::getMobleNumber(text))) {
    UIKitHelper::showWarningTopAlertNavViewOfMessage("手机号码格式不对", 2.0);
  } else {
    field->resignFirstResponder();
  }
}

void OrderFIllLableTextCell::hiddenKeyboard() {
  if (auto field = strTextField.lock()) field->resignFirstResponder();
}

bool OrderFIllLableTextCell::textFieldShouldReturn(ui::TextField& textField) {
  textField.resignFirstResponder();
  return true;
}

}  // namespace vorn
