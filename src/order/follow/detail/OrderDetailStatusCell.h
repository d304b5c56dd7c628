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
// run loop. The row is of a fixed height: the state's title takes one line above a time left,
// else up to two, and ends in "…" where the row has no more room. Main run loop only.
class OrderDetailStatusCell : public OrderDetailBaseCell {
 public:
  static constexpr double kHeight = 60;
  static constexpr int kTitleLines = 2;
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
  // Gives a status title at most `lines` lines and returns the height its text needs on them,
  // one line's at least: the rows are of a fixed height, so a longer title ends in "…".
  static double fitTitle(ui::Label& title, int lines);
  void countDown();
  void canCountTime();

 private:
  void noCountdown();
  // One line above a time left to pay; up to two where none shows.
  void layoutTitle();
  void showLeft(long long left);
  void runOut();
  bool isAbout(const platform::Notification& note) const;

  Countdown payTime_;
};

}  // namespace vorn
