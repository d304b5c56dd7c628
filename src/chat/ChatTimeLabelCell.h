#pragma once

#include "chat/ChatBaseCell.h"
#include "platform/ui/Forward.h"

namespace vorn {

// A chat time row: the short text of its date, centred; a notice row's text the same way. Main
// run loop only.
class ChatTimeLabelCell : public ChatBaseCell {
 public:
  static constexpr const char* kIdentifier = "ChatTimeLabelCell";
  ChatTimeLabelCell();

  std::weak_ptr<ui::Label> timeLabel;

  void loadWithMessage(const std::shared_ptr<chatBaseMessageModel>& message,
                       const std::shared_ptr<ChatBaseCellDelegateMothod>& WithActionDelegate) override;
  void layoutSubviews() override;
  std::string className() const override { return kIdentifier; }

 private:
  std::shared_ptr<ui::Label> label_;
};

}  // namespace vorn
