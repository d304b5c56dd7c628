/*
 * Runs the home page from cellDataArr, which is filled from the layout the app holds and replaced
 * when the server sends a newer one. The table callbacks, the badge update and the naming of
 * elements read that same array, so whoever changes it has to reload the table. A tapped element
 * goes to OperationHelpRouting, and the screen that comes back is pushed or presented by jumpType.
 * An element from a scanned code takes the same routing, but after the scanner has closed. The
 * notification, QR button and routing callbacks hold the page weakly, so they do nothing once it
 * is gone.
 */
#include "storefront/home/IndexStartViewController.h"

#include <nlohmann/json.hpp>

#include "foundation/IdText.h"
#include "foundation/app/BaseAnimationController.h"
#include "foundation/app/BaseNavigationController.h"
#include "foundation/app/BaseWebViewController.h"
#include "foundation/app/GlobalCoordinator.h"
#include "foundation/app/HandOver.h"
#include "foundation/app/ModalAnimationController.h"
#include "foundation/app/ModalPushPopTransitionAnimation.h"
#include "foundation/app/NetVersionUpdateModel.h"
#include "foundation/app/OperationHelpRouting.h"
#include "foundation/kit/UIKitHelper.h"
#include "me/requests/NetInverstigationCountModel.h"
#include "net/ScreenRequests.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "platform/core/Application.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "storefront/home/CycleScrollVeiwCell.h"
#include "storefront/home/IndexCellConfig.h"
#include "storefront/home/IndexImageViewCell.h"
#include "storefront/home/IndexModuleDataModel.h"

namespace vorn {

namespace {

// A height the table takes as it is (an exact 0 would ask for its default).
constexpr double kNoHeight = 0.0000001;
constexpr long long kQuestionnaireCategory = 1;
constexpr const char* kInverstigationIdKey = "InverstigationId";
constexpr const char* kPosterWebKey = "PosterWebURL";

// Gives null both when there is no user and when the user is not logged in, so callers need a
// single test.
std::shared_ptr<LoginUser> loggedInUser() {
  auto user = NetCenter::defaultCenter()->loginUser();
  return user && user->isLogin ? user : nullptr;
}

// The presentation animations an element may name by class.
std::shared_ptr<BaseAnimationController> animationNamed(const std::string& className) {
  // Names must match exactly. Any other text gives null, and showElementScreen then presents
  // without a custom animation.
  if (className == "ModalAnimationController") return std::make_shared<ModalAnimationController>();
  if (className == "ModalPushPopTransitionAnimation") return std::make_shared<ModalPushPopTransitionAnimation>();
  if (className == "BaseAnimationController") return std::make_shared<BaseAnimationController>();
  return nullptr;
}

}  // namespace

IndexStartViewController::IndexStartViewController() : BaseTableViewController(ui::TableViewStyle::Plain) {}

// The table and the search field can outlive the page, so their links back to it are cut here. The
// search field exists only once UIConfig has run, hence its own test.
IndexStartViewController::~IndexStartViewController() {
  if (isViewLoaded()) {
    auto table = tableView();
    table->setDelegate(nullptr);
    table->setDataSource(nullptr);
  }
  if (searchBar) searchBar->setDelegate(nullptr);
  // Matches the registration in initData, which uses this same pointer as the observer.
  platform::NotificationCenter::defaultCenter().removeObserver(this);
}

// The order matters: initData creates netActionModel, which downloadIndexActionData needs, and
// fills the rows that the table shows until a reply arrives.
void IndexStartViewController::viewDidLoad() {
  BaseTableViewController::viewDidLoad();
  initData();
  UIConfig();
  downloadIndexActionData();
  updateNewVersons();
}

void IndexStartViewController::viewWillAppear(bool animated) {
  BaseTableViewController::viewWillAppear(animated);
  // searchBarShouldBeginEditing returns true, so the field may take the focus while the search
  // screen opens. Giving it up here keeps the keyboard down when the user comes back.
  if (searchBar) searchBar->resignFirstResponder();
  if (auto navigation = navigationController()) navigation->setInteractivePopGestureEnabled(true);
}

void IndexStartViewController::initData() {
  cellDataArr.clear();
  netActionModel = NetRestDoBaseModel::create<NetIndexActionModel>();
  netActionModel->loadStoredLayout();
  // Copies the sections but shares the row objects, so a badge flag set through cellDataArr is
  // also seen through the model's cellArr.
  cellDataArr.insert(cellDataArr.end(), netActionModel->cellArr.begin(), netActionModel->cellArr.end());
  std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
  platform::NotificationCenter::defaultCenter().addObserver(this, kPosterNotification,
                                                           [weakSelf](const platform::Notification&) {
                                                             if (auto self = std::static_pointer_cast<IndexStartViewController>(
                                                                     weakSelf.lock()))
                                                               self->pushToPosterWebView();
                                                           });
}

void IndexStartViewController::pushToPosterWebView() {
  auto web = UIKitHelper::getMainStoryBoard()->instantiateViewControllerWithIdentifier("BaseWebViewController");
  // A scene that is missing or of another class gives null here, and the notification is then
  // ignored.
  auto page = std::dynamic_pointer_cast<BaseWebViewController>(web);
  auto navigation = navigationController();
  if (!page || !navigation) return;
  page->url = platform::UserDefaults::standard()->stringForKey(kPosterWebKey).value_or("");
  navigation->pushViewController(page, true);
}

void IndexStartViewController::UIConfig() {
  auto table = tableView();
  // The header is made without a block because the target set below does the work: a pull runs
  // refreshAutoHome.
  auto refresh = ui::RefreshHeader::headerWithRefreshingBlock(nullptr);
  refresh->setName("refreshControl");
  refresh->setRefreshingTarget(this, &IndexStartViewController::refreshAutoHome);
  table->setRefreshHeader(refresh);
  table->setShowsVerticalScrollIndicator(false);
  table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);

