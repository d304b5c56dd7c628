/*
 * Lays out one name-and-answer row and carries the buyer's typing into the item behind it.
 * setNeedInfoModel fills both views from an item, and from then on each edit goes from the field
 * into that item and on to the delegate. Item, views and delegate are held weakly, so they are
 * locked before use and skipped once gone. Row height and title frame come from the same
 * measurement, which keeps them in step.
 */
#include "order/place/increment/OrderFillIncrementCell.h"

#include <algorithm>
#include <cmath>

#include "order/place/cells/OrderFillBaseCell.h"
#include "order/place/records/OrderIdIncrementModel.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextMetrics.h"

namespace vorn {

namespace {

constexpr double kTitleLeft = 15;
constexpr double kTitleMargin = 14;  // above and below the name's lines
constexpr double kFieldHeight = 30;

ui::Font titleFont() { return ui::Font::systemFontOfSize(15); }

double titleHeightOf(const std::string& key) {
  return std::ceil(ui::TextMetrics::boundingSize(key, titleFont(), {OrderFillIncrementCell::kTitleWidth, 0}).height);
}

}  // namespace

// With 14 points above and below, a name measuring 18 points needs 46 and keeps the 48-point row,
// while one measuring 36 gets 64.
double OrderFillIncrementCell::rowHeightForKey(const std::string& key) {
  return std::max(kRowHeight, titleHeightOf(key) + 2 * kTitleMargin);
}

OrderFillIncrementCell::OrderFillIncrementCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier) {
  setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  auto row = addLabelledField(*contentView(), kTitleWidth);
  row.title->setFont(titleFont());
  row.title->setNumberOfLines(0);
  row.title->setTextColor(ui::Color::rgb255(74, 74, 74));
  row.field->setPlaceholder("必填");
  row.field->setReturnKeyType(ui::ReturnKeyType::Done);
  row.field->addTarget(this, &OrderFillIncrementCell::strTextFieldChanged, ui::ControlEvent::EditingChanged);
  row.field->addTarget(this, &OrderFillIncrementCell::hiddenKeyboard, ui::ControlEvent::EditingDidEndOnExit);
  titleLabel = row.title;
  strTextField = row.field;
  // The callback holds a bare this, so the destructor must take the observer off before the cell
  // goes.
  platform::NotificationCenter::defaultCenter().addObserver(this, kOrderFillLoginTextFieldResign,
                                                            [this](const platform::Notification&) { hiddenKeyboard(); });
}

OrderFillIncrementCell::~OrderFillIncrementCell() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

// A null item blanks both name and field. Layout is requested because the new name may wrap to a
// different number of lines.
void OrderFillIncrementCell::setNeedInfoModel(const std::shared_ptr<OrderIdIncrementNeedInfoModel>& item) {
  needInfoModel = item;
  if (auto title = titleLabel.lock()) title->setText(item ? item->Key.stringValue() : std::string());
  if (auto field = strTextField.lock()) field->setText(item ? item->Value.stringValue() : std::string());
  setNeedsLayout();
}

void OrderFillIncrementCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect content = contentView()->bounds();
  if (auto title = titleLabel.lock()) {
    const double height = std::max(20.0, titleHeightOf(title->text()));
    // In a 64-point row a 36-point name starts at 14, the same margin rowHeightForKey reserved.
    title->setFrame({kTitleLeft, (content.height() - height) / 2, kTitleWidth, height});
  }
  if (auto field = strTextField.lock()) {
    const double left = kTitleLeft + kTitleWidth;
    field->setFrame({left, (content.height() - kFieldHeight) / 2, std::max(0.0, content.width() - left - 15), kFieldHeight});
  }
}

void OrderFillIncrementCell::strTextFieldChanged() {
  auto item = needInfoModel.lock();
  auto field = strTextField.lock();
  if (!item || !field) return;
  // An emptied field is stored as no value, which the page's confirm check treats as unanswered.
  if (field->text().empty()) {
    item->Value = {};
  } else {
    item->Value = field->text();
  }
  // Reported only after the item holds the new answer, since the receiver reads it from there.
  if (auto target = delegate.lock()) target->RetrunOrderFillIncrementInfo(item);
}

void OrderFillIncrementCell::hiddenKeyboard() {
  if (auto field = strTextField.lock()) field->resignFirstResponder();
}

}  // namespace vorn
