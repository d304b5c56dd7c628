#pragma once

#include <memory>
#include <string>

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Date.h"
#include "platform/core/Value.h"

namespace platform::outside {
class IMMessage;
}

namespace vorn {

// One row of the customer-service chat: a message (text, picture or order card) or a time row.
// It decides the row's kind, the text it shows and its height once, when it is filled; the
// cells draw it and the picture viewer reads its message. Main run loop only.
class chatBaseMessageModel : public BaseDataModel {
 public:
  // Row kinds (messageType).
  static constexpr long long kText = 0;
  static constexpr long long kImage = 1;
  static constexpr long long kOrderCard = 2;
  static constexpr long long kTime = 3;
  // A line of the chat's own under a message that can never be sent, saying so.
  static constexpr long long kNotice = 4;
  static constexpr const char* kPictureRefused = "这张图片无法发送，请选择其他图片";
  static constexpr const char* kMessageRefused = "这条消息无法发送";

  std::shared_ptr<platform::outside::IMMessage> emmessage;  // none for a time row or a notice
  std::shared_ptr<platform::outside::IMMessage> refusedMessage;  // a notice: the message it tells of
  bool isOwnMessage = false;
  long long messageType = kText;
  std::string timeStr;        // time row: the relative description of its date; notice: its text
  double timeInterval = 0;    // time row: its date, seconds since 1970
  double cellHeight = 0;
  std::string chatTextContent;  // text row: the text with emoticon codes turned into emoji
  std::string orderId;          // order card: extension "OrderId"
  platform::Value serverType;   // order card: extension "ServiceType"
  std::string totalStr;         // order card: the text the card shows

  // A row of the message: a picture (own: its thumbnail's height + 40, received: 140), an order
  // card (a text whose extension holds a non-empty "OrderId"), else a text. A body of another
  // kind leaves a text row with no text and no height.
  void loadDataWithEMMessage(const std::shared_ptr<platform::outside::IMMessage>& message, bool WithIsOwnMsg);
  // A time row of the date: 25 points high.
  void loadDataWithDate(platform::Date date);
  // The notice row of a message that can never be sent (its `refusal` set): 25 points high, the
  // message kept to tell which it follows.
  void loadNoticeOfRefusedMessage(const std::shared_ptr<platform::outside::IMMessage>& message);

  // The height a label of the system font of 15 points needs for the text, at most 0.6 of the
  // screen's width wide.
  static double textHeight(const std::string& text);
  // 0.6 of the screen's width: the widest a bubble's content gets.
  static double contentWidth();
};

}  // namespace vorn
