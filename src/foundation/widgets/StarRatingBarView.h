#pragma once

#include <memory>

#include "platform/ui/Forward.h"
#include "platform/ui/View.h"

namespace vorn {

class StarRatingBarView;

class StarRatingBarViewDelegate {
 public:
  virtual ~StarRatingBarViewDelegate() = default;
  // starRateView:scroePercentDidChange: — the value given to setScorePercent.
  virtual void scroePercentDidChange(StarRatingBarView& starRateView, double newScorePercent) {}
};

// A row of stars filled to a fraction of the whole row; a tap sets the fraction (whole stars
// unless allowIncompleteStar). Main run loop only.
class StarRatingBarView : public ui::View {
 public:
  // Plain init: a view with no stars built.
  StarRatingBarView();
  // initWithFrame: (5 stars) and initWithFrame:numberOfStars:.
  explicit StarRatingBarView(const ui::Rect& frame, long long numberOfStars = 5);

  long long numberOfStars = 5;
  double scorePercent = 1.0;
  bool allowIncompleteStar = false;
  bool hasAnimation = false;
  // the filled stars, clipped to the fill width
  std::shared_ptr<ui::View> foregroundStarView;
  // the empty stars
  std::shared_ptr<ui::View> backgroundStarView;
  std::weak_ptr<StarRatingBarViewDelegate> delegate;

  // Nothing when the value is the current one; otherwise clamps it to 0...1, tells the
  // delegate and lays the fill out again.
  void setScorePercent(double value);
  void userTapRateView(ui::GestureRecognizer& tap);
  void layoutSubviews() override;
  void describe(ui::ViewDescription& d) const override;

  void didMoveToSuperview() override;
  void awakeFromNib() override;

 private:
  void buildDataAndUI();
  // The rows join the view once it is owned.
  void attachParts();
  bool partsAttached_ = false;
  std::shared_ptr<ui::View> createStarViewWithImage(const std::string& imageName);
  bool built_ = false;
};

}  // namespace vorn
