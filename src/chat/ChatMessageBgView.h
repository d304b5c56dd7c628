#pragma once

#include <memory>
#include <string>

#include "platform/ui/Control.h"
#include "platform/ui/Forward.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/View.h"

namespace vorn {

// The speech bubble of a chat row: the stretched bubble image ("chatBg_isOwn" with the tail on
// the right for the user's own messages, "chatBg_isUnOwn" otherwise) around a text, a picture
// button or an order card. bgViewSize is the bubble's whole extent, content + 61 by + 40, which
// the cells use to place it. Main run loop only.
class ChatMessageBgView : public ui::View {
 public:
  std::shared_ptr<ui::ImageView> BgImageView;
  std::shared_ptr<ui::Label> textLabel;   // text bubbles
  std::shared_ptr<ui::Button> imageBtn;   // picture bubbles
  std::shared_ptr<ui::ImageView> imageView;  // declared, never set
  ui::Size bgViewSize;

  // A bubble of the text in the system font of 15 points, at most 0.6 of the screen wide.
  static std::shared_ptr<ChatMessageBgView> initWithText(const std::string& text, bool isOwn);
  // A bubble of a picture button of w x h whose touch-down runs `action`.
  static std::shared_ptr<ChatMessageBgView> initWithImageSize(double width, double height, bool isOwn,
                                                              ui::Control::Action action);
  // An empty bubble of content w x h (the order card puts its buttons in it).
  static std::shared_ptr<ChatMessageBgView> initWithContentSize(double width, double height, bool IsOwn);

  void configBgViewWithContentSize(double width, double height, bool WithIsOwn);

  std::string className() const override { return "ChatMessageBgView"; }
};

}  // namespace vorn
