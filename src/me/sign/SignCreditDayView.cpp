/*
 * Draws one day of the sign-in cycle as a bordered box with a tick on its corner. setHighlighted
 * changes the border and keeps the flag that describe reports; showing the tick is left to the
 * owner.
 */
#include "me/sign/SignCreditDayView.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

namespace vorn {

namespace {

const ui::Color kGrey = ui::Color::rgb255(215, 217, 215);
const ui::Color kOrange{1.0, 0.4, 0.0, 1.0};

}  // namespace

SignCreditDayView::SignCreditDayView(const ui::Rect& frame) : ui::View(frame) {
  cornerView = std::make_shared<ui::View>(bounds());
  cornerView->setName("cornerView");
  cornerView->setBackgroundColor(ui::Color::clearColor());
  cornerView->layer().setCornerRadius(8);
  cornerView->layer().setMasksToBounds(true);
  cornerView->layer().setBorderWidth(1);
  cornerView->layer().setBorderColor(kGrey);
  addSubview(cornerView);
  // Centred on the corner: in an 80 by 60 marker it spans 70 to 90 across and 50 to 70 down. It is
  // not a child of cornerView, whose mask would cut it.
  successIcon = std::make_shared<ui::ImageView>(ui::Rect{frame.width() - 10, frame.height() - 10, 20, 20});
  successIcon->setName("successIcon");
  successIcon->setImage(ui::Image::imageNamed("Credit_Success"));
  successIcon->setHidden(true);
  addSubview(successIcon);
}

void SignCreditDayView::setHighlighted(bool highlighted) {
  highlighted_ = highlighted;
  cornerView->layer().setBorderColor(highlighted ? kOrange : kGrey);
}

void SignCreditDayView::describe(ui::ViewDescription& d) const {
  ui::View::describe(d);
  if (highlighted_) d.flags.push_back("next");
}

}  // namespace vorn
