#pragma once

#include <memory>
#include <string>

#include "foundation/app/BaseTableViewController.h"

namespace ui {
class Control;
class TextField;
}  // namespace ui

namespace vorn {

class BaseButton;
class LoginValZhifuPwdCell;
class NetLoginValidateQuestionModel;

// Scene "LoginValZhifuPwdController" of "Main": the second step of a login held back until a
// phone is bound, for accounts proved by their pay password, sent enciphered with the sign-in
// ticket. An accepted password leads to the phone binding with the checked number, editable.
// Main run loop only.
class LoginValZhifuPwdController : public BaseTableViewController {
 public:
  std::weak_ptr<ui::TextField> zhifuPwdTextFeild;
  std::weak_ptr<BaseButton> nextBtn;
  std::string SignNo;
  std::string phoneNum;
  std::shared_ptr<NetLoginValidateQuestionModel> valModel;

  void loadView() override;
  void viewDidLoad() override;
  void backtoRootController();
  void nextBtnClick(ui::Control& sender);

  long numberOfSectionsInTableView(ui::TableView& tableView) override { return 1; }
  long numberOfRowsInSection(ui::TableView& tableView, long section) override { return 1; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

  std::string className() const override { return "LoginValZhifuPwdController"; }

 private:
  std::shared_ptr<LoginValZhifuPwdCell> row_;
};

// Opens the phone binding (scene "loginBindPhone" of "LoginAndSign") after the second check,
// with the ticket and the checked number, read-only from both checks: the binding sends only the
// ticket, so the server binds the checked number whatever the field would show.
void pushLoginBindPhone(ui::ViewController& from, const std::string& SignNo, const std::string& phoneNum);

}  // namespace vorn
