#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/Countdown.h"
#include "foundation/app/BaseTableViewController.h"
#include "foundation/widgets/Forward.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TextField.h"

namespace vorn {

class NetQuickLoginSendSMSModel;

// Scene "LoginQuickValPhoneController" of "LoginAndSign": the SMS quick login. The user types a
// mainland mobile number (shown grouped 3-4-4), asks for a code, which the server sends with an
// SMS token, and logs in with the code and that token; the number itself is not sent with the
// login. A send waits 60 seconds before the next; a resend to the same number reuses the token.
// A code belongs to the number it was sent to: a login with another number drops the code, its
// token, the countdown and any send still under way; editing the number and typing it back
// keeps them. Main run loop only.
class LoginQuickValPhoneController : public BaseTableViewController, public ui::TextFieldDelegate {
 public:
  static constexpr std::int64_t kResendSeconds = 60;

  ~LoginQuickValPhoneController() override;

  std::weak_ptr<ui::Label> userPhoneNumberIcon;
  std::weak_ptr<ui::Label> userSmsNumberIcon;
  std::weak_ptr<ui::TextField> userPhoneField;
  std::weak_ptr<ui::TextField> userSmsField;
  std::weak_ptr<ui::Button> sendSmsButton;
  std::weak_ptr<ui::ActivityIndicator> sendSmsActivity;
  std::weak_ptr<BaseButton> checkOutButton;
  std::string loginPhoneNumber;
  std::optional<std::string> loginSmsToken;
  std::optional<std::string> phoneNumberTemp;

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void configUI();

  // Scene actions.
  void sendSmsClick(ui::Control& sender);
  void checkOutSmsAndLogin();
  void userMobileFieldChanged(ui::Control& sender);
  void smsCodeFieldChanged(ui::Control& sender);

  void getQuickLoginSMSCode();
  // The wait before another code may be asked for, on the button (none: the button at once).
  void countDown(long long seconds);
  void quickLogin();
  // The digits grouped as 3, 4 and 4, single spaces between.
  static std::string getPhoneTextNumber(const std::string& text);

  void textFieldDidBeginEditing(ui::TextField& textField) override;
  void textFieldDidEndEditing(ui::TextField& textField) override;
  bool textFieldShouldReturn(ui::TextField& textField) override;

  long numberOfSectionsInTableView(ui::TableView& tableView) override { return 1; }
  long numberOfRowsInSection(ui::TableView& tableView, long section) override { return 2; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

  std::string className() const override { return "LoginQuickValPhoneController"; }

 private:
  std::string bareNumber() const;
  // Forgets the code of a number the user no longer goes on with: the token, the typed code, the
  // countdown and the send under way; the send button is as it was before any send.
  void forgetCode();

  std::shared_ptr<ui::TableViewCell> rows_[2];
  Countdown resend_;
  // The bare number the last send went to, and that send while it is under way.
  std::string codeNumber_;
  std::shared_ptr<NetQuickLoginSendSMSModel> sendRequest_;
};

}  // namespace vorn
