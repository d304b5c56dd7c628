/*
 * Hides a code field behind a cover that shows dots in place of digits. setType makes the cover,
 * fills it with hidden dots through configCharcters and places it above the field; setTextLength
 * then reveals as many dots as the owner reports. Since the cover lies over the field, its own
 * recogniser passes a tap on by making the field first responder.
 */
#include "foundation/widgets/TradePassWordTextFeild.h"

#include "foundation/HandleHelp.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Utf16.h"

#include <algorithm>

namespace vorn {

void TradePassWordTextFeild::setType(long long type) {
  type_ = type;
  if (converView) converView->removeFromSuperview();
  const ui::Rect fieldFrame = frame();
  converView = std::make_shared<ui::ImageView>(
      ui::Rect(fieldFrame.origin.x, fieldFrame.origin.y, fieldFrame.size.width + 4, fieldFrame.size.height + 4));
  converView->setTag(kCoverTag);
  converView->setName("converView");
  if (type == 0) {
    converView->setImage(ui::Image::imageNamed("TradeTextFeildCoverImage1"));
  } else if (type == 1) {
    converView->setImage(ui::Image::imageNamed("TradeTextFeildCoverImage2"));
  }
  auto recognizer = std::make_shared<ui::TapGestureRecognizer>();
  // The header also brings in the base class's tap, so the cast is needed to pick the overload
  // that takes a recogniser.
  recognizer->addTarget(this, static_cast<void (TradePassWordTextFeild::*)(ui::GestureRecognizer&)>(&TradePassWordTextFeild::tap));
  converView->addGestureRecognizer(recognizer);
  converView->setUserInteractionEnabled(true);
  // The cover is 4 points larger than the field each way, so sharing its centre lets it overlap by
  // 2 on each side.
  converView->setCenter(center());
  setClipsToBounds(true);
  // The cover is a sibling of the field, not a child, so without a superview it is built but not
  // shown.
  if (auto parent = superview()) parent->insertSubviewAbove(converView, this);
  configCharcters();
}

void TradePassWordTextFeild::configCharcters() {
  const ui::Size cover = converView->frame().size;
  const double sixth = cover.width / kDots;
  for (int i = 0; i < kDots; ++i) {
    auto dot = std::make_shared<ui::View>(ui::Rect(0, 0, kDotSize, kDotSize));
    // Each dot sits in the middle of its sixth of the cover: at a width of 300 the centres are at
    // 25, 75 and so on up to 275, all 2 points below the middle.
    dot->setCenter(ui::Point{sixth / 2 + i * sixth, cover.height / 2 + 2});
    dot->setBackgroundColor(ui::Color::blackColor());
    dot->setCornerRadius(kDotSize / 2);
    dot->setHidden(true);
    dot->setTag(kFirstDotTag + i);
    converView->addSubview(dot);
  }
}

void TradePassWordTextFeild::setTextLength(long long n) {
  // The length is kept even when there is no cover to show it on.
  textLength_ = n;
  if (!converView) return;
  for (int i = 0; i < kDots; ++i) {
    auto dot = converView->viewWithTag(kFirstDotTag + i);
    if (!dot) continue;
    if (i < n) {
      dot->setHidden(false);
      const ui::Rect f = dot->frame();
      dot->setFrame(ui::Rect(f.origin.x, f.origin.y, kDotSize, kDotSize));
      dot->setBackgroundColor(ui::Color::blackColor());
    } else {
      dot->setHidden(true);
    }
  }
  converView->setNeedsDisplay();
}

bool TradePassWordTextFeild::acceptsInput(const std::string& text, const std::string& typed) {
  // The check covers the whole resulting text, so digits already entered count towards the limit.
  return HandleHelp::checkInputSmsCode(text + typed);
}

void TradePassWordTextFeild::tap(ui::GestureRecognizer&) { becomeFirstResponder(); }

void TradePassWordTextFeild::describe(ui::ViewDescription& d) const {
  ui::TextField::describe(d);
  std::string dots;
  for (std::size_t i = 0, n = ui::utf16::characters(text()).size(); i < n; ++i) dots += "•";
  // Set after the base description has run, so the dots replace any text it put there.
  d.text = dots;
  if (std::find(d.flags.begin(), d.flags.end(), "secure") == d.flags.end()) d.flags.insert(d.flags.begin(), "secure");
}

}  // namespace vorn
