/*
 * Scrolls content by moving the origin of the view's bounds, which is the content offset. Changes
 * of offset go through setContentOffset, which tells the delegate and then the attached subviews
 * such as refresh headers. performDrag plays a whole gesture in one call, from the first move to
 * the resting place. While dragging_ or decelerating_ is set, changes of content size or bar
 * insets leave the offset alone, apart from a view resting at its top.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Value.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/RemoteImage.h"

namespace ui {

ScrollView::ScrollView(const Rect& frame) : View(frame) { setClipsToBounds(true); }

void ScrollView::setContentSize(Size size) {
  if (contentSize_ == size) return;
  contentSize_ = size;
  // Content that shrank below the offset (a list reloaded with fewer rows) takes the offset back
  // within it, as the phone does, unless a finger holds the view.
  if (!dragging_ && !decelerating_) {
    const Point max = maximumContentOffset();
    const Point offset = contentOffset();
    // Only the far side is corrected: in a view 500 high without insets, content shrinking from
    // 1000 to 300 brings offset 400 back to 0, while an offset pulled above the minimum is left as
    // it is.
    if (offset.x > max.x || offset.y > max.y) setContentOffset({std::min(offset.x, max.x), std::min(offset.y, max.y)});
  }
  setNeedsLayout();
  if (refreshFooter_) refreshFooter_->setNeedsLayout();
}

// Does not clamp, so a drag can go past the edges; callers that need a valid offset clamp it
// first.
void ScrollView::setContentOffset(Point offset) {
  // Also ends the recursion when a delegate sets the same offset again from scrollViewDidScroll.
  if (offset == contentOffset()) return;
  Rect b = bounds();
  b.origin = offset;
  setBounds(b);
  setNeedsLayout();
  // Comes after setBounds, so that listeners read the new offset.
  didScroll();
  // Pictures let go may have scrolled into view.
  RemoteImages::viewsMoved();
}

// The offset takes its final value at once; the animation is only recorded. The delegate hears of
// the end even when the offset did not change, because only `animated` is tested here.
void ScrollView::setContentOffset(Point offset, bool animated) {
  setContentOffset(offset);
  if (!animated) return;
  Animations::record("scroll", 0.3, 0, 0, className());
  // The completion must not keep the view alive, and has nothing to do once the view is gone.
  std::weak_ptr<View> weak = weak_from_this();
  Animations::complete([weak](bool) {
    auto self = std::static_pointer_cast<ScrollView>(weak.lock());
    if (!self) return;
    if (auto d = self->delegate_.lock()) d->scrollViewDidEndScrollingAnimation(*self);
  });
}

void ScrollView::setBarInsets(EdgeInsets insets) {
  if (insets == barInsets_) return;
  const Point offset = contentOffset();
  // Has to be read before the insets change, since the minimum offset is computed from them.
  const bool atTop = offset.y == minimumContentOffset().y;
  auto moved = [&](EdgeInsets e) {
    // Only the difference is applied, which preserves what others added: a top inset of 84, of
    // which 64 is the bar, becomes 20 when the bar goes.
    e.top += insets.top - barInsets_.top;
    e.left += insets.left - barInsets_.left;
    e.bottom += insets.bottom - barInsets_.bottom;
    e.right += insets.right - barInsets_.right;
    return e;
  };
  contentInset_ = moved(contentInset_);
  indicatorInsets_ = moved(indicatorInsets_);
  barInsets_ = insets;
  // A view resting at its top stays there as the bar changes, so its offset goes from -84 to -20
  // in that case.
  if (atTop) {
    setContentOffset({offset.x, minimumContentOffset().y});
  } else if (!dragging_ && !decelerating_) {
    setContentOffset(clamp(offset));
  }
}

// Insets make room before the content, so the resting offset is negative: a top inset of 64 gives
// -64.
Point ScrollView::minimumContentOffset() const { return {-contentInset_.left, -contentInset_.top}; }

Point ScrollView::maximumContentOffset() const {
  const Size size = bounds().size;
  Point min = minimumContentOffset();
  // Never below the minimum, so content shorter than the view has a single valid offset and
  // std::clamp gets ordered bounds. Content 1000 high in a view of 500 without insets gives 500;
  // content 300 high gives 0.
  return {std::max(min.x, contentSize_.width + contentInset_.right - size.width),
          std::max(min.y, contentSize_.height + contentInset_.bottom - size.height)};
}

Point ScrollView::clamp(Point offset) const {
  Point min = minimumContentOffset();
  Point max = maximumContentOffset();
  return {std::clamp(offset.x, min.x, max.x), std::clamp(offset.y, min.y, max.y)};
}

// In content coordinates, without the parts under the insets: a view 500 high with a top inset of
// 64, at offset -64, shows from 0 over a height of 436.
Rect ScrollView::visibleContentRect() const {
  return {contentOffset().x + contentInset_.left, contentOffset().y + contentInset_.top,
          bounds().width() - contentInset_.left - contentInset_.right,
          bounds().height() - contentInset_.top - contentInset_.bottom};
}

// Works on one axis and returns a shifted offset, so insets cancel out. With 0 to 100 showing at
// offset 0, a span of 120 to 150 gives 50, and the longer span 50 to 200 gives 100.
double ScrollView::offsetShowing(double from, double to, double shownFrom, double shownLength, double offset) {
  // As the phone: a span longer than what shows brings its far end to the far edge; one that fits
  // moves the least that shows it whole.
  if (to - from > shownLength) return offset + to - (shownFrom + shownLength);
  if (from < shownFrom) return offset + from - shownFrom;
  if (to > shownFrom + shownLength) return offset + to - (shownFrom + shownLength);
  return offset;
}

void ScrollView::scrollRectToVisible(const Rect& rect, bool animated) {
  const Rect shown = visibleContentRect();
  const Point offset = contentOffset();
  setContentOffset(clamp({offsetShowing(rect.minX(), rect.maxX(), shown.minX(), shown.width(), offset.x),
                          offsetShowing(rect.minY(), rect.maxY(), shown.minY(), shown.height(), offset.y)}),
                   animated);
}

void ScrollView::setZoomScale(double scale, bool) {
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires. The delegate is told even if the scale stays the same.
  zoomScale_ = std::clamp(scale, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
  if (auto d = delegate_.lock()) d->scrollViewDidZoom(*this);
}

void ScrollView::setRefreshHeader(const std::shared_ptr<RefreshHeader>& header) {
  if (refreshHeader_ == header) return;
  if (refreshHeader_) refreshHeader_->removeFromSuperview();
  refreshHeader_ = header;
  // Placed first among the subviews, whereas the footer is appended last.
  if (header) insertSubview(header, 0);
}

void ScrollView::setRefreshFooter(const std::shared_ptr<RefreshFooter>& footer) {
  if (refreshFooter_ == footer) return;
  if (refreshFooter_) refreshFooter_->removeFromSuperview();
  refreshFooter_ = footer;
  if (footer) addSubview(footer);
}

bool ScrollView::scrollToTop() {
  // Holds the view through the callbacks, which might drop the last other reference. Using lock()
  // gives null, not an exception, for a view no shared_ptr owns.
  auto keep = weak_from_this().lock();
  if (!scrollsToTop_) return false;
  auto d = delegate_.lock();
  // Without a delegate the scroll is allowed. True is returned even if the view was already at its
  // top.
  if (d && !d->scrollViewShouldScrollToTop(*this)) return false;
  setContentOffset({contentOffset().x, minimumContentOffset().y}, true);
  if (d) d->scrollViewDidScrollToTop(*this);
  return true;
}

void ScrollView::didScroll() {
  auto keep = weak_from_this().lock();
  if (auto d = delegate_.lock()) d->scrollViewDidScroll(*this);
  // A copy, because an attachment may add or remove subviews while it is being told.
  auto children = subviews();
  for (const auto& child : children) {
    if (auto* a = dynamic_cast<ScrollAttachment*>(child.get())) a->scrollViewDidScroll(*this);
  }
}

bool ScrollView::canScrollHorizontally() const {
  return alwaysBounceHorizontal_ || contentSize_.width + contentInset_.left + contentInset_.right > bounds().width();
}

bool ScrollView::canScrollVertically() const {
  return alwaysBounceVertical_ || contentSize_.height + contentInset_.top + contentInset_.bottom > bounds().height();
}

bool ScrollView::takesDrag(View&, Point translation) const {
  if (!scrollEnabled_) return false;
  // A tie counts as horizontal, so a drag of (10, -40) asks for vertical scrolling and one of (20,
  // 20) for horizontal.
  const bool horizontal = std::fabs(translation.x) >= std::fabs(translation.y);
  return horizontal ? canScrollHorizontally() : canScrollVertically();
}

Point ScrollView::restingOffset(Point offset, Point start, Point velocity) const {
  if (!pagingEnabled_) return clamp(offset);
  // Whole pages: the nearest one, or the next in the direction of a quick enough flick.
  auto page = [](double at, double from, double speed, double size, double max) {
    // Without a size there are no pages, and the divisions below would fail.
    if (size <= 0) return at;
    const double startPage = std::round(from / size);
    double target = std::round(at / size);
    // With pages of 320, a drag from 320 to 400 is nearest page 1, but at speed 300 goes on to
    // page 2, offset 640.
    if (speed > 200) target = std::max(target, startPage + 1);
    if (speed < -200) target = std::min(target, startPage - 1);
    // However far the finger went, one drag moves by one page at most.
    target = std::clamp(target, startPage - 1, startPage + 1);
    // Pages count from 0 rather than from the inset minimum, and the last one may stop short at
    // the maximum offset.
    return std::clamp(target * size, 0.0, std::max(0.0, max));
  };
  const Size size = bounds().size;
  Point max = maximumContentOffset();
  // The content moves against the finger: a flick to the left (negative) pages forward.
  return {page(offset.x, start.x, -velocity.x, size.width, max.x),
          page(offset.y, start.y, -velocity.y, size.height, max.y)};
}

// Order matters to listeners: will begin, the scroll steps, will end, did end, the attachments,
// then the deceleration if there is any distance left.
void ScrollView::performDrag(View&, Point, Point translation, Point velocity) {
  auto keep = weak_from_this().lock();
  auto d = delegate_.lock();
  const Point start = contentOffset();
  const bool h = canScrollHorizontally();
  const bool v = canScrollVertically();
  const bool lockAxis = directionalLock_;
  const bool horizontal = std::fabs(translation.x) >= std::fabs(translation.y);
  if (keyboardDismissMode_ == ScrollViewKeyboardDismissMode::OnDrag) {
    if (auto responder = Keyboard::firstResponder()) responder->resignFirstResponder();
  }
  dragging_ = true;
  if (d) d->scrollViewWillBeginDragging(*this);
  constexpr int kSteps = 4;
  for (int step = 1; step <= kSteps; ++step) {
    Point offset = start;
    // Each step is computed from `start`, not from the previous one: from 100, a translation of
    // -80 passes 120, 140, 160 and 180. An offset set by a listener between steps is overwritten
    // by the next.
    if (h && (!lockAxis || horizontal)) offset.x = start.x - translation.x * step / kSteps;
    if (v && (!lockAxis || !horizontal)) offset.y = start.y - translation.y * step / kSteps;
    if (!bounces_) offset = clamp(offset);
    setContentOffset(offset);
  }
  const Point resting = restingOffset(contentOffset(), start, velocity);
  Point target = resting;
  if (d) d->scrollViewWillEndDragging(*this, velocity, target);
  // `target` can be changed by the delegate; a difference from `resting` means it chose its own
  // place, which then holds below.
  const bool chosen = target != resting;
  // Cleared before the callbacks, so a content size changed in them pulls the offset back into
  // range again.
  dragging_ = false;
  const bool decelerate = target != contentOffset();
  if (d) d->scrollViewDidEndDragging(*this, decelerate);
  auto children = subviews();
  for (const auto& child : children) {
    if (auto* a = dynamic_cast<ScrollAttachment*>(child.get())) a->scrollViewDidEndDragging(*this);
  }
  // An attachment may have changed the insets (a refresh header holds the content down).
  target = chosen ? clamp(target) : restingOffset(contentOffset(), start, velocity);
  // Already at rest, so the delegate gets no deceleration messages.
  if (target == contentOffset()) return;
  // Stays set after the offset has jumped to its target, until the completion clears it.
  decelerating_ = true;
  if (d) d->scrollViewWillBeginDecelerating(*this);
  setContentOffset(target);
  std::weak_ptr<View> weak = weak_from_this();
  Animations::complete([weak](bool) {
    auto self = std::static_pointer_cast<ScrollView>(weak.lock());
    // Once the flag has been cleared, a later completion does not report the end again.
    if (!self || !self->decelerating_) return;
    self->decelerating_ = false;
    if (auto del = self->delegate_.lock()) del->scrollViewDidEndDecelerating(*self);
  });
}

void ScrollView::describe(ViewDescription& d) const {
  View::describe(d);
  d.kind = "ScrollView";
  d.details.push_back("content " + toString(contentSize_));
  // Compared with zero, not with the resting offset, so a view at its top under an inset still
  // shows one.
  if (contentOffset() != Point{}) d.details.push_back("offset " + toString(contentOffset()));
  if (pagingEnabled_) d.flags.push_back("paging");
  if (!scrollEnabled_) d.flags.push_back("fixed");
}

}  // namespace ui
