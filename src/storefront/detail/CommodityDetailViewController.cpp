/*
 * Loads one offer and shows it as a table over a price bar, with buying, favourites, picture
 * browsing and a side panel. detailModel says which offer to fetch and how; the answer becomes
 * commodityModel, from which parseDataWithConfigUI derives the price, buttons and dataArray, the
 * rows the table methods read. Choosing another offer in the side panel replaces detailModel and
 * runs the same path again. Load answers are checked against a token from beginLoad, so one that
 * is no longer the latest changes nothing.
 */
#include "storefront/detail/CommodityDetailViewController.h"

#include "foundation/Money.h"
#include "foundation/TwoDecimals.h"
#include "foundation/app/GlobalCoordinator.h"
#include "foundation/app/HandOver.h"
#include "foundation/app/OperationHelpRouting.h"
#include "foundation/kit/UIKitHelper.h"
#include "foundation/widgets/BaseButton.h"
#include "net/ScreenRequests.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "order/follow/records/OrderListDataModel.h"
#include "order/place/records/OrderConfigModel.h"
#include "platform/core/Application.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "search/records/DataSearchModel.h"
#include "storefront/requests/NetCollectionCreatInfoModel.h"
#include "storefront/detail/CommodityAccessoryView.h"
#include "storefront/detail/CommodityDetailBaseCell.h"
#include "foundation/widgets/EquipmentView.h"
#include "storefront/detail/NetAccountDetailModel.h"
#include "storefront/detail/NetAssureDetailModel.h"
#include "storefront/detail/NetWaresDetailModel.h"
#include "foundation/widgets/TotalPriceView.h"
#include "store/DBManger.h"

