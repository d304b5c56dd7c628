#pragma once

#include <memory>

#include "me/center/MeInfoCenterModel.h"
#include "platform/ui/TableViewCell.h"

namespace ui {
class ImageView;
class Label;
class View;
}  // namespace ui

namespace vorn {

// One menu row of the me tab: icon, title, the status of the gesture lock or trade password,
// and a new-message dot. Main run loop only.
class MeInfoCenterCell : public ui::TableViewCell {
 public:
  static constexpr const char* kIdentifier = "MeInfoCenterCell";

  MeInfoCenterCell();

  std::weak_ptr<ui::ImageView> iconImage;
  std::weak_ptr<ui::Label> titleLabel;
  std::weak_ptr<ui::Label> statusTypeLabel;
  std::weak_ptr<ui::View> messageView;
  std::shared_ptr<MeInfoCenterModel> model;

  void setModel(const std::shared_ptr<MeInfoCenterModel>& row);
  // "已开启" in white on blue, or "未启用" in grey on light grey.
  void setStatusLabelIsOn(bool isOn);

 private:
  // Asks the server whether the user has a trade password (each time the row is drawn).
  void askTradePasswordStatus();
};

}  // namespace vorn
