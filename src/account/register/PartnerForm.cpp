#include "account/register/PartnerForm.h"

#include "account/common/AccountForm.h"
#include "account/common/SecondTicker.h"
#include "account/register/NetRestDoSignSMSModel.h"
#include "platform/ui/Button.h"

namespace vorn::partnerform {

void sendCode(const std::shared_ptr<NetRestDoSignSMSModel>& request, const std::string& token,
              const std::weak_ptr<const void>& owner, std::function<void()> sent) {
  request->modelLoadInfoWithPamaInfo(
      NetRestDoSignSMSModel::getRegisterPamaInfoWithToken(token), request->method,
      [owner, request, sent] {
        if (owner.expired()) return;
        const bool answered = !request->ResultNo.isNilOrNull();
        switch (answered ? request->ResultNo.intValue() : -1) {
          case 0:
            accountform::warn("短信已发送，请注意查收");
            if (sent) sent();
            return;
          case -507:
            accountform::warn("票据无效");
            return;
          case -2:
            accountform::warn(request->ResultDescription.stringValue());
            return;
          default:
            accountform::warn("发送验证码短信失败");
            return;
        }
      },
      [owner, request] {
        if (owner.expired()) return;
        const std::string reason = request->ResultDescription.stringValue();
        accountform::warn(reason.empty() ? "发送验证码短信失败，请检查网络" : reason);
      });
}

void countDown(SecondTicker& ticker, const std::weak_ptr<const void>& owner, std::int64_t& seconds,
               const std::weak_ptr<ui::Button>& button) {
  ticker.start([owner, &seconds, button] {
    if (owner.expired()) return false;
    auto shown = button.lock();
    if (seconds <= 0) {
      if (shown) {
        shown->setEnabled(true);
        shown->setBackgroundColor(ui::Color::rgb255(248, 248, 248));
        shown->setTitle("重新发送", ui::ControlStates::Normal);
      }
      return false;
    }
    --seconds;
    if (shown) shown->setTitle(std::to_string(seconds), ui::ControlStates::Disabled);
    return true;
  });
}

std::string registrationRefusal(long long resultNo, const std::string& description) {
  switch (resultNo) {
    case 0: return "";
    case 8: return "该手机号已绑定其他第三方帐号";
    case -507: return "票据无效";
    case -510: return "验证码错误";
    case -3002: return "创建手机注册用户错误";
    case -3004: return "解绑手机失败";
    case -3005: return "验证用户名失败";
    default: return description;
  }
}

}  // namespace vorn::partnerform
