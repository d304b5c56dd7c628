#pragma once

#include <functional>
#include <memory>

#include "platform/ui/Forward.h"
#include "platform/ui/TableViewCell.h"

namespace vorn {

class HelpCenterModel;

// A question of the help centre: the question always, and while it is open its answer, picture
// and note. Its height follows what it shows (sizeThatFits), for the table's height cache.
class HelpCenterCell : public ui::TableViewCell {
 public:
  static constexpr const char* kIdentifier = "HelpCenterCell";

  HelpCenterCell();

  std::weak_ptr<ui::Label> titleLabel;
  std::weak_ptr<ui::Label> contentLabel;
  std::weak_ptr<ui::ImageView> contentImage;
  std::weak_ptr<ui::Label> describeLabel;
  std::weak_ptr<ui::Button> showContentButton;
  std::shared_ptr<HelpCenterModel> entityModel;
  std::function<void(const std::shared_ptr<HelpCenterModel>&)> refreshTableView;

  void setEntityModel(const std::shared_ptr<HelpCenterModel>& model);
  void showContentButtonClick(ui::Control& sender);

  ui::Size sizeThatFits(ui::Size size) const override;
  void layoutSubviews() override;

 private:
  // Lays the labels out for a width and gives the height they need.
  double layoutForWidth(double width) const;

  std::shared_ptr<ui::Label> title_, content_, describe_;
  std::shared_ptr<ui::ImageView> image_;
  std::shared_ptr<ui::Button> button_;
};

}  // namespace vorn
