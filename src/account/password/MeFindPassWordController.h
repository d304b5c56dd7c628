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

// Scene "MeFindPassWordController" of "LoginAndSign", the second step of finding the login
// password: it shows the masked bound phone, sends the recovery code there when asked, and
// checks the code with the recovery ticket before the new password is asked for
// ("MeSetPassWordController"). Main run loop only.
class MeFindPassWordController : public BaseTableViewController, public ui::TextFieldDelegate {
 public:
  static constexpr std::int64_t kResendSeconds = 60;

  MeFindPassWordController() : BaseTableViewController(ui::TableViewStyle::Grouped) {}
  ~MeFindPassWordController() override;

  std::weak_ptr<ui::TextField> phoneNumTextFeild;
  std::weak_ptr<ui::TextField> valNum;
  std::weak_ptr<ui::Button> valBtn;
  std::weak_ptr<BaseButton> nextBtn;
  std::string Mobile;
  std::string SignNo;
  std::int64_t count = kResendSeconds;

  void loadView() override;
  void viewDidLoad() override;

  // Scene actions.
  void valNumBtnClick(ui::Control& sender);
  void nextClick(ui::Control& sender);

  void countDown();
  // Segue "pushToSetFindPassWord": the new password, with the ticket.
  void performSegueToSetFindPassWord();
  void backtoRootController();

  void textFieldDidBeginEditing(ui::TextField& textField) override;
  bool shouldChangeCharactersInRange(ui::TextField& textField, ui::Range range,
                                     const std::string& replacementString) override;

  long numberOfSectionsInTableView(ui::TableView& tableView) override { return 1; }
  long numberOfRowsInSection(ui::TableView& tableView, long section) override { return 2; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

  std::string className() const override { return "MeFindPassWordController"; }

 private:
  std::shared_ptr<ui::TableViewCell> rows_[2];
  Countdown countDown_;
};

}  // namespace vorn
