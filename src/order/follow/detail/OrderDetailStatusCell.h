#pragma once

#include <memory>
#include <string>

#include "foundation/Countdown.h"
#include "order/follow/detail/OrderDetailBaseCell.h"
#include "platform/ui/Forward.h"

namespace vorn {

// The order's state with, for an unpaid order, the time left to pay counting down each second;
// when it runs out while showing, the screen is asked to reload. A row runs at most one count in
// its life (setting the row again while it runs counts on from the new time left);
// "CloseOrderDetailViewController" stops it, and so does the row going. The label follows each
// second on the next turn of the run loop. Main run loop only.
class OrderDetailStatusCell : public OrderDetailBaseCell {
 public:
  static constexpr double kHeight = 60;
  static constexpr const char* kCloseNotification = "CloseOrderDetailViewController";

  OrderDetailStatusCell();
  ~OrderDetailStatusCell() override;

  std::weak_ptr<ui::ImageView> orderStatusImage;
  std::weak_ptr<ui::Label> orderStatusTitle;
  std::weak_ptr<ui::Label> orderDatedLabel;
  long long timeCount = -1;  // the seconds left to pay while counting, else -1
  bool resumeTimeFirst = true;

  void awakeFromNib() override;
  void setModel(const std::shared_ptr<OrderDetailModel>& order) override;
  bool reportsOwnHeight() const override { return true; }
  double cellHeight() const override { return kHeight; }

  // "剩余时间：M分S秒", minutes uncapped.
  static std::string converToTimeStrWithNum(long long seconds);
  void countDown();
  void canCountTime();

 private:
  void noCountdown();
  void showLeft(long long left);
  void runOut();

  Countdown payTime_;
};

}  // namespace vorn
