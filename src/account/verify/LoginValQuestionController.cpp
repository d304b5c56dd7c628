/*
 * Lets the user pick one of three fixed questions, takes the answer and has the server check both
 * before moving on to the phone binding. The chooser, a bar with two buttons above a picker, is
 * built hidden by loadView, faded in by a tap on the question row and faded out by hideChooser.
 * QaSelectClick is the only place that sets question, and nextBtnClick refuses to send until it is
 * set. SignNo has to be in place before the view loads, while phoneNum is only passed on after a
 * success.
 */
#include "account/verify/LoginValQuestionController.h"

#include "account/common/AccountForm.h"
#include "account/common/AccountSecret.h"
#include "account/verify/LoginValQuestionCell.h"
#include "account/verify/LoginValZhifuPwdController.h"
#include "account/verify/NetLoginValidateQuestionModel.h"
#include "foundation/widgets/BaseButton.h"
#include "net/ScreenRequests.h"
#include "platform/core/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace vorn {

namespace {


// Shared by showing and hiding the chooser. Null entries are skipped, so callers can pass the
// result of lock() untested. The closure holds its own copy of the list, which keeps the views
// alive for the animation.
void fade(const std::vector<std::shared_ptr<ui::View>>& views, double alpha, double seconds,
          std::function<void(bool)> completion = nullptr) {
  ui::View::animateWithDuration(
      seconds,
      [views, alpha] {
        for (const auto& view : views)
          if (view) view->setAlpha(alpha);
      },
      std::move(completion));
}

}  // namespace

LoginValQuestionController::~LoginValQuestionController() {
  if (auto field = answerTextFeild.lock()) field->setDelegate(nullptr);
  // The picker has this screen as both delegate and data source, so both links have to be cut.
  if (auto picker = QaPickView.lock()) {
    picker->setDelegate(nullptr);
    picker->setDataSource(nullptr);
  }
}

void LoginValQuestionController::loadView() {
  BaseTableViewController::loadView();
  const double width = ui::screenWidth();
  setTitle("验证密码提示问题");
  rows_[0] = std::make_shared<LoginValQuestionCell>(ui::Rect{0, 0, width, accountform::kRowHeight});
  rows_[0]->setName("questionRow");
  auto label = std::make_shared<ui::Label>(ui::Rect{15, 10, width - 30, 30});
  label->setName("questionLabel");
  label->setText("请选择密码提示问题");
  rows_[0]->contentView()->addSubview(label);
  questionLabel = label;
  rows_[1] = std::make_shared<LoginValQuestionCell>(ui::Rect{0, 0, width, accountform::kRowHeight});
  rows_[1]->setName("answerRow");
  // The answer row is not there to be tapped as a whole, so it shows no highlight; the question
  // row keeps its style because a tap on it opens the chooser.
  rows_[1]->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  auto field = accountform::makeField("answerTextFeild", "请输入答案", 15, width - 30);
  rows_[1]->contentView()->addSubview(field);
  answerTextFeild = field;

  auto footer = std::make_shared<ui::View>(ui::Rect{0, 0, width, 84});
  auto next = std::make_shared<BaseButton>(ui::Rect{15, 20, width - 30, 44});
  next->setName("nextBtn");
  next->setTitle("下一步");
  next->addTarget(this, &LoginValQuestionController::nextBtnClick, ui::ControlEvent::TouchUpInside);
  footer->addSubview(next);
  nextBtn = next;
  tableView()->setTableFooterView(footer);

  // Bar and picker stack without a gap at the bottom of the view. At a height of 480 the bar runs
  // from 220 to 264 and the picker from 264 to 480, so a change to the 216 or the 44 has to be
  // carried into the 260.
  const double bottom = view()->bounds().height();
  auto bar = std::make_shared<ui::View>(ui::Rect{0, bottom - 260, width, 44});
  bar->setName("toolBar");
  // The chooser lies at the foot of the list, where a tap on the question row puts it each time.
  bar->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
  auto choose = accountform::makeTextButton("QaSelectButton", "选择", width - 75, 0, 60, 44);
  choose->addTarget(this, &LoginValQuestionController::QaSelectClick, ui::ControlEvent::TouchUpInside);
  auto cancel = accountform::makeTextButton("QaCancleButton", "取消", 15, 0, 60, 44);
  cancel->addTarget(this, &LoginValQuestionController::QaCancleClick, ui::ControlEvent::TouchUpInside);
  bar->addSubview(cancel);
  bar->addSubview(choose);
  // Both parts stay hidden until didSelectRowAtIndexPath shows them.
  bar->setHidden(true);
  auto picker = std::make_shared<ui::PickerView>(ui::Rect{0, bottom - 216, width, 216});
  picker->setName("QaPickView");
  picker->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
  picker->setHidden(true);
  accountform::styleChooser(*bar, *picker);
  view()->addSubview(bar);
  view()->addSubview(picker);
  // These members are weak; the view tree owns the bar and the picker, which is why later uses
  // lock them and test for null.
  toolBar = bar;
  QaPickView = picker;
}

