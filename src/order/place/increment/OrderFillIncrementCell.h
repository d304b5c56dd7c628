#pragma once

#include <memory>
#include <string>

#include "platform/ui/Forward.h"
#include "platform/ui/TableViewCell.h"

namespace vorn {

class OrderIdIncrementNeedInfoModel;

// The value-added form's report: the buyer changed an item's answer.
class RetrunOrderFillIncrementInfoDelegate {
 public:
  virtual ~RetrunOrderFillIncrementInfoDelegate() = default;
  virtual void RetrunOrderFillIncrementInfo(const std::shared_ptr<OrderIdIncrementNeedInfoModel>& model) = 0;
};

// One item of a value-added service: its name and the buyer's answer, written into the item on
// every edit (nothing for an empty field). Gives up the keyboard when the order form says so. A
// long name wraps in its column, and its row grows with it (rowHeightForKey). Main run loop only.
class OrderFillIncrementCell : public ui::TableViewCell {
 public:
  static constexpr const char* kIdentifier = "OrderFillIncrementCell";
  static constexpr double kRowHeight = 48;
  static constexpr double kTitleWidth = 100;

  // The row's height for an item of that name: 48 points, or more for a name of more lines than
  // the row holds.
  static double rowHeightForKey(const std::string& key);

  explicit OrderFillIncrementCell(const std::string& reuseIdentifier);
  ~OrderFillIncrementCell() override;

  std::weak_ptr<OrderIdIncrementNeedInfoModel> needInfoModel;
  std::weak_ptr<ui::Label> titleLabel;
  std::weak_ptr<ui::TextField> strTextField;
  std::weak_ptr<RetrunOrderFillIncrementInfoDelegate> delegate;

  // Shows the item: its name, and its answer (a reused cell must not show the last item's).
  void setNeedInfoModel(const std::shared_ptr<OrderIdIncrementNeedInfoModel>& item);
  void strTextFieldChanged();
  void hiddenKeyboard();

  // The name as tall as its lines and the field in the middle of the row, whatever row it shows.
  void layoutSubviews() override;
};

}  // namespace vorn
