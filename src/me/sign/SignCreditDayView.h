#pragma once

#include <memory>

#include "platform/ui/Forward.h"
#include "platform/ui/View.h"

namespace vorn {

// One day marker of the sign-in card: a rounded grey frame (`cornerView`, which takes the orange
// highlight of the day to collect) and a success tick (`successIcon`, hidden until the day is
// collected) over its lower right corner. Main run loop only.
class SignCreditDayView : public ui::View {
 public:
  explicit SignCreditDayView(const ui::Rect& frame = {});

  std::shared_ptr<ui::View> cornerView;
  std::shared_ptr<ui::ImageView> successIcon;

  // The frame's border: grey, or orange for the day to collect.
  void setHighlighted(bool highlighted);
  bool isHighlighted() const { return highlighted_; }

  // "next" among the flags while it is the day to collect.
  void describe(ui::ViewDescription& d) const override;

 private:
  bool highlighted_ = false;
};

}  // namespace vorn
