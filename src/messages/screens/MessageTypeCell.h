#pragma once

#include <memory>

#include "platform/ui/Forward.h"
#include "platform/ui/TableViewCell.h"

namespace vorn {

class MessageItem;

// One row of the message centre: the category's picture and name, its newest message and that
// message's time, and a red dot while the category holds something new. The newest message
// shows whole: it wraps across the row's width and the row grows by its lines beyond the first.
// Main run loop only.
class MessageTypeCell : public ui::TableViewCell {
 public:
  static constexpr const char* kIdentifier = "MessageTypeCell";
  static constexpr double kHeight = 64;

  MessageTypeCell();

  std::shared_ptr<ui::ImageView> headImage;
  std::shared_ptr<ui::Label> mainTitle;
  std::shared_ptr<ui::Label> subTitle;
  std::shared_ptr<ui::Label> timeLabel;
  std::shared_ptr<ui::View> stateView;

  void loadDataWithViewModel(const MessageItem& item);
  void setIsHaveNewMessage(bool isNew);
  void layoutSubviews() override;

  // The row's height for the item on a table of that width.
  static double heightForItem(const MessageItem& item, double width);
};

}  // namespace vorn
