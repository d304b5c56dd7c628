#pragma once

#include <memory>
#include <string>

#include "foundation/Countdown.h"
#include "foundation/app/BaseTableViewController.h"
#include "foundation/widgets/Forward.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TextField.h"

namespace vorn {

class NetRestDoLoginReSendSMSModel;
class NetRestDoValDeviceModel;

// Scene "LoginSenSMS" of "LoginAndSign": a login the server held back for a new device is
// confirmed with the code it sent to the account's bound phone (shown masked). The sign-in
// ticket is the only thing handed over; it is the user token and the "token" of both requests.
// A resend waits for a 60-second countdown, which starts when the screen opens. Main run loop
// only.
class LoginValPhoneController : public BaseTableViewController,
                                public ui::TextFieldDelegate,
                                public ui::AlertViewDelegate {
 public:
  static constexpr long long kCountDownSeconds = 60;

  ~LoginValPhoneController() override;

  std::string phoneNum;
  std::string SignNo;
  std::weak_ptr<ui::Label> phoneNumLabel;
  std::weak_ptr<ui::TextField> valNum;
  std::weak_ptr<ui::Button> getValNumBtn;
  std::weak_ptr<BaseButton> valBtn;
  std::shared_ptr<NetRestDoLoginReSendSMSModel> smsModel;
  std::shared_ptr<NetRestDoValDeviceModel> deviceRequestModel;

  void loadView() override;
  void viewDidLoad() override;

  void higherConfig();
  void showPhoneNum();
  // The wait of kCountDownSeconds before another code may be asked for, on the button.
  void countDown();
  void backtoRootController();
  void getValBtnClick(ui::Control& sender);
  void valBtnClick(ui::Control& sender);

  bool shouldChangeCharactersInRange(ui::TextField& textField, ui::Range range,
                                     const std::string& replacementString) override;

  long numberOfSectionsInTableView(ui::TableView& tableView) override { return 1; }
  long numberOfRowsInSection(ui::TableView& tableView, long section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

  std::string className() const override { return "LoginValPhoneController"; }

 private:
  std::shared_ptr<ui::TableViewCell> rows_[2];
  Countdown resend_;
};

}  // namespace vorn
