/*
 * Builds a back item whose custom view comes from a nib registered in code, and runs the stored
 * action when touches end on that view.
 */
#include "foundation/app/LeftBarbutttonItem.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Nib.h"

namespace vorn {

void BackView::touchesEnded(const std::vector<ui::Touch>&) {
  if (action_) action_();
}

void BackView::registerNib() {
  if (ui::Nib::hasNib("BackButton")) return;
  ui::Nib::registerNib("BackButton", [](const std::shared_ptr<void>&) {
    auto view = std::make_shared<BackView>();
    view->setFrame({0, 0, 60, 21});
    auto arrow = std::make_shared<ui::ImageView>(ui::Image::imageNamed("backImage"));
    arrow->setFrame({0, 0, 13, 21});
    arrow->setName("backImage");
    // Left out of hit testing, so a touch on the arrow lands on the BackView, which has the
    // action.
    arrow->setUserInteractionEnabled(false);
    view->addSubview(arrow);
    view->backImage = arrow;
    return std::vector<std::shared_ptr<ui::View>>{view};
  });
}

void LeftBarbutttonItem::initWithTittle(const std::string& tittle, std::function<void()> action) {
  BackView::registerNib();
  // shared_from_this() needs the item to be owned by a shared_ptr already, so this cannot run from
  // a constructor.
  backView = ui::Nib::loadFirst<BackView>("BackButton", shared_from_this());
  if (!backView) backView = std::make_shared<BackView>();
  backView->setFrame({0, 15, 60, 21});
  setCustomView(backView);
  setWidth(52);
  setStyle(ui::BarButtonItemStyle::Plain);
  setTitle(tittle);
  backView->addTarget(std::move(action));
}

}  // namespace vorn
