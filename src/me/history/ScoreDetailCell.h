#pragma once

#include <memory>
#include <string>

#include "me/requests/ScoreDetailModel.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TableViewCell.h"

namespace vorn {

// One score change: the reason, the time (today's as hour and minute, this year's as month and
// day, older ones with the year) and the signed amount, orange for gains and green for losses.
class ScoreDetailCell : public ui::TableViewCell {
 public:
  static constexpr const char* kIdentifier = "ScoreDetailCell";

  ScoreDetailCell();

  std::weak_ptr<ui::Label> titleLabel;
  std::weak_ptr<ui::Label> timeLabel;
  std::weak_ptr<ui::Label> scoreLabel;

  void setModel(const std::shared_ptr<ScoreDetailModel>& model);
  // The time text of a "yyyy-MM-dd'T'HH:mm:ssZZZ" text as the row shows it; "" when unreadable.
  static std::string timeText(const std::string& changeTime);

  // The row of a record: a cell dequeued by "ScoreDetailCell" with the record set on it.
  static std::shared_ptr<ui::TableViewCell> returnCellWithTableView(ui::TableView& tableView,
                                                                    const std::shared_ptr<ScoreDetailModel>& model);
};

}  // namespace vorn
