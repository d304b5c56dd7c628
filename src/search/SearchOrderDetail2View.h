#pragma once

#include "search/SearchOrderBaseDetailView.h"

namespace vorn {

// The game, area, server and camp chooser page of the search filter panel (tag 300). Made from
// the nib "SearchOrderDetail2View" (its last object).
// FIXME: only the page's place in the panel so far (its size and set-up hook); its levels,
// tables and choices come with the search screens. Main run loop only.
class SearchOrderDetail2View : public SearchOrderBaseDetailView {
 public:
  explicit SearchOrderDetail2View(const ui::Rect& frame = {});

  // Prepares the page once its owner has set it up.
  void UIConfig() {}
  // (screen width, screen height - 200).
  ui::Size getSize() override;
};

}  // namespace vorn
