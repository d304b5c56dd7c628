#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/Countdown.h"
#include "foundation/app/BaseTableViewController.h"
#include "foundation/widgets/Forward.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TextField.h"

namespace vorn {

class commitTable;

// Scene "SetThirdLoginUserInfoViewController" of "LoginAndSign": the new account of an outside
// account whose checked phone number was free. The user chooses a user name and a password
// (typed twice), asks for an SMS code to the number (shown masked) and registers (version
// "2.0"), which logs the new user in and closes the login flow. Messages go to the top warning
// bar. Main run loop only.
class SetThirdLoginUserInfoViewController : public BaseTableViewController, public ui::TextFieldDelegate {
 public:
  SetThirdLoginUserInfoViewController() : BaseTableViewController(ui::TableViewStyle::Grouped) {}
  ~SetThirdLoginUserInfoViewController() override;

  std::string Token;
  std::string bondPhoneNum;
  std::weak_ptr<ui::TextField> userName;
  std::weak_ptr<ui::TextField> passWord;
  std::weak_ptr<ui::TextField> passWordAgain;
  std::weak_ptr<ui::TextField> setPhoneValNum;
  std::weak_ptr<ui::Button> getValNumBtn;
  std::weak_ptr<BaseButton> finishBtn;
  std::weak_ptr<ui::Label> phoneNumLable;
  std::int64_t currentSec = 0;
  std::shared_ptr<commitTable> table;

  void loadView() override;
  void viewDidLoad() override;
  void uiConfig();

  // Scene actions.
  void valNumClick(ui::Control& sender);
  void finishBtnClick(ui::Control& sender);
  void setPhoneValNumFieldChanged(ui::Control& sender);

  // The first three characters, "****", then the characters from index 7 on.
  static std::string getPhoneNubText(const std::string& phone);
  // The first failing check warns; true when all pass.
  bool checkTable();
  void countDown();
  void backtoRootController();

  bool shouldChangeCharactersInRange(ui::TextField& textField, ui::Range range,
                                     const std::string& replacementString) override;
  bool textFieldShouldReturn(ui::TextField& textField) override;

  std::string className() const override { return "SetThirdLoginUserInfoViewController"; }

 private:
  std::string text(const std::weak_ptr<ui::TextField>& field) const;
  void setFinishEnabled(bool enabled);

  Countdown countDown_;
};

}  // namespace vorn
