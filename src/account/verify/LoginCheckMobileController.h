#pragma once

#include <memory>
#include <string>

#include "foundation/app/BaseTableViewController.h"
#include "foundation/widgets/Forward.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Value.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Forward.h"

namespace vorn {

class NetRestDoLoginSMSModel;

// Scene "LoginCheckMobileController" of "Main": the first step of a login the server holds back
// until a phone is bound. The user names a mobile number, the server checks it with the sign-in
// ticket (a number bound to other accounts is asked about), and the screen leads on to the
// security question (SecrityType 0) or the pay password (1). The check is a quiet request: the
// screen shows its own messages. Main run loop only.
class LoginCheckMobileController : public BaseTableViewController, public ui::AlertViewDelegate {
 public:
  static constexpr int kBoundElsewhereTag = 101;
  static constexpr int kBoundToSeveralTag = 102;

  ~LoginCheckMobileController() override;

  std::weak_ptr<ui::TextField> phoneTextFeild;
  std::weak_ptr<BaseButton> nextBtn;
  std::string SignNo;
  long long SecrityType = 0;
  std::shared_ptr<NetRestDoLoginSMSModel> checkModel;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void nextClick(ui::Control& sender);
  void sendSMSWithPamaInfo(const platform::Value& pamaInfo);
  void checkAnsweiOrzhifuPwd();
  void resetUI();
  void backtoRootController();
  void popToNavigationRootController();

  void clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;

  long numberOfSectionsInTableView(ui::TableView& tableView) override { return 1; }
  long numberOfRowsInSection(ui::TableView& tableView, long section) override { return 1; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForHeaderInSection(ui::TableView& tableView, long section) override { return 30; }
  double heightForFooterInSection(ui::TableView& tableView, long section) override { return 0; }

  std::string className() const override { return "LoginCheckMobileController"; }

 private:
  std::string phoneText() const;

  std::shared_ptr<ui::TableViewCell> row_;
  platform::TimerHandle popTimer_;
};

}  // namespace vorn
