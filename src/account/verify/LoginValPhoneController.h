#pragma once

#include <memory>
#include <string>

#include "foundation/app/BaseTableViewController.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TextField.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace vorn {

class BaseButton;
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
  long long count = 0;

  void loadView() override;
  void viewDidLoad() override;

  void higherConfig();
  void showPhoneNum();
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
  platform::TimerHandle countDownTimer_;
};

}  // namespace vorn
