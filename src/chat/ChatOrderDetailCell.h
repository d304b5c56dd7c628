#pragma once

#include "chat/ChatBaseCell.h"

namespace vorn {

// A chat row of an order card: a bubble on the right, whoever sent it, holding the card's text
// and the link "点击跳转详情"; either opens the order. Main run loop only.
class ChatOrderDetailCell : public ChatBaseCell {
 public:
  static constexpr const char* kIdentifier = "ChatOrderDetailCell";
  ChatOrderDetailCell() : ChatBaseCell(kIdentifier) {}

  void loadWithMessage(const std::shared_ptr<chatBaseMessageModel>& message,
                       const std::shared_ptr<ChatBaseCellDelegateMothod>& WithActionDelegate) override;
  void orderDetailClick();
  std::string className() const override { return kIdentifier; }
};

}  // namespace vorn
