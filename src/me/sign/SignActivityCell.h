#pragma once

#include <memory>

#include "platform/ui/Forward.h"
#include "platform/ui/TableViewCell.h"

namespace vorn {

class SignActivityModel;

// One activity row of the sign-in screen (nib "SignActivityCell"): the activity's icon and
// title. The cell does not keep its model. Main run loop only.
class SignActivityCell : public ui::TableViewCell {
 public:
  static constexpr const char* kIdentifier = "SignActivityCell";

  SignActivityCell();

  std::weak_ptr<ui::ImageView> iconImage;
  std::weak_ptr<ui::Label> titleLabel;

  void setModel(const std::shared_ptr<SignActivityModel>& model);

  // Registers the nib "SignActivityCell".
  static void registerNib();
};

}  // namespace vorn
