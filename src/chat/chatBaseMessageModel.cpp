/*
 * Fills a chat row from a message, a refused message or a date, settling its kind, its text and
 * its height in one go. Heights are fixed margins added to a thumbnail's height or to a text
 * measured at the bubble's content width. The loaders set only the fields of their own kind and do
 * not clear the others.
 */
#include "chat/chatBaseMessageModel.h"

#include <limits>

#include "chat/ConvertToCommonEmoticonsHelper.h"
#include "foundation/DateHelper.h"
#include "foundation/OperationHelp.h"
#include "platform/outside/InstantMessaging.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"

namespace vorn {

namespace {

constexpr double kOwnPictureMargin = 40;     // 10 + 30 around the thumbnail
constexpr double kReceivedPictureHeight = 140;  // the 100-point placeholder bubble and its margins
constexpr double kCardMargin = 82;           // 10 + 20 + 12 + 10 + 30
constexpr double kTextMargin = 40;           // 10 + 30
constexpr double kTimeRowHeight = 25;

}  // namespace

// A screen 375 points wide gives 225.
double chatBaseMessageModel::contentWidth() { return ui::screenWidth() * 0.6; }

double chatBaseMessageModel::textHeight(const std::string& text) {
  // The width is fixed and the height left unbounded, so the text wraps and the result is its full
  // height.
  return ui::TextMetrics::boundingSize(text, ui::Font::systemFontOfSize(15),
                                       ui::Size{contentWidth(), std::numeric_limits<double>::max()})
      .height;
}

void chatBaseMessageModel::loadDataWithEMMessage(const std::shared_ptr<platform::outside::IMMessage>& message,
                                                 bool WithIsOwnMsg) {
  using platform::outside::IMMessageBodyType;
  // Set before the checks below, so a row whose message has no usable body still keeps the message
  // and its side.
  emmessage = message;
  isOwnMessage = WithIsOwnMsg;
  if (!message || message->messageBodies.empty() || !message->messageBodies.front()) return;
  const auto& body = *message->messageBodies.front();
  const platform::Value& ext = message->ext;
  if (body.type == IMMessageBodyType::Image) {
    messageType = kImage;
    // An own thumbnail 120 points high gives a row of 160. A received picture gets a fixed height
    // that does not depend on its thumbnail.
    cellHeight = WithIsOwnMsg ? body.thumbnail.height + kOwnPictureMargin : kReceivedPictureHeight;
  } else if (body.type == IMMessageBodyType::Text && !ext["OrderId"].stringValue().empty()) {
    messageType = kOrderCard;
    orderId = ext["OrderId"].stringValue();
    serverType = ext["ServiceType"];
    const std::string game = OperationHelp::getGameInfo(ext["GameName"].stringValue(), ext["AreaName"].stringValue(),
                                                        ext["ServerName"].stringValue(), "", "/");
    // A card of the agent's without a name or a price shows them empty.
    totalStr = ext["Name"].stringValue() + " \n游戏区服:" + game + "\n价格:￥" + ext["TotalPrice"].stringValue();
    // Measured from the finished text, whose line breaks and wrapped lines all count towards the
    // height.
    cellHeight = textHeight(totalStr) + kCardMargin;
  } else if (body.type == IMMessageBodyType::Text) {
    messageType = kText;
    // The codes are converted before measuring because a code and its emoji differ in width and
    // could wrap differently.
    chatTextContent = ConvertToCommonEmoticonsHelper::convertToSystemEmoticons(body.text);
    cellHeight = textHeight(chatTextContent) + kTextMargin;
  }
}

void chatBaseMessageModel::loadNoticeOfRefusedMessage(const std::shared_ptr<platform::outside::IMMessage>& message) {
  using platform::outside::IMMessageBodyType;
  messageType = kNotice;
  // Kept here and not in emmessage, which this loader leaves alone.
  refusedMessage = message;
  const bool picture = message && !message->messageBodies.empty() && message->messageBodies.front() &&
                       message->messageBodies.front()->type == IMMessageBodyType::Image;
  // A missing message, or one without a body, gets the general wording.
  timeStr = picture ? kPictureRefused : kMessageRefused;
  cellHeight = kTimeRowHeight;
}

void chatBaseMessageModel::loadDataWithDate(platform::Date date) {
  messageType = kTime;
  timeStr = DateHelper::formattedDateDescription(date);
  timeInterval = date.seconds;
  cellHeight = kTimeRowHeight;
}

}  // namespace vorn
