#pragma once

#include <memory>

#include "platform/core/Value.h"
#include "platform/ui/Forward.h"
#include "foundation/widgets/CommodityListBaseCell.h"

namespace vorn {

// The row of an equipment offer (81 high, 101 for a title of two lines): the title (with the
// picture sign when the offer has pictures), price, game name and area line. A title longer than
// its lines ends in "…". Main run loop only.
class CommodityListEquipmentCell : public CommodityListBaseCell {
 public:
  static constexpr const char* kClassName = "CommodityListEquipmentCell";
  static constexpr double kOneLineTitle = 22;
  // The picture sign before the title of an offer with pictures, and the space after it.
  static constexpr double kPictureSignSide = 15;
  static constexpr char kPictureSignGap = ' ';
  // The room the sign and its gap take on the title's first line.
  static double pictureSignWidth();
  // Whether the row shows the sign before the offer's title: the offer has pictures.
  static bool showsPictureSign(const DataSearchModel& offer);
  static bool showsPictureSign(const platform::Value& imageFlag);
  using CommodityListBaseCell::CommodityListBaseCell;

  std::weak_ptr<ui::AttributedLabel> titleView;
  std::weak_ptr<ui::Label> priceLabel;
  std::weak_ptr<ui::Label> gameInfoLabel;
  std::weak_ptr<ui::Label> gameNameLabel;
  // The height of the title area; the lines under it follow it.
  double titleLabelLayoutH = kOneLineTitle;

  void setModel(const std::shared_ptr<DataSearchModel>& offer) override;
  void makeOutlets() override;
  void layoutSubviews() override;
};

}  // namespace vorn
