/*
 * Runs a questionnaire screen: loadView builds a panel with four answer buttons, viewDidLoad
 * starts the fetch, and questionsArrived merges the reply into dataArr and shows either the panel
 * or bgView. From there index marks the user's place: reloadQAview draws the question at index,
 * commitAnswer posts the option tapped for it, and answerAccepted moves index on or ends the run.
 * isCommitting holds back a second tap, and isFinished keeps a later fetch from bringing the
 * questions back. higherConfig has to run before a question is drawn, since it fills answerArr.
 */
#include "me/qa/QAViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/kit/UIKitHelper.h"
#include "me/qa/QusestionBgView.h"
#include "me/requests/NetInverstigationCountModel.h"
#include "me/requests/NetRestDoInverstigationInfoGetModel.h"
#include "net/ScreenRequests.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "platform/core/UserDefaults.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Nib.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TextMetrics.h"

namespace vorn {

namespace {

constexpr const char* kTitle = "问卷";

// The panel's places for short texts: the question's box, the answers' rows and the progress line.
constexpr double kPanelMargin = 15;
constexpr double kPanelTop = 20;
// With short texts the parts add up to this height: the progress line at 340, its 24 and the foot
// of 16 make 380.
constexpr double kPanelHeight = 380;
constexpr double kInset = 15;
constexpr double kQuestionTop = 15;
constexpr double kQuestionHeight = 60;
constexpr double kFirstAnswerTop = 90;
// An answer's height of 50 plus the gap of 10, so the four answers start at 90, 150, 210 and 270
// at the least.
constexpr double kAnswerStep = 60;
constexpr double kAnswerHeight = 50;
constexpr double kAnswerGap = 10;      // between one answer and the next
constexpr double kAnswerPadding = 10;  // above and below an answer's lines
constexpr double kCountTop = 340;
constexpr double kCountHeight = 24;
constexpr double kCountGap = 20;   // between the last answer and the progress line
constexpr double kPanelFoot = 16;  // below the progress line
constexpr double kPageFoot = 20;   // below the panel, where the page ends

std::shared_ptr<LoginUser> currentUser() { return NetCenter::defaultCenter()->loginUser(); }
// Empty without a user, so a request is still built and sent when nobody is logged in.
std::string userId() {
  auto user = currentUser();
  return user ? user->UserID : std::string();
}
std::string userToken() {
  auto user = currentUser();
  return user ? user->Token : std::string();
}

// "A 、 游戏币": the option's letter and its text.
std::string answerTitle(int position, const platform::Value& text) {
  // Position 0 gives 'A' and position 3 gives 'D', the highest that reloadQAview passes with four
  // buttons.
  char letter[8];
  std::snprintf(letter, sizeof letter, "%c", 'A' + position);
  return std::string(letter) + " 、 " + text.stringValue();
}

}  // namespace

void QAViewController::loadView() {
  BaseViewController::loadView();
  const double width = ui::screenWidth();
  // The page scrolls where a long question or long answers reach past the screen's foot.
  auto scroller = std::make_shared<ui::ScrollView>(view()->bounds());
  scroller->setName("scrollView");
  scroller->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  view()->addSubview(scroller);
  // Set before the fitScrollingTo call at the end of this method, which does nothing without it.
  scrollView_ = scroller;
  const double inner = width - 2 * (kPanelMargin + kInset);
  auto panel = std::make_shared<ui::View>(ui::Rect{kPanelMargin, kPanelTop, width - 2 * kPanelMargin, kPanelHeight});
  panel->setName("QAView");
  panel->setBackgroundColor(ui::Color::whiteColor());
  auto question = std::make_shared<ui::Label>(ui::Rect{kInset, kQuestionTop, inner, kQuestionHeight});
  question->setName("questionLabel");
  question->setNumberOfLines(0);
  panel->addSubview(question);
  const char* names[kAnswerCount] = {"AanswerBtn", "BanswerBtn", "CanswerBtn", "DanswerBtn"};
  // Pointers to the members, in the order of the names, let one loop build the buttons and fill
  // their outlets.
  std::weak_ptr<ui::Button>* outlets[kAnswerCount] = {&AanswerBtn, &BanswerBtn, &CanswerBtn, &DanswerBtn};
  for (int i = 0; i < kAnswerCount; ++i) {
    auto button = ui::Button::outlet(ui::Rect{kInset, kFirstAnswerTop + i * kAnswerStep, inner, kAnswerHeight});
    button->setName(names[i]);
    button->addTarget(this, &QAViewController::commitAnswer, ui::ControlEvent::TouchUpInside);
    panel->addSubview(button);
    *outlets[i] = button;
  }
  auto count = std::make_shared<ui::Label>(ui::Rect{kInset, kCountTop, inner, kCountHeight});
  count->setName("itemCountLab");
  count->setTextAlignment(ui::TextAlignment::Center);
  panel->addSubview(count);
  scroller->addSubview(panel);
  QAView = panel;
  questionLabel = question;
  itemCountLab = count;
  fitScrollingTo(*panel);
}

void QAViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  platform::outside::Analytics::shared()->event("prizeQuestionClick");
  higherConfig();
  loadQAData();
  // questionsArrived and showBgView use bgView without a null check, so it has to exist before a
  // reply is handled; a plain page steps in when the nib gives none.
  bgView = ui::Nib::loadFirst<QusestionBgView>(QusestionBgView::kNibName);
  if (!bgView) bgView = std::make_shared<QusestionBgView>();
  bgView->setType(0);
  bgView->layer().setCornerRadius(4);
  auto panel = QAView.lock();
  panel->layer().setCornerRadius(4);
  // bgView and the panel become siblings in the scroller and share its coordinates, which is why
  // viewWillAppear can copy the panel's frame to bgView unchanged.
  panel->superview()->insertSubviewBelow(bgView, panel.get());
  // Both pages stay hidden until a reply decides which of them shows.
  bgView->setHidden(true);
  panel->setHidden(true);
  uiConfig();
  setUserLoginStatusDelegate(std::static_pointer_cast<QAViewController>(shared(this)));
}

void QAViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  view()->setBackgroundColor(ui::Color::rgb255(27, 154, 247));
  if (auto panel = QAView.lock(); panel && bgView) bgView->setFrame(panel->frame());
}

void QAViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  UIKitHelper::navigationItemTitleActivityEndActionWith(navigationItem(), kTitle);
}

void QAViewController::higherConfig() {
  index = 0;
  InfoListModel = NetRestDoBaseModel::create<NetRestDoInverstigationInfoGetModel>();
  dataArr.clear();
  answerArr.clear();
  // The order A to D matters: option i of a question goes to answerArr[i].
  for (const auto& button : {AanswerBtn, BanswerBtn, CanswerBtn, DanswerBtn})
    if (auto shown = button.lock()) answerArr.push_back(shown);
}

void QAViewController::uiConfig() {
  // layoutPanel passes this same line count on when it measures the titles. It needs answerArr, so
  // it runs after higherConfig.
  for (const auto& button : answerArr) button->titleLabel()->setNumberOfLines(0);
}

std::string QAViewController::configSignTime() { return NetInverstigationCountModel::configSignTime(); }

void QAViewController::loadQAData() {
  const platform::Value params = NetRestDoInverstigationInfoGetModel::getInverstigationModelPamaInfoWithUid(
      userId(), platform::Value(1), platform::Value(), configSignTime());
  UIKitHelper::NavigationItemTitleActivityStartActionWith(navigationItem(), "加载中");
  // Read again for each fetch, so that one started by a login carries the token of the user now
  // logged in.
  InfoListModel->pamaToken = userToken();
  startScreenRequest(
      *this, InfoListModel, params,
      [](QAViewController& screen, const std::shared_ptr<NetRestDoInverstigationInfoGetModel>& request) {
        screen.questionsArrived(*request);
      },
      [](QAViewController& screen) {
        // A failed fetch changes only the title and shows the warning; a question already on
        // screen stays as it is.
        UIKitHelper::navigationItemTitleActivityEndActionWith(screen.navigationItem(), kTitle);
        UIKitHelper::showWarningTopAlertNavViewOfMessage("网络链接失败，请检查网络", 2.0);
      });
}

