#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/Countdown.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

namespace vorn {

// The buyer check's SMS panel: it has the server send a code to the user's bound phone, counts
// 60 seconds down before a resend, and hands the typed six-digit code on with the return key.
// Nib "OrderCheckBuyerSmsView". Main run loop only.
class OrderCheckBuyerSmsView : public ui::View, public ui::TextFieldDelegate {
 public:
  static constexpr double kHeight = 220;
  static constexpr long long kResendSeconds = 60;

  explicit OrderCheckBuyerSmsView(const ui::Rect& frame = {});
  ~OrderCheckBuyerSmsView() override;

  std::weak_ptr<ui::Button> sendSmsButton;
  std::weak_ptr<ui::ActivityIndicator> sendSmsActivity;
  std::weak_ptr<ui::TextField> smsCodeTextField;
  std::weak_ptr<ui::View> separateLayoutLine1, separateLayoutLine2;
  std::weak_ptr<ui::Label> checkMobileLabel;
  std::function<void()> closeSmsView;
  std::function<void(const std::string&)> verifySmsCode;

  void awakeFromNib() override;
  void sendSmsClick(ui::Button& sender);
  // The wait before a resend, on the button (none: the button at once).
  void countDown(long long seconds);
  void closeSmsViewClick(ui::Button& sender);

  bool shouldChangeCharactersInRange(ui::TextField& textField, ui::Range range, const std::string& text) override;
  bool textFieldShouldReturn(ui::TextField& textField) override;

  static void registerNib();

 private:
  void sendFinished(const std::string& message, bool sent);

  Countdown resend_;
};

}  // namespace vorn
