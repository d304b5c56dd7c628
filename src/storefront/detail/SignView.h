#pragma once

#include <memory>
#include <string>

#include "platform/ui/Forward.h"
#include "platform/ui/View.h"

namespace vorn {

// One sign tag of the goods detail: the sign icon and the sign's name in small grey text.
class SignView : public ui::View {
 public:
  SignView(const ui::Rect& frame, const std::string& name);

  std::shared_ptr<ui::ImageView> signImage;
  std::shared_ptr<ui::Label> signLabel;

  void didMoveToSuperview() override;

 private:
  // The parts join the view once it is owned.
  void attachParts();
};

}  // namespace vorn
