// The login screen's sign-in with a QQ, WeChat or Weibo account: each button asks the
// service's library for an authorisation; the answer (through the coordinator for WeChat and
// Weibo, from the library itself for QQ) becomes one server call with the service's proof.
#include "account/common/AccountForm.h"
#include "account/common/LoginCompletion.h"
#include "account/login/MeLoginController.h"
#include "account/login/NetRestDoUnityLoginModel.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/kit/UIKitHelper.h"
#include "platform/core/DeploySettings.h"
#include "platform/outside/Analytics.h"
#include "platform/outside/WeChat.h"
#include "platform/outside/Weibo.h"
#include "platform/ui/Control.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"

namespace vorn {

namespace {

using accountform::warn;

std::string deployValue(const std::string& path) { return platform::DeploySettings::shared()->string(path); }

}  // namespace

// All three service buttons share this action, and the sender's tag picks the row. A button tagged
// kQQTag skips the WeChat row, reports "kUMUserThirdLoginQQ" and runs sendQQAuthRequest. A tag
// that matches no row does nothing, so a further service needs its own row here as well as its
// button.
void MeLoginController::thirdLogin(ui::Control& sender) {
  const struct {
    long tag;
    const char* event;
    void (MeLoginController::*request)();
  } kServices[] = {{kWeChatTag, "kUMUserThirdLoginWeXin", &MeLoginController::sendWXAuthRequest},
                   {kQQTag, "kUMUserThirdLoginQQ", &MeLoginController::sendQQAuthRequest},
                   {kWeiboTag, "kUMUserThirdLoginXinLangWeiBo", &MeLoginController::sendWeiboSsoRequest}};
  for (const auto& service : kServices) {
    if (service.tag != sender.tag()) continue;
    platform::outside::Analytics::shared()->event(service.event);
    (this->*service.request)();
    return;
  }
}

void MeLoginController::sendWXAuthRequest() {
  // The state WeChat echoes is new and unguessable for each request, so that an answer opened
  // by anyone else (with the app id, say) is not taken for this one.
  const auto state = weChatAuthorisation_.beginWithState();
  // Without a state nothing has been sent yet, so the user is told at once and there is nothing to
  // close.
  if (!state) {
    warn("微信授权失败");
    return;
  }
  // When the request could not be handed over, the authorisation begun above is ended, so that it
  // does not stay open waiting for an answer.
  if (!platform::outside::WeChatApi::shared()->sendAuthReq(
          "snsapi_message,snsapi_userinfo,snsapi_friend,snsapi_contact", *state)) {
    weChatAuthorisation_.end();
  }
}

void MeLoginController::managerDidRecvAuthResponse(const platform::outside::WeChatAuthResponse& response) {
  // The state is checked before anything else in the response is read. An answer that is not
  // accepted is dropped without a message, while an accepted one without a code shows the failure
  // text.
  if (!weChatAuthorisation_.accept(response.state)) return;
  if (response.code.empty()) {
    warn("微信授权失败");
    return;
  }
  // WeChat yields only a code, so the open id and the token are passed as absent and their keys
  // stay out of the call.
  thirdPartySigninWithAuthCode(response.code, std::nullopt, std::nullopt, "wechat");
}

void MeLoginController::sendQQAuthRequest() {
  // The library object is made on the first press and kept for later ones. It gets the controller
  // as a weak delegate, so the two do not keep each other alive.
  if (!tencentOAuth) {
    tencentOAuth = std::make_shared<platform::outside::QQOAuth>(
        deployValue("outside.qqAppId"), std::weak_ptr<platform::outside::QQSessionDelegate>(shared(this)));
  }
  tencentOAuth->authorize({"get_user_info", "get_simple_userinfo", "add_share"}, false);
}

void MeLoginController::tencentDidLogin() {
  // Reads the result from the object that sendQQAuthRequest made, so this must not run before it.
  // QQ gives an open id and a token but no code, the reverse of WeChat.
  thirdPartySigninWithAuthCode(std::nullopt, tencentOAuth->openId, tencentOAuth->accessToken, "qq");
}

void MeLoginController::tencentDidNotLogin(bool) { warn("QQ授权失败"); }

void MeLoginController::tencentDidNotNetWork() { warn("请检查网络"); }

void MeLoginController::sendWeiboSsoRequest() {
  // The authorisation is opened before the request goes out, so that it is already pending when
  // the answer comes, and closed again if the request could not be sent.
  weiboAuthorisation_.begin();
  if (!platform::outside::WeiboApi::shared()->sendAuthorizeRequest(deployValue("outside.weiboRedirectURI"), "all")) {
    weiboAuthorisation_.end();
  }
}

void MeLoginController::managerDidRecvWBAuthorizeResponse(const platform::outside::WeiboAuthorizeResponse& response) {
  if (!weiboAuthorisation_.accept("")) return;
  // Both values are needed: the user ID goes to the server as "ThirdPartyOpenId" and the token as
  // "ThirdPartyAccessToken".
  if (response.accessToken.empty() || response.userID.empty()) {
    warn("微博授权失败");
    return;
  }
  thirdPartySigninWithAuthCode(std::nullopt, response.userID, response.accessToken, "weibo");
}

// The common end of all three services. Each call makes a new model, and the callback holds that
// model itself, so a later sign-in that replaces netUnityModel cannot mix its reply into this one.
// The controller is held weakly: if the screen is gone when the answer comes, the callback returns
// before it records a login.
void MeLoginController::thirdPartySigninWithAuthCode(const std::optional<std::string>& AuthCode,
                                                     const std::optional<std::string>& OpenId,
                                                     const std::optional<std::string>& AccessToken,
                                                     const std::optional<std::string>& Category) {
  netUnityModel = NetRestDoBaseModel::create<NetRestDoUnityLoginModel>();
  netUnityModel->view = view();
  auto request = netUnityModel;
  std::weak_ptr<MeLoginController> weak = shared(this);
  request->modelLoadInfoWithPamaInfo(
      NetRestDoUnityLoginModel::getUnityLoginParamterAuthCode(AuthCode, OpenId, AccessToken, Category),
      [weak, request] {
        auto self = weak.lock();
        if (!self) return;
        const long long result = request->ResultNo.intValue();
        if (result == 0) {
          const platform::Value ticket = request->Ticket;
          // The login must be recorded before it is announced. If recordLogin refuses the ticket's
          // values, the screen stays open with a warning, and no success event, score request or
          // toast follows.
          if (!LoginCompletion::recordLogin(ticket["Token"].stringValue(), ticket["UserName"].stringValue(),
                                            ticket["UserID"].stringValue())) {
            warn("未知错误");
            return;
          }
          LoginCompletion::sendSuccessEvent();
          self->getUSerScore();
          self->dismissViewControllerAnimated(true);
          LoginCompletion::showSuccessToast();
        } else if (result == 6 || result == -521) {
          // Results 6 and -521 do not finish the login but lead on to the binding screen. It gets
          // the reply's SignNo as its token, and the result number itself, so it can tell the two
          // cases apart.
          auto screen = ui::Storyboard::storyboardWithName("LoginAndSign")
                            ->instantiateViewControllerWithIdentifier("BondThirdLoginValPhoneViewController");
          auto binding = std::dynamic_pointer_cast<ThirdLoginBindingScreen>(screen);
          if (!binding) return;
          binding->authToken = request->SignNo.stringValue();
          binding->siginStatus = result;
          if (auto nav = self->navigationController()) nav->pushViewController(screen, true);
        } else if (result == -1) {
          warn("未知错误");
        } else if (result == -2) {
          warn("应用未找到");
        } else {
          // Any result without a case of its own shows the server's own text.
          warn(request->ResultDescription.stringValue());
        }
      },
      [] {});
}

}  // namespace vorn
