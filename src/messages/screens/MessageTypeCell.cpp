#include "messages/screens/MessageTypeCell.h"

#include <string>

#include "foundation/DateHelper.h"
#include "messages/records/MessageItem.h"
#include "messages/screens/MessageBaseCell.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace vorn {

namespace {
constexpr double kDotSize = 9;
}  // namespace

MessageTypeCell::MessageTypeCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {
  auto& content = *contentView();
  headImage = MessageBaseCell::part<ui::ImageView>(content, "headImage", {10, 10, 44, 44});
  mainTitle = MessageBaseCell::part<ui::Label>(content, "mainTitle", {64, 10, 150, 22});
  timeLabel = MessageBaseCell::part<ui::Label>(content, "timeLabel", {214, 10, 96, 22});
  timeLabel->setTextAlignment(ui::TextAlignment::Right);
  subTitle = MessageBaseCell::part<ui::Label>(content, "subTitle", {64, 34, 246, 20});
  stateView = MessageBaseCell::part<ui::View>(content, "stateView", {50, 6, kDotSize, kDotSize});
  stateView->setBackgroundColor(ui::Color::redColor());
  stateView->setCornerRadius(kDotSize / 2);
  stateView->setHidden(true);
}

void MessageTypeCell::loadDataWithViewModel(const MessageItem& item) {
  mainTitle->setText(item.itemName);
  subTitle->setText(item.lastMessageContent);
  timeLabel->setText(item.time ? DateHelper::formattedTime(*item.time) : std::string());
  headImage->setImage(ui::Image::imageNamed("Message_Type_Cell_" + std::to_string(item.category)));
  setIsHaveNewMessage(item.isHavedNewMessage);
}

void MessageTypeCell::setIsHaveNewMessage(bool isNew) { stateView->setHidden(!isNew); }

}  // namespace vorn
