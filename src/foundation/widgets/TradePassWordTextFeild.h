#pragma once

#include <memory>

#include "platform/ui/Forward.h"
#include "platform/ui/TextField.h"

namespace vorn {

// The entry of six-digit secret codes (trade and payment passwords, unlock codes). The field
// keeps the typed digits; a cover laid over it in its superview hides them and shows one dot
// per digit. The field neither filters nor counts: its owner accepts digits only, at most six,
// and reports the length with setTextLength on every change. Main run loop only.
class TradePassWordTextFeild : public ui::TextField {
 public:
  static constexpr long kCoverTag = 199;
  static constexpr long kFirstDotTag = 201;
  static constexpr int kDots = 6;
  static constexpr double kDotSize = 10;

  using ui::TextField::TextField;

  // The cover, tag 199; made by setType. Owners move it (centre it on the field).
  std::shared_ptr<ui::ImageView> converView;

  long long type() const { return type_; }
  long long textLength() const { return textLength_; }

  // Builds the cover over the field ("TradeTextFeildCoverImage1" for 0, "…2" for 1, no image
  // otherwise) with its six hidden dots. Call once, after the field has its superview and frame.
  void setType(long long type);
  // Shows the first n dots (at most six), hides the others.
  void setTextLength(long long n);
  // The cover's tap: the keyboard for the hidden field. (A finger's tap on the field stays the
  // field's own.)
  using ui::TextField::tap;
  void tap(ui::GestureRecognizer& sender);

  // The owners' filter: a change is let through when the text followed by what is typed is at
  // most six digits (so deleting always is).
  static bool acceptsInput(const std::string& text, const std::string& typed);

  std::string className() const override { return "TradePassWordTextFeild"; }
  // What the user sees: one dot per digit under the cover, never the digits.
  void describe(ui::ViewDescription& d) const override;
  std::string shownTitle() const override { return {}; }

 private:
  void configCharcters();

  long long type_ = 0;
  long long textLength_ = 0;
};

}  // namespace vorn
