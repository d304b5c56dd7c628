/*
 * Shows a centred line of small grey text between messages. The label is made once and kept for
 * the cell's life, and loading only swaps its text.
 */
#include "chat/ChatTimeLabelCell.h"

#include "chat/chatBaseMessageModel.h"
#include "foundation/DateHelper.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

namespace vorn {

ChatTimeLabelCell::ChatTimeLabelCell() : ChatBaseCell(kIdentifier) {
  label_ = std::make_shared<ui::Label>();
  label_->setName("timeLabel");
  label_->setFont(ui::Font::systemFontOfSize(12));
  label_->setTextColor(ui::Color::rgb255(153, 153, 153));
  label_->setTextAlignment(ui::TextAlignment::Center);
  contentView()->addSubview(label_);
  // The cell owns the label through label_; this weak member only lends it out.
  timeLabel = label_;
}

void ChatTimeLabelCell::loadWithMessage(const std::shared_ptr<chatBaseMessageModel>& message,
                                        const std::shared_ptr<ChatBaseCellDelegateMothod>& WithActionDelegate) {
  ChatBaseCell::loadWithMessage(message, WithActionDelegate);
  // A time row formats timeInterval, while a notice row shows timeStr as it is. Any other type, or
  // a null message, leaves the text unchanged.
  if (message && message->messageType == chatBaseMessageModel::kTime)
    label_->setText(DateHelper::formattedTime(platform::Date{message->timeInterval}));
  if (message && message->messageType == chatBaseMessageModel::kNotice) label_->setText(message->timeStr);
}

void ChatTimeLabelCell::layoutSubviews() {
  ChatBaseCell::layoutSubviews();
  label_->setFrame(bounds());
}

}  // namespace vorn
