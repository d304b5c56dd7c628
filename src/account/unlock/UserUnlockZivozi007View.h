#pragma once

#include <memory>
#include <string>

#include "account/unlock/UserUnlockBaseView.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TextField.h"

namespace vorn {

// The new-password panel (type 1): the seller types the game account's new password, sent as
// typed unless it is blank. Main run loop only.
class UserUnlockZivozi007View : public UserUnlockBaseView, public ui::TextFieldDelegate {
 public:
  using UserUnlockBaseView::UserUnlockBaseView;

  std::shared_ptr<ui::TextField> textField;
  std::shared_ptr<ui::Button> sendButton;

  void awakeFromNib() override;
  void setUnlockModel(const std::shared_ptr<UserUnlockModel>& model) override;

  void sendNewCode(ui::Control& sender);
  bool textFieldShouldReturn(ui::TextField& textField) override;

  std::string className() const override { return "UserUnlockZivozi007View"; }
};

}  // namespace vorn
