#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/Countdown.h"
#include "foundation/app/BaseTableViewController.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/widgets/Forward.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TextField.h"

namespace vorn {

class commitTable;

// Scene "BondThirdLoginValPhoneViewController" of "LoginAndSign": an outside account the
// marketplace does not know yet names a phone number, checked with the outside-account ticket
// (authToken) as soon as eleven characters are typed. With sign-in status 6 the outside account
// is bound, with an SMS code, to the account of that number and the user is logged in; with
// -521 it gets a new account: directly with an SMS code when the check answers 7, otherwise on
// the registration screen ("SetThirdLoginUserInfoViewController"), which only a number the
// check found free (or that the user chose to take from its accounts) is handed to. Messages go
// to the top warning bar. Main run loop only.
class BondThirdLoginValPhoneViewController : public BaseTableViewController,
                                             public ThirdLoginBindingScreen,
                                             public ui::TextFieldDelegate,
                                             public ui::AlertViewDelegate {
 public:
  // The alerts of the phone check's refusals.
  static constexpr long kUnbindTag = 201;
  static constexpr long kUnbindAndRegisterTag = 202;
  static constexpr long kOtherNumberTag = 203;

  BondThirdLoginValPhoneViewController() : BaseTableViewController(ui::TableViewStyle::Grouped) {}
  ~BondThirdLoginValPhoneViewController() override;

  std::weak_ptr<ui::TextField> bondPhoneNum;
  std::weak_ptr<ui::TextField> setPhoneValNum;
  std::weak_ptr<ui::Button> getValNumBtn;
  std::weak_ptr<BaseButton> nextBtn;
  std::int64_t cellCount = 1;
  std::int64_t checkModelStatus = 0;
  std::int64_t currentSec = 0;
  std::shared_ptr<commitTable> table;

  void loadView() override;
  void viewDidLoad() override;
  void uiConfig();

  // Scene actions.
  void bondPhoneNumFieldChanged(ui::Control& sender);
  void setPhoneValNumFieldChanged(ui::Control& sender);
  void valNumClick(ui::Control& sender);
  void nextBtnClick(ui::Control& sender);

  bool checkPhoneNum();
  void countDown();
  void getUSerScore();
  void backtoRootController();
  void popToNavigationRootController();

  bool shouldChangeCharactersInRange(ui::TextField& textField, ui::Range range,
                                     const std::string& replacementString) override;
  void clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;

  long numberOfSectionsInTableView(ui::TableView& tableView) override { return 1; }
  long numberOfRowsInSection(ui::TableView& tableView, long section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

  std::string className() const override { return "BondThirdLoginValPhoneViewController"; }

 private:
  void checkPhone();
  void bind();
  void registerDirectly();
  void showAlert(long tag, const std::string& message, const std::string& cancel,
                 const std::vector<std::string>& others);
  void changeNumber();
  // Under -521, after "换个手机号": what the check of the number given up allowed goes. An edit of
  // the number alone forgets nothing; next judges the number it is tapped with.
  void forgetCheckedNumber();
  void setNextEnabled(bool enabled);
  std::string phoneText() const;
  std::string codeText() const;

  std::shared_ptr<ui::TableViewCell> rows_[2];
  // The number of the last check, and the one that check (or the answer to its alert) let go on
  // to the registration screen; "" for none.
  std::string checkedNumber_;
  std::string freeNumber_;
  Countdown countDown_;
  platform::TimerHandle alertTimer_;
};

}  // namespace vorn
