#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace ui {

class RefreshFooter;
class RefreshHeader;
class ScrollView;

// The scroll view's delegate; every call is optional.
class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate() = default;
  // After every change of the content offset, whoever made it.
  virtual void scrollViewDidScroll(ScrollView& scrollView) {}
  virtual void scrollViewWillBeginDragging(ScrollView& scrollView) {}
  // When the finger lifts; the delegate may move where the content comes to rest.
  virtual void scrollViewWillEndDragging(ScrollView& scrollView, Point velocity, Point& targetContentOffset) {}
  virtual void scrollViewDidEndDragging(ScrollView& scrollView, bool willDecelerate) {}
  virtual void scrollViewWillBeginDecelerating(ScrollView& scrollView) {}
  // On the next loop turn after the content came to rest (deceleration completes at once).
  virtual void scrollViewDidEndDecelerating(ScrollView& scrollView) {}
  // On the next loop turn after an animated setContentOffset or scroll-to call.
  virtual void scrollViewDidEndScrollingAnimation(ScrollView& scrollView) {}
  virtual bool scrollViewShouldScrollToTop(ScrollView& scrollView) { return true; }
  virtual void scrollViewDidScrollToTop(ScrollView& scrollView) {}
  virtual std::shared_ptr<View> viewForZoomingInScrollView(ScrollView& scrollView) { return nullptr; }
  virtual void scrollViewDidZoom(ScrollView& scrollView) {}
};

// Views that follow the scroll view they are a subview of (pull-to-refresh controls): told of
// each scroll and of the end of each drag, after the delegate.
class ScrollAttachment {
 public:
  virtual ~ScrollAttachment() = default;
  virtual void scrollViewDidScroll(ScrollView& scrollView) {}
  virtual void scrollViewDidEndDragging(ScrollView& scrollView) {}
};

enum class ScrollViewKeyboardDismissMode { None = 0, OnDrag = 1, Interactive = 2 };

// Content larger than the view, moved by the content offset (the bounds' origin). A user's
// drag (View::drag on it or on a subview) moves the content with the finger in four steps,
// each told to the delegate, then lets it come to rest at once: inside the limits (the content
// bounced back), on a whole page when paging, or where the delegate's will-end-dragging call
// puts it; didEndDecelerating follows on the next turn. Nothing keeps moving on its own.
// Main run loop only.
class ScrollView : public View {
 public:
  explicit ScrollView(const Rect& frame = {});

  Size contentSize() const { return contentSize_; }
  void setContentSize(Size size);
  Point contentOffset() const { return bounds().origin; }
  void setContentOffset(Point offset);
  // Animated: the offset changes at once, didEndScrollingAnimation comes on the next turn.
  void setContentOffset(Point offset, bool animated);
  EdgeInsets contentInset() const { return contentInset_; }
  void setContentInset(EdgeInsets insets) { contentInset_ = insets; }
  EdgeInsets scrollIndicatorInsets() const { return indicatorInsets_; }
  void setScrollIndicatorInsets(EdgeInsets insets) { indicatorInsets_ = insets; }
  // What the bars over it cover, which its screen adds to both insets while the screen adjusts
  // its scroll view's insets (ViewController::automaticallyAdjustsScrollViewInsets): the new
  // amounts take the place of the ones added before, and content resting at its top stays there.
  EdgeInsets barInsets() const { return barInsets_; }
  void setBarInsets(EdgeInsets insets);
  // The smallest and largest offsets the content rests at.
  Point minimumContentOffset() const;
  Point maximumContentOffset() const;
  // The part of the content that shows between the content insets (content coordinates).
  Rect visibleContentRect() const;
  // Shows the rectangle (content coordinates) between the content insets, as the phone does: one
  // that fits moves the content the least that shows it whole; one taller (wider) than what shows
  // brings its bottom (right) edge to the bottom (right) of what shows.
  void scrollRectToVisible(const Rect& rect, bool animated);

