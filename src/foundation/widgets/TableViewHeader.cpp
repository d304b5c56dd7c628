/*
 * Pages pictures sideways and reshapes the current one as the table scrolls. UIConfigWithUrlArr
 * lays the pages side by side and takes the first as current; scrollViewDidEndDecelerating later
 * replaces transformScrollView and scrollRect together, and layoutHeaderViewForScrollViewOffset
 * works from that pair. A page's tag is its index plus kFirstTag, which serves both to find a page
 * and to report a tap.
 */
#include "foundation/widgets/TableViewHeader.h"

#include <algorithm>
#include <cmath>

#include "foundation/widgets/TransformScrollView.h"
#include "platform/ui/Gesture.h"

namespace vorn {

TableViewHeader::TableViewHeader(const ui::Rect& frame) : ui::View(frame) {}

std::shared_ptr<TableViewHeader> TableViewHeader::initWithFrame(const ui::Rect& frame,
                                                                const std::vector<std::string>& imageUrlArr) {
  auto header = std::make_shared<TableViewHeader>(frame);
  // Runs after make_shared because inside the constructor weak_from_this is still empty, and the
  // pager would get no delegate.
  header->UIConfigWithUrlArr(imageUrlArr);
  return header;
}

void TableViewHeader::UIConfigWithUrlArr(const std::vector<std::string>& urls) {
  const double width = bounds().width();
  const double height = bounds().height();
  scrollView = std::make_shared<ui::ScrollView>(bounds());
  for (std::size_t i = 0; i < urls.size(); ++i) {
    auto page =
        std::make_shared<TransformScrollView>(ui::Rect{width * static_cast<double>(i), 0, width, height}, urls[i]);
    page->setTag(kFirstTag + static_cast<long>(i));
    page->addTapClickTarget(this, &TableViewHeader::transformScrollViewClick);
    scrollView->addSubview(page);
    // No scroll has come to rest yet, so the first page is made current here. With an empty list
    // the pointer stays null, which the layout method checks for.
    if (i == 0) {
      transformScrollView = page;
      scrollRect = bounds();
    }
  }
  scrollView->setContentSize({width * static_cast<double>(urls.size()), height});
  if (auto self = std::static_pointer_cast<TableViewHeader>(weak_from_this().lock())) scrollView->setDelegate(self);
  scrollView->setPagingEnabled(true);
  scrollView->setBounces(false);
  scrollView->setShowsHorizontalScrollIndicator(false);
  scrollView->setShowsVerticalScrollIndicator(false);
  addSubview(scrollView);
}

void TableViewHeader::transformScrollViewClick(ui::GestureRecognizer& tap) {
  auto page = tap.view();
  auto target = delegate.lock();
  if (!page || !target) return;
  // Undoes the tag offset: tag 103 reports index 2.
  target->scrollViewByClickWithIndex(page->tag() - kFirstTag);
}

void TableViewHeader::scrollViewDidEndDecelerating(ui::ScrollView& pager) {
  const double width = bounds().width();
  // A header without width has only its first place.
  const long index = width > 0 ? static_cast<long>(pager.contentOffset().x / width) : 0;
  scrollRect = {width * static_cast<double>(index), 0, width, bounds().height()};
  if (&pager == scrollView.get()) {
    transformScrollView = std::dynamic_pointer_cast<TransformScrollView>(scrollView->viewWithTag(index + kFirstTag));
  }
}

void TableViewHeader::layoutHeaderViewForScrollViewOffset(ui::Point offset) {
  const double y = offset.y;
  if (y > 0) {
    if (transformScrollView) {
      auto frame = transformScrollView->frame();
      // The header itself travels up with the table, so moving the picture down by half the offset
      // makes it appear to rise at half speed: at 40 it is lowered by 20. Clipping then keeps the
      // lowered picture from covering what lies below the header.
      frame.origin.y = std::max(y * 0.5, 0.0);
      transformScrollView->setFrame(frame);
    }
    setClipsToBounds(true);
    if (scrollView) scrollView->setClipsToBounds(true);
  } else {
    const double pull = std::fabs(y);
    if (transformScrollView) {
      // Starts from the resting frame and not the current one, so repeated calls do not add up.
      // With an offset of -30 a picture 200 high starts at -30 and is 230 high, its bottom edge
      // still at 200. Clipping is off because that extra strip lies outside the header.
      transformScrollView->setFrame(
          {scrollRect.x(), scrollRect.y() - pull, scrollRect.width(), scrollRect.height() + pull});
    }
    setClipsToBounds(false);
    if (scrollView) scrollView->setClipsToBounds(false);
  }
}

}  // namespace vorn
