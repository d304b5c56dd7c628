#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/Countdown.h"
#include "foundation/app/BaseTableViewController.h"
#include "foundation/widgets/Forward.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TextField.h"

namespace vorn {

class NetRestDoSignCheckMobile;

// Scene "SignValPhoneController" of "LoginAndSign", pushed by the login screen's register item:
// the first step of a registration. The server checks that the typed number may register and
// hands out a registration ticket (signNo); an SMS code is sent to the number, and the code the
// user types is checked with the ticket before the registration details (scene
// "SignSetUserInfoController") take over with the ticket, the code and the number. A number
// already bound leads to finding the password or back to the login. Main run loop only.
class SignValPhoneController : public BaseTableViewController,
                               public ui::TextFieldDelegate,
                               public ui::AlertViewDelegate {
 public:
  static constexpr std::int64_t kResendSeconds = 60;
  // The alerts of a bound number: bound to several accounts, bound to one.
  static constexpr long kBoundToSeveralTag = 201;
  static constexpr long kBoundElsewhereTag = 202;

  SignValPhoneController() : BaseTableViewController(ui::TableViewStyle::Grouped) {}
  ~SignValPhoneController() override;

  std::weak_ptr<ui::TextField> signPhoneNum;
  std::weak_ptr<ui::TextField> signPhoneValNum;
  std::weak_ptr<ui::Button> getValNumBtn;
  std::weak_ptr<BaseButton> valPhoneNumBtn;
  std::string signNo;
  std::int64_t count = kResendSeconds;

  void loadView() override;
  void viewDidLoad() override;
  void higherConfig();

  // Scene actions.
  void valNumClick(ui::Control& sender);
  void signPhonebtnClick(ui::Control& sender);

  bool checkPhoneNum();
  void countDown();
  void pushFindPassOfUser();
  void backtoRootController();
  void popToNavigationRootController();
  // Segue "pushToSetSignUserInfo": the registration details with the ticket, code and number.
  void performSegueToSetSignUserInfo();

  bool shouldChangeCharactersInRange(ui::TextField& textField, ui::Range range,
                                     const std::string& replacementString) override;
  void clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;

  long numberOfSectionsInTableView(ui::TableView& tableView) override { return 1; }
  long numberOfRowsInSection(ui::TableView& tableView, long section) override { return 2; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

  std::string className() const override { return "SignValPhoneController"; }

 private:
  // Road A after a free number, road B after "继续绑定".
  void sendRegisterSms(bool afterContinue);
  void smsSent();
  // A send that failed leaves the ticket of the code sent before it, if any, to check the code with.
  void keepSentTicket();
  // Drops the ticket, the code typed and the countdown of the number checked last. Judged when
  // the user goes on (get code, verify) with another number, not while the number is edited:
  // the same number typed again keeps them.
  void forgetNumber();
  // Forgets what belongs to the number checked last when the field now holds another.
  void forgetAnotherNumber();
  std::string phoneText() const;
  std::string codeText() const;

  std::shared_ptr<ui::TableViewCell> rows_[2];
  // The number signNo was issued for ("" for none).
  std::string signedNumber_;
  // The ticket of the last code the server sent to that number ("" for none).
  std::string sentTicket_;
  Countdown countDown_;
  platform::TimerHandle alertTimer_;
};

}  // namespace vorn
