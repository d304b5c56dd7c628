/*
 * Serves two row types with one layout, a title beside a star area: 111 shows a rating bar, 109 a
 * grade. The type must be set before setModel, which picks title and star view by it.
 */
#include "storefront/detail/CommodityDetailCreditCell.h"

#include "foundation/widgets/StarRatingBarView.h"
#include "foundation/widgets/StartGradeView.h"
#include "platform/ui/Label.h"

namespace vorn {

CommodityDetailCreditCell::CommodityDetailCreditCell(const std::string& reuseIdentifier)
    : CommodityDetailBaseCell(reuseIdentifier) {
  auto title = addLabel("creditTitle", ui::Rect{15, 12, 70, 20}, 14);
  title->setTextColor(ui::Color::rgb255(153, 153, 153));
  creditTitle = title;
  auto stars = std::make_shared<ui::View>(ui::Rect{90, 12, 100, 20});
  stars->setName("startView");
  contentView()->addSubview(stars);
  startView = stars;
}

void CommodityDetailCreditCell::awakeFromNib() {
  CommodityDetailBaseCell::awakeFromNib();
  // The stars only display a value, so they take no touches.
  if (auto stars = startView.lock()) stars->setUserInteractionEnabled(false);
}

void CommodityDetailCreditCell::setModel(const std::shared_ptr<DataCommodityDetailModel>& offer) {
  CommodityDetailBaseCell::setModel(offer);
  auto stars = startView.lock();
  // A null offer is stored, but the views keep their earlier content.
  if (!stars || !offer) return;
  while (!stars->subviews().empty()) stars->subviews().back()->removeFromSuperview();
  const ui::Rect area{0, 0, stars->frame().width(), stars->frame().height()};
  auto title = creditTitle.lock();
  if (cellType == 111) {
    if (title) title->setText("安全指数");
    // The member keeps the bar alive when a reused cell clears its star area, so it is created
    // once and then only added again.
    if (!rateBarView) {
      rateBarView = std::make_shared<StarRatingBarView>(area);
      rateBarView->setName("rateBarView");
      rateBarView->allowIncompleteStar = true;
    }
    stars->addSubview(rateBarView);
    // Dividing by 10.0 turns the value into a fraction: 8 gives 0.8, and a missing value gives 0.
    rateBarView->setScorePercent(offer->QualifyType.value_or(0) / 10.0);
  } else if (cellType == 109) {
    if (title) title->setText("卖家信用");
    if (!gradeView) {
      gradeView = std::make_shared<StartGradeView>(area);
      gradeView->setName("gradeView");
    }
    stars->addSubview(gradeView);
    gradeView->setStarGradeLevel(offer->CreditValue.value_or(0));
  }
}

}  // namespace vorn
