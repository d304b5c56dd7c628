/*
 * Builds and runs the form that completes a registration by phone: password, repetition, user name
 * and a security question with its answer. loadView creates the rows and a question chooser at the
 * foot of the view; viewDidLoad then hides the chooser and wires delegates, tags and the parameter
 * table. The chosen question goes both to the label, which checkTable reads, and encoded to the
 * table, which later builds the request's parameters. Finishing checks the form, encodes the
 * texts, sends them with SignNo and Code, and records the login from the reply. MobileNum must be
 * set before the view loads, SignNo and Code before finishing.
 */
#include "account/register/SignSetUserInfoController.h"

#include "account/common/AccountForm.h"
#include "account/common/AccountSecret.h"
#include "account/common/LoginCompletion.h"
#include "account/register/NetSignUserInfoModel.h"
#include "account/register/commitTable.h"
#include "foundation/kit/UIKitHelper.h"
#include "foundation/widgets/BaseButton.h"
#include "net/ScreenRequests.h"
#include "platform/core/Text.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace vorn {

namespace {

using accountform::overlayError;

constexpr const char* kPasswordTitle = "设置密码";
constexpr double kPickerHeight = 180;
constexpr double kToolBarHeight = 44;

// Both bounds are included: with 6 and 20, a text of 5 fails while 6 and 20 pass.
bool lengthWithin(const std::string& text, std::size_t low, std::size_t high) {
  const std::size_t length = platform::text::length(text);
  return length >= low && length <= high;
}

}  // namespace

// The fields may have other owners that outlast the screen, so they let go of it as their delegate
// here.
SignSetUserInfoController::~SignSetUserInfoController() {
  for (const auto& weak : {passWord, passWordAgain, userName, answerTextField})
    if (auto field = weak.lock()) field->setDelegate(nullptr);
}

void SignSetUserInfoController::loadView() {
  BaseTableViewController::loadView();
  const double width = ui::screenWidth();
  setTitle(kPasswordTitle);
  auto pwdRow = accountform::makeFieldRow("passWordRow", "passWord", "请输入6-20位密码", true, passWord);
  auto againRow = accountform::makeFieldRow("passWordAgainRow", "passWordAgain", "请再次输入密码", true, passWordAgain);
  auto nameRow = accountform::makeFieldRow("userNameRow", "userName", "请输入5-20位用户名", false, userName);
  auto questionRow = accountform::makeRow("questionRow");
  // Unlike the field rows this one is tapped to open the chooser, so it shows a selection.
  questionRow->setSelectionStyle(ui::TableViewCellSelectionStyle::Default);
  auto question = std::make_shared<ui::Label>(ui::Rect{15, 10, width - 30, 30});
  question->setName("questionLabel");
  // This placeholder also marks that nothing is chosen yet: checkTable compares the label with it.
  question->setText(kNoQuestion);
  questionRow->contentView()->addSubview(question);
  questionLabel = question;
  auto answerRow = accountform::makeFieldRow("answerRow", "answerTextField", "请输入密码提示问题答案", false, answerTextField);
  // didSelectRowAtIndexPath finds the question row by its place, section 1 and row 0, so moving
  // the row here means changing the test there.
  setStaticSections({{{}, {}, ui::kTableViewAutomaticDimension, ui::kTableViewAutomaticDimension, {pwdRow, againRow, nameRow}},
                     {{}, {}, ui::kTableViewAutomaticDimension, ui::kTableViewAutomaticDimension, {questionRow, answerRow}}});

  auto footer = std::make_shared<ui::View>(ui::Rect{0, 0, width, 84});
  auto finish = std::make_shared<BaseButton>(ui::Rect{15, 20, width - 30, 44});
  finish->setName("finishBtn");
  finish->setTitle("完成注册");
  finish->addTarget(this, &SignSetUserInfoController::finishBtnClick, ui::ControlEvent::TouchUpInside);
  footer->addSubview(finish);
  // Held weakly; the footer, and through it the table view, keeps the button alive.
  finishBtn = finish;
  tableView()->setTableFooterView(footer);

  // The chooser lies at the foot of the list, where showPicker puts it each time.
  const double height = view()->bounds().height();
  // The bar sits directly on top of the picker: in a view 600 high it starts at 600 - 180 - 44 =
  // 376 and the picker at 420, reaching down to 600.
  auto bar = std::make_shared<ui::View>(ui::Rect{0, height - kPickerHeight - kToolBarHeight, width, kToolBarHeight});
  bar->setName("toolBar");
  // With a flexible top margin the bar stays at the bottom edge when the view's height changes;
  // the picker gets the same mask.
  bar->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
  auto cancel = accountform::makeTextButton("QaCancleButton", "取消", 10, 0, 60, kToolBarHeight);
  cancel->addTarget(this, &SignSetUserInfoController::QaCancleClick, ui::ControlEvent::TouchUpInside);
  auto select = accountform::makeTextButton("QaSelectButton", "确定", width - 70, 0, 60, kToolBarHeight);
  select->addTarget(this, &SignSetUserInfoController::QaSelectClick, ui::ControlEvent::TouchUpInside);
  bar->addSubview(cancel);
  bar->addSubview(select);
  auto picker = std::make_shared<ui::PickerView>(ui::Rect{0, height - kPickerHeight, width, kPickerHeight});
  picker->setName("questionPickView");
  picker->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
  accountform::styleChooser(*bar, *picker);
  view()->addSubview(bar);
  view()->addSubview(picker);
  toolBar = bar;
  questionPickView = picker;
}