namespace vorn {

namespace {

using Self = CommodityDetailViewController;


// A missing user record counts as logged out.
bool isLoggedIn() {
  auto user = NetCenter::defaultCenter()->loginUser();
  return user && user->isLogin;
}

// The offer's price; a price that is no number is nothing (as the platform would read it).
Money priceOf(const std::optional<std::string>& price) { return Money::parse(price.value_or("")).value_or(Money()); }

// Footprints file gold offers apart (2); favourites file them with other kinds (8).
long long footprintCategory(const std::optional<long long>& basicType) {
  // An offer without a type becomes -1 and so falls to the default, 8.
  switch (basicType.value_or(-1)) {
    case 0: return 4;
    case 1: return 2;
    case 2: return 6;
    default: return 8;
  }
}

long long favouriteCategory(const std::optional<long long>& basicType) {
  switch (basicType.value_or(-1)) {
    case 2: return 6;
    case 0: return 4;
    default: return 8;
  }
}

// A callback that holds the screen weakly and does nothing once it is gone.
template <class F>
auto weakly(Self* screen, F body) {
  // The weak pointer is to the base class because that is what weak_from_this gives here. The cast
  // back is sound since the pointer was taken from a Self, and the locked pointer keeps the screen
  // alive while body runs.
  std::weak_ptr<ui::ViewController> weak = screen->ViewController::weak_from_this();
  return [weak, body](auto&&... args) {
    if (auto self = std::static_pointer_cast<Self>(weak.lock())) body(*self, args...);
  };
}

}  // namespace

// The table and the failure panel can outlive the screen for a while, as when the fade in
// parseDataWithConfigUI still holds the panel. Cutting the links keeps them from calling back into
// it.
CommodityDetailViewController::~CommodityDetailViewController() {
  if (loadFailView) loadFailView->delegate.reset();
  if (auto table = tableView.lock()) {
    table->setDelegate(nullptr);
    table->setDataSource(nullptr);
  }
}

// ---- the scene

void CommodityDetailViewController::loadView() {
  BaseViewController::loadView();
  const double width = ui::screenWidth();
  const double height = view()->bounds().height();

  // Sized from the view's bounds, so the base class must have made the view first.
  auto table = std::make_shared<ui::TableView>(ui::Rect{0, 0, width, height - kBottomBarHeight});
  table->setName("tableView");
  // The list over the price bar, which keeps to the foot of the view.
  table->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  view()->addSubview(table);
  registerCommodityDetailCells(*table);
  tableView = table;

  auto bar = std::make_shared<ui::View>(ui::Rect{0, height - kBottomBarHeight, width, kBottomBarHeight});
  bar->setName("totalPriceView");
  bar->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
  bar->setBackgroundColor(ui::Color::whiteColor());
  view()->addSubview(bar);
  totalPriceView = bar;
  auto separate = std::make_shared<ui::Label>(ui::Rect{0, 0, width, 0.5});
  separate->setName("totalPriceViewSeparate");
  separate->setBackgroundColor(ui::Color::rgb255(215, 217, 215));
  bar->addSubview(separate);
  totalPriceViewSeparate = separate;
  auto caption = std::make_shared<ui::Label>(ui::Rect{15, 15, 45, 20});
  caption->setName("totalPriceTitle");
  caption->setText("价格：");
  caption->setFont(ui::Font::systemFontOfSize(14));
  bar->addSubview(caption);
  // Ends 10 points short of the buy button: at 375 points wide the price runs from 60 to 245 and
  // the button starts at 255.
  auto price = std::make_shared<ui::Label>(ui::Rect{60, 15, width - 190, 20});
  price->setName("totalPriceLabel");
  price->setFont(ui::Font::boldSystemFontOfSize(17));
  price->setTextColor(BaseButton::orangeColor());
  bar->addSubview(price);
  totalPriceLabel = price;
  auto buy = std::make_shared<BaseButton>(ui::Rect{width - 120, 7, 110, 36});
  buy->setName("paymentButton");
  buy->setTitle("立即购买");
  bar->addSubview(buy);
  buy->awakeFromNib();
  paymentButton = buy;

  // The dimming view and the side panel are only created here. viewDidLoad places them last, so
  // that they lie over everything else. The panel is also handed the dimming view it works with.
  commodityAccessoryBottomView = std::make_shared<ui::View>();
  commodityAccessoryBottomView->setName("commodityAccessoryBottomView");
  commodityAccessoryBottomView->setBackgroundColor(ui::Color::blackColor());
  commodityAccessoryBottomView->setAlpha(0.5);
  commodityAccessoryView = std::make_shared<CommodityAccessoryView>();
  commodityAccessoryView->setName("commodityAccessoryView");
  commodityAccessoryView->awakeFromNib();
  commodityAccessoryView->accessoryBottomView = commodityAccessoryBottomView;
}

void CommodityDetailViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  imageIndex = 0;
  dataArray.clear();
  // An empty offer stands in until the first answer, because the buy button is already live and
  // buyButtonClick reads commodityModel without a null test.
  commodityModel = std::make_shared<DataCommodityDetailModel>();
  auto self = shared(this);

  if (auto table = tableView.lock()) {
    table->setTableHeaderView(std::make_shared<ui::View>(ui::Rect{0, 0, ui::screenWidth(), 0.1}));
    table->setDataSource(self);
    table->setDelegate(self);
  }
  if (auto buy = paymentButton.lock())
    buy->addTarget(this, &Self::confirmCommodityToFillOrder, ui::ControlEvent::TouchUpInside);

  if (!loadFailView) {
    auto views = ui::Nib::loadNibNamed("LoadFailedView", nullptr);
    // Uses the nib's last object if it is of the right class. Otherwise a plain panel is made, so
    // the lines below can use loadFailView without a test.
    loadFailView = views.empty() ? nullptr : std::dynamic_pointer_cast<LoadFailedView>(views.back());
    if (!loadFailView) loadFailView = std::make_shared<LoadFailedView>();
    loadFailView->setName("loadFailView");
  }
  loadFailView->setFrame(view()->bounds());
  loadFailView->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  // Added after the table and the bar, the panel covers them until an offer arrives and it is
  // faded out.
  view()->addSubview(loadFailView);
  loadFailView->setSubViewHidden(true);
  loadFailView->delegate = self;