void QAViewController::questionsArrived(const NetRestDoInverstigationInfoGetModel& request) {
  UIKitHelper::navigationItemTitleActivityEndActionWith(navigationItem(), kTitle);
  // A fetch again (after a login) brings the questions already listed once more: only new ones
  // join, so the list and the progress stay as the user saw them.
  danxuanModel::List arrived;
  request.loadDataWithDataArr(arrived);
  // Ids alike as JSON values; a missing id reads as null.
  const auto sameId = [](const platform::Value& a, const platform::Value& b) {
    // Two missing ids count as alike, so of several questions without an id only the first is
    // listed.
    return a.isNilOrNull() ? b.isNilOrNull() : a == b;
  };
  // The test runs against dataArr while it grows, so a question repeated within one reply is also
  // added once. With ids 1 and 2 listed and 2 and 3 arriving, the list becomes 1, 2, 3 and index
  // still points at the same question.
  for (const auto& question : arrived) {
    bool listed = false;
    for (const auto& known : dataArr)
      if (sameId(known->Id, question->Id)) listed = true;
    if (!listed) dataArr.push_back(question);
  }
  // Once the run has ended, new questions still join dataArr but the thank-you page is left in
  // place.
  if (isFinished) return;
  auto panel = QAView.lock();
  if (!dataArr.empty()) {
    panel->setHidden(false);
    bgView->setHidden(true);
    reloadQAview();
    // Later fetches only append, so this stays the id of the first question listed, not the first
    // of the latest reply.
    platform::UserDefaults::standard()->setString(dataArr.front()->Id.stringValue(), kInverstigationIdKey);
  } else {
    // Reached only while no question has been listed, not when a later reply comes back empty.
    showBgView(0);
  }
}

void QAViewController::reloadQAview() {
  if (index < 0 || index >= static_cast<long long>(dataArr.size())) return;
  const auto& question = dataArr[static_cast<std::size_t>(index)];
  if (auto label = questionLabel.lock()) label->setText(question->Name.stringValue());
  // The buttons are reset first: a question with two options after one with four would otherwise
  // still show C and D, and the button tapped last would stay selected.
  for (const auto& button : answerArr) {
    button->setHidden(true);
    button->setSelected(false);
  }
  const platform::Value options = question->InvestigationItemInfos;
  // Four answer buttons: options beyond the fourth are not offered.
  const std::size_t shown = options.isArray() ? std::min<std::size_t>(options.count(), answerArr.size()) : 0;
  for (std::size_t i = 0; i < shown; ++i) {
    const platform::Value option = options[i];
    auto& button = answerArr[i];
    button->setHidden(false);
    button->setTitle(answerTitle(static_cast<int>(i), option["Instruction"]));
    // The tag carries the option's id to commitAnswer, which posts it as the answer.
    button->setTag(static_cast<long>(option["Id"].intValue()));
  }
  if (auto label = itemCountLab.lock())
    label->setText(std::to_string(index + 1) + " / " + std::to_string(dataArr.size()));
  // Comes last, because layoutPanel measures the titles and skips the buttons still hidden.
  layoutPanel();
}

// Works downwards with bottom and gap: a part starts at its fixed place or below the part before
// it, whichever is lower. With short texts the question ends at 75 and the answers land on 90,
// 150, 210 and 270. A question 100 high ends at 115, so the first answer starts at 130 and, if
// that is 50 high, the second at 190.
void QAViewController::layoutPanel() {
  auto panel = QAView.lock();
  auto question = questionLabel.lock();
  auto count = itemCountLab.lock();
  if (!panel || !question || !count) return;
  const double inner = std::max(0.0, panel->bounds().width() - 2 * kInset);
  const double questionHeight = std::max(kQuestionHeight, std::ceil(question->sizeThatFits({inner, 0}).height));
  question->setFrame({kInset, kQuestionTop, inner, questionHeight});
  double bottom = question->frame().maxY();
  // 90 - (15 + 60) = 15 between the question and the first answer; after that answer the gap
  // becomes kAnswerGap.
  double gap = kFirstAnswerTop - (kQuestionTop + kQuestionHeight);
  for (std::size_t i = 0; i < answerArr.size(); ++i) {
    auto& button = answerArr[i];
    if (button->isHidden()) continue;
    const ui::EdgeInsets insets = button->contentEdgeInsets();
    const double titleWidth = std::max(0.0, inner - insets.left - insets.right);
    const auto label = button->titleLabel();
    const double lines =
        ui::TextMetrics::boundingSize(button->currentTitle(), label->font(), {titleWidth, 0}, label->numberOfLines())
            .height;
    // Without insets, text 48 high gives 48 + 20 = 68, while text 20 high gives 40 and is raised
    // to 50.
    const double height = std::max(kAnswerHeight, std::ceil(lines) + 2 * kAnswerPadding + insets.top + insets.bottom);
    const double top = std::max(kFirstAnswerTop + static_cast<double>(i) * kAnswerStep, bottom + gap);
    button->setFrame({kInset, top, inner, height});
    bottom = top + height;
    gap = kAnswerGap;
  }
  // Four short answers end at 320, and 320 + 20 is just 340; longer ones push the line down and
  // the panel's height with it.
  const double countTop = std::max(kCountTop, bottom + kCountGap);
  count->setFrame({kInset, countTop, inner, kCountHeight});
  const ui::Rect place = panel->frame();
  const double panelHeight = std::max(kPanelHeight, countTop + kCountHeight + kPanelFoot);
  panel->setFrame({place.minX(), place.minY(), place.width(), panelHeight});
  fitScrollingTo(*panel);
}

