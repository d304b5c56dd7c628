#pragma once

#include <functional>
#include <memory>

#include "foundation/widgets/Forward.h"
#include "platform/ui/Forward.h"
#include "platform/ui/View.h"

namespace vorn {

class SignCreditDayView;

// The sign-in card, header of the sign-in screen and the last top-level view of the nib
// "SignCreditView": the total score, the three day markers of the three-day cycle (tags 11 to 13)
// and the collect button with a ring that pulses behind it every 1.3 seconds while the bonus is
// open. A tap on the button collects the day's bonus itself; a collect plays "+5" or "+10" and
// marks the day just earned. The card keeps no day count: it reads and writes the device's
// sign-in record (CreditViewModel). Main run loop only.
class SignCreditView : public ui::View {
 public:
  static constexpr const char* kNibName = "SignCreditView";
  static constexpr double kPulseDuration = 1.3;
  // The "+N" swells and fades over this long after the pulse; the day is marked at its end.
  static constexpr double kAddCreditDuration = 1.3;
  static constexpr double kHeight = 421;

  SignCreditView();
  ~SignCreditView() override;

  std::weak_ptr<SignCreditDayView> creditFirstDay, creditSecondDay, creditThirdDay;
  std::weak_ptr<ui::Button> creditGetButton;
  std::weak_ptr<CustomCircleView> circleView;
  std::weak_ptr<ui::Label> addCreditLabel;
  std::weak_ptr<ui::Label> scoreLabel;
  std::weak_ptr<ui::Button> allCreditButton;
  std::weak_ptr<ui::View> bottomLine;

  bool isOpenCircleAnimation = false;
  bool isGetScoreSuccess = false;

  // What the card sends when a collect's answer carries no usable total: the screen reloads
  // the total. The target is held weakly.
  template <class T>
  void getCreditTarget(const std::shared_ptr<T>& target, void (T::*action)()) {
    std::weak_ptr<T> weak = target;
    action_ = [weak, action] {
      if (auto owner = weak.lock()) ((*owner).*action)();
    };
  }

  void awakeFromNib() override;
  // The collect look (the bonus is open) and the signed look (collected today).
  void UIConfigOfGetScore();
  void UIConfigIsSigned();
  // Shows the ticks of markers 1 to n (tags 11 to 10 + n); hides none.
  void canSeletedSignViewWithIndex(long long n);
  void creditGetButtonClick(ui::Control& sender);

  // The marker of day n of the cycle (1 to 3), none otherwise.
  std::shared_ptr<SignCreditDayView> dayView(long long n);
  // A pulse of the ring is under way.
  bool isPulsing() const { return pulsing_; }

  // Registers the nib "SignCreditView".
  static void registerNib();

 private:
  void circleViewOpenAnimation();
  void pulseEnded();
  void showAddCreditAnimation();
  void selectedSignViewStatus();
  // The collect button back as it was before the tap; the warning, when there is one.
  void giveButtonBack(const std::string& warning);

  std::function<void()> action_;
  bool pulsing_ = false;
};

}  // namespace vorn