  // Started once the panel is in place, since a failed load writes its reason there.
  touchViewLoadDataAgain();
  setTitle("商品详情");

  commodityAccessoryBottomView->setFrame(view()->bounds());
  commodityAccessoryBottomView->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  commodityAccessoryBottomView->setHidden(true);
  auto tap = std::make_shared<ui::TapGestureRecognizer>();
  tap->addTarget(weakly(this, [](Self& screen, ui::GestureRecognizer&) { screen.cmmodityAccessoryBottomViewClick(); }));
  commodityAccessoryBottomView->addGestureRecognizer(tap);
  // The order matters: the dimming view goes in first, so the side panel added after it stays on
  // top and a tap beside the panel reaches the dimming view.
  view()->addSubview(commodityAccessoryBottomView);
  commodityAccessoryView->setHidden(true);
  view()->addSubview(commodityAccessoryView);

  // showFootmarkView disables the history button while the panel is open, so the ways of closing
  // the panel have to enable it again: this one, the choice of another offer below, and a tap on
  // the dimming view.
  commodityAccessoryView->closeAccessoryViewSuccess = weakly(this, [](Self& screen) {
    screen.footmarkItem()->setEnabled(true);
  });
  commodityAccessoryView->reloadCommodityDetail =
      weakly(this, [](Self& screen, const std::shared_ptr<DataSearchModel>& offer) {
        screen.footmarkItem()->setEnabled(true);
        // Must come before the reload, which takes the offer's id and service type from
        // detailModel.
        screen.setDetailModel(offer);
        // Another offer opens its pictures at the first one.
        screen.imageIndex = 0;
        screen.touchViewLoadDataAgain();
      });
}

void CommodityDetailViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // The view's height may have changed since viewDidLoad, so the panel is fitted again before it
  // is seen.
  if (loadFailView) loadFailView->setFrame(ui::Rect{0, 0, ui::screenWidth(), view()->bounds().height()});
  view()->setNeedsLayout();
}

std::shared_ptr<ui::BarButtonItem> CommodityDetailViewController::collectionItem() {
  // Made once and then kept, so that a change of image or enabled state made elsewhere in the
  // class reaches the very item shown in the bar.
  if (!collectionItem_) {
    collectionItem_ = ui::BarButtonItem::withImage(
        ui::Image::imageNamed("CollectionButton_Normal")->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysOriginal),
        ui::BarButtonItemStyle::Plain,
        weakly(this, [](Self& screen, ui::BarButtonItem& item) { screen.creatCollection(item); }));
    collectionItem_->setName("collectionItem");
  }
  return collectionItem_;
}

std::shared_ptr<ui::BarButtonItem> CommodityDetailViewController::footmarkItem() {
  if (!footmarkItem_) {
    footmarkItem_ = ui::BarButtonItem::withImage(
        ui::Image::imageNamed("History_Footmark")->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysOriginal),
        ui::BarButtonItemStyle::Plain, weakly(this, [](Self& screen, ui::BarButtonItem&) { screen.showFootmarkView(); }));
    footmarkItem_->setName("footmarkItem");
  }
  return footmarkItem_;
}

// ---- loading

void CommodityDetailViewController::touchViewLoadDataAgain() {
  // Without an offer or with a null service type no request is sent, and the screen stays as it
  // is. The same holds for a service type outside the three cases below.
  if (!detailModel) return;
  const platform::Value& mode = detailModel->ServiceType;
  if (mode.isNilOrNull()) return;
  switch (mode.intValue()) {
    case 5: downloadAccountDetailData(); break;
    case 2: downloadConsignmentDetailData(); break;
    case 1: downloadEscortDetailData(); break;
    default: break;
  }
}

