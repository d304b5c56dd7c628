/*
 * Shows the sign-in card above a list of activities and finds out whether today's bonus is still
 * open. If CreditViewModel says that signing is possible, viewDidLoad hides the table and starts
 * checkUserSign; signStateArrived then saves the day, picks the card's look and brings the table
 * back, while a failure uncovers the button that repeats the check. Otherwise the signed look
 * comes at once and only the total is requested. Card and screen share the day and the total
 * through CreditViewModel, so each answer is saved there as well as shown.
 */
#include "me/sign/SignViewController.h"

#include "foundation/app/BaseWebViewController.h"
#include "foundation/app/HandOver.h"
#include "foundation/kit/UIKitHelper.h"
#include "foundation/records/RecordLists.h"
#include "me/requests/CreditViewModel.h"
#include "me/requests/NetCheckSignModel.h"
#include "me/requests/NetGetScoreModel.h"
#include "me/sign/SignActivityCell.h"
#include "me/sign/SignCreditView.h"
#include "net/ScreenRequests.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "platform/core/Bundle.h"
#include "platform/core/Log.h"
#include "platform/core/PropertyList.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"

namespace vorn {

namespace {

// Gives an empty token when nobody is logged in; the requests are sent all the same.
std::string userToken() {
  auto user = NetCenter::defaultCenter()->loginUser();
  return user ? user->Token : std::string();
}

void warnOfSign(const std::string& text) { UIKitHelper::showWarningTopAlertNavViewOfMessage(text, 2.0); }

}  // namespace

void SignViewController::loadView() {
  BaseViewController::loadView();
  // The scene's view under the table: a plea to tap for another try.
  auto back = std::make_shared<ui::Button>(view()->bounds());
  back->setName("backView");
  back->setTitle("获取签到信息失败，点击屏幕重试");
  back->setTitleColor(ui::Color::rgb255(154, 154, 154));
  back->addTarget(this, &SignViewController::ClickScreen, ui::ControlEvent::TouchUpInside);
  // Seen only after a failed check: otherwise the table covers it.
  back->setHidden(true);
  back->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  view()->addSubview(back);
  // The view owns the button and backView only watches it, hence the lock before each use.
  backView = back;
}

std::shared_ptr<ui::View> SignViewController::activitiesFooter(double width) {
  auto footer = std::make_shared<ui::View>(ui::Rect{0, 0, width, 48});
  auto label = std::make_shared<ui::Label>(footer->bounds());
  label->setName("footerLabel");
  label->setText("更多内容敬请期待\u2219\u2219\u2219");
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setNumberOfLines(0);
  label->setFont(ui::Font::systemFontOfSize(14));
  label->setTextColor(ui::Color::rgb255(154, 154, 154));
  footer->addSubview(label);
  auto line = std::make_shared<ui::View>(ui::Rect{0, 0, width, 1});
  line->setBackgroundColor(ui::Color::rgb255(215, 217, 215));
  footer->addSubview(line);
  return footer;
}

void SignViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  platform::outside::Analytics::shared()->event("kUMUserSignClick");
  // Without the file dataArray stays empty, and the table shows the card alone, with no rows.
  if (auto path = platform::Bundle::main()->pathForResource("signActivityProfile", "plist"))
    dataArray = recordsFromArray<SignActivityModel>(platform::PropertyList::read(*path), NonDictionary::Skip);

