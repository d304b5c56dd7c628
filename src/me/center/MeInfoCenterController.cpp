/*
 * Runs a menu screen whose header and rows depend on whether a user is logged in. configData picks
 * the matching sections from a property list, restyles the header and reloads the table; it runs
 * at load and again when the login status changes. Each appearance with a logged-in user also asks
 * the server for sign-in days and score. Taps on rows, order buttons and the score build a screen,
 * hand it its data and present it through customModalPushViewController, inside a navigation
 * controller of its own.
 */
#include "me/center/MeInfoCenterController.h"

#include <algorithm>

#include "account/requests/NetTradePassWordUserSettingModel.h"
#include "foundation/app/BaseNavigationController.h"
#include "foundation/app/BaseViewController.h"
#include "foundation/app/AppLinks.h"
#include "foundation/app/BaseWebViewController.h"
#include "foundation/app/GlobalCoordinator.h"
#include "foundation/app/HandOver.h"
#include "foundation/app/ModalPushPopTransitionAnimation.h"
#include "foundation/app/NavigationPopInteractive.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/app/TransitioningDelegate.h"
#include "foundation/kit/UIKitHelper.h"
#include "foundation/records/RecordLists.h"
#include "me/center/MeInfoCenterCell.h"
#include "me/requests/CreditViewModel.h"
#include "me/requests/NetCheckSignModel.h"
#include "net/ScreenRequests.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "platform/core/Application.h"
#include "platform/core/Bundle.h"
#include "platform/core/PropertyList.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "store/SettingProfileManager.h"

