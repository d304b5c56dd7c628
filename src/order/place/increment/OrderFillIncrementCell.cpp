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
  const double width = ui::Screen::mainScreen().bounds().size.width;
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  auto title = std::make_shared<ui::Label>(ui::Rect(15, 14, 100, 20));
  title->setName("titleLabel");
  title->setFont(ui::Font::systemFontOfSize(15));
  title->setTextColor(ui::Color::rgb255(74, 74, 74));
  auto field = std::make_shared<ui::TextField>(ui::Rect(115, 9, width - 130, 30));
  field->setName("strTextField");
  field->setPlaceholder("必填");
  field->setReturnKeyType(ui::ReturnKeyType::Done);
  field->addTarget(this, &OrderFillIncrementCell::strTextFieldChanged, ui::ControlEvent::EditingChanged);
  field->addTarget(this, &OrderFillIncrementCell::hiddenKeyboard, ui::ControlEvent::EditingDidEndOnExit);
  contentView()->addSubview(title);
  contentView()->addSubview(field);
  titleLabel = title;
  strTextField = field;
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