void SignSetUserInfoController::viewDidLoad() {
  BaseTableViewController::viewDidLoad();
  uiConfig();
  higherConfig();
}

void SignSetUserInfoController::uiConfig() {
  tableView()->setTableHeaderView(std::make_shared<ui::View>(ui::Rect{0, 0, ui::screenWidth(), 0.1}));
  for (const auto& view : {std::shared_ptr<ui::View>(questionPickView.lock()), toolBar.lock()}) {
    if (!view) continue;
    // Hidden as well as transparent, so that the chooser takes no touches until it is shown.
    view->setHidden(true);
    view->setAlpha(0);
  }
  // The back action must not own the screen, since the screen owns the back item; hence the weak
  // capture.
  std::weak_ptr<SignSetUserInfoController> weak = shared(this);
  accountform::setBackItem(*this, [weak] {
    if (auto self = weak.lock()) self->backtoRootController();
  });
}

void SignSetUserInfoController::higherConfig() {
  auto self = shared(this);
  if (auto picker = questionPickView.lock()) {
    picker->setDelegate(self);
    picker->setDataSource(self);
  }
  // The picker's rows follow this order, and QaSelectClick uses the selected row as an index into
  // the same list.
  pickDataArr = {"您父亲的名字是？", "您母亲的名字是？", "您的职业是？"};
  table = std::make_shared<commitTable>();
  // Copied once, at load: a MobileNum set on the screen afterwards does not reach the table.
  table->MobileNum = MobileNum;
  // textFieldShouldReturn goes by these tags. The return key leads through 501, 504 and 502 to the
  // chooser, and 503 finishes.
  const std::pair<std::weak_ptr<ui::TextField>, long> kTags[] = {
      {passWord, 501}, {userName, 502}, {answerTextField, 503}, {passWordAgain, 504}};
  for (const auto& [weak, tag] : kTags) {
    if (auto field = weak.lock()) {
      field->setDelegate(self);
      field->setTag(tag);
    }
  }
  if (auto field = passWord.lock()) field->becomeFirstResponder();
}

// Gives "" for a field that no longer exists, which then fails the length checks in checkTable.
std::string SignSetUserInfoController::text(const std::weak_ptr<ui::TextField>& field) const {
  auto locked = field.lock();
  return locked ? locked->text() : "";
}

