/*
 * Asks for a user name or phone number and has the server look up the account behind it. A press
 * on the next button checks the length, shows the progress overlay and sends the request; the
 * result number then decides between the SMS step, the tip page and an error text. The request
 * model is kept on the screen because the move to the SMS step reads the masked phone number from
 * it. The back item leaves the whole flow for the root screen.
 */
#include "account/password/MeFindPassWordCheckUserNameController.h"

#include "account/common/AccountForm.h"
#include "account/password/MeFindPassWordController.h"
#include "account/password/NetFindPassWordModel.h"
#include "foundation/app/HandOver.h"
#include "foundation/kit/UIKitHelper.h"
#include "foundation/widgets/BaseButton.h"
#include "net/ScreenRequests.h"
#include "platform/core/Json.h"
#include "platform/core/Text.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace vorn {

namespace {

using accountform::overlayError;

}  // namespace

MeFindPassWordCheckUserNameController::~MeFindPassWordCheckUserNameController() {
  // Takes this object off the field as its delegate, in case something else still holds the field
  // after the screen is gone.
  if (auto field = nameTextFeild.lock()) field->setDelegate(nullptr);
}

void MeFindPassWordCheckUserNameController::loadView() {
  BaseTableViewController::loadView();
  const double width = ui::screenWidth();
  setTitle("找回密码");
  // The row is built once and owned by the controller. The field is owned by the row's content
  // view and only watched through a weak pointer, which is why each use locks it first.
  row_ = accountform::makeRow("nameRow");
  auto field = accountform::makeField("nameTextFeild", "请输入用户名或手机号", 15, width - 30);
  row_->contentView()->addSubview(field);
  nameTextFeild = field;
  auto footer = std::make_shared<ui::View>(ui::Rect{0, 0, width, 84});
  auto next = std::make_shared<BaseButton>(ui::Rect{15, 20, width - 30, 44});
  next->setName("nextBtn");
  next->setTitle("下一步");
  next->addTarget(this, &MeFindPassWordCheckUserNameController::nextClick, ui::ControlEvent::TouchUpInside);
  footer->addSubview(next);
  nextBtn = next;
  tableView()->setTableFooterView(footer);
}

void MeFindPassWordCheckUserNameController::viewDidLoad() {
  BaseTableViewController::viewDidLoad();
  tableView()->setTableHeaderView(std::make_shared<ui::View>(ui::Rect{0, 0, ui::screenWidth(), 0.1}));
  higherConfig();
  std::weak_ptr<MeFindPassWordCheckUserNameController> weak = shared(this);
  // The controller's own back item keeps this closure, so a strong pointer in it could keep the
  // controller alive for good.
  accountform::setBackItem(*this, [weak] {
    if (auto self = weak.lock()) self->backtoRootController();
  });
}

void MeFindPassWordCheckUserNameController::higherConfig() {
  // One model serves every press of the next button on this screen; each reply is read from it.
  checkPhoneModel = NetRestDoBaseModel::create<NetFindPassWordModel>();
  if (auto field = nameTextFeild.lock()) field->setDelegate(shared(this));
}

void MeFindPassWordCheckUserNameController::viewDidAppear(bool animated) {
  BaseTableViewController::viewDidAppear(animated);
  // Done on each appearance, so the keyboard also comes up again when the user returns from a
  // later step.
  if (auto field = nameTextFeild.lock()) field->becomeFirstResponder();
}

std::shared_ptr<ui::TableViewCell> MeFindPassWordCheckUserNameController::cellForRowAtIndexPath(ui::TableView&,
                                                                                               ui::IndexPath) {
  // The table has one section with one row, so the index path need not be looked at.
  return row_;
}

double MeFindPassWordCheckUserNameController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  return accountform::kRowHeight;
}

void MeFindPassWordCheckUserNameController::hiddenKeyBoard(ui::Control&) { keyBoardHidden(); }

void MeFindPassWordCheckUserNameController::keyBoardHidden() {
  if (auto field = nameTextFeild.lock()) field->resignFirstResponder();
}

void MeFindPassWordCheckUserNameController::nextClick(ui::Control&) {
  // If the field is gone the name is empty and fails the length check below.
  const std::string name = nameTextFeild.lock() ? nameTextFeild.lock()->text() : "";
  const std::size_t length = platform::text::length(name);
  // Accepts 2 to 20 characters, both ends included: an 11-digit phone number passes, a single
  // letter or 21 characters do not. Nothing is sent for a rejected name.
  if (length < 2 || length > 20) {
    overlayError("请正确输入用户名或手机号", 1.5);
    return;
  }
  // The overlay stays up during the request, so each outcome must end it: the two that open
  // another page dismiss it first, the others replace it with an error text.
  ui::ProgressOverlay::show();
  startScreenRequest(
      *this, checkPhoneModel, platform::Json{{"username", name}},
      [](MeFindPassWordCheckUserNameController& screen, const std::shared_ptr<NetFindPassWordModel>& request) {
        switch (accountform::resultNo(request->ResultNo)) {
          case 0:
            ui::ProgressOverlay::dismiss();
            // Stored before the move, because performSegueToValPhoneNum hands on the member and
            // not the reply.
            screen.SignNo = request->SignNo.stringValue();
            screen.performSegueToValPhoneNum();
            return;
          case -512:
            // Shown for 3 seconds instead of 1.5, as the text is longer and tells the user where
            // else to go.
            overlayError("该手机号无法找回密码，请通过用户名找回，或到Vorn网站找回", 3.0);
            return;
          case -513:
            ui::ProgressOverlay::dismiss();
            screen.performSegueToTishi();
            return;
          default:
            overlayError(accountform::reasonOr(request->ResultDescription, "加载失败,请检查网络"), 1.5);
            return;
        }
      },
      [](MeFindPassWordCheckUserNameController&) { overlayError("加载失败,请检查网络", -1); });
}

// Valid only after a reply with result 0, since it takes the masked number from checkPhoneModel
// and the ticket from SignNo. Both are set before the push, because the next screen copies Mobile
// into its field when its view loads.
void MeFindPassWordCheckUserNameController::performSegueToValPhoneNum() {
  auto next = handOverTo<MeFindPassWordController>(
      UIKitHelper::getLoginAndSignStoryBoard()->instantiateViewControllerWithIdentifier("MeFindPassWordController"));
  if (!next) return;
  next->Mobile = checkPhoneModel->MaskedMobile.stringValue();
  next->SignNo = SignNo;
  if (auto nav = navigationController()) nav->pushViewController(next, true);
}

void MeFindPassWordCheckUserNameController::performSegueToTishi() {
  auto tip = UIKitHelper::getMyVornStoryBoard()->instantiateViewControllerWithIdentifier("MeShowTishiViewController");
  if (auto nav = navigationController(); nav && tip) nav->pushViewController(tip, true);
}

void MeFindPassWordCheckUserNameController::backtoRootController() {
  // Goes to the root of the stack, not just one screen back.
  if (auto nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

}  // namespace vorn
