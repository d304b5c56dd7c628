#include "order/place/increment/OrderFillIncrementCell.h"

#include "order/place/cells/OrderFillBaseCell.h"
#include "order/place/records/OrderIdIncrementModel.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"

namespace vorn {

OrderFillIncrementCell::OrderFillIncrementCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  auto row = addLabelledField(*contentView(), 100);
  row.title->setTextColor(ui::Color::rgb255(74, 74, 74));
  row.field->setPlaceholder("必填");
  row.field->setReturnKeyType(ui::ReturnKeyType::Done);
  row.field->addTarget(this, &OrderFillIncrementCell::strTextFieldChanged, ui::ControlEvent::EditingChanged);
  row.field->addTarget(this, &OrderFillIncrementCell::hiddenKeyboard, ui::ControlEvent::EditingDidEndOnExit);
  titleLabel = row.title;
  strTextField = row.field;
  platform::NotificationCenter::defaultCenter().addObserver(this, kOrderFillLoginTextFieldResign,
                                                            [this](const platform::Notification&) { hiddenKeyboard(); });
}

OrderFillIncrementCell::~OrderFillIncrementCell() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

void OrderFillIncrementCell::setNeedInfoModel(const std::shared_ptr<OrderIdIncrementNeedInfoModel>& item) {
  needInfoModel = item;
  if (auto title = titleLabel.lock()) title->setText(item ? item->Key.stringValue() : std::string());
  if (auto field = strTextField.lock()) field->setText(item ? item->Value.stringValue() : std::string());
}

void OrderFillIncrementCell::strTextFieldChanged() {
  auto item = needInfoModel.lock();
  auto field = strTextField.lock();
  if (!item || !field) return;
  if (field->text().empty()) {
    item->Value = {};
  } else {
    item->Value = field->text();
  }
  if (auto target = delegate.lock()) target->RetrunOrderFillIncrementInfo(item);
}

void OrderFillIncrementCell::hiddenKeyboard() {
  if (auto field = strTextField.lock()) field->resignFirstResponder();
}

}  // namespace vorn