void CommodityDetailViewController::downloadAccountDetailData() {
  auto request = NetRestDoBaseModel::create<NetAccountDetailModel>();
  request->view = view();
  request->pamaToken.clear();
  // Taken before the request starts and captured by both answers. If the user moves on to another
  // offer meanwhile, the late answer for the first one is dropped and does not overwrite the
  // second.
  const auto load = beginLoad();
  startScreenRequest(
      *this, request, request->getAccountDeatilWithBizId(detailModel->Id),
      [load](Self& screen, const auto& request) {
        if (!screen.isLatestLoad(load)) return;
        // Success needs both the flag and a record; a flag of 1 without a record is treated as a
        // failure.
        if (!request->IsSucceed.isNilOrNull() && request->IsSucceed.intValue() == 1 && request->commodityModel) {
          // The id comes from the offer that was asked for, because buyButtonClick later copies
          // BizOfferId from this record into the order.
          request->commodityModel->BizOfferId = screen.detailModel->Id.stringValue();
          screen.offerArrived(request->commodityModel);
        } else {
          screen.showFailure(request->ErrorMessage.stringValue());
        }
      },
      [load](Self& screen, const auto& request) {
        if (!screen.isLatestLoad(load)) return;
        // A request that failed without a reason of its own shows the time-out text.
        auto reason = request->error ? request->error->failReason() : std::nullopt;
        screen.showFailure(reason.value_or("网络超时!"));
      });
}

namespace {
// The guarantee and consignment loads differ only in their request.
template <class Request>
void loadOffer(Self& screen, const std::shared_ptr<Request>& request, const platform::Value& params) {
  request->view = screen.view();
  request->pamaToken.clear();
  // Guards both answers in the same way as in downloadAccountDetailData.
  const auto load = screen.beginLoad();
  startScreenRequest(
      screen, request, params,
      [load](Self& self, const auto& request) {
        if (!self.isLatestLoad(load)) return;
        // The record is used only if the request also reports that the detail exists; otherwise
        // the server's feedback text is shown.
        if (request->isExistDetail && request->commodityModel) self.offerArrived(request->commodityModel);
        else self.showFailure(request->FeedBackResult.stringValue());
      },
      [load](Self& self, const auto& request) {
        if (!self.isLatestLoad(load)) return;
        auto reason = request->error ? request->error->failReason() : std::nullopt;
        self.showFailure(reason.value_or("网络超时!"));
      });
}
}  // namespace

void CommodityDetailViewController::downloadConsignmentDetailData() {
  auto request = NetRestDoBaseModel::create<NetWaresDetailModel>();
  loadOffer(*this, request, request->getWaresDetailParaInfo(detailModel->Id, detailModel->ServiceType));
}

void CommodityDetailViewController::downloadEscortDetailData() {
  auto request = NetRestDoBaseModel::create<NetAssureDetailModel>();
  loadOffer(*this, request, request->getDBParaInfoWithBiz(detailModel->Id));
}

void CommodityDetailViewController::offerArrived(const std::shared_ptr<DataCommodityDetailModel>& offer) {
  commodityModel = offer;
  const platform::Value& mode = detailModel->ServiceType;
  // The service type is carried over from detailModel, replacing whatever the answer held, with
  // null becoming an absent value. It is set before parsing, because the buy check and the row
  // builder are given this record, and buyButtonClick passes the type on to the order.
  commodityModel->ServiceType = mode.isNilOrNull() ? std::nullopt : std::optional<long long>(mode.intValue());
  parseDataWithConfigUI();
}

void CommodityDetailViewController::showFailure(const std::string& reason) {
  if (!loadFailView) return;
  loadFailView->setSubViewHidden(false);
  if (auto label = loadFailView->statusTitle.lock()) label->setText(reason);
}