namespace vorn {

namespace {

constexpr int kStatusBarDefault = 0;
constexpr int kStatusBarLight = 1;

// A user record that exists but isn't marked as logged in counts as none, so callers need to test
// just one pointer.
std::shared_ptr<LoginUser> loggedInUser() {
  auto user = NetCenter::defaultCenter()->loginUser();
  return user && user->isLogin ? user : nullptr;
}

std::shared_ptr<ui::ViewController> scene(const std::string& storyboard, const std::string& identifier) {
  return sceneNamed(storyboard, identifier);
}

// Plain and table screens have separate base classes that each carry the flag, hence the two
// casts. A screen of neither kind, or a null one, is left alone.
void setCustomPushTransition(const std::shared_ptr<ui::ViewController>& screen) {
  if (auto plain = std::dynamic_pointer_cast<BaseViewController>(screen)) plain->customPushTransition = true;
  if (auto table = std::dynamic_pointer_cast<BaseTableViewController>(screen)) table->customPushTransition = true;
}

// The parent's subview list is what keeps the new view alive; outlets that are locked before use
// don't hold it themselves.
template <class T>
std::shared_ptr<T> addView(ui::View& parent, ui::Rect frame, const std::string& name) {
  auto view = std::make_shared<T>(frame);
  view->setName(name);
  parent.addSubview(view);
  return view;
}

}  // namespace

MeInfoCenterController::MeInfoCenterController() : BaseTableViewController(ui::TableViewStyle::Grouped) {}

// Made on first use and then kept, so the layout methods and the scroll handler work on the same
// view. The height of 180 is that of the logged-in state and is replaced by 108 when nobody is
// logged in.
std::shared_ptr<MeInfoHeaderView> MeInfoCenterController::headerView() {
  if (!headerView_)
    headerView_ = MeInfoHeaderView::MeInfoHeaderViewWithImage(nullptr, {ui::screenWidth(), 180});
  return headerView_;
}

// One delegate serves every presentation and is held by this controller, so it outlives the call
// that presents a screen.
std::shared_ptr<TransitioningDelegate> MeInfoCenterController::transitionDelegate() {
  if (!transitionDelegate_) transitionDelegate_ = std::make_shared<TransitioningDelegate>();
  return transitionDelegate_;
}

std::string MeInfoCenterController::luckyDrawAddress() {
  // The page is shown with the user's login ticket in its address.
  return AppLinks::pageAddress("links.activityWebHost", "/luckydraw/entry");
}

// Has to run before configData, which moves meInfoHeaderView without testing it for null.
void MeInfoCenterController::buildHeaderContent() {
  // The header's content as the scene lays it out: picture, login prompt or name and score, and
  // the bar of the four order shortcuts (tags 200 to 203).
  const double width = ui::screenWidth();
  meInfoHeaderView = std::make_shared<ui::View>(ui::Rect{0, 20, width, 160});
  meInfoHeaderView->setName("meInfoHeaderView");
  auto& header = *meInfoHeaderView;
  userIcon = addView<ui::ImageView>(header, {15, 14, 60, 60}, "userIcon");
  // Covers the top 88 points, above the order bar. The score view is added later and so lies over
  // it, which lets the score's own button take the taps there.
  auto login = addView<ui::Button>(header, {0, 0, width, 88}, "loginButton");
  login->addTarget(this, &MeInfoCenterController::UserLoginClick, ui::ControlEvent::TouchUpInside);
  auto prompt = addView<ui::Label>(header, {90, 20, 200, 22}, "loginOrRegisterLabel");
  prompt->setText("登录/注册");
  loginOrRegisterLabel = prompt;
  auto describe = addView<ui::Label>(header, {90, 46, 200, 18}, "loginDescribeLabel");
  describe->setText("登录后可享受更多服务");
  loginDescribeLabel = describe;
  userNameLabel = addView<ui::Label>(header, {90, 20, 200, 22}, "userNameLabel");
  auto wire = addView<MeInfoScoreCountView>(header, {width - 110, 30, 110, 30}, "scoreWireView");
  wire->scoreDelegate = std::static_pointer_cast<MeInfoCenterController>(shared(this));
  scoreWireView = wire;
  scoreIconImage = addView<ui::ImageView>(*wire, {8, 7, 16, 16}, "scoreIconImage");
  auto score = addView<ui::Label>(*wire, {28, 0, 80, 30}, "scoreLabel");
  // The label follows the width that showScore gives the score view. At the starting width of 110
  // it has 80 points, with 28 to its left and 2 to its right; these 30 points stay fixed.
  score->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  scoreLabel = score;
  auto scoreButton = addView<ui::Button>(*wire, wire->bounds(), "scoreButton");
  scoreButton->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  scoreButton->addTarget(this, &MeInfoCenterController::showScoreInfo, ui::ControlEvent::TouchUpInside);
  auto bar = addView<ui::View>(header, {0, 88, width, 72}, "userOrderStatusView");
  const char* titles[] = {"待付款", "已付款", "交易成功", "已取消"};
  // On a screen 320 wide each button gets 80 points, at x 0, 80, 160 and 240. The tag carries the
  // order type: 202 is the third button, and OrderClick turns it into type 2.
  for (int i = 0; i < 4; ++i) {
    auto button = addView<ui::Button>(*bar, {i * width / 4, 0, width / 4, 72}, std::string("orderButton") + std::to_string(200 + i));
    button->setTag(200 + i);
    button->setTitle(titles[i]);
    button->addTarget(this, &MeInfoCenterController::OrderClick, ui::ControlEvent::TouchUpInside);
  }
  userOrderStatusView = bar;
}

// The order matters: configData needs the header content, and configUI places that content using
// the height configData has just given it.
void MeInfoCenterController::viewDidLoad() {
  BaseTableViewController::viewDidLoad();
  buildHeaderContent();
  configData();
  configUI();
}

void MeInfoCenterController::viewWillAppear(bool animated) {
  BaseTableViewController::viewWillAppear(animated);
  // Asked on each appearance rather than once at load, so a score changed on another screen is
  // picked up on the way back.
  if (loggedInUser()) checkUserSign();
}

// Aligns the content with the header's bottom edge, so the header must already have its new frame.
// Logged in that gives 180 - 160 = 20, logged out 108 - 88 = 20: the content starts 20 points down
// in both states.
void MeInfoCenterController::setHeaderHeight(double height) {
  auto frame = meInfoHeaderView->frame();
  meInfoHeaderView->setFrame({frame.origin.x, headerView()->bounds().height() - height, frame.size.width, height});
}

void MeInfoCenterController::configData() {
  // Emptied first because this runs again on a login change, and the old state's sections would
  // otherwise stay in front of the new ones.
  dataSource.clear();
  platform::Value menu;
  if (auto path = platform::Bundle::main()->pathForResource("MeInfoCenterProfile", "plist"))
    menu = platform::PropertyList::read(*path);
  platform::Value sections;
  if (loggedInUser()) {
    sections = menu["UserLogin"];
    // Sets the header's frame, from which setHeaderHeight on the next line works out the content's
    // position; swapping the two would use the previous state's height.
    loginConfigUI();
    setHeaderHeight(160);
  } else {
    sections = menu["UserUnLogin"];
    unLoginConfigUI();
    setHeaderHeight(88);
  }
  sections.forEachElement([&](const platform::Value& section) {
    // Elements that aren't arrays are passed over, so a table section is an index into dataSource
    // and not necessarily the position in the property list.
    if (section.isArray()) dataSource.push_back(recordsFromArray<MeInfoCenterModel>(section, NonDictionary::Skip));
  });
  if (auto table = tableView()) {
    // Set again although it is the same view, since its height has just changed and the table has
    // to make room for the new one.
    table->setTableHeaderView(headerView());
    table->reloadData();
  }
}

void MeInfoCenterController::configUI() {
  auto table = tableView();
  auto header = headerView();
  table->setTableHeaderView(header);
  header->addSubview(meInfoHeaderView);
  setHeaderHeight(meInfoHeaderView->frame().size.height);
  table->registerCellFactory(MeInfoCenterCell::kIdentifier, [](const std::string&) { return std::make_shared<MeInfoCenterCell>(); });
  table->setSeparatorInset({0, 60, 0, 0});
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true);
  // From here on this controller is told of login changes, which lead back to configData through
  // EventRespondWithUserLoginStatus.
  setUserLoginStatusDelegate(std::static_pointer_cast<MeInfoCenterController>(shared(this)));
}

