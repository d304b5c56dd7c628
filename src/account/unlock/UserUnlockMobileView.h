#pragma once

#include <memory>
#include <string>

#include "account/unlock/UserUnlockBaseView.h"
#include "platform/ui/Forward.h"

namespace vorn {

// The SMS panel (type 2): which phone must send which text to which number, a control that
// opens the composer and one with which the seller reports having sent it. The instruction is
// shown whole, however long the server's SMS text, with the controls below it; what the panel
// cannot hold scrolls. Main run loop only.
class UserUnlockMobileView : public UserUnlockBaseView {
 public:
  using UserUnlockBaseView::UserUnlockBaseView;

  std::shared_ptr<ui::ScrollView> contentScrollView;
  std::shared_ptr<ui::Label> titleLable;
  std::shared_ptr<ui::Button> sendSmsButton;
  std::shared_ptr<ui::Button> smsSendedButton;

  void awakeFromNib() override;
  void setUnlockModel(const std::shared_ptr<UserUnlockModel>& model) override;
  void layoutSubviews() override;

  void sendSms(ui::Control& sender);
  void smsSended(ui::Control& sender);

  std::string className() const override { return "UserUnlockMobileView"; }
};

}  // namespace vorn
