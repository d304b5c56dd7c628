/*
 * Gives a cell of the order form its accessory: one of the platform's own types, a running spinner
 * or a tappable button. A tap on the button goes through the cell to its delegate, with the record
 * the cell holds at that moment.
 */
#include "recharge/point/PointOrderFillBaseCell.h"

#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"

namespace vorn {

std::shared_ptr<ui::ActivityIndicator> PointOrderFillBaseCell::activityIndicatorView() {
  // Made on first use and then kept, so a reused cell shows the same spinner again.
  if (!activityIndicatorView_) {
    activityIndicatorView_ = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::Gray);
    activityIndicatorView_->startAnimating();
  }
  return activityIndicatorView_;
}

void PointOrderFillBaseCell::setPointAccessoryType(int kind) {
  if (kind == kAccessoryActivity) {
    setAccessoryView(activityIndicatorView());
    return;
  }
  if (kind == kAccessoryButton) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame(ui::Rect(0, 0, 50, frame().size.height));
    button->setImageEdgeInsets(ui::EdgeInsets{0, 15, 0, 0});
    button->setBackgroundColor(ui::Color::clearColor());
    button->setName("accessoryButton");
    // The cell holds the button through its accessory view, so a strong capture here would be a
    // cycle.
    std::weak_ptr<ui::View> weakCell = weak_from_this();
    button->addTarget(
        [weakCell](ui::Control&) {
          auto cell = std::dynamic_pointer_cast<PointOrderFillBaseCell>(weakCell.lock());
          if (!cell) return;
          if (auto target = cell->delegate.lock()) target->triggerAccessoryModel(cell->model);
        },
        ui::ControlEvent::TouchUpInside, this);
    setAccessoryView(button);
    return;
  }
  // The view is cleared first; a spinner or button left from an earlier row would otherwise stand
  // in place of the type.
  setAccessoryView(nullptr);
  setAccessoryType(static_cast<ui::TableViewCellAccessoryType>(kind));
}

}  // namespace vorn
