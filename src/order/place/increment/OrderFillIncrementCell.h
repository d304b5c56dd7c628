#pragma once

#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace ui {
class Label;
class TextField;
}  // namespace ui

namespace vorn {

class OrderIdIncrementNeedInfoModel;

// The value-added form's report: the buyer changed an item's answer.
class RetrunOrderFillIncrementInfoDelegate {
 public:
  virtual ~RetrunOrderFillIncrementInfoDelegate() = default;
  virtual void RetrunOrderFillIncrementInfo(const std::shared_ptr<OrderIdIncrementNeedInfoModel>& model) = 0;
};

// One item of a value-added service: its name and the buyer's answer, written into the item on
// every edit (nothing for an empty field). Gives up the keyboard when the order form says so.
// Main run loop only.
class OrderFillIncrementCell : public ui::TableViewCell {
 public:
  static constexpr const char* kIdentifier = "OrderFillIncrementCell";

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
};

}  // namespace vorn
