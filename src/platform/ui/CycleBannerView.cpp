/*
 * Timer ticks, swipes and direct calls all turn pages through show(), which takes the old page
 * view out, wraps the index and asks the data source for the new page. Nothing shows or turns
 * until reloadData() has read a page count, since pages_ starts at 0. The data source and delegate
 * are held weakly, so their owner must keep them alive.
 */
#include "platform/ui/CycleBannerView.h"

#include <cmath>

#include "platform/ui/Gesture.h"
#include "platform/ui/PageControl.h"

namespace ui {

CycleBannerView::CycleBannerView(const Rect& frame, double animationDuration)
    : View(frame), animationDuration_(animationDuration) {
  setClipsToBounds(true);
  pageControl_ = std::make_shared<PageControl>();
  pageControl_->setHidesForSinglePage(true);
  pageControl_->setUserInteractionEnabled(false);
}

CycleBannerView::~CycleBannerView() {
  if (timer_) timer_->invalidate();
}

void CycleBannerView::setAnimationDuration(double seconds) {
  animationDuration_ = seconds;
  restartTimer();
}

void CycleBannerView::reloadData() {
  auto keep = weak_from_this().lock();
  // weak_from_this() is empty while the constructor runs, so the tap and the dots are attached
  // here, once, on the first reload.
  if (!tapReady_ && keep) {
    // The banner's own tap: the page under the finger goes to the delegate.
    tapReady_ = true;
    addGestureRecognizer(std::make_shared<TapGestureRecognizer>([this](GestureRecognizer&) { tapped(); }));
    addSubview(pageControl_);
  }
  auto ds = dataSource_.lock();
  pages_ = ds ? std::max(0l, ds->numberOfPages()) : 0;
  if (current_ >= pages_) current_ = 0;
  pageControl_->setNumberOfPages(pages_);
  show(current_);
  restartTimer();
}

void CycleBannerView::show(long index) {
  // Holds the banner for the whole call, as removing a page or asking for one may run code that
  // releases it.
  auto keep = weak_from_this().lock();
  // A page that has since moved to another parent is left there.
  if (pageView_ && pageView_->superview().get() == this) pageView_->removeFromSuperview();
  pageView_.reset();
  if (pages_ <= 0) return;
  // Wraps both ways: with 3 pages, index 3 gives 0, and -1 gives (-1 + 3) % 3 = 2.
  current_ = ((index % pages_) + pages_) % pages_;
  pageControl_->setCurrentPage(current_);
  auto ds = dataSource_.lock();
  auto page = ds ? ds->pageAtIndex(current_) : nullptr;
  if (!page) return;
  pageView_ = page;
  page->setFrame(bounds());
  // Index 0 puts the page beneath the dots.
  insertSubview(page, 0);
}

void CycleBannerView::scrollToNextPage() {
  if (pages_ > 1) show(current_ + 1);
}

void CycleBannerView::scrollToPreviousPage() {
  if (pages_ > 1) show(current_ - 1);
}

void CycleBannerView::stopTimer() {
  if (timer_) timer_->invalidate();
  timer_.reset();
}

void CycleBannerView::restartTimer() {
  stopTimer();
  if (pages_ <= 1 || animationDuration_ <= 0) return;
  // A weak capture keeps the timer from holding the banner alive.
  std::weak_ptr<View> weak = weak_from_this();
  timer_ = platform::RunLoop::main().scheduleRepeating(animationDuration_, [weak](platform::Timer& t) {
    auto self = std::static_pointer_cast<CycleBannerView>(weak.lock());
    if (!self) {
      t.invalidate();
      return;
    }
    self->scrollToNextPage();
  });
}

void CycleBannerView::tapped() {
  if (pages_ <= 0) return;
  if (auto d = delegate_.lock()) d->didClickPage(*this, current_);
}

bool CycleBannerView::takesDrag(View&, Point translation) const {
  // A drag of (30, 10) is taken; (10, 10) is not, as the horizontal part must be strictly larger.
  return pages_ > 1 && std::fabs(translation.x) > std::fabs(translation.y);
}

void CycleBannerView::performDrag(View&, Point, Point translation, Point) {
  // The content follows the finger: a swipe to the left brings the next page.
  if (translation.x < 0) {
    scrollToNextPage();
  } else {
    scrollToPreviousPage();
  }
  // The page just swiped to gets a full interval before the timer turns it.
  restartTimer();
}

void CycleBannerView::layoutSubviews() {
  const Rect b = bounds();
  if (pageView_) pageView_->setFrame(b);
  const Size dots = PageControl::sizeForNumberOfPages(pages_);
  pageControl_->setFrame({(b.width() - dots.width) / 2, b.height() - dots.height, dots.width, dots.height});
  pageControl_->setHidden(pages_ <= 1);
}

void CycleBannerView::describe(ViewDescription& d) const {
  View::describe(d);
  d.kind = "CycleBanner";
  d.details.push_back("page " + std::to_string(pages_ ? current_ + 1 : 0) + "/" + std::to_string(pages_));
}

}  // namespace ui