  const auto screen = ui::Screen::mainScreen().bounds();
  creditView = ui::Nib::loadFirst<SignCreditView>(SignCreditView::kNibName);
  if (!creditView) {
    platform::logError("the nib \"" + std::string(SignCreditView::kNibName) + "\" is missing");
    creditView = std::make_shared<SignCreditView>();
    // A card built directly needs this call by hand: it rounds the button, hides the ring and the
    // "+N" label and fills in the saved total.
    creditView->awakeFromNib();
  }
  creditView->setFrame({0, 0, screen.width(), SignCreditView::kHeight});
  // The card holds this target weakly, so the screen owning the card and the card calling the
  // screen form no ownership cycle.
  auto self = std::static_pointer_cast<SignViewController>(shared(this));
  creditView->getCreditTarget(self, &SignViewController::loadAllScore);
  creditView->allCreditButton.lock()->addTarget(this, &SignViewController::allCreditButtonClick,
                                                ui::ControlEvent::TouchUpInside);
  // The list fills the screen's view and follows it as it takes its place between the bars: above
  // the tab bar when the screen keeps it, so that its last row can be swiped into view.
  tableView = std::make_shared<ui::TableView>(view()->bounds());
  tableView->setName("tableView");
  tableView->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  // With no activities the footer is a blank view of almost no height instead of the "more to
  // come" text.
  tableView->setTableFooterView(dataArray.empty() ? std::make_shared<ui::View>(ui::Rect{0, 0, screen.width(), 0.0001})
                                                  : activitiesFooter(screen.width()));
  tableView->setDelegate(self);
  tableView->setDataSource(self);
  tableView->setTableHeaderView(creditView);
  view()->addSubview(tableView);
  navigationItem()->setTitle(kTitle);

  // Comes after the card and the table are set up, because both branches and the answers they lead
  // to work on them.
  if (CreditViewModel::isCanSign()) {
    tableView->setHidden(true);
    if (auto back = backView.lock()) back->setHidden(true);
    checkUserSign();
  } else {
    creditView->UIConfigIsSigned();
    loadAllScore();
  }
}

// Reads the saved total again at each appearance, so that a score saved while another screen was
// on top shows without a new request.
void SignViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  if (auto label = creditView->scoreLabel.lock()) label->setText(CreditViewModel::getScore());
}

// Ends the title's activity even when a request is still out, so that the plain title is left
// behind.
void SignViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  UIKitHelper::navigationItemTitleActivityEndActionWith(navigationItem(), kTitle);
}

// A failure does not hide the table: it relies on viewDidLoad having done so, or the table would
// cover the button. After a success the table stays visible, since no later step here hides it.
void SignViewController::showCheckFailed(bool failed) {
  if (auto back = backView.lock()) back->setHidden(!failed);
  if (!failed) tableView->setHidden(false);
}

// Used for the first check and for each retry from ClickScreen. The token is read anew each time,
// so a retry goes out for the user logged in at that moment.
void SignViewController::checkUserSign() {
  UIKitHelper::NavigationItemTitleActivityStartActionWith(navigationItem(), kTitle);
  auto request = NetRestDoBaseModel::create<NetCheckSignModel>();
  request->pamaToken = userToken();
  startScreenRequest(
      *this, request, request->getParaInfo(),
      [](SignViewController& screen, const std::shared_ptr<NetCheckSignModel>& request) {
        screen.signStateArrived(*request);
      },
      [](SignViewController& screen) {
        screen.showCheckFailed(true);
        UIKitHelper::navigationItemTitleActivityEndActionWith(screen.navigationItem(), kTitle);
      });
}

// Takes an answer in three steps: reject it, apply the day, then settle the total. With signdays
// 1, hassigned false and a code other than -3 or -4, day 1 is saved, marker 1 gets its tick,
// marker 2 the orange border, the button opens, and the answer's score is saved and shown.
void SignViewController::signStateArrived(const NetCheckSignModel& request) {
  UIKitHelper::navigationItemTitleActivityEndActionWith(navigationItem(), kTitle);
  if (request.code.isNil()) {
    showCheckFailed(true);
    warnOfSign(request.FeedBackResult.stringValue());
    return;
  }
  const long long code = request.code.intValue();
  if (code == -3) {
    showCheckFailed(true);
    warnOfSign("获取签到信息异常");
    return;
  }
  showCheckFailed(false);
  // Saved before a look is chosen, since both looks read the day back from CreditViewModel.
  CreditViewModel::saveSignDay(request.signdays);
  if (request.hassigned.boolValue()) {
    // Only a bonus already taken stores the date; an open one leaves that to the card's collect.
    CreditViewModel::saveCurrentDate();
    creditView->UIConfigIsSigned();
  } else {
    creditView->UIConfigOfGetScore();
  }
  // With -4 the sign-in state still counts, but the answer's score is not used and the total is
  // requested separately.
  if (code == -4) {
    loadAllScore();
  } else {
    CreditViewModel::saveScore(request.score);
    if (auto label = creditView->scoreLabel.lock()) label->setText(request.score.stringValue());
  }
}

