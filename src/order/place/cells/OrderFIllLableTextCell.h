#pragma once

#include "order/place/cells/OrderFillBaseCell.h"
#include "platform/ui/TextField.h"

namespace vorn {

// A contact row of an account trade: the buyer's QQ number (tag 1005) or phone (tag 1004, kept
// in display form), written into the record as typed. Main run loop only.
class OrderFIllLableTextCell : public OrderFillBaseCell, public ui::TextFieldDelegate {
 public:
  explicit OrderFIllLableTextCell(const std::string& reuseIdentifier = "OrderFIllLableTextCell");
  ~OrderFIllLableTextCell() override;

  std::weak_ptr<ui::Label> titleLabel;
  std::weak_ptr<ui::TextField> strTextField;

  void setModel(const std::shared_ptr<OrderConfigModel>& record) override;
  void strTextFieldChanged();
  static std::string getPhoneTextNumber(const std::string& text) { return orderFillPhoneDisplayForm(text); }
  void hiddenKeyboard();
  bool textFieldShouldReturn(ui::TextField& textField) override;
};

}  // namespace vorn