// Needs a logged-in user, because the name is read without a null test; configData calls it only
// after checking. The bar's 72 points below the top 88 make up the 160 that configData passes to
// setHeaderHeight.
void MeInfoCenterController::loginConfigUI() {
  userOrderStatusLayoutH = 72;
  const double width = ui::screenWidth();
  headerView()->setFrame({0, 0, width, 180});
  if (auto bar = userOrderStatusView.lock()) bar->setFrame({0, 88, width, userOrderStatusLayoutH});
  if (auto icon = userIcon.lock()) icon->setImage(ui::Image::imageNamed("MeUserImageLogin"));
  // Shows the stored score at once; checkUserSign replaces it when the server answers.
  showScore(CreditViewModel::getScore());
  if (auto label = userNameLabel.lock()) label->setText(loggedInUser()->UserName);
  for (auto view : {std::shared_ptr<ui::View>(scoreLabel.lock()), std::shared_ptr<ui::View>(scoreIconImage.lock()),
                    std::shared_ptr<ui::View>(scoreWireView.lock()), std::shared_ptr<ui::View>(userNameLabel.lock()),
                    userOrderStatusView.lock()})
    if (view) view->setHidden(false);
  for (auto view : {loginOrRegisterLabel.lock(), loginDescribeLabel.lock()})
    if (view) view->setHidden(true);
}

// The counterpart of loginConfigUI: it hides what that one shows and the other way round, so both
// lists must name the same views. The order bar shrinks to nothing, leaving 20 + 88 = 108 points
// of header.
void MeInfoCenterController::unLoginConfigUI() {
  userOrderStatusLayoutH = 0;
  const double width = ui::screenWidth();
  headerView()->setFrame({0, 0, width, 108});
  if (auto bar = userOrderStatusView.lock()) bar->setFrame({0, 88, width, userOrderStatusLayoutH});
  if (auto icon = userIcon.lock()) icon->setImage(ui::Image::imageNamed("MeUserImageUnLogin"));
  if (auto label = userNameLabel.lock()) label->setText("");
  for (auto view : {std::shared_ptr<ui::View>(scoreLabel.lock()), std::shared_ptr<ui::View>(scoreIconImage.lock()),
                    std::shared_ptr<ui::View>(scoreWireView.lock()), std::shared_ptr<ui::View>(userNameLabel.lock()),
                    userOrderStatusView.lock()})
    if (view) view->setHidden(true);
  for (auto view : {loginOrRegisterLabel.lock(), loginDescribeLabel.lock()})
    if (view) view->setHidden(false);
}

