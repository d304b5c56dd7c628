#pragma once

#include <memory>
#include <string>

#include "account/gesture/GestureLockState.h"
#include "account/gesture/GesturePassWord.h"
#include "foundation/app/GlobalCoordinator.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Forward.h"
#include "platform/ui/ViewController.h"

namespace vorn {

// The gesture lock laid over the whole window when the app becomes active again (scene
// "MeGusturePassWordLoginController" of "MyVorn"; the coordinator shows it and gives it
// RemoveGusture). The stored pattern takes it away; five misses in a row block the grid for 300
// seconds, a lockout that the stored counters carry across relaunches; the forgot action turns
// the lock off and logs out, the other action only logs out. Main run loop only.
class MeGusturePassWordLoginController : public ui::ViewController,
                                         public GestureLockScreen,
                                         public GesturePassWordProtocolMethod,
                                         public ui::AlertViewDelegate {
 public:
  ~MeGusturePassWordLoginController() override;

  std::shared_ptr<vorn::GesturePassWord> GesturePassWord;
  std::shared_ptr<ui::Label> showLabel;
  std::shared_ptr<ui::ImageView> logo;
  std::shared_ptr<ui::Button> forgotButton;
  std::shared_ptr<ui::Button> otherUserButton;
  // The scene's constraints: the grid's size and the logo's distance from the top.
  double passWordWidth = 0;
  double passWordHeight = 0;
  double logoLayoutFromTop = 40;
  long long errorCount = 0;
  long long timeCountDown = 0;  // the lockout's seconds left

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;

  void gesturePassWordInputFinished(const std::string& passWord) override;
  void checkPassWordStatus();
  // Counts the lockout of timeCountDown seconds down on the message line, then ends it.
  void countDown();
  void updateTimeCount();
  void showNormailStatus();
  void forgotClick(ui::Control& sender);
  void loginOtherUser(ui::Control& sender);
  void loginOut();
  void tap(ui::GestureRecognizer& sender);
  void clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;

  std::string className() const override { return "MeGusturePassWordLoginController"; }

 private:
  void buildViews();
  void layoutViews();
  void removeLock();
  // Tab 0, the logout with the login screen, the lock taken away.
  void leaveForLogin();
  void scheduleNormal();

  gesturelock::Lockout lockout_{gesturelock::kInputErrorCount, gesturelock::kErrorTimeCount, errorCount, timeCountDown,
                                GesturePassWord, showLabel};
  platform::TimerHandle normalTimer_;
  std::shared_ptr<ui::AlertView> forgotAlert_;
};

}  // namespace vorn
