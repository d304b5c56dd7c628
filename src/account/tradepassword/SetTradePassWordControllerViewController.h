#pragma once

#include <memory>
#include <string>

#include "foundation/Countdown.h"
#include "foundation/app/BaseViewController.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TextField.h"

namespace vorn {

class NetTradePassWordSetLockTimeGetModel;
class NetTradePassWordSetModel;
class NetTradePassWordValSMSModel;
class TradePassWordTextFeild;

// The six-digit trade-password entry (scene "SetTradePassWordControllerViewController" of
// "MyVorn"). Mode 1 sets a new password after the SMS check (entered twice, proved by valToken);
// mode 0 changes it: the old password first (which the server may answer with a lock), then the
// new one twice. Every end dismisses the modal flow it runs in. Main run loop only.
class SetTradePassWordControllerViewController : public BaseViewController, public ui::TextFieldDelegate {
 public:
  ~SetTradePassWordControllerViewController() override;

  std::shared_ptr<TradePassWordTextFeild> inputTextFeild;
  std::shared_ptr<ui::Label> messageLabel;
  std::shared_ptr<NetTradePassWordSetLockTimeGetModel> getLockTimeLock;
  std::shared_ptr<NetTradePassWordSetModel> setModel;
  std::shared_ptr<NetTradePassWordValSMSModel> valModel;
  long long type = 0;  // set by the opener: 1 new password after the SMS check, 0 change
  std::string valToken;
  std::string oldTradePassWord;
  std::string currentPassWord;

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  void updateInput(ui::Control& sender);
  void leftClick();

  bool shouldChangeCharactersInRange(ui::TextField& textField, ui::Range range,
                                     const std::string& replacementString) override;

  std::string className() const override { return "SetTradePassWordControllerViewController"; }

 private:
  void buildViews();
  void askLockTime();
  void firstSetting(const std::string& digits);
  void changing(const std::string& digits);
  void checkOldPassWord(const std::string& digits);
  void sendNewPassWord(double pulse, bool countsAsReset);
  void clearEntry();
  // Red text that shakes, both entries forgotten, and `prompt` in grey 1.5 s later.
  void refuse(const std::string& message, const std::string& prompt);
  // The lockout: no input until `seconds` have run down on the message line.
  void startLock(long long seconds);
  void succeed(double pulse);
  void dismissFlow();

  Countdown lock_;
  platform::TimerHandle promptTimer_;
};

}  // namespace vorn
