#pragma once

#include <memory>

#include "order/follow/detail/OrderDetailBaseCell.h"
#include "platform/ui/Forward.h"

namespace vorn {

// A paid account order's progress in three steps (paid, account verified, ready to extract) with
// the seller's screenshots: the first as preview, their number on a badge. Showing an order stops
// the pay countdowns of its own screen (the wait-pay row it replaces). The row is of a fixed
// height: the state's title takes up to two lines beside its picture and ends in "…" where they
// end. Main run loop only.
class OrderDetailAccountStatusCell : public OrderDetailBaseCell {
 public:
  static constexpr double kHeight = 355;

  OrderDetailAccountStatusCell();

  std::weak_ptr<ui::ImageView> orderStatusImage;
  std::weak_ptr<ui::Label> orderStatusTitle;
  std::weak_ptr<ui::Label> orderPoint1, orderPoint2, orderPoint3;
  std::weak_ptr<ui::Label> orderStatus1, orderStatus2, orderStatus3;
  std::weak_ptr<ui::Label> orderLine1, orderLine2, orderLine3, orderLine4;
  std::weak_ptr<ui::ImageView> orderStatusPromptImage;
  std::weak_ptr<ui::ImageView> orderStatusPromptNumImage;
  std::weak_ptr<ui::Label> orderStatusPromptContent;
  std::weak_ptr<ui::Button> showAccountImageButton;
  // Made on first use.
  std::shared_ptr<ui::Label> orderInfoSubscriptImageCountLabel;

  void setModel(const std::shared_ptr<OrderDetailModel>& order) override;
  bool reportsOwnHeight() const override { return true; }
  double cellHeight() const override { return kHeight; }

  void validateAccountSuccessConfigUI();
  void showAccountImagesWithModel(const std::shared_ptr<OrderDetailModel>& order);
  // Action of the preview: asks the screen for the screenshots.
  void showAccountImage();

 private:
  std::shared_ptr<ui::Label> countLabel();
};

}  // namespace vorn
