#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/widgets/Forward.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TableViewCell.h"

namespace vorn {

class DataTCImagePathModel;
class OrderExtractModel;

// One row of the bought account's data: title and text, or a picture that opens full screen.
// Title and text wrap, and the row is as tall as the taller of them (at least one line, or the
// picture). Reuse identifier "OrderExtractIDInfoCell". Main run loop only.
class OrderExtractIDInfoCell : public ui::TableViewCell {
 public:
  static constexpr const char* kIdentifier = "OrderExtractIDInfoCell";
  using ShowTapImage =
      std::function<void(long long page, const std::vector<std::shared_ptr<DataTCImagePathModel>>& pictures)>;

  OrderExtractIDInfoCell();

  std::weak_ptr<ui::Label> titleLabel, describeLabel;
  std::weak_ptr<CustomImageView> describeImage;
  std::string currentImageUrl;
  std::shared_ptr<OrderExtractModel> extractModel;
  ShowTapImage showTapImage;

  void awakeFromNib() override;
  void setModel(const std::shared_ptr<OrderExtractModel>& model);
  void tapImageRespond(CustomImageView& sender);
  ui::Size sizeThatFits(ui::Size size) const override;
  void layoutSubviews() override;

 private:
  // Places the labels for a row of that width; the row's height.
  double layoutForWidth(double width) const;
};

}  // namespace vorn
