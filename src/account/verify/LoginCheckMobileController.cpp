/*
 * Takes a mobile number, has the server check it, and opens the next step of the login according
 * to SecrityType. nextClick tests the number locally and sendSMSWithPamaInfo sends it; result 0
 * moves on through checkAnsweiOrzhifuPwd, and result 8 puts a question to the user. The answer
 * arrives in clickedButtonAtIndex, which can send the same request again with the uniqueness check
 * turned off. SignNo has to be set before the view loads, and SecrityType before a successful
 * result arrives.
 */
#include "account/verify/LoginCheckMobileController.h"

#include "account/common/AccountForm.h"
#include "account/verify/LoginValQuestionController.h"
#include "account/verify/LoginValZhifuPwdController.h"
#include "account/verify/NetRestDoLoginSMSModel.h"
#include "foundation/HandleHelp.h"
#include "foundation/kit/UIKitHelper.h"
#include "foundation/widgets/BaseButton.h"
#include "net/ScreenRequests.h"
#include "platform/core/Json.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

namespace vorn {

// Cancels a pop still waiting from clickedButtonAtIndex. Its closure holds the screen weakly, so
// even a late run would find nothing to act on.
LoginCheckMobileController::~LoginCheckMobileController() {
  if (popTimer_) popTimer_->invalidate();
}

void LoginCheckMobileController::loadView() {
  BaseTableViewController::loadView();
  const double width = ui::screenWidth();
  setTitle("验证手机号码");
  row_ = accountform::makeRow("phoneRow");
  auto field = accountform::makeField("phoneTextFeild", "请输入手机号码", 15, width - 30);
  field->setKeyboardType(ui::KeyboardType::NumberPad);
  row_->contentView()->addSubview(field);
  phoneTextFeild = field;
  auto footer = std::make_shared<ui::View>(ui::Rect{0, 0, width, 84});
  auto next = std::make_shared<BaseButton>(ui::Rect{15, 20, width - 30, 44});
  next->setName("nextBtn");
  next->setTitle("下一步");
  next->addTarget(this, &LoginCheckMobileController::nextClick, ui::ControlEvent::TouchUpInside);
  footer->addSubview(next);
  nextBtn = next;
  tableView()->setTableFooterView(footer);
}

void LoginCheckMobileController::viewDidLoad() {
  BaseTableViewController::viewDidLoad();
  if (auto field = phoneTextFeild.lock()) field->becomeFirstResponder();
  checkModel = NetRestDoBaseModel::create<NetRestDoLoginSMSModel>();
  // The model takes its ticket here, so SignNo has to be in place by now; the request data carries
  // it again as "token".
  checkModel->pamaToken = SignNo;
  tableView()->setTableHeaderView(std::make_shared<ui::View>(ui::Rect{0, 0, ui::screenWidth(), 0.1}));
  std::weak_ptr<LoginCheckMobileController> weak = shared(this);
  accountform::setBackItem(*this, [weak] {
    if (auto self = weak.lock()) self->backtoRootController();
  });
}

void LoginCheckMobileController::viewWillAppear(bool animated) {
  BaseTableViewController::viewWillAppear(animated);
  // Repeated here because viewDidLoad runs once, while this also runs when the user comes back
  // from a later step.
  if (auto field = phoneTextFeild.lock()) field->becomeFirstResponder();
}

std::shared_ptr<ui::TableViewCell> LoginCheckMobileController::cellForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  return row_;
}

double LoginCheckMobileController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  return accountform::kRowHeight;
}

// A field that is gone reads as empty text, which nextClick treats as a number not filled in.
std::string LoginCheckMobileController::phoneText() const {
  auto field = phoneTextFeild.lock();
  return field ? field->text() : "";
}

void LoginCheckMobileController::nextClick(ui::Control&) {
  const std::string number = phoneText();
  if (number.empty()) {
    accountform::overlayError("请填写手机号码", 1.0);
    return;
  }
  if (!HandleHelp::isValidateMobile(number)) {
    accountform::overlayError("请检查手机号码格式", 1.5);
    return;
  }
  // The first try asks for the uniqueness check with checkMobileUnique 1. Only the user's consent
  // in clickedButtonAtIndex sends 0.
  sendSMSWithPamaInfo(platform::Json{{"mobile", number}, {"token", SignNo}, {"checkMobileUnique", 1}});
}

