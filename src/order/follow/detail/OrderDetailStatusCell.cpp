/*
 * Shows the order's state and drives the countdown for an order still waiting to be paid. setModel
 * picks the picture and title, then either starts or updates the count or clears it through
 * noCountdown. Each tick passes through showLeft and the end through runOut, and both post their
 * label changes to the main run loop holding only a weak reference to the row. The text of
 * orderDatedLabel doubles as state: empty means no time is showing, and layoutTitle and runOut
 * both decide by it.
 */
#include "order/follow/detail/OrderDetailStatusCell.h"

#include <algorithm>
#include <cmath>

#include "order/follow/records/OrderDetailModel.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vorn {

namespace {

constexpr double kTitleTop = 10;
constexpr double kTitleLineHeight = 20;

// The server's own wording wins; the fallback serves only when it is empty.
std::string titleOr(const platform::Value& flowStatus, const char* fallback) {
  const std::string text = flowStatus.stringValue();
  return text.empty() ? fallback : text;
}

}  // namespace

OrderDetailStatusCell::OrderDetailStatusCell() {
  const double width = ui::screenWidth();
  setFrame({0, 0, width, kHeight});
  auto image = std::make_shared<ui::ImageView>(ui::Rect{15, 15, 30, 30});
  image->setName("orderStatusImage");
  auto title = std::make_shared<ui::Label>(ui::Rect{55, kTitleTop, width - 70, kTitleLineHeight});
  title->setName("orderStatusTitle");
  title->setFont(ui::Font::systemFontOfSize(16));
  title->setFixedSize(true);  // placed by layoutTitle within the row
  auto dated = std::make_shared<ui::Label>(ui::Rect{55, 32, width - 70, 18});
  dated->setName("orderDatedLabel");
  dated->setFont(ui::Font::systemFontOfSize(13));
  dated->setTextColor(ui::Color::rgb255(255, 102, 0));
  for (const auto& view : {std::static_pointer_cast<ui::View>(image), std::static_pointer_cast<ui::View>(title),
                           std::static_pointer_cast<ui::View>(dated)})
    contentView()->addSubview(view);
  orderStatusImage = image;
  orderStatusTitle = title;
  orderDatedLabel = dated;
}

// The observer's block holds a bare this, so it has to be removed before the row's memory goes.
OrderDetailStatusCell::~OrderDetailStatusCell() { platform::NotificationCenter::defaultCenter().removeObserver(this); }

void OrderDetailStatusCell::awakeFromNib() {
  resumeTimeFirst = true;
  timeCount = -1;
  // Registered here and not in the constructor, so a row made without awakeFromNib never hears the
  // close notification.
  platform::NotificationCenter::defaultCenter().addObserver(this, kCloseNotification,
                                                            [this](const platform::Notification& note) {
                                                              if (isAbout(note)) canCountTime();
                                                            });
}

bool OrderDetailStatusCell::isAbout(const platform::Notification& note) const {
  // Posted with the screen's behaviour (the rows' delegate): only that screen's rows stop.
  if (!note.object) return true;
  // The cast to const void* gives the address of the whole object, whichever base the delegate
  // pointer refers to, so it can be compared with the untyped object of the notification. A row
  // whose delegate is gone does not match.
  auto screen = delegate.lock();
  return screen && dynamic_cast<const void*>(screen.get()) == note.object.get();
}

// 125 seconds gives 2分5秒 and 3600 gives 60分0秒; the seconds are not padded with a zero.
std::string OrderDetailStatusCell::converToTimeStrWithNum(long long seconds) {
  return "剩余时间：" + std::to_string(seconds / 60) + "分" + std::to_string(seconds % 60) + "秒";
}

// The label is cleared before layoutTitle, which reads it to decide how many lines the title may
// take. Setting timeCount to -1 makes showLeft drop a tick that is already posted but has not run
// yet.
void OrderDetailStatusCell::noCountdown() {
  if (auto label = orderDatedLabel.lock()) label->setText("");
  timeCount = -1;
  payTime_.stop();
  layoutTitle();
}

// The title's current width sets where it wraps, so its frame must be in place before this is
// called. The height is rounded up and is never less than 20.
double OrderDetailStatusCell::fitTitle(ui::Label& title, int lines) {
  title.setNumberOfLines(lines);
  title.setLineBreakMode(ui::LineBreakMode::TruncatingTail);
  return std::max(kTitleLineHeight, std::ceil(title.sizeThatFits({title.frame().width(), 0}).height));
}