void CommodityDetailViewController::parseDataWithConfigUI() {
  // Rebuilds everything that depends on the offer, so it can run again for each one that arrives.
  // dataArray has to be complete before reloadData, since the table takes its sections and rows
  // from it.
  dataArray.clear();
  if (auto price = totalPriceLabel.lock()) price->setText(twoDecimals(platform::Value(commodityModel->Price.value_or(""))));
  if (auto buy = paymentButton.lock())
    buy->setButtonEnable(CommodityDetailCoordinater::commodityIsCanBuyWithModel(commodityModel));

  // The favourite button is offered for offers other than type 1, to a logged-in user, when both
  // area and server ids are present. An absent type reads as -1 and so passes the first test.
  const bool favourable = commodityModel->BasicType.value_or(-1) != 1 && isLoggedIn() && commodityModel->AreaId &&
                          commodityModel->ServerId;
  if (favourable) {
    // The item is reused between offers, and a successful save leaves it selected and disabled.
    // Both are put back here for the new offer.
    collectionItem()->setImage(
        ui::Image::imageNamed("CollectionButton_Normal")->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysOriginal));
    collectionItem()->setEnabled(true);
    navigationItem()->setRightBarButtonItems({collectionItem(), footmarkItem()});
  } else {
    navigationItem()->setRightBarButtonItems({footmarkItem()});
  }

  dataArray = CommodityDetailCoordinater::sectionsWithModel(commodityModel);
  footPrintDetail(footprintCategory(commodityModel->BasicType));
  if (auto table = tableView.lock()) table->reloadData();
  // The animation captures the panel itself and not the screen, so it can finish even if the
  // screen goes away.
  auto panel = loadFailView;
  ui::View::animateWithDuration(0.25, [panel] {
    if (panel) panel->setAlpha(0);
  });
}

void CommodityDetailViewController::footPrintDetail(long long categoryId) {
  DBManger::shareDBManager()->cacheZujiWith(commodityModel->getDetailZuJiParaInfo(), categoryId);
}

// ---- favourites

void CommodityDetailViewController::creatCollection(ui::BarButtonItem& item) {
  // Disabled at once so that a second tap cannot send the same favourite twice. A refusal or a
  // failed request enables it again; after a save it stays disabled until another offer is parsed.
  item.setEnabled(false);
  auto request = NetRestDoBaseModel::create<NetCollectionCreatInfoModel>();
  request->view = view();
  const auto record = commodityModel->getDetailCollectionParaInfo();
  const auto categoryId = favouriteCategory(commodityModel->BasicType);
  // The starting lambda captures record, categoryId and request by reference, so it must run
  // before this method returns. The two answer lambdas capture nothing and get the screen and the
  // request as arguments.
  startScreenRequest(
      *this, request,
      [&](auto success, auto failure) { request->getDataWithParaInfo(record, categoryId, success, failure); },
      [](Self& screen, const auto& request) {
        auto item = screen.collectionItem();
        if (request->isSaved()) {
          item->setImage(ui::Image::imageNamed("CollectionButton_Seleted")
                             ->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysOriginal));
        } else {
          // The detail offers the button again after a refusal, in its own words.
          item->setEnabled(true);
        }
        // Shown after a save and after a refusal alike; only the button's state differs.
        UIKitHelper::showWarningTopAlertNavViewOfMessage(request->replyNote("你已收藏过了"), kWarningSeconds);
      },
      [](Self& screen) { screen.collectionItem()->setEnabled(true); });
}

// ---- buying

void CommodityDetailViewController::confirmCommodityToFillOrder() {
  auto window = ui::Window::keyWindow();
  // The picture browser lies in the window above this screen and is found by the tag that
  // pushEquipmentControllerWithIndex gives it. It has to be gone before the order form is pushed,
  // so buying goes on from its completion.
  auto browser = window ? std::dynamic_pointer_cast<EquipmentView>(window->viewWithTag(kEquipmentViewTag)) : nullptr;
  if (browser) {
    browser->dismissEquipmentViewCompletion(weakly(this, [](Self& screen) { screen.buyButtonClick(); }));
    return;
  }
  buyButtonClick();
}

