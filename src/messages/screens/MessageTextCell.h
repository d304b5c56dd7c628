#pragma once

#include "messages/screens/MessageBaseCell.h"
#include "platform/ui/Forward.h"

namespace vorn {

// The order-state card of an order message: the state as a title and a stamp, the order number,
// the message and the time of the change. Main run loop only.
class MessageTextCell : public MessageBaseCell {
 public:
  static constexpr const char* kIdentifier = "MessageTextCell";
  MessageTextCell();

  std::shared_ptr<ui::View> backView;
  std::shared_ptr<ui::Label> title;
  std::shared_ptr<ui::Label> itemDescription;
  std::shared_ptr<ui::Label> date;
  std::shared_ptr<ui::ImageView> orderStateImage;
  std::shared_ptr<ui::Label> itemDetail1;
  std::shared_ptr<ui::ImageView> itemDetail2;  // never filled
  double cornerRadius = 5;
  ui::Color bgViewBorderColor = ui::Color::rgb255(215, 217, 215);

  void setModel(const std::shared_ptr<platform::data::ManagedObject>& model) override;
  void layoutSubviews() override;

 private:
  // Lays the card out at the row's width: the date at its right edge, the texts clear of the stamp.
  void layoutCard();
};

}  // namespace vorn
