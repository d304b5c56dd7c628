#pragma once

#include <memory>
#include <string>

#include "foundation/Countdown.h"
#include "foundation/app/BaseTableViewController.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TextField.h"

namespace vorn {

class NetTradePassWordGetSMSModel;
class NetTradePassWordValSMSModel;

// The SMS check to the bound phone before a first trade password or before replacing a
// forgotten one (scene "TradePassWordValPhoneNumController" of "MyVorn"); a valid code leads to
// the entry screen in mode 1 with the server's validation token. Main run loop only.
class TradePassWordValPhoneNumController : public BaseTableViewController, public ui::TextFieldDelegate {
 public:
  TradePassWordValPhoneNumController() : BaseTableViewController(ui::TableViewStyle::Grouped) {}
  ~TradePassWordValPhoneNumController() override;

  std::shared_ptr<ui::Button> valBtn;
  std::shared_ptr<ui::TextField> smsCodeTextField;
  std::shared_ptr<NetTradePassWordGetSMSModel> getSmsModel;
  std::shared_ptr<NetTradePassWordValSMSModel> valSmsModel;

  void viewDidLoad() override;
  void valClick(ui::Control& sender);
  void nextClick(ui::Control& sender);
  // The wait before another code may be asked for, on the button.
  void countDown();

  double heightForHeaderInSection(ui::TableView& tableView, long section) override;
  bool shouldChangeCharactersInRange(ui::TextField& textField, ui::Range range,
                                     const std::string& replacementString) override;

  std::string className() const override { return "TradePassWordValPhoneNumController"; }

 private:
  void buildRows();
  Countdown resend_;
};

}  // namespace vorn