void SignSetUserInfoController::resignFields() {
  for (const auto& weak : {userName, passWord, passWordAgain, answerTextField})
    if (auto field = weak.lock()) field->resignFirstResponder();
}

// ---- the question picker

long SignSetUserInfoController::numberOfRowsInComponent(ui::PickerView&, long) {
  return static_cast<long>(pickDataArr.size());
}

double SignSetUserInfoController::widthForComponent(ui::PickerView&, long) { return ui::screenWidth(); }

// A row outside the list has no title; the negative test comes first because the cast would turn
// -1 into a huge index.
std::optional<std::string> SignSetUserInfoController::titleForRow(ui::PickerView&, long row, long) {
  if (row < 0 || static_cast<std::size_t>(row) >= pickDataArr.size()) return std::nullopt;
  return pickDataArr[static_cast<std::size_t>(row)];
}

void SignSetUserInfoController::didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  // Clears the highlight at once, for otherwise the tapped row would stay marked.
  tableView.deselectRowAtIndexPath(indexPath, true);
  if (indexPath.section == 1 && indexPath.row == 0) {
    // The keyboard goes away first, since it rises from the same bottom edge where the chooser
    // lies.
    resignFields();
    showPicker();
  }
}

void SignSetUserInfoController::showPicker() {
  auto picker = questionPickView.lock();
  auto bar = toolBar.lock();
  if (!picker || !bar) return;
  // Puts the chooser back at the foot of the list before each fade, because the list may have
  // scrolled since the last time.
  accountform::placeChooser(*bar, *picker);
  // The closures hold both views strongly, so they last until the animation has ended even if the
  // screen goes.
  ui::View::animate(
      0.5,
      [picker, bar] {
        picker->setAlpha(1);
        bar->setAlpha(1);
      },
      [picker, bar](bool) {
        picker->setHidden(false);
        bar->setHidden(false);
      });
}

void SignSetUserInfoController::hidePicker() {
  auto picker = questionPickView.lock();
  auto bar = toolBar.lock();
  if (!picker || !bar) return;
  // The views are hidden only when the fade is over; hiding them at the start would make them
  // vanish without it.
  ui::View::animate(
      0.5,
      [picker, bar] {
        picker->setAlpha(0);
        bar->setAlpha(0);
      },
      [picker, bar](bool) {
        picker->setHidden(true);
        bar->setHidden(true);
      });
}

void SignSetUserInfoController::QaSelectClick(ui::Control&) {
  resignFields();
  auto picker = questionPickView.lock();
  // Without a picker the row is -1, which fails the range test, so the tap just closes the
  // chooser.
  const long row = picker ? picker->selectedRowInComponent(0) : -1;
  if (row >= 0 && static_cast<std::size_t>(row) < pickDataArr.size()) {
    const std::string& question = pickDataArr[static_cast<std::size_t>(row)];
    if (auto label = questionLabel.lock()) {
      label->setText("");
      label->setText(question);
    }
    // The table takes the question in encoded form, while the label keeps the plain text for the
    // user and for checkTable.
    if (auto encoded = AccountSecret::encodeForURL(question)) table->SecurityQuestion = *encoded;
  }
  hidePicker();
}

// Label and table stay untouched, so a question confirmed earlier remains chosen.
void SignSetUserInfoController::QaCancleClick(ui::Control&) {
  resignFields();
  hidePicker();
}

bool SignSetUserInfoController::textFieldShouldReturn(ui::TextField& textField) {
  const long tag = textField.tag();
  if (tag == 501) {
    textField.resignFirstResponder();
    if (auto field = passWordAgain.lock()) field->becomeFirstResponder();
  } else if (tag == 504) {
    textField.resignFirstResponder();
    if (auto field = userName.lock()) field->becomeFirstResponder();
  } else if (tag == 502) {
    // After the user name comes the question, which is picked and not typed, so the keyboard
    // closes and the chooser opens.
    for (const auto& weak : {userName, passWord, passWordAgain})
      if (auto field = weak.lock()) field->resignFirstResponder();
    showPicker();
  } else if (tag == 503) {
    // Return in the answer does the same as a tap on the button, including all of its checks.
    if (auto button = finishBtn.lock()) finishBtnClick(*button);
  }
  return true;
}

