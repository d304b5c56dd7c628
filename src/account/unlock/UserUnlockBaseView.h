#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/View.h"

namespace vorn {

class UserUnlockModel;

// What an unlock panel hands its screen: the seller's answer, or the wish to send the SMS.
class UserUnlockDelegate {
 public:
  virtual ~UserUnlockDelegate() = default;
  virtual void unlockEventRespondType(unsigned long long type, const std::optional<std::string>& code) = 0;
  virtual void unlockEventRespondSendSmsContent(const std::string& content, const std::string& recipient) = 0;
};

// The base of the unlock panels: the message's model and the screen as delegate. The panel
// builds its views when it is made (as loading from the scene does). Main run loop only.
class UserUnlockBaseView : public ui::View {
 public:
  using ui::View::View;

  std::shared_ptr<UserUnlockModel> unlockModel;
  std::weak_ptr<UserUnlockDelegate> delegate;

  virtual void setUnlockModel(const std::shared_ptr<UserUnlockModel>& model) { unlockModel = model; }

 protected:
  void answer(unsigned long long type, const std::optional<std::string>& code);
};

}  // namespace vorn
