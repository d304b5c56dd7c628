#pragma once

#include "platform/ui/Forward.h"
#include "storefront/home/IndexBaseCell.h"

namespace vorn {

// A home row of picture buttons (module type 102): the elements side by side, each a button
// with the element's picture on white; a tap reports its element (the button's tag minus 1).
class IndexButtonViewCell : public IndexBaseCell {
 public:
  using IndexBaseCell::IndexBaseCell;

  void layoutShowInfo(const std::shared_ptr<IndexModuleDataModel>& model) override;
  void buttonClick(ui::Button& button);
};

}  // namespace vorn
