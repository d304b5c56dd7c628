#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Forward.h"
#include "platform/ui/View.h"

namespace vorn {

// A seller's grade as up to five icons filled from the right: 1-5 stars ("xing"), 11-15
// diamonds ("zuan"), 21-25 crowns ("guan"). Any other grade leaves the icons as they were.
// Main run loop only.
class StartGradeView : public ui::View {
 public:
  static constexpr long kFirstTag = 101;
  static constexpr int kPlaces = 5;

  explicit StartGradeView(const ui::Rect& frame = {});

  // the grade as given
  long long starGradeLevel = 0;
  // 1 star, 2 diamond, 3 crown
  long long startStatus = 0;
  // number of icons, 1 to 5
  long long startLevel = 0;

  void setStarGradeLevel(long long level);
  void configStarGradeValue(long long value);
  void showStarGrade();

  void describe(ui::ViewDescription& d) const override;
  void didMoveToSuperview() override;

 private:
  // The places join the view once it is owned.
  void attachParts();
  std::vector<std::shared_ptr<ui::ImageView>> places_;
  bool partsAttached_ = false;
};

}  // namespace vorn
