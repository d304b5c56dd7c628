#pragma once

#include <memory>

#include "platform/core/RunLoop.h"
#include "platform/ui/View.h"

namespace ui {

class CycleBannerView;
class PageControl;

class CycleBannerDataSource {
 public:
  virtual ~CycleBannerDataSource() = default;
  virtual long numberOfPages() = 0;
  virtual std::shared_ptr<View> pageAtIndex(long index) = 0;
};

class CycleBannerDelegate {
 public:
  virtual ~CycleBannerDelegate() = default;
  virtual void didClickPage(CycleBannerView& banner, long index) {}
};

// The cycling banner facility: pages shown one at a time, going round to the next page every
// `animationDuration` seconds of the app's clock (while there is more than one), turned by a
// horizontal swipe, and reported to the delegate when tapped. The banner asks its data source
// for the page it is about to show, each time it shows one (the page it showed before leaves
// it). Its timer stops when it is released or stopTimer is called. Main run loop only.
class CycleBannerView : public View {
 public:
  explicit CycleBannerView(const Rect& frame = {}, double animationDuration = 5.0);
  ~CycleBannerView() override;

  std::shared_ptr<CycleBannerDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(const std::shared_ptr<CycleBannerDataSource>& dataSource) { dataSource_ = dataSource; }
  std::shared_ptr<CycleBannerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<CycleBannerDelegate>& delegate) { delegate_ = delegate; }

  // Asks for the number of pages and shows the current one again (the first when it is past
  // the end), restarting the timer.
  void reloadData();
  long numberOfPages() const { return pages_; }
  long currentPage() const { return current_; }
  std::shared_ptr<View> currentPageView() const { return pageView_; }
  void scrollToNextPage();
  void scrollToPreviousPage();
  double animationDuration() const { return animationDuration_; }
  void setAnimationDuration(double seconds);
  // The timer that turns the pages (none while stopped).
  platform::TimerHandle animationTimer() const { return timer_; }
  void stopTimer();
  std::shared_ptr<PageControl> pageControl() const { return pageControl_; }

  bool takesDrag(View& origin, Point translation) const override;
  void performDrag(View& origin, Point start, Point translation, Point velocity) override;
  void layoutSubviews() override;
  void describe(ViewDescription& d) const override;

 private:
  void show(long index);
  void restartTimer();
  void tapped();

  std::weak_ptr<CycleBannerDataSource> dataSource_;
  std::weak_ptr<CycleBannerDelegate> delegate_;
  double animationDuration_;
  long pages_ = 0;
  long current_ = 0;
  std::shared_ptr<View> pageView_;
  std::shared_ptr<PageControl> pageControl_;
  platform::TimerHandle timer_;
  bool tapReady_ = false;
};

}  // namespace ui
