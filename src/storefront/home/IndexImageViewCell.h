#pragma once

#include "foundation/widgets/Forward.h"
#include "storefront/home/IndexBaseCell.h"

namespace vorn {

// A home row of pictures (module type 103): the elements side by side as tappable pictures; the
// questionnaire element (action 140) carries a "New" badge while it has new questionnaires.
class IndexImageViewCell : public IndexBaseCell {
 public:
  static constexpr long long kQuestionnaireAction = 140;

  using IndexBaseCell::IndexBaseCell;

  void layoutShowInfo(const std::shared_ptr<IndexModuleDataModel>& model) override;
  void imageViewClick(CustomImageView& imageView);
  void showNewViewWithCustomView(const std::shared_ptr<CustomImageView>& imageView);
};

}  // namespace vorn