void CommodityDetailViewController::buyButtonClick() {
  auto analytics = platform::outside::Analytics::shared();
  // The type decides which click is counted. For an account offer without a login the method ends
  // before the event is sent and before an order is made, so the user has to press buy again after
  // logging in.
  switch (commodityModel->BasicType.value_or(-1)) {
    case 0: analytics->event("kUMGameEquipmentDetailBuyClick"); break;
    case 1: analytics->event("kUMGameGoldDetailBuyClick"); break;
    case 2:
      // Only account offers ask for a login here; the order form offers one to the others.
      if (!isLoggedIn()) {
        GlobalCoordinator::presentLoginController(shared(this));
        return;
      }
      analytics->event("kUMGameAccountDetailBuyClick");
      break;
    default: break;
  }

  auto order = std::make_shared<OrderConfigModel>();
  // Absent ids become empty strings, while an absent service type leaves the order's default
  // untouched.
  order->BizOfferId = commodityModel->BizOfferId.value_or("");
  if (commodityModel->ServiceType) order->ServiceType = *commodityModel->ServiceType;
  // A missing or unreadable price becomes a default Money through priceOf.
  order->singlePrice = priceOf(commodityModel->Price);
  order->GameId = commodityModel->GameId.value_or("");
  order->AreaId = commodityModel->AreaId.value_or("");
  order->ServiceId = commodityModel->ServerId.value_or("");

  auto form = UIKitHelper::getMainStoryBoard()->instantiateViewControllerWithIdentifier("OrderFillViewController");
  auto handOver = handOverTo<OrderFillScreen>(form);
  // If the storyboard gives no form, or one that cannot take the order, nothing is pushed.
  if (!form || !handOver) return;
  handOver->model = order;
  // The form keeps the screen until it is done with it: the created order goes on from here.
  auto self = shared(this);
  handOver->pushPayVC = [self](const std::shared_ptr<OrderListDataModel>& created) {
    // Back to this screen first, without animation, which takes the form off the stack; payment
    // then starts from here.
    if (auto navigation = self->navigationController()) navigation->popToViewController(self, false);
    OperationHelpRouting::payOrderWithListModel(created, self);
  };
  if (auto navigation = navigationController()) navigation->pushViewController(form, true);
}

// ---- pictures and the accessory view

void CommodityDetailViewController::pushEquipmentControllerWithIndex(long) {
  // imageIndex holds the number the browser last reported, counted from 1, and 0 before it has
  // reported one. So 0 opens the first picture, and 3 opens at position 2, the one last looked at.
  const long start = imageIndex > 0 ? imageIndex - 1 : 0;
  auto browser = EquipmentView::initWithPathArray(commodityModel->TCImagePaths, commodityModel->Price, start);
  // The browser carries a price bar and buy button of its own, which must follow the same rule as
  // this screen's.
  if (!CommodityDetailCoordinater::commodityIsCanBuyWithModel(commodityModel)) {
    if (auto buy = browser->totalPriceView()->paymentButton.lock()) buy->setButtonEnable(false);
  }
  browser->confirmCommodity = weakly(this, [](Self& screen) { screen.buyButtonClick(); });
  browser->scrollIndexView = weakly(this, [](Self& screen, long number) { screen.imageIndex = number; });
  // confirmCommodityToFillOrder finds the browser by this tag; without it the order form would be
  // pushed beneath the open browser.
  browser->setTag(kEquipmentViewTag);
  // Added to the window and not to this view, so it covers the navigation bar as well.
  if (auto window = ui::Window::keyWindow()) window->addSubview(browser);
  platform::Application::shared()->setStatusBarStyle(1);
}

void CommodityDetailViewController::showFootmarkView() {
  // Stays disabled until the panel closes, so the history cannot be opened twice.
  footmarkItem()->setEnabled(false);
  showAccessoryViewWithType(0);
}

void CommodityDetailViewController::showAccessoryViewWithType(long long type) {
  // Type 1 shows the signs and type 2 the seller's description; both are handed over before the
  // panel is shown. Type 0, the history, needs nothing from the offer.
  if (type == 1) commodityAccessoryView->configAccessoryViewWithSignArray(commodityModel->Signs);
  if (type == 2) commodityAccessoryView->configAccessoryViewWithSellerDescribe(commodityModel->Content.value_or(""));
  commodityAccessoryBottomView->setHidden(false);
  commodityAccessoryView->showAccessoryViewWithType(type, view());
}

