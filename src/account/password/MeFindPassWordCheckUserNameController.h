#pragma once

#include <memory>
#include <string>

#include "foundation/app/BaseTableViewController.h"
#include "foundation/widgets/Forward.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TextField.h"

namespace vorn {

class NetFindPassWordModel;

// Scene "MeFindPassWordCheckUserNameController" of "LoginAndSign", the first step of finding a
// forgotten login password: the user names the account by user name or phone number, and the
// server answers with the masked bound phone and a recovery ticket (SignNo), which the SMS step
// ("MeFindPassWordController") takes over. An account that cannot be recovered here leads to
// the tip page that points to the website. Pushed by the login screen, the verification chain
// and the registration. Main run loop only.
class MeFindPassWordCheckUserNameController : public BaseTableViewController, public ui::TextFieldDelegate {
 public:
  MeFindPassWordCheckUserNameController() : BaseTableViewController(ui::TableViewStyle::Grouped) {}
  ~MeFindPassWordCheckUserNameController() override;

  std::weak_ptr<ui::TextField> nameTextFeild;
  std::weak_ptr<BaseButton> nextBtn;
  std::shared_ptr<NetFindPassWordModel> checkPhoneModel;
  std::string SignNo;

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;
  void higherConfig();

  // Scene actions.
  void nextClick(ui::Control& sender);
  void hiddenKeyBoard(ui::Control& sender);
  void keyBoardHidden() override;

  // Segues "pushToValPhoneNum" (the SMS step) and "pushToTishi" (the tip page).
  void performSegueToValPhoneNum();
  void performSegueToTishi();
  void backtoRootController();

  long numberOfSectionsInTableView(ui::TableView& tableView) override { return 1; }
  long numberOfRowsInSection(ui::TableView& tableView, long section) override { return 1; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

  std::string className() const override { return "MeFindPassWordCheckUserNameController"; }

 private:
  std::shared_ptr<ui::TableViewCell> row_;
};

}  // namespace vorn
