#include "messages/screens/MessageTextCell.h"

#include "messages/records/MessageDataModel.h"
#include "platform/core/Json.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace vorn {

MessageTextCell::MessageTextCell() : MessageBaseCell(kIdentifier) {
  backView = part<ui::View>(*contentView(), "backView", {10, 10, 300, 150});
  title = part<ui::Label>(*backView, "title", {10, 10, 200, 20});
  date = part<ui::Label>(*backView, "date", {200, 10, 90, 20});
  // Kept to the card's right margin: a longer date grows to the left.
  date->setTextAlignment(ui::TextAlignment::Right);
  itemDetail1 = part<ui::Label>(*backView, "itemDetail1", {10, 40, 280, 20});
  itemDescription = part<ui::Label>(*backView, "itemDescription", {10, 70, 280, 60});
  orderStateImage = part<ui::ImageView>(*backView, "orderStateImage", {230, 40, 60, 60});
  itemDetail2 = part<ui::ImageView>(*backView, "itemDetail2", {10, 130, 20, 20});
  MessageCardFrame{cornerRadius, bgViewBorderColor}.apply(*backView);
}

void MessageTextCell::setModel(const std::shared_ptr<platform::data::ManagedObject>& model) {
  auto message = std::dynamic_pointer_cast<MessageDataModel>(model);
  if (!message) return;
  date->setText(dayText(*message));
  if (message->msgCategory() != 2) {
    title->setText(message->title().value_or(""));
    itemDescription->setText(message->content().value_or(""));
    return;
  }
  const auto parameters = parametersOf(*message);
  const auto type = parameters.find("type");
  const auto updateTime = parameters.find("updateTime");
  const auto orderId = parameters.find("orderId");
  if (updateTime != parameters.end()) date->setText(textOf(*updateTime));
  orderStateImage->setHidden(false);
  itemDetail1->setText("订单号:" + (orderId != parameters.end() ? textOf(*orderId) : std::string()));
  itemDescription->setText(message->content().value_or(""));
  switch (type != parameters.end() ? integerOf(*type) : 0) {
    case 1:
      title->setText("待付款");
      orderStateImage->setImage(nullptr);
      break;
    case 2:
      title->setText("已付款");
      orderStateImage->setImage(nullptr);
      break;
    case 3:
      title->setText("交易成功");
      orderStateImage->setImage(ui::Image::imageNamed("Order_StatusSuccess"));
      break;
    case 4:
      title->setText("交易取消");
      orderStateImage->setImage(ui::Image::imageNamed("Order_StatusFail"));
      break;
    default:
      // An unknown state keeps the title the cell showed before.
      orderStateImage->setHidden(true);
      break;
  }
}

}  // namespace vorn