  const double width = ui::screenWidth();
  searchBar = std::make_shared<ui::TextField>(ui::Rect{0, 0, width, 40});
  searchBar->setName("searchBar");
  searchBar->setPlaceholder("搜索商品或关键字");
  searchBar->setTintColor(ui::Color::whiteColor());
  searchBar->setTextColor(ui::Color::whiteColor());
  // A tap on the field arrives at textFieldShouldBeginEditing, which passes it on to
  // searchBarShouldBeginEditing.
  searchBar->setDelegate(shared(this));
  auto icon = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 15, 15});
  icon->setImage(ui::Image::imageNamed("searchBar_icon"));
  searchBar->setLeftView(icon);
  searchBar->setLeftViewMode(ui::TextFieldViewMode::Always);
  searchBar->setClearButtonMode(ui::TextFieldViewMode::Never);
  navigationItem()->setTitleView(searchBar);

  // The page holds the button through its navigation item, so a strong reference in the button's
  // handler would keep both alive for good.
  std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
  auto qr = ui::BarButtonItem::withImage(ui::Image::imageNamed("QRImage"), ui::BarButtonItemStyle::Plain,
                                         [weakSelf](ui::BarButtonItem&) {
                                           if (auto self = weakSelf.lock())
                                             static_cast<IndexStartViewController*>(self.get())->QRItemClick();
                                         });
  qr->setName("QRItem");
  navigationItem()->setRightBarButtonItem(qr);
}

void IndexStartViewController::QRItemClick() {
  // Both tests must pass: a device that has just a front camera gets the alert too.
  const bool camera = ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::Camera) &&
                      ui::ImagePickerController::isCameraDeviceAvailable(ui::ImagePickerCameraDevice::Rear);
  if (!camera) {
    ui::AlertView::make("提示", "没有摄像头或摄像头不可用", nullptr, "确定")->show();
    return;
  }
  // Has to come before the storyboard is asked for the scanner, so that the routed scenes are
  // already registered.
  registerRoutedScenes();
  auto scanner = UIKitHelper::getMainStoryBoard()->instantiateViewControllerWithIdentifier("QRViewController");
  auto navigation = navigationController();
  if (!scanner || !navigation) return;
  // The delegate is set before the scanner appears, because an accepted code comes back through
  // QRSuccessEventActionWithModel.
  if (auto handOver = handOverTo<QRViewScreen>(scanner)) handOver->delegate = shared(this);
  navigation->presentViewController(BaseNavigationController::withRoot(scanner), true);
}

// For a logged-in user two requests run side by side, and each ends the refresh indicator. It
// therefore stops at the first answer, while the other may still be on its way.
void IndexStartViewController::refreshAutoHome() {
  if (loggedInUser()) downloadYouJiangData();
  downloadIndexActionData();
}

// Replies to the load made by viewDidLoad come here as well, when no pull is in progress.
void IndexStartViewController::endRefreshControl() {
  if (!isViewLoaded()) return;
  if (auto refresh = tableView()->refreshHeader()) refresh->endRefreshing();
}

