#pragma once

#include <optional>

#include "platform/ui/Control.h"

namespace ui {

// Dots for the pages of a pager. A tap on the right half moves to the next page, on the left
// half to the previous one, and sends ValueChanged; setting the page in code sends nothing.
class PageControl : public Control {
 public:
  explicit PageControl(const Rect& frame = {});

  long numberOfPages() const { return numberOfPages_; }
  void setNumberOfPages(long pages);
  long currentPage() const { return currentPage_; }
  void setCurrentPage(long page);
  bool hidesForSinglePage() const { return hidesForSinglePage_; }
  void setHidesForSinglePage(bool hides) { hidesForSinglePage_ = hides; }
  bool defersCurrentPageDisplay() const { return defersCurrentPageDisplay_; }
  void setDefersCurrentPageDisplay(bool defers) { defersCurrentPageDisplay_ = defers; }
  const std::optional<Color>& pageIndicatorTintColor() const { return pageTint_; }
  void setPageIndicatorTintColor(std::optional<Color> color) { pageTint_ = color; }
  const std::optional<Color>& currentPageIndicatorTintColor() const { return currentTint_; }
  void setCurrentPageIndicatorTintColor(std::optional<Color> color) { currentTint_ = color; }
  // The size the dots of that many pages take (16 points a page, 37 high).
  static Size sizeForNumberOfPages(long pages);

  void touchesEnded(const std::vector<Touch>& touches) override;
  void describe(ViewDescription& d) const override;

 private:
  long numberOfPages_ = 0;
  long currentPage_ = 0;
  bool hidesForSinglePage_ = false;
  bool defersCurrentPageDisplay_ = false;
  std::optional<Color> pageTint_;
  std::optional<Color> currentTint_;
};

enum class ProgressViewStyle { Default = 0, Bar = 1 };

// A progress bar, 0 to 1.
class ProgressView : public View {
 public:
  explicit ProgressView(const Rect& frame = {});
  explicit ProgressView(ProgressViewStyle style);

  double progress() const { return progress_; }
  // Clamped to 0...1; animated or not, the value is set at once.
  void setProgress(double progress, bool animated = false);
  ProgressViewStyle progressViewStyle() const { return style_; }
  void setProgressViewStyle(ProgressViewStyle style) { style_ = style; }
  const std::optional<Color>& progressTintColor() const { return progressTint_; }
  void setProgressTintColor(std::optional<Color> color) { progressTint_ = color; }
  const std::optional<Color>& trackTintColor() const { return trackTint_; }
  void setTrackTintColor(std::optional<Color> color) { trackTint_ = color; }

  void describe(ViewDescription& d) const override;

 private:
  double progress_ = 0;
  ProgressViewStyle style_ = ProgressViewStyle::Default;
  std::optional<Color> progressTint_;
  std::optional<Color> trackTint_;
};

}  // namespace ui
