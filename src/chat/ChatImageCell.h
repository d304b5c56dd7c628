#pragma once

#include "chat/ChatBaseCell.h"

namespace vorn {

// A chat row of a picture: a bubble of the thumbnail's size showing the thumbnail on the
// device; an agent's picture whose thumbnail is not there yet shows an empty 100 x 100 bubble
// that fills in when the download ends, if the cell still shows that message. A touch on the
// picture opens it. Main run loop only.
class ChatImageCell : public ChatBaseCell {
 public:
  static constexpr const char* kIdentifier = "ChatImageCell";
  static constexpr double kPlaceholderSide = 100;
  ChatImageCell() : ChatBaseCell(kIdentifier) {}

  void loadWithMessage(const std::shared_ptr<chatBaseMessageModel>& message,
                       const std::shared_ptr<ChatBaseCellDelegateMothod>& WithActionDelegate) override;
  void imageClick();
  std::string className() const override { return kIdentifier; }
};

}  // namespace vorn
