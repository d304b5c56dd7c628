#pragma once

#include "messages/screens/MessageBaseCell.h"
#include "platform/ui/Forward.h"

namespace vorn {

// The account-unlock request of an order-assistant message: the order, the way of unlocking as
// an icon, the message (greyer once read) and its time. Main run loop only.
class MessageOrderAssistantCell : public MessageBaseCell {
 public:
  static constexpr const char* kIdentifier = "MessageOrderAssistantCell";
  MessageOrderAssistantCell();

  std::shared_ptr<ui::View> backView;
  std::shared_ptr<ui::Label> messageTime;
  std::shared_ptr<ui::Label> messageTitle;
  std::shared_ptr<ui::Label> messageContent;
  std::shared_ptr<ui::ImageView> messageIcon;
  double cutLineLayoutH = 0.5;  // height of the separator under the title

  void setModel(const std::shared_ptr<platform::data::ManagedObject>& model) override;
  void layoutSubviews() override;
  ui::Size sizeThatFits(ui::Size size) const override;

 private:
  void layoutCard();
  std::shared_ptr<ui::View> cutLine_;
};

}  // namespace vorn