void IndexStartViewController::downloadIndexActionData() {
  // The stamp saved with the last stored layout lets the server answer that nothing has changed.
  // It is read anew for each request because a reply may have replaced it.
  const platform::Value stamp = platform::UserDefaults::standard()->objectForKey(NetIndexActionModel::kLastUpdateTimesKey);
  startScreenRequest(
      *this, netActionModel, NetIndexActionModel::getParaInfoWithModifiedTime(stamp),
      [](IndexStartViewController& self) { self.layoutArrived(); },
      [](IndexStartViewController& self) { self.endRefreshControl(); });
}

void IndexStartViewController::layoutArrived() {
  // Done before the test below, so the indicator also stops when the reply brings no new layout.
  endRefreshControl();
  if (!netActionModel->isRefresh) return;
  view()->setBackgroundColor(UIKitHelper::colorWithHexString(netActionModel->BackColour.stringValue()));
  // The new rows must be in place before reloadData, since the table then asks for its sections,
  // heights and cells from this array.
  cellDataArr = netActionModel->cellArr;
  tableView()->reloadData();
}

void IndexStartViewController::downloadYouJiangData() {
  auto user = loggedInUser();
  if (!user) return;
  // The badges are taken down before the request goes out, so a failed request or a count of 0
  // leaves none showing.
  setIndexConfigDataWithNewQuestion(false);
  auto count = NetRestDoBaseModel::create<NetInverstigationCountModel>();
  count->pamaToken = user->Token;
  // Stored as text; as a number by earlier versions, which reads back as its text.
  auto known = platform::UserDefaults::standard()->stringForKey(kInverstigationIdKey).value_or("");
  // With no id stored the request still carries one, "0".
  if (known.empty()) known = "0";
  const auto params = NetInverstigationCountModel::getPamaInfoWithCategoryId(
      kQuestionnaireCategory, NetInverstigationCountModel::configSignTime(), idAsSent(known), user->UserID);
  startScreenRequest(
      *this, count, params,
      [](IndexStartViewController& self, const auto& reply) {
        self.endRefreshControl();
        // Both values must be present for the reply to count. maxid is tested here but not stored.
        if (reply->maxid.isNilOrNull() || reply->count.isNilOrNull()) return;
        // A count of 3 puts the badge on; a count of 0 leaves it off, as set before the request.
        if (reply->count.intValue() != 0) self.setIndexConfigDataWithNewQuestion(true);
      },
      [](IndexStartViewController& self) { self.endRefreshControl(); });
}

// Sets the flag on the element records themselves, which the row configurations share, and then
// has the table draw them again.
void IndexStartViewController::setIndexConfigDataWithNewQuestion(bool isNewQuestion) {
  for (const auto& section : cellDataArr) {
    for (const auto& row : section) {
      if (!row || !row->model) continue;
      for (const auto& element : row->model->Element) {
        if (element->Action.intValue() == IndexImageViewCell::kQuestionnaireAction) {
          element->isNewQuestion = isNewQuestion;
          // Leaves just the element loop, so the search goes on with the next row. In a row with
          // the actions 137, 140, 140 the second element is marked and the third is not.
          break;
        }
      }
    }
  }
  // Before the view is loaded the flags are enough, because the table reads them when it first
  // asks for its cells.
  if (isViewLoaded()) tableView()->reloadData();
}

void IndexStartViewController::updateNewVersons() {
  auto model = NetRestDoBaseModel::create<NetVersionUpdateModel>();
  // No failure handler is passed: the check runs unasked at load, and the page does not depend on
  // its outcome.
  startScreenRequest(
      *this, model, [&](auto success, auto failure) { model->getVerssionInfoSuccess(success, failure); },
      [](IndexStartViewController& self, const auto& request) { self.versionArrived(*request); });
}

void IndexStartViewController::versionArrived(const NetVersionUpdateModel& model) {
  if (!model.hasNewVersion()) return;
  // Kept in the page because the address is needed later, when the user answers the alert, and by
  // then the reply's model may be gone.
  updataUrl = model.UpdateUrl.stringValue();
  auto alert = ui::AlertView::make("发现最新版本:" + NetVersionUpdateModel::versionTitle(model.LatestVersion),
                                   model.releaseNotes(), shared(this), "取消", {"升级"});
  alert->setTag(kUpdateAlertTag);
  alert->show();
}