void MeInfoCenterController::checkUserSign() {
  auto user = loggedInUser();
  if (!user) return;
  auto request = NetRestDoBaseModel::create<NetCheckSignModel>();
  request->pamaToken = user->Token;
  startScreenRequest(*this, request, request->getParaInfo(), [](MeInfoCenterController& self, const auto& request) {
    // An answer without a code changes nothing. Code -3 leaves the stored values alone, -4 stores
    // the sign-in days but not the score, and other codes store both and refresh the screen. The
    // days must be saved between the two tests for -4 to work.
    if (request->code.isNil()) return;
    const long long code = request->code.intValue();
    if (code == -3) return;
    CreditViewModel::saveSignDay(request->signdays);
    if (code == -4) return;
    CreditViewModel::saveScore(request->score);
    self.showScore(request->score.stringValue());
    // The reload makes the visible rows take their models again, so a row with status type 2 sends
    // its trade password request once more.
    self.reloadTable();
  });
}

void MeInfoCenterController::showScore(const std::string& score) {
  auto label = scoreLabel.lock();
  auto wire = scoreWireView.lock();
  if (!label || !wire) return;
  label->setText("集分：" + score);
  // The icon and its margins take 30 points of the frame, the text the rest; 110 at the least.
  constexpr double kIconAndMargins = 30;
  const double width = std::max(110.0, kIconAndMargins + label->sizeThatFits({}).width);
  // The right edge stays on the parent's right edge and the view grows to the left. A text 95 wide
  // gives max(110, 125) = 125, so in a parent 320 wide the view starts at x 195.
  const double right = wire->superview() ? wire->superview()->bounds().width() : ui::screenWidth();
  wire->setFrame({right - width, wire->frame().minY(), width, wire->frame().height()});
}

void MeInfoCenterController::reloadTable() {
  if (auto table = tableView()) table->reloadData();
}

void MeInfoCenterController::showOrderViewControllerWithOrderType(long long orderType) {
  auto screen = scene("Order", "OrderViewController");
  if (!screen) return;
  // The type is handed over before the screen is presented. A screen that doesn't take one is
  // still shown, without it.
  if (auto orders = handOverTo<OrderListScreen>(screen)) orders->setOrderType(orderType);
  setCustomPushTransition(screen);
  customModalPushViewController(screen);
}

void MeInfoCenterController::OrderClick(ui::Control& sender) { showOrderViewControllerWithOrderType(sender.tag() - 200); }

void MeInfoCenterController::UserLoginClick(ui::Control&) {
  // The button isn't hidden after login, so taps on it have to be ignored here.
  if (loggedInUser()) return;
  GlobalCoordinator::presentLoginController(shared(this));
}

void MeInfoCenterController::showScoreInfo(ui::Control&) { respondsScoreView(); }

void MeInfoCenterController::respondsScoreView() {
  if (!loggedInUser()) return;
  auto screen = scene("MyVorn", "ScoreViewController");
  if (!screen) return;
  setCustomPushTransition(screen);
  customModalPushViewController(screen);
}

