#pragma once

#include <cstdint>
#include <memory>

#include "foundation/Countdown.h"
#include "order/place/cells/OrderFillBaseCell.h"
#include "platform/ui/TextField.h"

namespace vorn {

class NetQuickLoginSendSMSModel;

// The quick-login phone row: checks the number, has the server send an SMS code (a resend
// reuses the token while the number is the one it was sent to), then counts 60 seconds down
// before the next send; the count stops with the cell. When the form drops the code
// (kOrderFillLoginCodeDropped), the send on its way and the count go and the button asks for a
// code again. Main run loop only.
class OrderFillLoginMobileCell : public OrderFillBaseCell, public ui::TextFieldDelegate {
 public:
  static constexpr std::int64_t kResendSeconds = 60;

  explicit OrderFillLoginMobileCell(const std::string& reuseIdentifier = "OrderFillLoginMobileCell");
  ~OrderFillLoginMobileCell() override;

  std::weak_ptr<ui::TextField> mobileTextField;
  std::weak_ptr<ui::Button> sendSmsButton;
  std::weak_ptr<ui::ActivityIndicator> sendSmsActivity;

  void setModel(const std::shared_ptr<OrderConfigModel>& record) override;
  void sendSmsButtonClick();
  void mobileTextFieldChanged();
  static std::string getPhoneTextNumber(const std::string& text) { return orderFillPhoneDisplayForm(text); }
  bool shouldChangeCharactersInRange(ui::TextField& textField, ui::Range range, const std::string& replacementString) override;
  void getQuickLoginSMSCode();
  // The wait before the next send, on the button (none: the button at once).
  void countDown(long long seconds);
  void startSendSmsActivity();
  void stopSendSmsActivity();
  void hiddenKeyboard();

 private:
  void forgetCode();

  Countdown resend_;
  std::shared_ptr<NetQuickLoginSendSMSModel> sendRequest_;  // the send on its way
};

// The row in which the buyer types the SMS code; six characters close the keyboard. A code the
// form drops is emptied here too.
class OrderFillLoginCodeCell : public OrderFillBaseCell {
 public:
  explicit OrderFillLoginCodeCell(const std::string& reuseIdentifier = "OrderFillLoginCodeCell");
  ~OrderFillLoginCodeCell() override;

  std::weak_ptr<ui::TextField> smsCodeTextField;

  void smsCodeTextFieldChanged();
  void hiddenKeyboard();
};

}  // namespace vorn
