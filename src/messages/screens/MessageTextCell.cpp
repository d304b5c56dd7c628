#include "messages/screens/MessageTextCell.h"

#include <algorithm>

#include "messages/records/MessageDataModel.h"
#include "platform/core/Json.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace vorn {

namespace {

constexpr double kTextCardMargin = 10;  // around the card in the row (not below it), and inside the card
constexpr double kStampSide = 60;
constexpr int kMessageLines = 4;

}  // namespace

MessageTextCell::MessageTextCell() : MessageBaseCell(kIdentifier) {
  backView = part<ui::View>(*contentView(), "backView", {10, 10, 300, 150});
  title = part<ui::Label>(*backView, "title", {10, 10, 200, 20});
  date = part<ui::Label>(*backView, "date", {200, 10, 90, 20});
  // Kept to the card's right margin: a longer date grows to the left.
  date->setTextAlignment(ui::TextAlignment::Right);
  itemDetail1 = part<ui::Label>(*backView, "itemDetail1", {10, 40, 280, 20});
  // The message wraps, down to the card's foot: the row's height is fixed, so four lines show and
  // a longer message ends in "…".
  itemDescription = part<ui::Label>(*backView, "itemDescription", {10, 70, 280, 60});
  itemDescription->setNumberOfLines(kMessageLines);
  itemDescription->setFont(ui::Font::systemFontOfSize(14));
  orderStateImage = part<ui::ImageView>(*backView, "orderStateImage", {230, 40, kStampSide, kStampSide});
  // Never filled: hidden, so that it takes no room from the message above it.
  itemDetail2 = part<ui::ImageView>(*backView, "itemDetail2", {10, 130, 20, 20});
  itemDetail2->setHidden(true);
  MessageCardFrame{cornerRadius, bgViewBorderColor}.apply(*backView);
}

void MessageTextCell::layoutSubviews() {
  MessageBaseCell::layoutSubviews();
  layoutCard();
}

void MessageTextCell::layoutCard() {
  // The card is as wide as the row less its margins (its height is the row's, which is fixed).
  const ui::Rect row = contentView()->bounds();
  const ui::Rect was = backView->frame();
  backView->setFrame({kTextCardMargin, kTextCardMargin, std::max(0.0, row.width() - 2 * kTextCardMargin), was.height()});
  const double right = backView->bounds().maxX() - kTextCardMargin;
  // The date keeps to the card's right edge at its text's width, the state has the room before it.
  const double dateWidth = date->sizeThatFits({}).width;
  date->setFrame({right - dateWidth, 10, dateWidth, 20});
  title->setFrame({kTextCardMargin, 10, std::max(0.0, right - dateWidth - 2 * kTextCardMargin), 20});
  orderStateImage->setFrame({right - kStampSide, 40, kStampSide, kStampSide});
  // The order number and the message keep clear of the state's stamp where one shows.
  const bool stamped = !orderStateImage->isHidden() && orderStateImage->image();
  const double textRight = stamped ? orderStateImage->frame().minX() - kTextCardMargin : right;
  const double textWidth = std::max(0.0, textRight - kTextCardMargin);
  itemDetail1->setFrame({kTextCardMargin, 40, textWidth, 20});
  itemDescription->setFrame({kTextCardMargin, 70, textWidth, 60});
}

void MessageTextCell::setModel(const std::shared_ptr<platform::data::ManagedObject>& model) {
  auto message = std::dynamic_pointer_cast<MessageDataModel>(model);
  if (!message) return;
  date->setText(dayText(*message));
  if (message->msgCategory() != 2) {
    title->setText(message->title().value_or(""));
    itemDescription->setText(message->content().value_or(""));
    layoutCard();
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
  layoutCard();
}

}  // namespace vorn
