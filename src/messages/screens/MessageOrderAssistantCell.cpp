#include "messages/screens/MessageOrderAssistantCell.h"

#include <algorithm>

#include "foundation/DateHelper.h"
#include "messages/records/MessageDataModel.h"
#include "platform/core/Json.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace vorn {

namespace {

const char* unlockImageName(long long unlockType) {
  switch (unlockType) {
    case 1: return "UserUnlockType_Ravelin";
    case 2: return "UserUnlockType_MobileSms";
    case 3: return "UserUnlockType_Butler";
    case 4: return "UserUnlockType_QuickVerify";
    case 5: return "UserUnlockType_MobileToken";
    default: return nullptr;
  }
}

constexpr double kContentTop = 60;   // of the message inside the card
constexpr double kCardMargin = 10;   // around the card in the row (not below it), and inside the card
constexpr double kContentFoot = 20;  // the card's room below its message
constexpr double kTitleTimeGap = 8;  // between the order number and the time

}  // namespace

MessageOrderAssistantCell::MessageOrderAssistantCell() : MessageBaseCell(kIdentifier) {
  backView = part<ui::View>(*contentView(), "backView", {10, 10, 300, 120});
  messageIcon = part<ui::ImageView>(*backView, "messageIcon", {10, 10, 30, 30});
  messageTitle = part<ui::Label>(*backView, "messageTitle", {50, 10, 160, 30});
  // A long order number beside a day's date shrinks rather than lose its last digits.
  messageTitle->setAdjustsFontSizeToFitWidth(true);
  messageTime = part<ui::Label>(*backView, "messageTime", {210, 10, 80, 30});
  cutLine_ = part<ui::View>(*backView, "cutLine", {10, 50, 280, cutLineLayoutH});
  messageContent = part<ui::Label>(*backView, "messageContent", {10, kContentTop, 280, 50});
  messageContent->setNumberOfLines(0);
}

void MessageOrderAssistantCell::setModel(const std::shared_ptr<platform::data::ManagedObject>& model) {
  auto message = std::dynamic_pointer_cast<MessageDataModel>(model);
  if (!message) return;
  const auto time = message->time();
  messageTime->setText(time ? DateHelper::formattedTime(*time) : std::string());
  messageContent->setText(message->content().value_or(""));
  layoutCard();
  messageContent->setTextColor(message->isRead() ? ui::Color::colorWithWhite(154 / 255.0)
                                                 : ui::Color::colorWithWhite(74 / 255.0));
  const auto parameters = parametersOf(*message);
  const auto orderId = parameters.find("orderId");
  messageTitle->setText("订单号：" + (orderId != parameters.end() ? textOf(*orderId) : std::string()));
  const auto unlockType = parameters.find("unlockType");
  const char* icon = unlockImageName(unlockType != parameters.end() ? integerOf(*unlockType) : 0);
  messageIcon->setImage(icon ? ui::Image::imageNamed(icon) : nullptr);
}

void MessageOrderAssistantCell::layoutSubviews() {
  MessageBaseCell::layoutSubviews();
  layoutCard();
}

void MessageOrderAssistantCell::layoutCard() {
  // The card fills the row below its top margin, as high as the row the message made it, and the
  // message fills the card below the separator: nothing of it lies under the next row.
  const ui::Rect row = contentView()->bounds();
  backView->setFrame({kCardMargin, kCardMargin, std::max(0.0, row.width() - 2 * kCardMargin),
                      std::max(0.0, row.height() - kCardMargin)});
  const ui::Rect card = backView->bounds();
  const double inner = std::max(0.0, card.width() - 2 * kCardMargin);
  // The time keeps to the card's right edge at its text's width, and the order number has the
  // room up to it, apart from it: a day ("2026-12-11") is wider than a time of today.
  const double timeWidth = messageTime->sizeThatFits({}).width;
  const double right = card.maxX() - kCardMargin;
  messageTime->setFrame({right - timeWidth, 10, timeWidth, 30});
  const double titleLeft = messageTitle->frame().minX();
  messageTitle->setFrame({titleLeft, 10, std::max(0.0, right - timeWidth - kTitleTimeGap - titleLeft), 30});
  cutLine_->setFrame({kCardMargin, 50, inner, cutLineLayoutH});
  messageContent->setFrame({kCardMargin, kContentTop, inner, std::max(0.0, card.height() - kContentTop - kContentFoot)});
}

ui::Size MessageOrderAssistantCell::sizeThatFits(ui::Size size) const {
  // The card grows with its message: the card's top margin, the message's top in the card, the
  // message wrapped at the card's inner width, and the card's room below it.
  const double width = std::max(0.0, size.width - 4 * kCardMargin);
  const double textHeight = messageContent->sizeThatFits({width, 10000}).height;
  return {size.width, kCardMargin + kContentTop + textHeight + kContentFoot};
}

}  // namespace vorn
