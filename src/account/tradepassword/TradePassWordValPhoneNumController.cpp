/*
 * Proves the user's identity by an SMS code before a new trade password may be set. One button
 * requests the code and then counts down until it can be used again; the other sends the typed
 * code for checking. A successful check returns a token, which is handed to a new entry screen in
 * mode 1. Both requests take the user's token just before they start, and their replies drive the
 * shared progress overlay.
 */
#include "account/tradepassword/TradePassWordValPhoneNumController.h"

#include "account/requests/NetTradePassWordGetSMSModel.h"
#include "account/requests/NetTradePassWordValSMSModel.h"
#include "foundation/widgets/TradePassWordTextFeild.h"
#include "account/tradepassword/SetTradePassWordControllerViewController.h"
#include "account/tradepassword/TradePassWordFlow.h"
#include "net/ScreenRequests.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TableViewCell.h"

namespace vorn {

namespace {

constexpr long long kResendSeconds = 60;
constexpr const char* kValPhoneNetworkFailed = "网络异常，请检查网络";

}  // namespace

TradePassWordValPhoneNumController::~TradePassWordValPhoneNumController() = default;

void TradePassWordValPhoneNumController::buildRows() {
  const double width = view()->bounds().size.width;
  auto codeCell = std::make_shared<ui::TableViewCell>(ui::Rect(0, 0, width, 50));
  // At a width of 320 the field spans 15 to 195 and the button 205 to 305, which leaves a gap of
  // 10 and a right margin of 15.
  smsCodeTextField = std::make_shared<ui::TextField>(ui::Rect(15, 5, width - 140, 40));
  smsCodeTextField->setName("smsCodeTextField");
  smsCodeTextField->setPlaceholder("请输入短信验证码");
  smsCodeTextField->setKeyboardType(ui::KeyboardType::NumberPad);
  codeCell->contentView()->addSubview(smsCodeTextField);
  valBtn = ui::Button::outlet(ui::Rect(width - 115, 8, 100, 34));
  valBtn->setName("valBtn");
  valBtn->setTitle("获取验证码");
  valBtn->addTarget(this, &TradePassWordValPhoneNumController::valClick, ui::ControlEvent::TouchUpInside);
  codeCell->contentView()->addSubview(valBtn);

  auto nextCell = std::make_shared<ui::TableViewCell>(ui::Rect(0, 0, width, 60));
  auto next = ui::Button::outlet(ui::Rect(15, 8, width - 30, 44));
  next->setName("nextBtn");
  next->setTitle("下一步");
  next->addTarget(this, &TradePassWordValPhoneNumController::nextClick, ui::ControlEvent::TouchUpInside);
  nextCell->contentView()->addSubview(next);

  setStaticSections({{"验证码将发送到您绑定的手机", {}, 50, ui::kTableViewAutomaticDimension, {codeCell}},
                     {{}, {}, 50, ui::kTableViewAutomaticDimension, {nextCell}}});
}

void TradePassWordValPhoneNumController::viewDidLoad() {
  BaseTableViewController::viewDidLoad();
  navigationItem()->setTitle("验证手机");
  // Creates smsCodeTextField and valBtn, so it has to come before the delegate and focus calls
  // below.
  buildRows();
  getSmsModel = NetRestDoBaseModel::create<NetTradePassWordGetSMSModel>();
  valSmsModel = NetRestDoBaseModel::create<NetTradePassWordValSMSModel>();
  // Without the delegate, shouldChangeCharactersInRange would not filter what is typed into the
  // code field.
  smsCodeTextField->setDelegate(shared(this));
  smsCodeTextField->becomeFirstResponder();
}

// The same 50 points that buildRows gives as the header height of both sections.
double TradePassWordValPhoneNumController::heightForHeaderInSection(ui::TableView&, long) { return 50; }

bool TradePassWordValPhoneNumController::shouldChangeCharactersInRange(ui::TextField& textField, ui::Range,
                                                                      const std::string& replacementString) {
  return TradePassWordTextFeild::acceptsInput(textField.text(), replacementString);
}

void TradePassWordValPhoneNumController::valClick(ui::Control&) {
  // Disabled before the request starts, so that a second tap cannot ask for another SMS. Each
  // failure path enables it again; after a success the end of the countdown does.
  valBtn->setEnabled(false);
  ui::ProgressOverlay::showWithStatus("正在发送短信");
  getSmsModel->pamaToken = tradeflow::userToken();
  auto request = getSmsModel;
  startScreenRequest(
      *this, request, platform::Value(),
      [](TradePassWordValPhoneNumController& self, const auto& request) {
        // The null test comes first because a missing ResultNo would read as 0 and start the
        // countdown with no SMS confirmed.
        if (!request->ResultNo.isNilOrNull() && request->ResultNo.intValue() == 0) {
          ui::ProgressOverlay::dismissWithSuccess("短信已发送请注意查收，十五分钟内有效", 1.0);
          self.countDown();
        } else {
          self.valBtn->setEnabled(true);
          ui::ProgressOverlay::dismissWithError(request->ResultDescription.stringValue(), 1.0);
        }
      },
      [](TradePassWordValPhoneNumController& self) {
        self.valBtn->setEnabled(true);
        ui::ProgressOverlay::dismissWithError(kValPhoneNetworkFailed, 1.0);
      });
}

void TradePassWordValPhoneNumController::countDown() {
  // The title shows one more than the seconds left, so 59 appears as 60 and 0 as 1, and the count
  // never shows zero while the button is still disabled.
  resend_.start(
      kResendSeconds, [this](long long left) { valBtn->setTitle(std::to_string(left + 1) + "秒"); },
      [this] {
        valBtn->setEnabled(true);
        valBtn->setTitle("重新获取");
      });
}

// Checks the typed code and, if it is accepted, moves on to the entry screen.
void TradePassWordValPhoneNumController::nextClick(ui::Control&) {
  const std::string code = smsCodeTextField->text();
  // Caught here because the parameter builder leaves out only an absent value; an empty string
  // would count as a code and be sent for enciphering.
  if (code.empty()) {
    ui::ProgressOverlay::dismissWithError("短信验证码不能为空", 1.0);
    return;
  }
  ui::ProgressOverlay::showWithStatus("正在验证....");
  valSmsModel->pamaToken = tradeflow::userToken();
  startScreenRequest(
      *this, valSmsModel, NetTradePassWordValSMSModel::getPamaDictWithValType(0, code),
      [](TradePassWordValPhoneNumController& self, const auto& request) {
        // A null or non-zero result stops here with the server's reason, so the code below can
        // treat ResultDescription as the token.
        if (request->ResultNo.isNilOrNull() || request->ResultNo.intValue() != 0) {
          ui::ProgressOverlay::dismissWithError(request->ResultDescription.stringValue(), 1.0);
          return;
        }
        ui::ProgressOverlay::dismiss();
        auto entry = tradeflow::makeEntryScreen(1);
        if (!entry) return;
        // Handed over before the push, since sendNewPassWord on that screen sends it as proof and
        // mode 1 never fetches a token itself.
        entry->valToken = request->ResultDescription.stringValue();
        if (auto nav = self.navigationController()) nav->pushViewController(entry, true);
      },
      [](TradePassWordValPhoneNumController&) { ui::ProgressOverlay::dismissWithError(kValPhoneNetworkFailed, 1.0); });
}

}  // namespace vorn