void MeInfoCenterController::userSettingGesturePasswordAction() {
  auto user = loggedInUser();
  const std::string userId = user ? user->UserID : std::string();
  const auto pattern = SettingProfileManager::getGesturePassWordWith(userId);
  std::shared_ptr<ui::ViewController> screen;
  // A stored pattern is enough even when the lock is switched off: that user gets the managing
  // screen, and only one with neither goes to first set-up.
  if (SettingProfileManager::getIsGesturePassWordOnWithUserId(userId) || (pattern && !pattern->empty())) {
    screen = scene("MyVorn", "MeGesturePassWordManagerController");
  } else {
    platform::outside::Analytics::shared()->event("GesturePassWordFirstSet");
    screen = scene("MyVorn", "MeSetGesturePassWordController");
    if (auto setUp = handOverTo<GestureSetUpScreen>(screen)) setUp->setType(1);
  }
  if (!screen) return;
  // The opened screen stores the callback, so it gets a weak reference; it then neither keeps this
  // controller alive nor calls into one that is gone.
  std::weak_ptr<MeInfoCenterController> weakSelf = std::static_pointer_cast<MeInfoCenterController>(shared(this));
  if (auto reloading = handOverTo<ReloadingScreen>(screen))
    reloading->setReloadTable([weakSelf] {
      if (auto self = weakSelf.lock()) self->reloadTable();
    });
  setCustomPushTransition(screen);
  customModalPushViewController(screen);
}

void MeInfoCenterController::userSettingTradePasswordAction() {
  // Further taps are ignored while a request is under way, so one slow answer can't open two
  // screens. Success and failure both have to clear the flag, or the row would stay dead.
  if (isGettingTradePassWord) return;
  isGettingTradePassWord = true;
  auto request = NetRestDoBaseModel::create<NetTradePassWordUserSettingModel>();
  auto user = loggedInUser();
  request->pamaToken = user ? user->Token : std::string();
  request->view = view();
  startScreenRequest(
      *this, request, platform::Value(),
      [](MeInfoCenterController& screen, const std::shared_ptr<NetTradePassWordUserSettingModel>& request) {
        // Cleared first, ahead of the early return for a scene that can't be made.
        screen.isGettingTradePassWord = false;
        const bool isSet = request->BizResult.boolValue();
        auto opened = scene("MyVorn", isSet ? "TradePassWordManagerController" : "TradePassWordValPhoneNumController");
        platform::outside::Analytics::shared()->event(isSet ? "TradePassWordReset" : "TradePassWordFirstSet");
        if (!opened) return;
        opened->setHidesBottomBarWhenPushed(true);
        setCustomPushTransition(opened);
        screen.customModalPushViewController(opened);
      },
      [](MeInfoCenterController& screen) { screen.isGettingTradePassWord = false; });
}

// Wraps the screen in a new navigation controller, which gives it its own stack although it is
// presented modally. The delegate and the custom style must be in place before presenting, because
// the transition is chosen at that moment. The shared delegate takes a new animation and
// interaction pair on each call.
void MeInfoCenterController::customModalPushViewController(const std::shared_ptr<ui::ViewController>& screen) {
  auto animation = std::make_shared<ModalPushPopTransitionAnimation>();
  auto interaction = std::make_shared<NavigationPopInteractive>();
  auto navigation = BaseNavigationController::withRoot(screen);
  interaction->wireToViewController(navigation);
  transitionDelegate()->setTransitionClass(animation, interaction);
  navigation->setTransitioningDelegate(transitionDelegate());
  navigation->setModalPresentationStyle(ui::ModalPresentationStyle::Custom);
  presentViewController(navigation, true);
}

void MeInfoCenterController::EventRespondWithUserLoginStatus(unsigned status) {
  // Statuses 0 and 1 lead to the same full rebuild, because configData looks up the login state
  // itself; other values are ignored.
  if (status == 0 || status == 1) configData();
}

long MeInfoCenterController::numberOfSectionsInTableView(ui::TableView&) { return static_cast<long>(dataSource.size()); }

long MeInfoCenterController::numberOfRowsInSection(ui::TableView&, long section) {
  if (section < 0 || static_cast<std::size_t>(section) >= dataSource.size()) return 0;
  return static_cast<long>(dataSource[section].size());
}

std::shared_ptr<ui::TableViewCell> MeInfoCenterController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                  ui::IndexPath indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier(MeInfoCenterCell::kIdentifier, indexPath);
  // Uses at(), which throws for a path outside dataSource, so the table must ask only for rows
  // within the counts reported above.
  if (auto row = std::dynamic_pointer_cast<MeInfoCenterCell>(cell))
    row->setModel(dataSource.at(indexPath.section).at(indexPath.row));
  return cell;
}

