/*
 * Builds the orange backdrop and stretches it as the list is pulled down. The factory sets the
 * image before the setup, because the setup creates the scroll view, which takes the image at that
 * moment. Later offsets change only clipping and the frame.
 */
#include "me/center/MeInfoHeaderView.h"

#include <cmath>

#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

namespace vorn {

std::shared_ptr<MeInfoHeaderView> MeInfoHeaderView::MeInfoHeaderViewWithImage(const std::shared_ptr<ui::Image>& image,
                                                                               ui::Size size) {
  auto header = std::make_shared<MeInfoHeaderView>(ui::Rect{0, 0, size.width, size.height});
  header->setName("headerView");
  header->bgImage = image;
  header->initialSetup();
  return header;
}

void MeInfoHeaderView::initialSetup() { addSubview(scrollerView()); }

std::shared_ptr<ui::ScrollView> MeInfoHeaderView::scrollerView() {
  if (!scrollerView_) {
    scrollerView_ = std::make_shared<ui::ScrollView>(bounds());
    scrollerView_->setName("scrollerView");
    scrollerView_->setBackgroundColor(ui::Color::rgb255(255, 121, 32));
    auto image = std::make_shared<ui::ImageView>(scrollerView_->bounds());
    image->setImage(bgImage);
    scrollerView_->addSubview(image);
  }
  return scrollerView_;
}

void MeInfoHeaderView::layoutHeaderViewForScrollViewOffset(ui::Point offset) {
  if (offset.y > 0) {
    setClipsToBounds(true);
    return;
  }
  // The stretched part lies above the bounds, so clipping must be off. An offset of -30 gives y
  // -30 and 30 more height, which leaves the bottom edge in place.
  setClipsToBounds(false);
  const double pull = std::fabs(offset.y);
  scrollerView()->setFrame({0, -pull, bounds().width(), bounds().height() + pull});
}

}  // namespace vorn
