#pragma once

#include <memory>
#include <string>

#include "foundation/widgets/Forward.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TableViewController.h"
#include "platform/ui/TextField.h"

namespace vorn {

// Scene "MeSetPassWordController" of "LoginAndSign", the last step of finding the login
// password (type 0): the new password, typed twice, replaces the old one for the recovery
// ticket, and the flow returns to its root, where the user logs in with it. A plain table
// screen: its request runs to its end even when the screen has gone. Main run loop only.
class MeSetPassWordController : public ui::TableViewController, public ui::TextFieldDelegate {
 public:
  MeSetPassWordController() : ui::TableViewController(ui::TableViewStyle::Grouped) {}
  ~MeSetPassWordController() override;

  std::string meSetPassWordControllerTitle;
  std::string SignNo;
  std::string Mobile;
  long long type = 0;
  std::weak_ptr<ui::TextField> pwdTextFeild;
  std::weak_ptr<ui::TextField> pwdAgainTextFeild;
  std::weak_ptr<BaseButton> finishBtn;

  void loadView() override;
  void viewDidLoad() override;

  // Scene action.
  void finishClick(ui::Control& sender);
  void backtoRootController();

  bool textFieldShouldReturn(ui::TextField& textField) override;

  std::string className() const override { return "MeSetPassWordController"; }
};

}  // namespace vorn
