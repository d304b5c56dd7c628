#pragma once

#include "chat/ChatBaseCell.h"

namespace vorn {

// A chat row of text: the bubble of the row's text (emoticons already shown as emoji), on the
// right for the user's own message. Main run loop only.
class ChatTextCell : public ChatBaseCell {
 public:
  static constexpr const char* kIdentifier = "ChatTextCell";
  ChatTextCell() : ChatBaseCell(kIdentifier) {}

  void loadWithMessage(const std::shared_ptr<chatBaseMessageModel>& message,
                       const std::shared_ptr<ChatBaseCellDelegateMothod>& WithActionDelegate) override;
  std::string className() const override { return kIdentifier; }
};

}  // namespace vorn