void LoginCheckMobileController::sendSMSWithPamaInfo(const platform::Value& pamaInfo) {
  // Done here rather than in nextClick, so the keyboard also goes away when the request is
  // repeated from the alert.
  if (auto field = phoneTextFeild.lock()) field->resignFirstResponder();
  startQuietScreenRequest(
      *this, checkModel, pamaInfo,
      [](LoginCheckMobileController& self, const auto& request) {
        auto delegate = shared(&self);
        // The delegate is captured by reference, which holds only because the helper is called
        // before this callback returns; it must not be stored. These alerts get no tag, so
        // clickedButtonAtIndex takes no action for them.
        auto alert = [&delegate](const std::string& text) {
          auto view = ui::AlertView::make("请注意", text, delegate, "确定");
          view->setTintColor(ui::Color::orangeColor());
          view->show();
        };
        switch (request->ResultNo.intValue()) {
          case 0:
            self.checkAnsweiOrzhifuPwd();
            return;
          case 8: {
            // MobileNotUnique splits result 8 in two. When true, the user may go on and unbind the
            // other accounts; when false, the choices are only to recover the password or log in
            // again.
            const bool several = request->MobileNotUnique.boolValue();
            auto view = several ? ui::AlertView::make("请注意", "您的手机号已绑定多个帐号，若继续，将解绑其他帐号，是否继续？",
                                                      delegate, "换个手机号", {"继续绑定"})
                                : ui::AlertView::make("请注意", "您的手机号已绑定其他帐号，请登录或找回密码", delegate, "找回密码",
                                                      {"重新登录"});
            // Both questions report to the same delegate, and the tag is all that tells
            // clickedButtonAtIndex which one was answered.
            view->setTag(several ? kBoundToSeveralTag : kBoundElsewhereTag);
            view->setTintColor(ui::Color::orangeColor());
            view->show();
            return;
          }
          case -500:
            alert("网络异常，请检查网络");
            return;
          case -503:
            alert("网络异常，请检查网络，重新刷新验证码");
            return;
          case -504:
            accountform::overlayError("手机号码错误", 2.0);
            return;
          default:
            return;
        }
      },
      [](LoginCheckMobileController&) {
        // No delegate is passed, since closing this alert calls for no further step.
        ui::AlertView::make("注意", "网络有问题,请检查网络,重新获取验证码", nullptr, "取消")->show();
      });
}

// Index 0 is the cancel title and index 1 the first of the other titles. For kBoundToSeveralTag,
// "继续绑定" is therefore 1 and "换个手机号" is 0; for kBoundElsewhereTag, "重新登录" is 1 and "找回密码" is 0.
void LoginCheckMobileController::clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
  if (alertView.tag() == kBoundToSeveralTag) {
    if (buttonIndex == 1) {
      // The number is read from the field again, so it has to stay there while the alert is open;
      // resetUI clears it only after a success.
      sendSMSWithPamaInfo(platform::Json{{"mobile", phoneText()}, {"token", SignNo}, {"checkMobileUnique", 0}});
    } else if (buttonIndex == 0) {
      if (auto field = phoneTextFeild.lock()) {
        field->setText("");
        field->resignFirstResponder();
      }
    }
  } else if (alertView.tag() == kBoundElsewhereTag) {
    if (buttonIndex == 1) {
      std::weak_ptr<LoginCheckMobileController> weak = shared(this);
      // The pop runs half a second after the tap instead of inside the alert's callback. The
      // handle is kept so that the destructor can cancel it.
      popTimer_ = platform::RunLoop::main().post_delayed(0.5, [weak] {
        if (auto self = weak.lock()) self->popToNavigationRootController();
      });
    } else if (buttonIndex == 0) {
      auto screen = UIKitHelper::getLoginAndSignStoryBoard()->instantiateViewControllerWithIdentifier(
          "MeFindPassWordCheckUserNameController");
      if (auto nav = navigationController(); nav && screen) nav->pushViewController(screen, true);
    }
  }
}

void LoginCheckMobileController::checkAnsweiOrzhifuPwd() {
  std::shared_ptr<ui::ViewController> next;
  // Read before resetUI empties the field, because the next screen needs the number.
  const std::string number = phoneText();
  if (SecrityType == 0) {
    auto screen = UIKitHelper::getMainStoryBoard()->instantiate<LoginValQuestionController>("LoginValQuestionController");
    if (!screen) return;
    screen->SignNo = SignNo;
    screen->phoneNum = number;
    next = screen;
  } else if (SecrityType == 1) {
    auto screen = UIKitHelper::getMainStoryBoard()->instantiate<LoginValZhifuPwdController>("LoginValZhifuPwdController");
    // Returning before resetUI leaves the typed number in place when the next screen cannot be
    // created. A SecrityType other than 0 or 1 likewise returns with the field untouched.
    if (!screen) return;
    screen->SignNo = SignNo;
    screen->phoneNum = number;
    next = screen;
  } else {
    return;
  }
  // Reached only with a next screen in hand that already has the ticket and the number, so
  // clearing the field loses nothing.
  resetUI();
  if (auto nav = navigationController()) nav->pushViewController(next, true);
}

void LoginCheckMobileController::resetUI() {
  if (auto button = nextBtn.lock()) button->setButtonEnable(false);
  if (auto field = phoneTextFeild.lock()) field->setText("");
}

void LoginCheckMobileController::backtoRootController() {
  if (auto nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

// Target of the delayed pop; it ends the flow in the same way as the back item.
void LoginCheckMobileController::popToNavigationRootController() { backtoRootController(); }

}  // namespace vorn
