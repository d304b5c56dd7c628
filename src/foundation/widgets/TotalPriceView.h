#pragma once

#include <functional>
#include <memory>

#include "foundation/widgets/Forward.h"
#include "platform/ui/Forward.h"
#include "platform/ui/View.h"

namespace vorn {

// The price bar at the foot of the picture browser (nib "TotalPriceView"): a caption, the price
// and the button that leads on to the order, under a thin black line. Main run loop only.
class TotalPriceView : public ui::View {
 public:
  explicit TotalPriceView(const ui::Rect& frame = {});

  std::weak_ptr<BaseButton> paymentButton;
  std::weak_ptr<ui::Label> totalPriceLabel;
  std::weak_ptr<ui::Label> totalPriceTitleLabel;
  std::function<void()> paymentButtonClick;

  // The button's action (paymentButtonClick: in the nib; the name of the callback is taken).
  void paymentButtonClickAction();

  void layoutSubviews() override;

 private:
  friend void registerTotalPriceViewNib();
  // Lays the nib's views out; once owned.
  void build();
  std::shared_ptr<ui::View> line_;
};

// Registers the nib "TotalPriceView".
void registerTotalPriceViewNib();

}  // namespace vorn
