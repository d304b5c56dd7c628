#pragma once

#include "messages/screens/MessageBaseCell.h"
#include "platform/ui/Forward.h"

namespace vorn {

// The card of a news message with one article: its picture, title and summary, and the day.
// Main run loop only.
class MessageSingleImageCell : public MessageBaseCell {
 public:
  static constexpr const char* kIdentifier = "MessageSingleImageCell";
  MessageSingleImageCell();

  std::shared_ptr<ui::View> backView;
  std::shared_ptr<ui::ImageView> image;
  std::shared_ptr<ui::Label> imageDescription;
  std::shared_ptr<ui::Label> itemDescription;
  std::shared_ptr<ui::Label> date;
  double cornerRadius = 5;
  ui::Color bgViewBorderColor = ui::Color::rgb255(215, 217, 215);

  void setModel(const std::shared_ptr<platform::data::ManagedObject>& model) override;
};

}  // namespace vorn
