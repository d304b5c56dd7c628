#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/unlock/UserUnlockBaseView.h"
#include "foundation/app/BaseViewController.h"
#include "foundation/app/RoutedScreens.h"
#include "platform/ui/MessageComposeViewController.h"

namespace vorn {

class UserUnlockMobileView;
class UserUnlockPasswordView;
class UserUnlockZivozi007View;

// The seller's answer to an order-assistant message (scene "MessageUserUnlockViewController" of
// "Messages"): the panel of the lock's type collects a code, a confirmation, an SMS sent from
// the seller's phone or a new password, and the answer goes to the server. Opening it marks the
// message read; a successful answer marks it no longer in effect. Main run loop only.
class MessageUserUnlockViewController : public BaseViewController,
                                        public MessageUserUnlockScreen,
                                        public UserUnlockDelegate,
                                        public ui::MessageComposeViewControllerDelegate {
 public:
  std::shared_ptr<UserUnlockPasswordView> passwordView;
  std::shared_ptr<UserUnlockMobileView> mobileView;
  std::shared_ptr<UserUnlockZivozi007View> zivozi007View;

  void setUnlockModel(const std::shared_ptr<UserUnlockModel>& model) { unlockModel = model; }

  void viewDidLoad() override;
  void configUI();
  void showCurrentView(const std::shared_ptr<UserUnlockBaseView>& panel);
  void showPointViewWithMessage(const std::string& message, double viewHeight);
  void showMessageView(const std::vector<std::string>& recipients, const std::string& body);
  void postUserRespondType(unsigned long long type, const std::optional<std::string>& code);
  void changeMessageEffectWithMsgid(const std::string& msgId);

  void unlockEventRespondType(unsigned long long type, const std::optional<std::string>& code) override;
  void unlockEventRespondSendSmsContent(const std::string& content, const std::string& recipient) override;
  void didFinishWithResult(ui::MessageComposeViewController& controller, ui::MessageComposeResult result) override;

  std::string className() const override { return "MessageUserUnlockViewController"; }

 private:
  void answered();
};

}  // namespace vorn
