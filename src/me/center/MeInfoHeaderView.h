#pragma once

#include <memory>

#include "platform/ui/Color.h"
#include "platform/ui/Forward.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace vorn {

// The stretchable orange backdrop of the me tab's header: pulled down, the backdrop grows
// upward with the pull. Main run loop only.
class MeInfoHeaderView : public ui::View {
 public:
  using ui::View::View;

  std::shared_ptr<ui::Image> bgImage;

  static std::shared_ptr<MeInfoHeaderView> MeInfoHeaderViewWithImage(const std::shared_ptr<ui::Image>& image,
                                                                      ui::Size size);
  void initialSetup();
  // Made on first use: a scroll view over the bounds, orange, holding bgImage aspect-filled.
  std::shared_ptr<ui::ScrollView> scrollerView();
  void layoutHeaderViewForScrollViewOffset(ui::Point offset);

 private:
  std::shared_ptr<ui::ScrollView> scrollerView_;
};

// The delegate of the score area of the header.
class MeInfoScoreJumpToDelegate {
 public:
  virtual ~MeInfoScoreJumpToDelegate() = default;
  virtual void respondsScoreView() = 0;
};

// The frame drawn around the score area: its left corners rounded with the radii, stroked with
// borderColor at borderWidth. It shows no text of its own.
class MeInfoScoreCountView : public ui::View {
 public:
  using ui::View::View;

  double cornerRidusWidth = 12;
  double cornerRidusHeight = 12;
  double borderWidth = 1;
  ui::Color borderColor = ui::Color::rgb255(255, 255, 255);
  // Weak: the delegate is the screen that holds this view.
  std::weak_ptr<MeInfoScoreJumpToDelegate> scoreDelegate;
};

}  // namespace vorn