  bool isScrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool enabled) { scrollEnabled_ = enabled; }
  bool isPagingEnabled() const { return pagingEnabled_; }
  void setPagingEnabled(bool paging) { pagingEnabled_ = paging; }
  bool bounces() const { return bounces_; }
  void setBounces(bool bounces) { bounces_ = bounces; }
  bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
  void setAlwaysBounceVertical(bool bounce) { alwaysBounceVertical_ = bounce; }
  bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
  void setAlwaysBounceHorizontal(bool bounce) { alwaysBounceHorizontal_ = bounce; }
  bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
  void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontal_ = shows; }
  bool showsVerticalScrollIndicator() const { return showsVertical_; }
  void setShowsVerticalScrollIndicator(bool shows) { showsVertical_ = shows; }
  bool scrollsToTop() const { return scrollsToTop_; }
  void setScrollsToTop(bool scrolls) { scrollsToTop_ = scrolls; }
  bool isDirectionalLockEnabled() const { return directionalLock_; }
  void setDirectionalLockEnabled(bool locked) { directionalLock_ = locked; }
  bool delaysContentTouches() const { return delaysContentTouches_; }
  void setDelaysContentTouches(bool delays) { delaysContentTouches_ = delays; }
  bool canCancelContentTouches() const { return canCancelContentTouches_; }
  void setCanCancelContentTouches(bool cancels) { canCancelContentTouches_ = cancels; }
  ScrollViewKeyboardDismissMode keyboardDismissMode() const { return keyboardDismissMode_; }
  void setKeyboardDismissMode(ScrollViewKeyboardDismissMode mode) { keyboardDismissMode_ = mode; }
  double decelerationRate() const { return decelerationRate_; }
  void setDecelerationRate(double rate) { decelerationRate_ = rate; }
  double minimumZoomScale() const { return minimumZoomScale_; }
  void setMinimumZoomScale(double scale) { minimumZoomScale_ = scale; }
  double maximumZoomScale() const { return maximumZoomScale_; }
  void setMaximumZoomScale(double scale) { maximumZoomScale_ = scale; }
  double zoomScale() const { return zoomScale_; }
  void setZoomScale(double scale, bool animated = false);
  void flashScrollIndicators() {}

  bool isDragging() const { return dragging_; }
  bool isTracking() const { return dragging_; }
  bool isDecelerating() const { return decelerating_; }

  std::shared_ptr<ScrollViewDelegate> scrollDelegate() const { return delegate_.lock(); }
  void setScrollDelegate(const std::shared_ptr<ScrollViewDelegate>& delegate) { delegate_ = delegate; }
  std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<ScrollViewDelegate>& delegate) { delegate_ = delegate; }

  // The pull-to-refresh controls attached to it (none until set; setting one adds it as a
  // subview, replacing the one before).
  std::shared_ptr<RefreshHeader> refreshHeader() const { return refreshHeader_; }
  void setRefreshHeader(const std::shared_ptr<RefreshHeader>& header);
  std::shared_ptr<RefreshFooter> refreshFooter() const { return refreshFooter_; }
  void setRefreshFooter(const std::shared_ptr<RefreshFooter>& footer);

  // The status bar tap: to the top, when the delegate agrees.
  bool scrollToTop();

  bool takesDrag(View& origin, Point translation) const override;
  void performDrag(View& origin, Point start, Point translation, Point velocity) override;
  void describe(ViewDescription& d) const override;

 protected:
  // Tells the delegate and the attachments of a scroll.
  virtual void didScroll();
  // The offset the content rests at after a drag that left it at `offset`.
  virtual Point restingOffset(Point offset, Point start, Point velocity) const;
  bool canScrollHorizontally() const;
  bool canScrollVertically() const;

 private:
  Point clamp(Point offset) const;
  // The offset along one axis that shows the span [from, to], given what shows at `offset`.
  static double offsetShowing(double from, double to, double shownFrom, double shownLength, double offset);

  Size contentSize_;
  EdgeInsets contentInset_;
  EdgeInsets indicatorInsets_;
  EdgeInsets barInsets_;
  bool scrollEnabled_ = true;
  bool pagingEnabled_ = false;
  bool bounces_ = true;
  bool alwaysBounceVertical_ = false;
  bool alwaysBounceHorizontal_ = false;
  bool showsHorizontal_ = true;
  bool showsVertical_ = true;
  bool scrollsToTop_ = true;
  bool directionalLock_ = false;
  bool delaysContentTouches_ = true;
  bool canCancelContentTouches_ = true;
  ScrollViewKeyboardDismissMode keyboardDismissMode_ = ScrollViewKeyboardDismissMode::None;
  double decelerationRate_ = 0.998;
  double minimumZoomScale_ = 1;
  double maximumZoomScale_ = 1;
  double zoomScale_ = 1;
  bool dragging_ = false;
  bool decelerating_ = false;
  std::shared_ptr<RefreshHeader> refreshHeader_;
  std::shared_ptr<RefreshFooter> refreshFooter_;
  std::weak_ptr<ScrollViewDelegate> delegate_;
};

}  // namespace ui