void LoginValQuestionController::viewDidLoad() {
  BaseTableViewController::viewDidLoad();
  higherConfig();
  uiConfig();
}

// Runs after loadView, as it needs the answer field, and reads SignNo for the model's ticket.
void LoginValQuestionController::higherConfig() {
  valModel = NetRestDoBaseModel::create<NetLoginValidateQuestionModel>();
  valModel->pamaToken = SignNo;
  if (auto field = answerTextFeild.lock()) field->setDelegate(shared(this));
  std::weak_ptr<LoginValQuestionController> weak = shared(this);
  accountform::setBackItem(*this, [weak] {
    if (auto self = weak.lock()) self->backtoRootController();
  });
}

void LoginValQuestionController::uiConfig() {
  tableView()->setTableHeaderView(std::make_shared<ui::View>(ui::Rect{0, 0, ui::screenWidth(), 0.1}));
  // Filled before the picker gets its data source, so the first count it asks for is 3 and not 0.
  questionArr = {"您父亲的名字是？", "您母亲的名字是？", "您的职业是？"};
  if (auto picker = QaPickView.lock()) {
    picker->setDelegate(shared(this));
    picker->setDataSource(shared(this));
  }
}

// Leaves the whole login flow rather than returning to the phone number step.
void LoginValQuestionController::backtoRootController() {
  if (auto nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

std::shared_ptr<ui::TableViewCell> LoginValQuestionController::cellForRowAtIndexPath(ui::TableView&,
                                                                                    ui::IndexPath indexPath) {
  return rows_[indexPath.row == 0 ? 0 : 1];
}

double LoginValQuestionController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  return accountform::kRowHeight;
}

// Opens the chooser for row 0 only. The selection is cleared first for either row, so no row stays
// marked.
void LoginValQuestionController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  table.deselectRowAtIndexPath(indexPath, false);
  if (indexPath.row != 0) return;
  auto picker = QaPickView.lock();
  auto bar = toolBar.lock();
  if (picker && bar) accountform::placeChooser(*bar, *picker);
  for (const auto& view : std::vector<std::shared_ptr<ui::View>>{picker, bar}) {
    if (!view) continue;
    // Made transparent before being unhidden, so that the views do not flash up at full strength
    // ahead of the fade.
    view->setAlpha(0);
    view->setHidden(false);
  }
  // The keyboard would take up the same space at the bottom as the chooser.
  if (auto field = answerTextFeild.lock()) field->resignFirstResponder();
  fade({picker, bar}, 1, 0.5);
}

// The views are hidden only once the one-second fade has ended; hidden earlier, they would vanish
// at once and the fade would not be seen. Whether the animation ran to its end is ignored, so they
// are hidden in both cases.
void LoginValQuestionController::hideChooser() {
  std::weak_ptr<ui::View> picker = QaPickView;
  std::weak_ptr<ui::View> bar = toolBar;
  fade({picker.lock(), bar.lock()}, 0, 1.0, [picker, bar](bool) {
    for (const auto& weak : {picker, bar})
      if (auto view = weak.lock()) view->setHidden(true);
  });
}

