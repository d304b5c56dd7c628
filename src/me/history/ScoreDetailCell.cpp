/*
 * Builds and fills the row of one score change. The table's owner goes through
 * returnCellWithTableView, which finds or makes a cell and passes the record to setModel; that
 * derives the reason from the score type, the sign and colour from the amount, and the time from
 * timeText.
 */
#include "me/history/ScoreDetailCell.h"

#include <cstdio>

#include "foundation/OperationHelp.h"
#include "platform/core/Calendar.h"
#include "platform/core/DateFormatter.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

namespace vorn {

ScoreDetailCell::ScoreDetailCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kIdentifier) {
  auto title = std::make_shared<ui::Label>(ui::Rect{15, 8, 180, 22});
  title->setName("titleLabel");
  auto time = std::make_shared<ui::Label>(ui::Rect{15, 32, 180, 20});
  time->setName("timeLabel");
  auto score = std::make_shared<ui::Label>(ui::Rect{200, 15, 105, 30});
  score->setName("scoreLabel");
  addSubview(title);
  addSubview(time);
  addSubview(score);
  titleLabel = title;
  timeLabel = time;
  scoreLabel = score;
}

std::string ScoreDetailCell::timeText(const std::string& changeTime) {
  platform::DateFormatter formatter;
  formatter.setLocale("CN");
  formatter.setDateFormat("yyyy-MM-dd'T'HH:mm:ssZZZ");
  // The pattern wants an offset from UTC in the text. The parsed moment is then split by the
  // current calendar, so "today" means the day of that calendar and not the one written in the
  // text.
  const auto date = formatter.dateFromString(changeTime);
  if (!date) return "";
  const auto calendar = platform::Calendar::current();
  const auto then = calendar.components(*date);
  const auto now = calendar.components(platform::Date::now());
  char text[32];
  // With 15 March 2024 as today, a moment at 9:05 that day gives "09:05", 2 March gives "3-2" and
  // 5 December 2023 gives "2023-12-5".
  if (then.year == now.year && then.month == now.month && then.day == now.day) {
    std::snprintf(text, sizeof text, "%02d:%02d", then.hour, then.minute);
  } else if (then.year == now.year && then.month <= now.month) {
    std::snprintf(text, sizeof text, "%d-%d", then.month, then.day);
  } else {
    std::snprintf(text, sizeof text, "%d-%d-%d", then.year, then.month, then.day);
  }
  return text;
}

void ScoreDetailCell::setModel(const std::shared_ptr<ScoreDetailModel>& model) {
  if (!model) return;
  if (auto title = titleLabel.lock()) title->setText(OperationHelp::returnReasonWithScoreType(model->ScoreType.intValue()));
  if (auto score = scoreLabel.lock()) {
    const double amount = model->Score.doubleValue();
    const std::string shown = model->Score.stringValue();
    // A gain of 20 reads "+20". A loss gets nothing added, since its own text brings the minus,
    // and zero stays unsigned and takes the orange of gains.
    score->setText(amount > 0 ? "+" + shown : shown);
    score->setTextColor(amount < 0 ? ui::Color::rgb255(82, 186, 105) : ui::Color::rgb255(255, 102, 0));
  }
  if (auto time = timeLabel.lock()) time->setText(timeText(model->ScoreChangeDateTime.stringValue()));
}

std::shared_ptr<ui::TableViewCell> ScoreDetailCell::returnCellWithTableView(ui::TableView& tableView,
                                                                            const std::shared_ptr<ScoreDetailModel>& model) {
  auto cell = tableView.dequeueReusableCellWithIdentifier(kIdentifier);
  // No cell to reuse: a new one is made, so this also works with a table that has no factory
  // registered for the identifier.
  if (!cell) cell = std::make_shared<ScoreDetailCell>();
  if (auto row = std::dynamic_pointer_cast<ScoreDetailCell>(cell)) row->setModel(model);
  return cell;
}

}  // namespace vorn
