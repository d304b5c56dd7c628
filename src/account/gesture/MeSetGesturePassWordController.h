#pragma once

#include <functional>
#include <memory>
#include <string>

#include "account/gesture/GestureLockState.h"
#include "account/gesture/GesturePassWord.h"
#include "foundation/app/BaseViewController.h"
#include "foundation/app/RoutedScreens.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Forward.h"

namespace vorn {

class GestureIndicator;

// Sets the gesture pattern (scene "MeSetGesturePassWordController" of "MyVorn"). Type 1, the
// first setting, asks for a new pattern of at least four points twice; type 0, the change, asks
// for the current pattern first, whose misses lead to a 300-second lockout counted apart from
// the lock screen's. A saved pattern turns the lock on and closes the flow. Main run loop only.
// Its hand-overs: the type (GestureSetUpScreen) and the block run when it goes (ReloadingScreen).
class MeSetGesturePassWordController : public BaseViewController,
                                       public GesturePassWordProtocolMethod,
                                       public ui::AlertViewDelegate,
                                       public GestureSetUpScreen,
                                       public ReloadingScreen {
 public:
  ~MeSetGesturePassWordController() override;

  std::shared_ptr<vorn::GesturePassWord> gesturePassWord;
  std::shared_ptr<GestureIndicator> gestureIndicator;
  std::shared_ptr<ui::Label> messageLabel;
  std::shared_ptr<ui::Button> forgetBtn;
  double gesturePassWidth = 0;
  double gesturePassHeight = 0;
  double indicatorFromTop = 30;
  long long errorCount = 0;
  std::string setCurrentPassWord;
  bool isValidatedOldPassWord = false;
  long long timeCountDown = 0;  // the lockout's seconds left

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  void gesturePassWordInputFinished(const std::string& passWord) override;
  void FirstPassWord(const std::string& passWord);
  void ResetPassWord(const std::string& passWord);
  // Counts the lockout of timeCountDown seconds down on the message line, then ends it.
  void countDown();
  void updateTimeCount();
  void showNormailStatus();
  void forgetClick(ui::Control& sender);
  void loginOut();
  void checkPassWordStatus();
  void clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;

  std::string className() const override { return "MeSetGesturePassWordController"; }

 private:
  void buildViews();
  void refuse(const std::string& message);
  void scheduleNormal();

  gesturelock::Lockout lockout_{gesturelock::kSetInputErrorCount, gesturelock::kSetErrorTimeCount, errorCount,
                                timeCountDown, gesturePassWord, messageLabel};
  platform::TimerHandle normalTimer_;
  std::shared_ptr<ui::AlertView> forgetAlert_;
};

}  // namespace vorn