void LoginValQuestionController::QaSelectClick(ui::Control&) {
  auto picker = QaPickView.lock();
  // A missing picker gives -1, which fails the range test below, so question and label keep what
  // they had. Row 1 gives "您母亲的名字是？".
  const long row = picker ? picker->selectedRowInComponent(0) : -1;
  if (row >= 0 && static_cast<std::size_t>(row) < questionArr.size()) {
    question = questionArr[static_cast<std::size_t>(row)];
    if (auto label = questionLabel.lock()) label->setText(question);
  }
  hideChooser();
}

// Closes the chooser without reading the picker, so an earlier choice stays in force.
void LoginValQuestionController::QaCancleClick(ui::Control&) { hideChooser(); }

long LoginValQuestionController::numberOfRowsInComponent(ui::PickerView&, long) {
  return static_cast<long>(questionArr.size());
}

double LoginValQuestionController::widthForComponent(ui::PickerView&, long) { return ui::screenWidth(); }

// A reused view is taken only if it really is a label; null or another type fails the cast and a
// new label is made. The style is set on both, so a new label and a reused one look alike.
std::shared_ptr<ui::View> LoginValQuestionController::viewForRow(ui::PickerView&, long row, long,
                                                                 const std::shared_ptr<ui::View>& reusingView) {
  auto label = std::dynamic_pointer_cast<ui::Label>(reusingView);
  if (!label) label = std::make_shared<ui::Label>(ui::Rect{0, 0, 270, 20});
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setFont(ui::Font::systemFontOfSize(20));
  label->setBackgroundColor(ui::Color::clearColor());
  if (row >= 0 && static_cast<std::size_t>(row) < questionArr.size())
    label->setText(questionArr[static_cast<std::size_t>(row)]);
  return label;
}

// Serves the question text as well as the answer, not only passwords. The result is optional and
// is handed to the request as it is.
std::optional<std::string> LoginValQuestionController::encodingPassWordWithPwd(const std::string& pwd) {
  return AccountSecret::encodeForURL(pwd);
}

// The checks run in the order in which the form is filled, so the user gets one message at a time,
// starting with the missing question.
void LoginValQuestionController::nextBtnClick(ui::Control&) {
  const std::string answer = answerTextFeild.lock() ? answerTextFeild.lock()->text() : "";
  const std::size_t length = platform::text::length(answer);
  if (question.empty()) {
    accountform::overlayError("请选择密码提示问题", 1.0);
    return;
  }
  if (answer.empty()) {
    accountform::overlayError("请输入密码提示问题答案", 1.0);
    return;
  }
  // Both limits are allowed: lengths 2 and 20 pass, 1 and 21 are refused.
  if (length < 2 || length > 20) {
    accountform::overlayError("提示问题答案请输入2-20位中文", 1.0);
    return;
  }
  startScreenRequest(
      *this, valModel,
      NetLoginValidateQuestionModel::getPamaInfoWithToken(SignNo, std::nullopt, encodingPassWordWithPwd(question),
                                                          encodingPassWordWithPwd(answer)),
      [](LoginValQuestionController& self, const auto& request) {
        const long long result = request->ResultNo.intValue();
        if (result == 0) {
          // The ticket and the number from the step before go on unchanged;
          // LoginBindPhoneController sends the ticket with its requests and puts the number in its
          // phone field.
          pushLoginBindPhone(self, self.SignNo, self.phoneNum);
        } else if (result == -519) {
          // The text names question and answer together, as the result does not tell which of them
          // was wrong. The screen stays open with both still filled in for another try.
          accountform::overlayError("密码提示问题或答案错误", 1.5);
        }
      });
}

}  // namespace vorn
