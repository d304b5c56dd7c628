/*
 * Turns the results of a code sending and of a registration into the Chinese texts the user sees,
 * and runs the resend countdown on a button. The functions hold no state of their own: the
 * request, the countdown, the remaining seconds and the button come from the calling screen. A
 * screen calls codeSent on a reply and, only when it gives true, sets its seconds, disables the
 * button and calls countDown.
 */
#include "account/register/PartnerForm.h"

#include "account/common/AccountForm.h"
#include "account/register/NetRestDoSignSMSModel.h"
#include "foundation/Countdown.h"
#include "platform/ui/Button.h"

namespace vorn::partnerform {

platform::Value codeParams(const std::string& token) { return NetRestDoSignSMSModel::getRegisterPamaInfoWithToken(token); }

bool codeSent(const NetRestDoSignSMSModel& request) {
  switch (accountform::resultNo(request.ResultNo)) {
    case 0:
      accountform::warn("短信已发送，请注意查收");
      return true;
    case -507:
      accountform::warn("票据无效");
      return false;
    case -2:
      // Only this result shows the reply's own description; the fixed text stands in when there is
      // none.
      accountform::warn(accountform::reasonOr(request.ResultDescription, "发送验证码短信失败"));
      return false;
    default:
      accountform::warn("发送验证码短信失败");
      return false;
  }
}

void codeFailed(const NetRestDoSignSMSModel& request) {
  const std::string reason = request.ResultDescription.stringValue();
  accountform::warn(reason.empty() ? "发送验证码短信失败，请检查网络" : reason);
}

// The callbacks keep a reference to the caller's seconds, so that variable must outlive the
// countdown. The button is held weakly and may vanish in the meantime. The numbers are set as the
// Disabled title, so the caller must disable the button first for them to show.
void countDown(Countdown& countdown, std::int64_t& seconds, const std::weak_ptr<ui::Button>& button) {
  countdown.start(
      seconds,
      [&seconds, button](long long left) {
        seconds = left;
        if (auto shown = button.lock()) shown->setTitle(std::to_string(left), ui::ControlStates::Disabled);
      },
      [&seconds, button] {
        seconds = 0;
        auto shown = button.lock();
        if (!shown) return;
        shown->setEnabled(true);
        shown->setBackgroundColor(ui::Color::rgb255(248, 248, 248));
        shown->setTitle("重新发送", ui::ControlStates::Normal);
      });
}

// A listed result wins over the description: -510 gives "验证码错误" whatever the reply says. An
// unlisted one gives the description, or the network text when that is empty.
std::string registrationRefusal(long long resultNo, const std::string& description) {
  switch (resultNo) {
    case 0: return "";
    case 8: return "该手机号已绑定其他第三方帐号";
    case -507: return "票据无效";
    case -510: return "验证码错误";
    case -3002: return "创建手机注册用户错误";
    case -3004: return "解绑手机失败";
    case -3005: return "验证用户名失败";
    default: return description.empty() ? "注册失败，请检查网络" : description;
  }
}

}  // namespace vorn::partnerform
