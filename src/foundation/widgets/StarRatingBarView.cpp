/*
 * Shows a score as two stacked rows of stars, grey below and yellow above, and changes only the
 * width of the yellow one. The rows are built once, by the constructor that takes a frame or by
 * awakeFromNib, and become subviews when a shared_ptr owns the view. A tap is turned into a
 * fraction by userTapRateView and handed to setScorePercent, which asks for the layout pass that
 * resizes the yellow row.
 */
#include "foundation/widgets/StarRatingBarView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/ui/Gesture.h"
#include "platform/ui/ImageView.h"

namespace vorn {

// Leaves built_ false, so awakeFromNib can still build the stars.
StarRatingBarView::StarRatingBarView() = default;

StarRatingBarView::StarRatingBarView(const ui::Rect& frame, long long numberOfStars)
    : ui::View(frame), numberOfStars(numberOfStars) {
  buildDataAndUI();
}

void StarRatingBarView::buildDataAndUI() {
  scorePercent = 1.0;
  hasAnimation = false;
  allowIncompleteStar = false;
  backgroundStarView = createStarViewWithImage("b27_icon_star_gray");
  foregroundStarView = createStarViewWithImage("b27_icon_star_yellow");
  auto tap = std::make_shared<ui::TapGestureRecognizer>(
      [this](ui::GestureRecognizer& recognizer) { userTapRateView(recognizer); });
  addGestureRecognizer(tap);
  built_ = true;
  // During construction no shared_ptr owns the view yet, so this call returns at once and
  // didMoveToSuperview or layoutSubviews adds the rows later.
  attachParts();
}

void StarRatingBarView::awakeFromNib() {
  ui::View::awakeFromNib();
  // From a nib: five stars.
  if (!built_) {
    numberOfStars = 5;
    buildDataAndUI();
  }
}

void StarRatingBarView::didMoveToSuperview() {
  ui::View::didMoveToSuperview();
  attachParts();
}

void StarRatingBarView::attachParts() {
  if (!built_ || partsAttached_ || weak_from_this().expired()) return;
  partsAttached_ = true;
  // Grey goes in first so that the yellow row lies over it.
  addSubview(backgroundStarView);
  addSubview(foregroundStarView);
}

std::shared_ptr<ui::View> StarRatingBarView::createStarViewWithImage(const std::string& imageName) {
  auto row = std::make_shared<ui::View>(bounds());
  // The stars keep their frames when the row is narrowed, so clipping is what cuts them off at the
  // score.
  row->setClipsToBounds(true);
  row->setBackgroundColor(ui::Color::clearColor());
  const double count = static_cast<double>(std::max(0ll, numberOfStars));
  const double width = bounds().width();
  for (long long i = 0; i < numberOfStars; ++i) {
    auto star = std::make_shared<ui::ImageView>(ui::Image::imageNamed(imageName));
    star->setFrame({static_cast<double>(i) * width / count, 0, width / count, bounds().height()});
    star->setContentMode(ui::ContentMode::ScaleAspectFit);
    row->addSubview(star);
  }
  return row;
}

void StarRatingBarView::userTapRateView(ui::GestureRecognizer& tap) {
  // Without stars there is nothing to tap on.
  if (numberOfStars <= 0 || bounds().width() <= 0) return;
  const double starWidth = bounds().width() / static_cast<double>(numberOfStars);
  double stars = tap.locationInView(this).x / starWidth;
  // Rounds up to the star under the finger: with five stars over 100 points, a tap at 47 gives
  // 2.35, then 3, and a score of 0.6. The step through float drops a tiny excess left by the
  // division, which would otherwise be rounded up to a whole extra star.
  if (!allowIncompleteStar) stars = std::ceil(static_cast<float>(stars));
  setScorePercent(stars / static_cast<double>(numberOfStars));
}

void StarRatingBarView::setScorePercent(double value) {
  if (value == scorePercent) return;
  scorePercent = std::clamp(value, 0.0, 1.0);
  // The delegate may let go of the last reference to this view; keep holds it until setNeedsLayout
  // has run.
  auto keep = weak_from_this().lock();
  if (auto target = delegate.lock()) target->scroePercentDidChange(*this, value);
  setNeedsLayout();
}

void StarRatingBarView::layoutSubviews() {
  attachParts();
  if (!foregroundStarView) return;
  // The animation captures its own reference to the row, so it does not depend on this view
  // staying alive.
  auto row = foregroundStarView;
  const ui::Rect fill{0, 0, bounds().width() * scorePercent, bounds().height()};
  if (hasAnimation) {
    ui::View::animate(0.2, [row, fill] { row->setFrame(fill); });
  } else {
    row->setFrame(fill);
  }
}

void StarRatingBarView::describe(ui::ViewDescription& d) const {
  ui::View::describe(d);
  if (!built_) return;
  char score[32];
  std::snprintf(score, sizeof score, "%g", std::round(scorePercent * 1000) / 1000);
  d.details.push_back("score " + std::string(score));
  d.details.push_back("stars " + std::to_string(numberOfStars));
  // The rows of star pictures say nothing the score does not.
  d.showSubviews = false;
}

}  // namespace vorn
