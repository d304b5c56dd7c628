/*
 * Builds the SMS panel and runs its two jobs, requesting a code and handing the typed one on. A
 * tap on the send button locks it and shows a spinner until the request ends, and sendFinished
 * then starts either the resend wait or an immediate release. The return key passes a code of
 * sufficient length to the owner's callback. The request carries an identifier made from the
 * panel's address, by which the destructor cancels it.
 */
#include "order/follow/buyer/OrderCheckBuyerSmsView.h"

#include <sstream>

#include "account/requests/NetTradePassWordGetSMSModel.h"
#include "foundation/kit/UIKitHelper.h"
#include "net/NetRequestManage.h"
#include "net/ScreenRequests.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "order/follow/requests/OrderSession.h"
#include "order/follow/buyer/BuyerPanelFilter.h"
#include "platform/core/Text.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"

namespace vorn {

namespace {

constexpr double kSmsWarningSeconds = 2.0;

// The address keeps the identifiers of two live panels apart. Sending and cancelling must both use
// this text, or the cancel would not match the request.
std::string descriptionOf(const void* panel) {
  std::ostringstream text;
  text << "<OrderCheckBuyerSmsView: " << panel << ">";
  return text.str();
}

}  // namespace

// The spinner lies over the middle of the send button: at width 375 the button spans x 260 to 360
// and the spinner 300 to 320, both centred on 310. The field ends at 250, ten points before the
// button.
OrderCheckBuyerSmsView::OrderCheckBuyerSmsView(const ui::Rect& frame) : ui::View(frame) {
  const double width = frame.width();
  setBackgroundColor(ui::Color::whiteColor());
  auto label = std::make_shared<ui::Label>(ui::Rect{15, 15, width - 60, 20});
  label->setName("checkMobileLabel");
  label->setText("验证码将发送到您绑定的手机");
  addSubview(label);
  checkMobileLabel = label;
  auto close = ui::Button::outlet(ui::Rect{width - 40, 10, 30, 30});
  close->setName("closeSmsView");
  close->setTitle("✕");
  close->addTarget(this, &OrderCheckBuyerSmsView::closeSmsViewClick, ui::ControlEvent::TouchUpInside);
  addSubview(close);
  auto line1 = std::make_shared<ui::View>(ui::Rect{0, 50, width, 0.5});
  line1->setName("separateLayoutLine1");
  addSubview(line1);
  separateLayoutLine1 = line1;
  auto field = std::make_shared<ui::TextField>(ui::Rect{15, 70, width - 140, 40});
  field->setName("smsCodeTextField");
  field->setPlaceholder("请输入短信验证码");
  addSubview(field);
  smsCodeTextField = field;
  auto send = ui::Button::outlet(ui::Rect{width - 115, 70, 100, 40});
  send->setName("sendSmsButton");
  send->setTitle("获取验证码");
  send->addTarget(this, &OrderCheckBuyerSmsView::sendSmsClick, ui::ControlEvent::TouchUpInside);
  addSubview(send);
  sendSmsButton = send;
  auto spinner = std::make_shared<ui::ActivityIndicator>();
  spinner->setName("sendSmsActivity");
  spinner->setFrame({width - 75, 80, 20, 20});
  addSubview(spinner);
  sendSmsActivity = spinner;
  auto line2 = std::make_shared<ui::View>(ui::Rect{0, 130, width, 0.5});
  line2->setName("separateLayoutLine2");
  addSubview(line2);
  separateLayoutLine2 = line2;
}

OrderCheckBuyerSmsView::~OrderCheckBuyerSmsView() {
  NetRequestManage::defaultNetRequestManage()->canelRequestWithIdentifier(descriptionOf(this));
}

// The spinner starts hidden, as nothing is being sent yet. The delegate is set here and not in the
// constructor, since shared_from_this needs an owning shared_ptr.
void OrderCheckBuyerSmsView::awakeFromNib() {
  if (auto spinner = sendSmsActivity.lock()) {
    spinner->stopAnimating();
    spinner->setHidden(true);
  }
  for (const auto* line : {&separateLayoutLine1, &separateLayoutLine2})
    if (auto view = line->lock()) view->setFrame({view->frame().minX(), view->frame().minY(), view->frame().width(), 0.5});
  if (auto field = smsCodeTextField.lock())
    field->setDelegate(std::static_pointer_cast<OrderCheckBuyerSmsView>(shared_from_this()));
}

// The frame is worked out at load time, from the screen width of that moment and the fixed panel
// height.
void OrderCheckBuyerSmsView::registerNib() {
  ui::Nib::registerNib("OrderCheckBuyerSmsView", [](const std::shared_ptr<void>&) {
    return std::vector<std::shared_ptr<ui::View>>{std::make_shared<OrderCheckBuyerSmsView>(
        ui::Rect{0, 0, ui::screenWidth(), kHeight})};
  });
}

// The button is disabled first, so a second tap cannot send another request while one is running.
// Its title is blanked for both states to leave only the spinner showing.
void OrderCheckBuyerSmsView::sendSmsClick(ui::Button& sender) {
  sender.setEnabled(false);
  if (auto spinner = sendSmsActivity.lock()) {
    spinner->setHidden(false);
    spinner->startAnimating();
  }
  sender.setTitle("", ui::ControlStates::Normal);
  sender.setTitle("", ui::ControlStates::Disabled);
  platform::outside::Analytics::shared()->event("kUMCheckUserSendSms");
  auto request = NetRestDoBaseModel::create<NetTradePassWordGetSMSModel>();
  request->pamaToken = OrderSession::token();
  request->ReTryCount = 2;
  // Only a ResultNo that is present and 0 counts as sent. A refusal shows the server's reason, or
  // a fixed text if that is empty; a request that fails outright passes an empty message, so no
  // alert is raised here.
  startGuardedRequest(
      *this, request, platform::Value(),
      [](OrderCheckBuyerSmsView& panel, const auto& request) {
        if (!request->ResultNo.isNilOrNull() && request->ResultNo.intValue() == 0) {
          panel.sendFinished("短信已发送请注意查收，十五分钟内有效", true);
          return;
        }
        const std::string reason = request->ResultDescription.stringValue();
        panel.sendFinished(reason.empty() ? "短信验证码获取失败，请重新发送" : reason, false);
      },
      [](OrderCheckBuyerSmsView& panel) { panel.sendFinished("", false); });
  // The identifier must be set before the request is handed to the manager, so that the destructor
  // can cancel it by the same text.
  request->identifier = descriptionOf(this);
  NetRequestManage::defaultNetRequestManage()->setRequesticWithModel(request, request->identifier);
}

// Each outcome of a send ends here, so the spinner is always taken down again. Success starts the
// 60 second wait; failure passes 0, which frees the button for another try at once.
void OrderCheckBuyerSmsView::sendFinished(const std::string& message, bool sent) {
  if (!message.empty()) UIKitHelper::showWarningTopAlertNavViewOfMessage(message, kSmsWarningSeconds);
  if (auto spinner = sendSmsActivity.lock()) {
    spinner->stopAnimating();
    spinner->setHidden(true);
  }
  countDown(sent ? kResendSeconds : 0);
}

// The remaining seconds are written to the disabled title, because the button stays disabled
// through the wait. The end has to set the normal title again, as sendSmsClick blanked it.
void OrderCheckBuyerSmsView::countDown(long long seconds) {
  resend_.start(
      seconds,
      [this](long long left) {
        if (auto button = sendSmsButton.lock()) button->setTitle(std::to_string(left), ui::ControlStates::Disabled);
      },
      [this] {
        if (auto button = sendSmsButton.lock()) {
          button->setEnabled(true);
          button->setTitle("重新发送", ui::ControlStates::Normal);
        }
      });
}

void OrderCheckBuyerSmsView::closeSmsViewClick(ui::Button&) {
  if (closeSmsView) closeSmsView();
}

// The refusal text is the panel's own; the digit and length rules are shared with the password
// panel.
bool OrderCheckBuyerSmsView::shouldChangeCharactersInRange(ui::TextField& textField, ui::Range range,
                                                           const std::string& text) {
  return BuyerPanelFilter::accepts(*this, textField, range.length, text, "验证码输入有误");
}

// Five characters bring the warning and hand nothing on; six go to verifySmsCode if the owner has
// set it. Unlike the password panel, reaching six digits does not submit by itself.
bool OrderCheckBuyerSmsView::textFieldShouldReturn(ui::TextField& textField) {
  if (platform::text::length(textField.text()) < 6) {
    UIKitHelper::showWarningTopAlertNavViewOfMessage("请输入验证码完成验证", kSmsWarningSeconds);
  } else if (verifySmsCode) {
    verifySmsCode(textField.text());
  }
  return true;
}

}  // namespace vorn