void OrderDetailStatusCell::layoutTitle() {
  auto title = orderStatusTitle.lock();
  if (!title) return;
  auto dated = orderDatedLabel.lock();
  const bool counting = dated && !dated->text().empty();
  // fitTitle is called while counting too, because it also sets the line limit; only its height
  // goes unused then. The title's frame then ends at 10 + 20 = 30, just above the time label at
  // 32.
  const double height = fitTitle(*title, counting ? 1 : kTitleLines);
  const ui::Rect frame = title->frame();
  title->setFrame({frame.minX(), kTitleTop, frame.width(), counting ? kTitleLineHeight : height});
}

void OrderDetailStatusCell::setModel(const std::shared_ptr<OrderDetailModel>& order) {
  OrderDetailBaseCell::setModel(order);
  if (!order) return;
  auto image = orderStatusImage.lock();
  auto title = orderStatusTitle.lock();
  const auto show = [&](const char* imageName, const std::string& text) {
    if (image) image->setImage(ui::Image::imageNamed(imageName));
    if (title) title->setText(text);
  };
  const long long state = order->orderType.isNilOrNull() ? -1 : order->orderType.intValue();
  switch (state) {
    case OrderDetailModel::kWaitPay: {
      show("Order_WaitPay", titleOr(order->OrderFlowStatus, "等待付款"));
      // A missing time counts as 0, and anything below 1 shows no countdown.
      const long long left = order->CancelUnPaidTime.isNilOrNull() ? 0 : order->CancelUnPaidTime.intValue();
      if (left >= 1) {
        // The order matters: countDown starts from timeCount, and layoutTitle needs the time text
        // already in the label. setLeft carries the new time to a count that is running, where
        // countDown returns at once.
        timeCount = left;
        if (auto label = orderDatedLabel.lock()) label->setText(converToTimeStrWithNum(left));
        layoutTitle();
        payTime_.setLeft(left);
        countDown();
      } else {
        noCountdown();
      }
      // Returning here skips the noCountdown at the end, which would stop the count just started.
      return;
    }
    case OrderDetailModel::kPaid: {
      // Both fields must match for the wording that tells the buyer to fetch the card secrets; any
      // other paid order is shown as awaiting delivery.
      const bool cardSecrets = order->BasicType.intValue() == 5 && order->CardType.intValue() == 2;
      show("Order_SuccessPay", titleOr(order->OrderFlowStatus, cardSecrets ? "卖家已发货，请尽快提取卡密" : "付款完成，等待发货"));
      break;
    }
    case OrderDetailModel::kFinished: show("Order_Success", titleOr(order->OrderFlowStatus, "交易成功")); break;
    case OrderDetailModel::kCancelled: show("Order_Cancel", titleOr(order->OrderFlowStatus, "交易取消")); break;
    default: break;
  }
  noCountdown();
}

void OrderDetailStatusCell::countDown() {
  // A running count goes on from the new time left (setModel); one that has ended (a reload at the
  // end of the time, when the server still gives time left) starts again, so the row never stands still.
  if (payTime_.isRunning()) return;
  resumeTimeFirst = false;
  payTime_.start(
      timeCount,
      [this](long long left) {
        timeCount = left;
        showLeft(left);
      },
      [this] { runOut(); });
}

// shared_from_this needs a row owned by a shared_ptr, as the registered factories make it. The
// posted block takes its own copy of the seconds, so it writes the value of its tick even if
// timeCount has moved on.
void OrderDetailStatusCell::showLeft(long long left) {
  std::weak_ptr<OrderDetailStatusCell> weakRow =
      std::static_pointer_cast<OrderDetailStatusCell>(ui::View::shared_from_this());
  platform::RunLoop::main().post([weakRow, left] {
    auto row = weakRow.lock();
    // Zero or less means the count was stopped or has reached its end since the post, so an old
    // time must not come back into the label.
    if (!row || row->timeCount <= 0) return;
    if (auto label = row->orderDatedLabel.lock()) label->setText(converToTimeStrWithNum(left));
  });
}

// An empty label means noCountdown has already cleared the time, so there is no reason to ask for
// a reload.
void OrderDetailStatusCell::runOut() {
  auto label = orderDatedLabel.lock();
  if (!label || label->text().empty()) return;
  std::weak_ptr<OrderDetailStatusCell> weakRow =
      std::static_pointer_cast<OrderDetailStatusCell>(ui::View::shared_from_this());
  // The label shows 0分0秒 before the reload is asked for, so the row does not stay on its last
  // second while the answer is on its way.
  platform::RunLoop::main().post([weakRow] {
    auto row = weakRow.lock();
    if (!row) return;
    if (auto label = row->orderDatedLabel.lock()) label->setText(converToTimeStrWithNum(0));
    if (auto delegate = row->delegate.lock()) delegate->reloadOrderDetailData();
  });
}

void OrderDetailStatusCell::canCountTime() { noCountdown(); }

}  // namespace vorn