void IndexStartViewController::clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
  // The tag singles out the update offer from other alerts that report to this page. Cancel does
  // nothing, which leaves the upgrade button.
  if (alertView.tag() != kUpdateAlertTag || buttonIndex == alertView.cancelButtonIndex()) return;
  platform::Application::shared()->openURL(NetVersionUpdateModel::storeAddress(updataUrl));
}

// ---- table

const IndexCellConfig* IndexStartViewController::rowAt(ui::IndexPath indexPath) const {
  // Both indexes are checked, so with two sections a path into section 2 gives null instead of
  // reading past the end. The pointer is borrowed from cellDataArr and must not be kept, as a new
  // layout can free the row.
  if (indexPath.section < 0 || static_cast<std::size_t>(indexPath.section) >= cellDataArr.size()) return nullptr;
  const auto& section = cellDataArr[static_cast<std::size_t>(indexPath.section)];
  if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= section.size()) return nullptr;
  return section[static_cast<std::size_t>(indexPath.row)].get();
}

long IndexStartViewController::numberOfSectionsInTableView(ui::TableView&) {
  return static_cast<long>(cellDataArr.size());
}

long IndexStartViewController::numberOfRowsInSection(ui::TableView&, long section) {
  if (section < 0 || static_cast<std::size_t>(section) >= cellDataArr.size()) return 0;
  return static_cast<long>(cellDataArr[static_cast<std::size_t>(section)].size());
}

std::shared_ptr<ui::TableViewCell> IndexStartViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                    ui::IndexPath indexPath) {
  const IndexCellConfig* row = rowAt(indexPath);
  auto cell = row ? row->cellOfCellConfigWithTableView(tableView, row->model, false) : nullptr;
  // The table must be given a cell, so a path without a row, or a row that yields no cell, gets a
  // blank one.
  if (!cell) return std::make_shared<ui::TableViewCell>();
  // The delegate is how a tap in the cell reaches eventByClickWithModel. It is set on each request
  // for a cell, whether the cell is new or used before.
  if (auto homeCell = std::dynamic_pointer_cast<IndexBaseCell>(cell)) homeCell->delegate = shared(this);
  if (auto banner = std::dynamic_pointer_cast<CycleScrollVeiwCell>(cell)) banner->nameShownPage();
  // Each element's view goes by the name of what it opens ("点卡充值"), so that a person driving
  // the app can tap it by what it is for (the rows' views are tagged from 1 in element order).
  for (const auto& view : cell->contentView()->subviews()) {
    // A tag of 0 is what an untagged view has, so such views are not element pictures and are
    // passed over.
    if (view->tag() <= 0 || !row || !row->model) continue;
    // Tag 3 stands for Element[2]. A tag beyond the list is skipped by the bounds test below.
    const auto index = static_cast<std::size_t>(view->tag() - 1);
    if (index < row->model->Element.size() && row->model->Element[index])
      view->setName(nameOfElement(*row->model->Element[index]));
  }
  return cell;
}

double IndexStartViewController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  const IndexCellConfig* row = rowAt(indexPath);
  return row ? row->heightOfCell : 0;
}

double IndexStartViewController::heightForHeaderInSection(ui::TableView&, long section) {
  // The first row speaks for its section: codeDataWithResult opens a new section at a non-zero
  // gap, so later rows of a section have a gap of 0. A first row with a gap of 10 gives a header
  // of 10, and one with 0 gives kNoHeight.
  const IndexCellConfig* first = rowAt(ui::IndexPath::indexPathForRow(0, section));
  return first && first->heightOfSection != 0 ? first->heightOfSection : kNoHeight;
}

double IndexStartViewController::heightForFooterInSection(ui::TableView&, long) { return kNoHeight; }

// ---- elements

namespace {

// What each home action opens, as its screen's title says (a web page has no title of its own).
std::string actionTitle(long long action) {
  // Numbers without a case, 142 among them, share the default title, and nameOfElement then counts
  // them as one kind.
  switch (action) {
    case 131: return "网页";
    case 132: return "外部链接";
    case 133: return "商品列表";
    case 134: return "商品详情";
    case 135: return "选择商品";
    case 136: return "意见反馈";
    case 137: return "点卡充值";
    case 138: return "话费充值";
    case 139: return "QQ充值";
    case 140: return "问卷调查";
    case 141: return "我的收藏";
    case 143: return "订单详情";
    case 144: return "签到";
    case 145: return "浏览记录";
    case 146: return "扫一扫";
    case 147: return "点卡快充";
    case 148: return "点卡卡密";
    case 149: return "搜索结果";
    case 150: return "帮助中心";
    case 151: return "资讯";
    default: return "入口";
  }
}

}  // namespace

