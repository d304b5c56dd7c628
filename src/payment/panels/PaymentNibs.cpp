#include "payment/panels/PaymentNibs.h"

#include "foundation/widgets/TradePassWordTextFeild.h"
#include "payment/panels/PamentOptionView.h"
#include "payment/panels/PaymentSecretView.h"
#include "payment/panels/PaymentSmsView.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/AttributedLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"

namespace vorn {

namespace {

const ui::Color kLine = ui::Color::rgba(0.85, 0.85, 0.85);
const ui::Color kText = ui::Color::rgba(0.29, 0.29, 0.29);


template <class T>
std::shared_ptr<T> add(const std::shared_ptr<ui::View>& parent, const std::string& name, const ui::Rect& frame) {
  auto view = std::make_shared<T>(frame);
  view->setName(name);
  parent->addSubview(view);
  return view;
}

std::shared_ptr<ui::View> line(const std::shared_ptr<ui::View>& parent, const std::string& name, double y, double width) {
  auto separator = add<ui::View>(parent, name, {0, y, width, 1});
  separator->setBackgroundColor(kLine);
  return separator;
}

std::shared_ptr<ui::Button> button(const std::shared_ptr<ui::View>& parent, const std::string& name,
                                   const std::string& title, const ui::Rect& frame) {
  auto made = add<ui::Button>(parent, name, frame);
  made->setTitle(title);
  made->setTitleColor(kText);
  return made;
}

std::shared_ptr<ui::ActivityIndicator> spinner(const std::shared_ptr<ui::View>& parent, const std::string& name,
                                               double x, double y) {
  auto made = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::Gray);
  made->setName(name);
  made->setFrame({x, y, 20, 20});
  parent->addSubview(made);
  return made;
}

std::vector<std::shared_ptr<ui::View>> makeOptionPanel(const std::shared_ptr<void>&) {
  const double w = ui::screenWidth();
  auto panel = std::make_shared<PamentOptionView>(ui::Rect{0, 0, w, 220});
  panel->setBackgroundColor(ui::Color::whiteColor());
  auto title = add<ui::Label>(panel, "titleLabel", {15, 0, w - 80, 44});
  title->setText("支付订单");
  auto close = button(panel, "closeButton", "关闭", {w - 60, 0, 60, 44});
  close->addTarget([weak = std::weak_ptr<PamentOptionView>(panel)](ui::Control&) {
    if (auto self = weak.lock()) self->closePaymentClick();
  }, ui::ControlEvent::TouchUpInside, panel.get());
  auto total = add<ui::Label>(panel, "TotalPriceLabel", {15, 44, w - 30, 30});
  total->setTextColor(ui::Color::rgba(1.0, 0.4, 0.0));
  panel->TotalPriceLabel = total;
  auto balance = add<ui::AttributedLabel>(panel, "AvailMnyView", {15, 74, w - 30, 22});
  panel->AvailMnyView = balance;
  line(panel, "separaLine1", 100, w);
  auto account = button(panel, "accountButton", "账户余额支付", {0, 100, w, 40});
  account->addTarget([weak = std::weak_ptr<PamentOptionView>(panel)](ui::Control&) {
    if (auto self = weak.lock()) self->accountBalanceClick();
  }, ui::ControlEvent::TouchUpInside, panel.get());
  panel->accountButton = account;
  panel->accountActivity = spinner(panel, "accountActivity", w - 40, 110);
  line(panel, "separaLine2", 140, w);
  auto alipay = button(panel, "aLiPayButton", "支付宝支付", {0, 140, w, 40});
  alipay->addTarget([weak = std::weak_ptr<PamentOptionView>(panel)](ui::Control&) {
    if (auto self = weak.lock()) self->aLiPayClick();
  }, ui::ControlEvent::TouchUpInside, panel.get());
  panel->aLiPayButton = alipay;
  panel->aLiPayActivity = spinner(panel, "aLiPayActivity", w - 40, 150);
  line(panel, "separaLine3", 180, w);
  auto wechat = button(panel, "weXinPayButton", "微信支付", {0, 180, w, 40});
  wechat->addTarget([weak = std::weak_ptr<PamentOptionView>(panel)](ui::Control&) {
    if (auto self = weak.lock()) self->weXinPayClick();
  }, ui::ControlEvent::TouchUpInside, panel.get());
  return {panel};
}

std::vector<std::shared_ptr<ui::View>> makeSmsPanel(const std::shared_ptr<void>&) {
  const double w = ui::screenWidth() - 54;
  auto panel = std::make_shared<PaymentSmsView>(ui::Rect{0, 0, w, 179});
  panel->setBackgroundColor(ui::Color::whiteColor());
  auto title = add<ui::Label>(panel, "titleLabel", {15, 0, w - 80, 44});
  title->setText("短信验证");
  auto close = button(panel, "closeButton", "关闭", {w - 60, 0, 60, 44});
  close->addTarget([weak = std::weak_ptr<PaymentSmsView>(panel)](ui::Control&) {
    if (auto self = weak.lock()) self->closeSmsView();
  }, ui::ControlEvent::TouchUpInside, panel.get());
  line(panel, "separateLine1", 44, w);
  auto mobile = add<ui::TextField>(panel, "bindingMobile", {15, 50, w - 30, 36});
  panel->bindingMobile = mobile;
  auto code = add<ui::TextField>(panel, "smsCodeTextField", {15, 92, w - 140, 36});
  code->setPlaceholder("请输入验证码");
  code->setKeyboardType(ui::KeyboardType::NumberPad);
  panel->smsCodeTextField = code;
  auto send = button(panel, "sendSmsButton", "获取验证码", {w - 120, 92, 105, 36});
  send->setTitleColor(ui::Color::rgba(1.0, 0.4, 0.0));
  send->addTarget([weak = std::weak_ptr<PaymentSmsView>(panel)](ui::Control& sender) {
    if (auto self = weak.lock()) self->getSmsClick(static_cast<ui::Button&>(sender));
  }, ui::ControlEvent::TouchUpInside, panel.get());
  panel->sendSmsButton = send;
  panel->sendSmsActivity = spinner(panel, "sendSmsActivity", w - 78, 100);
  line(panel, "separateLine2", 134, w);
  auto confirm = button(panel, "verifyButton", "确认支付", {0, 135, w, 44});
  confirm->addTarget([weak = std::weak_ptr<PaymentSmsView>(panel)](ui::Control&) {
    if (auto self = weak.lock()) self->verifySmsCodeClick();
  }, ui::ControlEvent::TouchUpInside, panel.get());
  return {panel};
}

std::vector<std::shared_ptr<ui::View>> makeSecretPanel(const std::shared_ptr<void>&) {
  const double w = ui::screenWidth();
  auto panel = std::make_shared<PaymentSecretView>(ui::Rect{0, 0, w, 200});
  panel->setBackgroundColor(ui::Color::whiteColor());
  auto title = add<ui::Label>(panel, "titleLabel", {15, 0, w - 80, 44});
  title->setText("请输入支付密码");
  auto close = button(panel, "closeButton", "关闭", {w - 60, 0, 60, 44});
  close->addTarget([weak = std::weak_ptr<PaymentSecretView>(panel)](ui::Control&) {
    if (auto self = weak.lock()) self->closeSecretViewClick();
  }, ui::ControlEvent::TouchUpInside, panel.get());
  line(panel, "separateLine", 44, w);
  auto field = add<TradePassWordTextFeild>(panel, "textField", {(w - 270) / 2, 70, 270, 45});
  field->setKeyboardType(ui::KeyboardType::NumberPad);
  panel->textField = field;
  return {panel};
}

}  // namespace

void registerPaymentNibs() {
  ui::Nib::registerNib("PamentOptionView", makeOptionPanel);
  ui::Nib::registerNib("PaymentSmsView", makeSmsPanel);
  ui::Nib::registerNib("PaymentSecretView", makeSecretPanel);
}

}  // namespace vorn
