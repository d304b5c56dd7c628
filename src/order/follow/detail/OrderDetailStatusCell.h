#pragma once

#include <memory>
#include <string>

#include "foundation/Countdown.h"
#include "order/follow/detail/OrderDetailBaseCell.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Forward.h"

namespace vorn {

// The order's state with, for an unpaid order, the time left to pay counting down each second;
// when it runs out while showing, the screen is asked to reload, and a reload that still gives
// time left counts down again. A row runs one count at a time. "CloseOrderDetailViewController"
// stops it when posted about its own screen (with the screen's behaviour, the rows' delegate, as
// object; without an object, every row). The label follows each second on the next turn of the
// run loop. Main run loop only.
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
  bool isAbout(const platform::Notification& note) const;

  Countdown payTime_;
};

}  // namespace vorn