// Walks the page from the top and counts the elements with the same title until it meets this one.
// For the actions 131, 137, 131 the names are "网页", "点卡充值" and "网页2".
std::string IndexStartViewController::nameOfElement(const IndexElementDataModel& element) const {
  // Elements that open the same kind of screen are numbered in page order after the first
  // ("网页", "网页2"), so that each name is the page's only one.
  const std::string title = actionTitle(element.Action.intValue());
  int seen = 0;
  for (const auto& section : cellDataArr)
    for (const auto& row : section) {
      if (!row || !row->model) continue;
      for (const auto& other : row->model->Element) {
        if (!other || actionTitle(other->Action.intValue()) != title) continue;
        ++seen;
        // Compared by address, not by content, so two elements with equal fields still get
        // different numbers.
        if (other.get() == &element) return seen == 1 ? title : title + std::to_string(seen);
      }
    }
  // Reached when the element is not in cellDataArr, for example one from a layout that has since
  // been replaced.
  return title;
}

void IndexStartViewController::eventByClickWithModel(const std::shared_ptr<IndexElementDataModel>& model) {
  if (!model) return;
  // The routing may hand over its screen later. The model is captured by value so that it survives
  // a layout change in between, while the page is held weakly.
  std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
  OperationHelpRouting::indexViewActionEventByModel(
      model, shared(this), [weakSelf, model](const std::shared_ptr<ui::ViewController>& screen) {
        if (auto self = std::static_pointer_cast<IndexStartViewController>(weakSelf.lock()))
          self->showElementScreen(model, screen);
      });
}

void IndexStartViewController::showElementScreen(const std::shared_ptr<IndexElementDataModel>& element,
                                                 const std::shared_ptr<ui::ViewController>& screen) {
  auto navigation = navigationController();
  if (!navigation || !screen) return;
  // 1 pushes onto the home tab's own stack and 2 presents over it. With any other value the screen
  // is dropped and nothing opens.
  const long long jumpType = element->jumpType.intValue();
  if (jumpType == 1) {
    navigation->pushViewController(screen, true);
  } else if (jumpType == 2) {
    // An element can open the scanner too, so it gets the same delegate as in QRItemClick. For
    // other screens handOverTo gives null.
    if (auto scanner = handOverTo<QRViewScreen>(screen)) scanner->delegate = shared(this);
    auto flow = BaseNavigationController::withRoot(screen);
    // The animation must be attached to the flow before it is presented, as it plays during the
    // presentation itself.
    if (auto animation = animationNamed(element->transitionModel.stringValue())) {
      GlobalCoordinator::sharedInstance()->animationController(flow, animation, nullptr);
    }
    navigation->presentViewController(flow, true);
  }
}

bool IndexStartViewController::searchBarShouldBeginEditing(ui::TextField&) {
  auto search = UIKitHelper::getSearchStoryBoard()->instantiateViewControllerWithIdentifier("SearchController");
  // The search gets a navigation controller of its own, so screens it pushes do not land on the
  // home tab's stack.
  if (search) presentViewController(BaseNavigationController::withRoot(search), false);
  return true;
}

void IndexStartViewController::QRSuccessEventActionWithModel(const std::shared_ptr<IndexElementDataModel>& model,
                                                             const std::shared_ptr<ui::ViewController>& sourceVC) {
  std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
  // Runs once the scanner has closed. With a null model the scanner still closes, but nothing
  // opens after it.
  auto open = [weakSelf, model] {
    auto self = std::static_pointer_cast<IndexStartViewController>(weakSelf.lock());
    if (!self || !model) return;
    OperationHelpRouting::indexViewActionEventByModel(
        model, self, [weakSelf](const std::shared_ptr<ui::ViewController>& screen) {
          auto self = weakSelf.lock();
          auto navigation = self ? self->navigationController() : nullptr;
          // Unlike a tapped element, a scanned one is always pushed, whatever its jumpType says.
          if (navigation && screen) navigation->pushViewController(screen, false);
        });
  };
  // The scanner closes with whatever lies over it (a push's screen) before the result opens:
  // closing it alone would take that screen down and leave the scanner over the result.
  GlobalCoordinator::closePresentedScreen(sourceVC, false, open);
}

}  // namespace vorn
