#pragma once

#include <memory>
#include <string>

#include "account/unlock/UserUnlockBaseView.h"
#include "foundation/widgets/Forward.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TextField.h"

namespace vorn {

class TradePassWordTextFeild;

// The code panel: a six-digit SMS code (type 3) or token code (type 5) typed into the masked
// field, or only a confirmation (type 4, no field). Main run loop only.
class UserUnlockPasswordView : public UserUnlockBaseView, public ui::TextFieldDelegate {
 public:
  using UserUnlockBaseView::UserUnlockBaseView;

  std::shared_ptr<ui::Label> titleLable;
  std::shared_ptr<ui::Label> describeTitle;
  std::shared_ptr<ui::Label> describeContent;
  std::shared_ptr<TradePassWordTextFeild> passwordTextField;
  double passwordTextLayoutHeight = 46;
  std::shared_ptr<BaseButton> verificationButton;

  // Builds the panel's views and the field's cover; the owner calls it once the panel is owned.
  void awakeFromNib() override;
  void layoutSubviews() override;
  void setUnlockModel(const std::shared_ptr<UserUnlockModel>& model) override;

  void unlockClick(ui::Control& sender);
  void textFieldEditingChanged(ui::Control& sender);
  bool shouldChangeCharactersInRange(ui::TextField& textField, ui::Range range,
                                     const std::string& replacementString) override;

  std::string className() const override { return "UserUnlockPasswordView"; }

 private:
  void placeViews();
};

}  // namespace vorn
