/*
 * Turns a grade number into a row of icons. configStarGradeValue splits the number into a kind and
 * a count, and showStarGrade paints them onto five image views that the constructor makes once and
 * later grades reuse. A grade may be set before the view is owned: the images are kept in places_,
 * and attachParts adds those views afterwards.
 */
#include "foundation/widgets/StartGradeView.h"

#include "platform/ui/ImageView.h"

namespace vorn {

namespace {

std::string iconName(long long status) {
  switch (status) {
    case 1:
      return "xing";
    case 2:
      return "zuan";
    case 3:
      return "guan";
    default:
      return {};
  }
}

}  // namespace

StartGradeView::StartGradeView(const ui::Rect& frame) : ui::View(frame) {
  for (int i = 0; i < kPlaces; ++i) {
    // Icons of 22 points at steps of 24 leave gaps of 2, so the row ends at 96 + 22 = 118.
    auto place = std::make_shared<ui::ImageView>(ui::Rect{24.0 * i, 0, 22, 22});
    place->setBackgroundColor(ui::Color::clearColor());
    place->setTag(kFirstTag + i);
    places_.push_back(place);
  }
}

void StartGradeView::didMoveToSuperview() {
  ui::View::didMoveToSuperview();
  attachParts();
}

void StartGradeView::attachParts() {
  if (partsAttached_ || weak_from_this().expired()) return;
  partsAttached_ = true;
  for (const auto& place : places_) addSubview(place);
}

void StartGradeView::setStarGradeLevel(long long level) {
  starGradeLevel = level;
  configStarGradeValue(level);
}

// The ranges do not overlap, and subtracting the tens leaves the count: 13 gives kind 2 and three
// icons. A number outside them, such as 7, changes neither field, so the previous grade is painted
// again, or five empty places if there was none.
void StartGradeView::configStarGradeValue(long long value) {
  if (value >= 1 && value <= 5) {
    startStatus = 1;
    startLevel = value;
  } else if (value >= 11 && value <= 15) {
    startStatus = 2;
    startLevel = value - 10;
  } else if (value >= 21 && value <= 25) {
    startStatus = 3;
    startLevel = value - 20;
  }
  showStarGrade();
}

void StartGradeView::showStarGrade() {
  const std::string name = iconName(startStatus);
  auto icon = name.empty() ? nullptr : ui::Image::imageNamed(name);
  // The grade's icons fill from the right; the places to their left are emptied, so that a
  // lower grade shown after a higher one does not keep the higher one's icons.
  attachParts();
  for (long place = 0; place < kPlaces; ++place) {
    // Counts from the right: with a count of 3, indices 4, 3 and 2 get the icon while 1 and 0 are
    // cleared.
    places_[static_cast<std::size_t>(kPlaces - 1 - place)]->setImage(place < startLevel ? icon : nullptr);
  }
}

void StartGradeView::describe(ui::ViewDescription& d) const {
  ui::View::describe(d);
  std::string places;
  for (const auto& view : places_) {
    places += (places.empty() ? "" : " ") + (view->image() ? view->image()->name() : std::string("-"));
  }
  d.details.push_back("[" + places + "]");
  d.showSubviews = false;
}

}  // namespace vorn
