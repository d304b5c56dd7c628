/*
 * Lays out a page with one message and one button in viewDidLoad. The message is measured first,
 * because the button's place depends on its height. The button and the back item both lead to the
 * root of the navigation stack.
 */
#include "account/password/PhoneBindedShowController.h"

#include <algorithm>

#include "account/common/AccountForm.h"
#include "foundation/widgets/BaseButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace vorn {

void PhoneBindedShowController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  const double width = ui::screenWidth();
  setTitle("温馨提示");
  view()->setBackgroundColor(ui::Color::whiteColor());
  auto message = std::make_shared<ui::Label>(ui::Rect{15, 30, width - 30, 60});
  message->setName("messageLabel");
  // Zero means no limit on the number of lines.
  message->setNumberOfLines(0);
  message->setText("您的手机号已绑定多个帐号，无法用手机号登录或找回密码，请使用用户名登录或找回密码。");
  // As high as its lines at the screen's width (three on the narrowest), the button below them.
  const double height = std::max(60.0, message->sizeThatFits({width - 30, 0}).height);
  message->setFrame({15, 30, width - 30, height});
  view()->addSubview(message);
  auto back = std::make_shared<BaseButton>(ui::Rect{15, 50 + height, width - 30, 44});
  back->setName("backToLoginBtn");
  back->setTitle("返回登录");
  back->addTarget([this](ui::Control&) { backtoRootController(); }, ui::ControlEvent::TouchUpInside, this);
  view()->addSubview(back);
  std::weak_ptr<PhoneBindedShowController> weak = shared(this);
  // Held weakly, so the back item does not keep its own screen alive.
  accountform::setBackItem(*this, [weak] {
    if (auto self = weak.lock()) self->backtoRootController();
  });
}

void PhoneBindedShowController::backtoRootController() {
  if (auto nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

}  // namespace vorn
