#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace vorn {

class ChatBaseCell;
class ChatMessageBgView;
class chatBaseMessageModel;

// What the chat cells ask of their screen: 0 resend the row's message, 1 open its picture,
// 2 open its order.
class ChatBaseCellDelegateMothod {
 public:
  static constexpr long long kResend = 0;
  static constexpr long long kOpenPicture = 1;
  static constexpr long long kOpenOrder = 2;

  virtual ~ChatBaseCellDelegateMothod() = default;
  virtual void activeWithAction(long long action, const std::shared_ptr<chatBaseMessageModel>& ChatBaseMessageModel,
                                ChatBaseCell& Cell) = 0;
};

// The base of the chat's cells: it holds the row and the screen weakly, places a bubble on the
// row's side (tag 200) and beside an own bubble the delivery mark (tag 201): a spinner while
// the message is on its way, a resend button once it failed, nothing once delivered, and the
// failed mark without the button when it can never be sent (a notice row below it says why). A cell
// never holds more than one of each; everything is rebuilt from the row at every load. Main
// run loop only.
class ChatBaseCell : public ui::TableViewCell {
 public:
  static constexpr long kBubbleTag = 200;
  static constexpr long kStateTag = 201;
  // Kinds of the delivery mark.
  static constexpr int kResendMark = 0;
  static constexpr int kSpinnerMark = 1;
  static constexpr int kNoMark = 2;
  static constexpr int kFailedMark = 3;

  explicit ChatBaseCell(const std::string& reuseIdentifier);

  std::weak_ptr<chatBaseMessageModel> chatBaseModel;
  std::weak_ptr<ChatBaseCellDelegateMothod> actionDelegate;

  // Takes the row and the delegate; each kind of cell then builds its content.
  virtual void loadWithMessage(const std::shared_ptr<chatBaseMessageModel>& message,
                               const std::shared_ptr<ChatBaseCellDelegateMothod>& WithActionDelegate);
  // Rebuilds the delivery mark of that kind beside the bubble; nothing without a bubble.
  void showDetailStateView(int kind);
  // The resend button: a message on its way again shows its spinner instead; a failed one is
  // sent again by the screen.
  void resendMessageClick();

  void awakeFromNib() override;

 protected:
  // Puts the bubble in the place of the one before, on the row's side, then the mark of the
  // row message's delivery state.
  void placeBubble(const std::shared_ptr<ChatMessageBgView>& bubble, bool onTheRight);
  void showMarkForDeliveryState();
  void tellDelegate(long long action);
};

}  // namespace vorn