double MeInfoCenterController::heightForHeaderInSection(ui::TableView&, long section) { return section == 0 ? 0 : 10; }

void MeInfoCenterController::didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, true);
  if (indexPath.section < 0 || static_cast<std::size_t>(indexPath.section) >= dataSource.size()) return;
  const auto& rows = dataSource[indexPath.section];
  if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= rows.size()) return;
  // The action number in the record, not the row's position, decides what opens, so the property
  // list can be reordered freely. A new number needs a case here, since unknown ones do nothing.
  const long long action = rows[indexPath.row]->cellAction.intValue();
  std::weak_ptr<MeInfoCenterController> weakSelf = std::static_pointer_cast<MeInfoCenterController>(shared(this));
  std::shared_ptr<ui::ViewController> screen;
  switch (action) {
    case 0:
      if ((screen = scene("Main", "BaseWebViewController"))) {
        if (auto web = handOverTo<BaseWebViewController>(screen)) {
          web->url = luckyDrawAddress();
          web->code = "LuckDraw";
        }
      }
      break;
    case 1:
      if ((screen = scene("Main", "OrderFillReceiveInfoController"))) {
        if (auto roles = handOverTo<ReceiveRoleListScreen>(screen))
          roles->setABAccountCloseRoleInfo([weakSelf](const std::string& message) {
            auto self = weakSelf.lock();
            if (!self) return;
            // The warning waits for the end of the dismissal, so it isn't shown while the closing
            // screen is still on its way out. The message is copied into the closure because it is
            // needed after this callback has returned.
            self->dismissViewControllerAnimated(true, [message] { UIKitHelper::showWarningTopAlertNavViewOfMessage(message, 2.0); });
          });
      }
      break;
    case 2: screen = scene("MyVorn", "FootmarkController"); break;
    case 3: screen = scene("MyVorn", "CollectionController"); break;
    // Cases 4 and 5 return because their methods present a screen themselves; the other cases
    // share the presentation below the switch.
    case 4: userSettingGesturePasswordAction(); return;
    case 5: userSettingTradePasswordAction(); return;
    case 6:
      if ((screen = scene("LoginAndSign", "MeSetNewPassWordController"))) {
        if (auto reloading = handOverTo<ReloadingScreen>(screen))
          reloading->setReloadTable([weakSelf] {
            if (auto self = weakSelf.lock()) self->reloadTable();
          });
        platform::outside::Analytics::shared()->event("kUMMeInfoSetingUserSecretClick");
      }
      break;
    case 7:
      if ((screen = scene("MyVorn", "HelpCenterController"))) {
        if (auto help = handOverTo<HelpCenterScreen>(screen)) help->helpCenterType = "IndexQuestion";
      }
      break;
    case 8: screen = scene("MyVorn", "MeUMFeedBackController"); break;
    case 9: screen = scene("Main", "QAViewController"); break;
    case 10:
      if ((screen = scene("MyVorn", "SettingVC"))) screen->setHidesBottomBarWhenPushed(true);
      break;
    default: return;
  }
  if (!screen) return;
  setCustomPushTransition(screen);
  customModalPushViewController(screen);
}

void MeInfoCenterController::scrollViewDidScroll(ui::ScrollView& scrollView) {
  const ui::Point offset = scrollView.contentOffset();
  headerView()->layoutHeaderViewForScrollViewOffset(offset);
  // Each limit is the content height plus 4, 160 or 88. At an offset of 100 a logged-out user
  // already gets the default status bar, while a logged-in one keeps the light style until past
  // 164.
  const double limit = loggedInUser() ? 164 : 92;
  platform::Application::shared()->setStatusBarStyle(offset.y > limit ? kStatusBarDefault : kStatusBarLight);
}

// Has to run before this scene is asked for by name.
void registerMeCenterScenes() {
  ui::Storyboard::registerScene<MeInfoCenterController>("MyVorn", "MeInfoCenterController");
}

}  // namespace vorn