void QAViewController::fitScrollingTo(const ui::View& shown) {
  auto scroller = scrollView_.lock();
  if (!scroller) return;
  // A panel at 20 that is 380 high gives 20 + 380 + 20 = 420.
  scroller->setContentSize({scroller->bounds().width(), shown.frame().maxY() + kPageFoot});
}

void QAViewController::showBgView(int type) {
  bgView->setType(type);
  if (auto panel = QAView.lock()) panel->setHidden(true);
  bgView->setHidden(false);
  fitScrollingTo(*bgView);
  // The page starts at its top, wherever the last question had been scrolled to.
  if (auto scroller = scrollView_.lock()) scroller->setContentOffset(scroller->minimumContentOffset());
}

void QAViewController::commitAnswer(ui::Control& sender) {
  // One answer at a time: a tap while one is on its way would answer the same question twice.
  if (isCommitting || index < 0 || index >= static_cast<long long>(dataArr.size())) return;
  auto button = std::dynamic_pointer_cast<ui::Button>(sender.shared_from_this());
  if (!button) return;
  // Set before the request starts and cleared in both answerAccepted and answerFailed; if it
  // stayed set, further taps would be ignored.
  isCommitting = true;
  button->setSelected(true);
  const platform::Value params = NetRestDoInvestigationModel::getInverstigationModelPamaInfoWithInvestigationId(
      dataArr[static_cast<std::size_t>(index)]->Id, platform::Value(static_cast<long long>(button->tag())), userId(),
      platform::Value());
  auto request = NetRestDoBaseModel::create<NetRestDoInvestigationModel>();
  request->pamaToken = userToken();
  ui::ProgressOverlay::showWithStatus("正在提交");
  // Not registered with the screen: an answer under way is let finish.
  std::weak_ptr<QAViewController> weakSelf = std::static_pointer_cast<QAViewController>(shared(this));
  // The callbacks hold the request but only a weak link to the screen, so the overlay is dismissed
  // even if the screen is gone by then.
  request->modelLoadInfoWithPamaInfo(
      params, request->method,
      [weakSelf, request] {
        ui::ProgressOverlay::dismissWithSuccess("提交成功");
        if (auto self = weakSelf.lock()) self->answerAccepted();
      },
      [weakSelf, request, button] {
        ui::ProgressOverlay::dismissWithError("亲，网络不佳 请检查网络", 1.5);
        if (auto self = weakSelf.lock()) self->answerFailed(*button);
      });
}

void QAViewController::answerAccepted() {
  isCommitting = false;
  // With 3 questions and index 2, 3 >= 3 ends the run and index stays at the last question.
  if (index + 1 >= static_cast<long long>(dataArr.size())) {
    isFinished = true;
    showBgView(1);
    return;
  }
  ++index;
  reloadQAview();
}

// index is not moved, so the same question can be answered again.
void QAViewController::answerFailed(ui::Button& button) {
  isCommitting = false;
  button.setSelected(false);
}

void QAViewController::EventRespondWithUserLoginStatus(unsigned status) {
  // Other values of status are ignored. The new reply is merged by questionsArrived, so the user
  // keeps their place.
  if (status == 0) loadQAData();
}

void registerQuestionnaireScenes() {
  ui::Storyboard::registerScene<QAViewController>("Main", "QAViewController");
  QusestionBgView::registerNib();
}

}  // namespace vorn