// Serves a screen opened after the day's collect, a check answered with -4 and a collect answered
// with -4. When no score comes back, the label and the saved total keep their old values and the
// user is warned.
void SignViewController::loadAllScore() {
  auto request = NetRestDoBaseModel::create<NetGetScoreModel>();
  request->ReTryCount = 3;
  request->pamaToken = userToken();
  UIKitHelper::NavigationItemTitleActivityStartActionWith(navigationItem(), kTitle);
  startScreenRequest(
      *this, request, request->getParament(),
      [](SignViewController& screen, const std::shared_ptr<NetGetScoreModel>& request) {
        UIKitHelper::navigationItemTitleActivityEndActionWith(screen.navigationItem(), kTitle);
        if (request->score.isNil()) {
          warnOfSign(request->FeedBackResult.stringValue());
          return;
        }
        CreditViewModel::saveScore(request->score);
        if (auto label = screen.creditView->scoreLabel.lock()) label->setText(request->score.stringValue());
      },
      [](SignViewController& screen) {
        UIKitHelper::navigationItemTitleActivityEndActionWith(screen.navigationItem(), kTitle);
        warnOfSign("网络不给力，总集分获取失败");
      });
}

// Without the scene the tap does nothing. The back button is hidden before the push, so the
// history screen never appears with it.
void SignViewController::allCreditButtonClick(ui::Control&) {
  auto history = sceneNamed("MyVorn", "ScoreViewController");
  if (!history) return;
  history->navigationItem()->setHidesBackButton(true);
  if (auto navigation = navigationController()) navigation->pushViewController(history, false);
}

void SignViewController::ClickScreen(ui::Control&) { checkUserSign(); }

long SignViewController::numberOfRowsInSection(ui::TableView&, long) { return static_cast<long>(dataArray.size()); }

std::shared_ptr<ui::TableViewCell> SignViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                             ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<SignActivityCell>(tableView.dequeueReusableCellWithIdentifier(SignActivityCell::kIdentifier));
  // A reused cell is preferred, then one from the nib, then one built directly. The selection
  // style is set on new cells only, as a reused one has passed here before.
  if (!cell) {
    cell = ui::Nib::loadFirst<SignActivityCell>(SignActivityCell::kIdentifier);
    if (!cell) cell = std::make_shared<SignActivityCell>();
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  }
  // Set for each row, because a reused cell still shows its former activity. A row outside the
  // list makes at() throw instead of reading past the end.
  cell->setModel(dataArray.at(static_cast<std::size_t>(indexPath.row)));
  return cell;
}

void SignViewController::didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= dataArray.size()) return;
  const auto& activity = dataArray[static_cast<std::size_t>(indexPath.row)];
  auto screen = sceneNamed("Main", "BaseWebViewController");
  // The address and code are set before the push, so that the page has them by the time it is
  // shown. A nil or null Code becomes an empty string. When handOverTo gives nothing no page
  // opens, but the table is reloaded either way.
  if (auto web = handOverTo<BaseWebViewController>(screen)) {
    web->url = activity->linkUrl.stringValue();
    web->code = activity->Code.isNilOrNull() ? std::string() : activity->Code.stringValue();
    if (auto navigation = navigationController()) navigation->pushViewController(web, true);
  }
  tableView.reloadData();
}

// Meant to run before the screen is first opened: viewDidLoad and cellForRowAtIndexPath load the
// two nibs by these names and build the views directly when a load gives nothing.
void registerSignScenes() {
  ui::Storyboard::registerScene<SignViewController>("Main", "SignViewController");
  SignCreditView::registerNib();
  SignActivityCell::registerNib();
}

}  // namespace vorn
