#pragma once

#include <memory>

#include "platform/ui/Forward.h"
#include "platform/ui/View.h"

namespace vorn {

// The empty list of a status group, with a button back to shopping. Layout resource
// "OrderBgView". Main run loop only.
class OrderBgView : public ui::View {
 public:
  explicit OrderBgView(const ui::Rect& frame = {});

  std::weak_ptr<ui::Button> guangguangBtn;

  void awakeFromNib() override;
  static void registerNib();
};

}  // namespace vorn
