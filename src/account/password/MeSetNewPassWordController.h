#pragma once

#include <memory>
#include <string>

#include "foundation/app/BaseTableViewController.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/widgets/Forward.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TextField.h"

namespace vorn {

// Scene "MeSetNewPassWordController" of "LoginAndSign", opened by the user centre: the
// logged-in user changes the login password with the old one and the new one typed twice. A
// change ends the login: the user is logged out and logs in again with the new password. When
// the screen goes it runs its opener's reloadTable. Main run loop only.
class MeSetNewPassWordController : public BaseTableViewController,
                                   public ReloadingScreen,
                                   public ui::TextFieldDelegate {
 public:
  // A login password is at most 20 characters: the old one cannot be longer.
  static constexpr std::size_t kMaxPasswordLength = 20;

  MeSetNewPassWordController() : BaseTableViewController(ui::TableViewStyle::Grouped) {}
  ~MeSetNewPassWordController() override;

  std::weak_ptr<ui::TextField> oldPwd;
  std::weak_ptr<ui::TextField> nowPwd;
  std::weak_ptr<ui::TextField> nowPwdAgain;
  std::weak_ptr<BaseButton> changeBtn;

  void loadView() override;
  void viewDidLoad() override;

  // Scene action.
  void changePwdClick(ui::Control& sender);

  bool shouldChangeCharactersInRange(ui::TextField& textField, ui::Range range,
                                     const std::string& replacementString) override;

  std::string className() const override { return "MeSetNewPassWordController"; }
};

}  // namespace vorn
