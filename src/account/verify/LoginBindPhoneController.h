#pragma once

#include <memory>
#include <string>

#include "foundation/Countdown.h"
#include "foundation/app/BaseTableViewController.h"
#include "foundation/widgets/Forward.h"
#include "platform/core/Value.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TextField.h"

namespace vorn {

class NetRestDoLoginBindPhoneNumModel;
class NetRestDoLoginReSendSMSModel;

// Scene "loginBindPhone" of "LoginAndSign": the last step of a login held back until a phone is
// bound. The user asks for a code for the checked number and binds it, which logs the user in
// and closes the login flow. Both requests carry only the sign-in ticket (and the code): the
// number is checked on the device but never sent. Main run loop only.
class LoginBindPhoneController : public BaseTableViewController,
                                 public ui::TextFieldDelegate,
                                 public ui::AlertViewDelegate {
 public:
  static constexpr long kPhoneFieldTag = 1002;
  static constexpr long long kCountDownSeconds = 60;

  ~LoginBindPhoneController() override;

  std::weak_ptr<ui::TextField> phoneNo;
  std::weak_ptr<ui::TextField> valNum;
  std::weak_ptr<ui::Button> getValBtn;
  std::weak_ptr<BaseButton> bingBtn;
  std::string SignNo;
  std::string phoneNum;
  bool isOnlyShowPhoneNum = false;
  std::shared_ptr<NetRestDoLoginReSendSMSModel> sendSMSModel;
  std::shared_ptr<NetRestDoLoginBindPhoneNumModel> bingdModel;

  void loadView() override;
  void viewDidLoad() override;
  void higherConfig();
  void backtoRootController();

  void getValClick(ui::Control& sender);
  void bingClick(ui::Control& sender);
  void sendSMSWithPamaInfo(const platform::Value& pamaInfo);
  // The wait of kCountDownSeconds before another code may be asked for, on the button.
  void countDown();
  bool checkInput();

  bool textFieldShouldBeginEditing(ui::TextField& textField) override;
  bool shouldChangeCharactersInRange(ui::TextField& textField, ui::Range range,
                                     const std::string& replacementString) override;

  long numberOfSectionsInTableView(ui::TableView& tableView) override { return 1; }
  long numberOfRowsInSection(ui::TableView& tableView, long section) override { return 2; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForHeaderInSection(ui::TableView& tableView, long section) override { return 35; }
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, long section) override;
  double heightForFooterInSection(ui::TableView& tableView, long section) override { return 0; }

  std::string className() const override { return "LoginBindPhoneController"; }

 private:
  // The local checks of the number, with their messages; true when the number may be used.
  bool numberPassesChecks();

  std::shared_ptr<ui::TableViewCell> rows_[2];
  Countdown resend_;
};

}  // namespace vorn
