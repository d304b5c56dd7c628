/*
 * Builds the row of a feedback entry in code and fills it from a UMFBModel. The constructor places
 * the labels once; setModel then sets texts, background and the message's height each time the row
 * is given an entry. The message's geometry is shared with UMFBModel::cellHeight, so the two have
 * to change together.
 */
#include "me/feedback/UMFeedBackCell.h"

#include <cmath>

#include "me/feedback/UMFBModel.h"
#include "platform/core/Calendar.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace vorn {

UMFeedBackCell::UMFeedBackCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {
  const double width = ui::screenWidth();
  auto who = std::make_shared<ui::Label>(ui::Rect{8, 8, 120, 20});
  who->setName("FBTypeLabel");
  auto when = std::make_shared<ui::Label>(ui::Rect{width - 168, 8, 160, 20});
  when->setName("FBTimeLabel");
  when->setTextAlignment(ui::TextAlignment::Right);
  auto message = std::make_shared<ui::Label>(ui::Rect{8, 36, width - 16, 20});
  message->setName("FBMessageLabel");
  message->setNumberOfLines(0);
  message->setFont(ui::Font::systemFontOfSize(14));
  auto spinner = std::make_shared<ui::ActivityIndicator>();
  spinner->setName("LoadActivity");
  spinner->setHidden(true);
  // The content view keeps the views alive from here on; the members set below are weak and would
  // be empty once the constructor returned without this.
  for (const std::shared_ptr<ui::View>& view : {std::static_pointer_cast<ui::View>(who), std::static_pointer_cast<ui::View>(when),
                                                 std::static_pointer_cast<ui::View>(message), std::static_pointer_cast<ui::View>(spinner)})
    contentView()->addSubview(view);
  FBTypeLabel = who;
  FBTimeLabel = when;
  FBMessageLabel = message;
  LoadActivity = spinner;
}

std::string UMFeedBackCell::timeText(platform::Date entry, platform::Date now) {
  const auto calendar = platform::Calendar::current();
  const auto then = calendar.components(entry);
  const auto today = calendar.components(now);
  if (then.year != today.year || then.month != today.month)
    return std::to_string(then.year) + "年" + std::to_string(then.month) + "月" + std::to_string(then.day) + "日";
  // Reached within one calendar month, so the day alone tells the date. 1500 seconds give "25分钟前",
  // 59 seconds truncate to 0 and give "刚刚", 7300 seconds give "2小时前", and 90000 seconds fall
  // through to month and day.
  const double apart = now.seconds - entry.seconds;
  if (std::fabs(apart) < 3600) {
    const long long minutes = static_cast<long long>(std::trunc(apart / 60));
    return minutes == 0 ? "刚刚" : std::to_string(minutes) + "分钟前";
  }
  if (std::fabs(apart) < 86400) return std::to_string(static_cast<long long>(std::trunc(apart / 3600))) + "小时前";
  return std::to_string(then.month) + "月" + std::to_string(then.day) + "日";
}

void UMFeedBackCell::setModel(const std::shared_ptr<UMFBModel>& model) {
  if (auto spinner = LoadActivity.lock()) spinner->setHidden(true);
  if (!model) return;
  // A type that is missing or not a text counts as the user's own entry.
  const bool fromDesk = model->type.isString() && model->type.stringValue() == "dev_reply";
  if (auto who = FBTypeLabel.lock()) who->setText(fromDesk ? "客服回复" : "我的意见");
  contentView()->setBackgroundColor(fromDesk ? ui::Color::whiteColor() : ui::Color::rgb255(255, 233, 219));
  const platform::Date written{model->created_at.doubleValue() / 1000};
  if (auto when = FBTimeLabel.lock()) when->setText(timeText(written, platform::Date::now()));
  if (auto message = FBMessageLabel.lock()) {
    message->setText(model->contentText());
    auto frame = message->frame();
    // Takes back the 60 points that cellHeight adds around the text: a row of 94 gives a label of
    // 34, starting at 36.
    frame.size.height = model->cellHeight() - 60;
    message->setFrame(frame);
  }
}

}  // namespace vorn
