#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Forward.h"
#include "platform/ui/ScrollView.h"

namespace vorn {

class TransformScrollView;

class TableViewHeaderDelegate {
 public:
  virtual ~TableViewHeaderDelegate() = default;
  // The picture at `index` (0-based) was tapped.
  virtual void scrollViewByClickWithIndex(long long index) {}
};

// A table header of remote pictures in full-width horizontal pages (tags from 101). It follows
// the table's vertical scrolling through layoutHeaderViewForScrollViewOffset: pulled down, the
// current picture stretches up over the gap; scrolled up, it moves at half speed. The current
// page changes only when a horizontal scroll comes to rest. Main run loop only.
class TableViewHeader : public ui::View, public ui::ScrollViewDelegate {
 public:
  static constexpr long kFirstTag = 101;

  explicit TableViewHeader(const ui::Rect& frame = {});
  // initWithFrame:withImageUrlArr: — a header with one page a picture address.
  static std::shared_ptr<TableViewHeader> initWithFrame(const ui::Rect& frame,
                                                        const std::vector<std::string>& imageUrlArr);

  std::weak_ptr<TableViewHeaderDelegate> delegate;
  // the horizontal pager
  std::shared_ptr<ui::ScrollView> scrollView;
  // the page shown now
  std::shared_ptr<TransformScrollView> transformScrollView;
  // the frame of the page shown now, in the pager's coordinates
  ui::Rect scrollRect;

  // Builds the pager and its pages (the header must be owned by then: it is the pager's delegate).
  void UIConfigWithUrlArr(const std::vector<std::string>& urls);
  void transformScrollViewClick(ui::GestureRecognizer& tap);
  void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
  // The table's content offset; only its vertical part counts.
  void layoutHeaderViewForScrollViewOffset(ui::Point offset);
};

}  // namespace vorn