void CommodityDetailViewController::cmmodityAccessoryBottomViewClick() {
  commodityAccessoryView->hiddenAccessoryViewWithSuperView(
      view(), weakly(this, [](Self& screen) { screen.footmarkItem()->setEnabled(true); }));
}

// ---- table

std::shared_ptr<CommodityDetailCellConfig> CommodityDetailViewController::rowAt(ui::IndexPath indexPath) const {
  // The one bounds check for the row lookups. Callers take a null result as "no such row" and
  // answer with an empty cell, a height of 0 or no action.
  if (indexPath.section < 0 || static_cast<std::size_t>(indexPath.section) >= dataArray.size()) return nullptr;
  const auto& rows = dataArray[static_cast<std::size_t>(indexPath.section)];
  if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= rows.size()) return nullptr;
  return rows[static_cast<std::size_t>(indexPath.row)];
}

long CommodityDetailViewController::numberOfSectionsInTableView(ui::TableView&) {
  return static_cast<long>(dataArray.size());
}

long CommodityDetailViewController::numberOfRowsInSection(ui::TableView&, long section) {
  if (section < 0 || static_cast<std::size_t>(section) >= dataArray.size()) return 0;
  return static_cast<long>(dataArray[static_cast<std::size_t>(section)].size());
}

std::shared_ptr<ui::TableViewCell> CommodityDetailViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                         ui::IndexPath indexPath) {
  auto row = rowAt(indexPath);
  auto cell = row ? std::dynamic_pointer_cast<CommodityDetailBaseCell>(row->tableView(table)) : nullptr;
  // The table must be given some cell, so a missing row or a cell of another class yields a blank
  // one.
  if (!cell) return std::make_shared<ui::TableViewCell>();
  // The type goes in before the model, because the cells choose their text and layout by cellType
  // inside setModel.
  cell->setCellType(row->cellType);
  cell->setModel(row->model);
  return cell;
}

std::optional<std::string> CommodityDetailViewController::titleForHeaderInSection(ui::TableView&, long section) {
  // A section has no record of its own; its title and header height are read from its first row.
  // An empty section therefore has no title and a height of 0.
  auto first = rowAt(ui::IndexPath{section, 0});
  if (!first || first->sectionTitle.empty()) return std::nullopt;
  return first->sectionTitle;
}

double CommodityDetailViewController::heightForHeaderInSection(ui::TableView&, long section) {
  auto first = rowAt(ui::IndexPath{section, 0});
  return first ? first->sectionHeight : 0;
}

double CommodityDetailViewController::heightForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  auto row = rowAt(indexPath);
  if (!row) return 0;
  // The measuring cell is filled exactly as in cellForRowAtIndexPath. The sign rows work out their
  // height in setModel, so an unfilled cell would answer with a height that does not belong to
  // this row.
  return table.heightForCellWithIdentifier(row->classNameOfCell, indexPath, [row](ui::TableViewCell& cell) {
    if (auto detailCell = dynamic_cast<CommodityDetailBaseCell*>(&cell)) {
      detailCell->setCellType(row->cellType);
      detailCell->setModel(row->model);
    }
  });
}

void CommodityDetailViewController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  auto row = rowAt(indexPath);
  if (!row) return;
  switch (row->cellType) {
    case 101: {
      // The first tab is chosen before this screen leaves. Inside the tab bar the stack is popped
      // to its root; a screen shown outside it is dismissed instead.
      if (auto tabs = GlobalCoordinator::sharedInstance()->MainTabBarController) tabs->setSelectedIndex(0);
      auto navigation = navigationController();
      if (navigation && navigation->tabBarController()) navigation->popToRootViewControllerAnimated(true);
      else dismissViewControllerAnimated(true);
      break;
    }
    case 103:
      // Without pictures the row does not react to a tap.
      if (!commodityModel->TCImagePaths.empty()) pushEquipmentControllerWithIndex(imageIndex);
      break;
    case 107: showAccessoryViewWithType(1); break;
    case 113: showAccessoryViewWithType(2); break;
    default: break;
  }
}

}  // namespace vorn