// ---- finishing

bool SignSetUserInfoController::checkTable() {
  const std::string label = questionLabel.lock() ? questionLabel.lock()->text() : "";
  const char* refusal = !lengthWithin(text(passWord), 6, 20)        ? "请检查密码格式"
                        : text(passWordAgain) != text(passWord)     ? "两次输入密码不同,请重新输入"
                        : !lengthWithin(text(userName), 5, 20)      ? "请检查用户名格式"
                        : !lengthWithin(text(answerTextField), 2, 20) ? "请正确输入密码提示问题答案"
                        : label.empty() || label == kNoQuestion      ? "请选择密码提示问题"
                                                                     : nullptr;
  if (!refusal) return true;
  overlayError(refusal, 0.8);
  return false;
}

void SignSetUserInfoController::finishBtnClick(ui::Control&) {
  if (!checkTable()) return;
  const auto password = AccountSecret::encodeForURL(text(passWord));
  const auto confirmation = AccountSecret::encodeForURL(text(passWordAgain));
  const auto answer = AccountSecret::encodeForURL(text(answerTextField));
  // All three texts must encode before anything is sent. The title and the button are still
  // unchanged here, so returning leaves the form ready for another try.
  if (!password || !confirmation || !answer) {
    overlayError("注册失败，请检查网络", 0.8);
    return;
  }
  UIKitHelper::NavigationItemTitleActivityStartActionWith(navigationItem(), "设置中...");
  if (auto button = finishBtn.lock()) button->setButtonEnable(false);
  auto request = NetRestDoBaseModel::create<NetSignUserInfoModel>();
  request->pamaToken = SignNo;
  // Shared by the reply and the failure: puts the title back and enables the button again. It gets
  // the screen as an argument and captures nothing, so it cannot keep the screen alive.
  auto ended = [](SignSetUserInfoController& screen) {
    UIKitHelper::navigationItemTitleActivityEndActionWith(screen.navigationItem(), kPasswordTitle);
    if (auto button = screen.finishBtn.lock()) button->setButtonEnable(true);
  };
  // The texts of the fields go in here; the phone number and the question are already in the
  // table, from higherConfig and QaSelectClick.
  startScreenRequest(
      *this, request, table->getPamaInfoWithToken(SignNo, Code, *answer, text(userName), *password, *confirmation),
      [ended](SignSetUserInfoController& screen, const std::shared_ptr<NetSignUserInfoModel>& request) {
        ended(screen);
        if (accountform::resultNo(request->ResultNo) != 0) {
          // The reply's own reason comes first, and the general text is used only when it gives
          // none.
          overlayError(accountform::reasonOr(request->ResultDescription, "注册失败，请检查网络"), 1.5);
          return;
        }
        // Sent as soon as the result is 0, so it also counts an account whose login cannot be
        // recorded below.
        platform::outside::Analytics::shared()->event("registerAccountSuccess");
        // When the new login cannot be recorded the screen stays open and shows the failure text,
        // although the reply's result was 0.
        if (!LoginCompletion::recordLogin(request->Token.stringValue(), request->UserName.stringValue(),
                                          request->UserID.stringValue())) {
          overlayError("注册失败，请检查网络", 0.8);
          return;
        }
        ui::ProgressOverlay::dismissWithSuccess("注册成功");
        screen.dismissViewControllerAnimated(true);
      },
      [ended](SignSetUserInfoController& screen) {
        ended(screen);
        overlayError("注册失败，请检查网络", 0.8);
      });
}

// Goes back to the first screen of the navigation stack, past any step in between; without a
// navigation controller it does nothing.
void SignSetUserInfoController::backtoRootController() {
  if (auto nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

}  // namespace vorn
