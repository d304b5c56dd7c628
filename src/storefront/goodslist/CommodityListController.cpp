/*
 * Shows offers matching one set of criteria as a paged list under a sort and filter bar. loadView
 * builds the views, then UIConfig sets the title, connects paging and panel, and starts the first
 * refresh. The header leads to pullDown and the footer to loadMore, and both go on to
 * downloadDetailData, whose outcome ends in pageArrived or pageFailed. The criteria sit in one
 * model that the filter panel holds too, and paging_ decides whether a reply still counts when it
 * comes in.
 */
#include "storefront/goodslist/CommodityListController.h"

#include "catalogue/records/DataGameListModel.h"
#include "foundation/HandleHelp.h"
#include "foundation/OperationHelp.h"
#include "foundation/app/HandOver.h"
#include "foundation/app/UserInterfaceNotificationOperation.h"
#include "foundation/kit/UIKitHelper.h"
#include "foundation/widgets/BaseTapTableView.h"
#include "net/ScreenRequests.h"
#include "net/records/LoginUser.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/ui/Nib.h"
#include "session/NetCenter.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "foundation/widgets/CommodityListCellConfig.h"
#include "storefront/requests/NetCollectionCreatInfoModel.h"
#include "storefront/NetRestDoSearchProductListModel.h"
#include "storefront/OfferDetailRoute.h"
#include "store/DBManger.h"

namespace vorn {

namespace {

using platform::Value;


// A number or an empty string does not count as text, so such a criterion is treated as not given.
bool isText(const Value& value) { return value.isString() && !value.stringValue().empty(); }

bool isSet(const Value& value) { return !value.isNilOrNull(); }

// Gives null once the screen is gone. The static cast holds because the callbacks below pass in
// weak pointers taken from this class itself.
std::shared_ptr<CommodityListController> screenOf(const std::weak_ptr<ui::ViewController>& weak) {
  return std::static_pointer_cast<CommodityListController>(weak.lock());
}

}  // namespace

// The views are held weakly and may outlive the screen, so the links that lead back to it are cut
// here.
CommodityListController::~CommodityListController() {
  if (auto panel = filterPanel()) {
    panel->clearSiftInfo();
    panel->setDelegate(nullptr);
  }
  if (auto table = tableView.lock()) {
    table->setDelegate(nullptr);
    table->setDataSource(nullptr);
    table->refreshHandle = nullptr;
  }
}

// ---- the scene

void CommodityListController::loadView() {
  BaseViewController::loadView();
  const double width = ui::screenWidth();
  const double height = view()->bounds().height();

  // Bar, list, button and panel share one container: the panel finds the sort title (tag 601)
  // among its neighbours.
  auto container = std::make_shared<ui::View>(ui::Rect{0, 0, width, height});
  container->setName("siftContenerView");
  container->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  view()->addSubview(container);
  siftContenerView = container;

  auto bar = std::make_shared<ui::View>(ui::Rect{0, 0, width, kBarHeight});
  bar->setName("siftBar");
  bar->setBackgroundColor(ui::Color::whiteColor());
  container->addSubview(bar);
  // Each row carries the addresses of the three outlets it fills, so the loop below can build both
  // buttons and store them in the right members.
  const struct {
    const char* button;
    const char* label;
    const char* image;
    const char* title;
    long tag;
    std::weak_ptr<ui::Button>* buttonOutlet;
    std::weak_ptr<ui::Label>* labelOutlet;
    std::weak_ptr<ui::ImageView>* imageOutlet;
  } buttons[] = {
      {"zoHeButton", "zoHeLabel", "zoHeImage", "综合排序", GoodsListFilterPanel::kSortTag, &zoHeButton, &zoHeLabel, &zoHeImage},
      {"siftButton", "siftLabel", "siftImage", "筛选", GoodsListFilterPanel::kSiftTag, &siftButton, &siftLabel, &siftImage},
  };
  double x = 0;
  for (const auto& b : buttons) {
    // On a screen 320 wide the buttons start at 0 and 160, each 160 wide; the title takes the
    // first 140 points of its button and the triangle starts at 136.
    auto button = std::make_shared<ui::Button>(ui::Rect{x, 0, width / 2, kBarHeight});
    button->setName(b.button);
    button->setTag(b.tag);
    bar->addSubview(button);
    // The title and the triangle lie on the button: a tap on them is the button's.
    auto label = std::make_shared<ui::Label>(ui::Rect{0, 0, width / 2 - 20, kBarHeight});
    label->setName(b.label);
    label->setText(b.title);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::systemFontOfSize(14));
    label->setUserInteractionEnabled(false);
    if (b.tag == GoodsListFilterPanel::kSortTag) label->setTag(GoodsListFilterPanel::kSortLabelTag);
    button->addSubview(label);
    auto triangle = std::make_shared<ui::ImageView>(ui::Rect{width / 2 - 24, 16, 8, 8});
    triangle->setName(b.image);
    triangle->setUserInteractionEnabled(false);
    button->addSubview(triangle);
    *b.buttonOutlet = button;
    *b.labelOutlet = label;
    *b.imageOutlet = triangle;
    x += width / 2;
  }
  auto line = std::make_shared<ui::View>(ui::Rect{0, kBarHeight, width, lineLabelLayoutCons});
  line->setName("lineLabel");
  line->setBackgroundColor(ui::Color::rgb255(222, 222, 222));
  container->addSubview(line);
  lineLabel = line;

  // Starts one point below the bar, which leaves room for the thin line.
  auto table = std::make_shared<BaseTapTableView>(ui::Rect{0, kBarHeight + 1, width, height - kBarHeight - 1});
  table->setName("tableView");
  table->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  container->addSubview(table);
  tableView = table;

  // Leaves 15 points to the right edge (55 - 40) and 70 to the bottom (110 - 40). The flexible
  // left and top margins keep these gaps when the container changes size.
  auto top = std::make_shared<ui::Button>(ui::Rect{width - 55, height - 110, 40, 40});
  top->setName("scrollTopButton");
  top->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleTopMargin);
  top->setImage(ui::Image::imageNamed("scrollTopButton"));
  container->addSubview(top);
  scrollTopButton = top;

  // The search's panel, by name: a missing nib or a view that is no filter panel is a loud fault.
  auto panel = ui::Nib::loadFirst<ui::View>("CommoditySiftView");
  if (panel && handOverTo<GoodsListFilterPanel>(panel)) {
    // The panel begins below the bar, so the bar's buttons stay free for taps while it is open. It
    // is added last and so lies above the list and the scroll button.
    panel->setFrame(ui::Rect{0, kBarHeight, width, height - kBarHeight});
    panel->setName("siftView");
    panel->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
    container->addSubview(panel);
    siftView = panel;
  } else if (!panel) {
    platform::logError("the goods list has no filter panel: " + ui::Nib::lastError());
  }

  // Has to follow the loop that fills the outlets, since barButtons returns only the buttons it
  // can reach through them.
  for (const auto& button : barButtons())
    button->addTarget(this, &CommodityListController::siftButtonClick, ui::ControlEvent::TouchUpInside);
  top->addTarget(this, &CommodityListController::scrollTopClick, ui::ControlEvent::TouchUpInside);
  auto self = shared(this);
  table->setDelegate(self);
  table->setDataSource(self);
}

void CommodityListController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  UIConfig();
}

void CommodityListController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  setStyleWithIsDefaultBackGround(*this, false, ui::Color::rgb255(246, 246, 246), std::nullopt);
  navigationBarline()->setHidden(true);
}

void CommodityListController::UIConfig() {
  // The steps below and the paging read the model without a check, so a missing one is replaced
  // before anything else.
  if (!model) model = std::make_shared<DataGameListModel>();
  // loadView drew the line with the earlier value of this field, so the existing frame is
  // corrected as well.
  lineLabelLayoutCons = 0.5;
  if (auto line = lineLabel.lock()) {
    auto frame = line->frame();
    frame.size.height = lineLabelLayoutCons;
    line->setFrame(frame);
  }
  listArray.clear();
  configSiftButtonStatus();

  // A keyword wins over isSearch, and the category name is used only when neither applies. With no
  // basictype, a set BasicTypeSum gives the title for all goods; with neither, the title stays as
  // it was.
  if (isSet(model->basictype)) {
    if (isText(model->keyword)) {
      setTitle("搜索");
      model->ts = 2;
    } else if (model->isSearch) {
      setTitle("搜索");
    } else {
      setTitle(OperationHelp::goodsCategoryBizOfferBasicType(model->basictype.intValue()));
    }
  } else if (isSet(model->BasicTypeSum)) {
    setTitle("全部");
  }

  // Must come before beginRefreshing below, because the refresh header is created in here.
  creatRefresh();

  auto self = shared(this);
  if (auto panel = filterPanel()) {
    panel->setModel(model);
    panel->setDelegate(self);
  }
  if (auto view = siftView.lock()) view->setHidden(true);
  auto table = tableView.lock();
  if (table) {
    table->setTableFooterView(std::make_shared<ui::View>(ui::Rect{0, 0, ui::screenWidth(), 0.001}));
    if (table->refreshHeader()) table->refreshHeader()->beginRefreshing();
  }

  auto user = NetCenter::defaultCenter()->loginUser();
  // All the conditions are tested when this method runs, so a login made later does not by itself
  // add the item to a screen already open.
  if (isText(model->gm) && isText(model->ga) && isText(model->gs) && user && user->isLogin &&
      isSet(model->basictype) && model->basictype.intValue() != 14) {
    // AlwaysOriginal keeps the picture's own colours, where the bar would otherwise tint it.
    auto image = ui::Image::imageNamed("CollectionButton_Normal")->imageWithRenderingMode(
        ui::ImageRenderingMode::AlwaysOriginal);
    auto item = ui::BarButtonItem::withImage(image, ui::BarButtonItemStyle::Plain);
    item->setName("collectionItem");
    item->setTarget(this, &CommodityListController::collectionBtnClick);
    navigationItem()->setRightBarButtonItem(item);
  }

  if (table) {
    std::weak_ptr<ui::ViewController> weak = ViewController::weak_from_this();
    table->refreshHandle = [weak] {
      auto screen = screenOf(weak);
      if (screen && screen->model) screen->model->setPage(static_cast<long long>(screen->listArray.size()));
    };
  }
}

void CommodityListController::creatRefresh() {
  model->ps = kPageSize;
  auto table = tableView.lock();
  if (!table) return;
  // Paging receives the refresh flags, the table, a way to read the current criteria and a way to
  // cancel the running page request. page_ is weak, so cancelling does nothing once that request
  // is gone.
  paging_.bind(
      isRefreshing, isLoadMore, table, [this] { return sentCriteria(); },
      [this] {
        if (auto request = page_.lock()) request->cancleOperation();
      });
  // The table keeps these blocks and the screen keeps the table's view tree, so a strong reference
  // here would hold the screen in a cycle.
  std::weak_ptr<ui::ViewController> weak = ViewController::weak_from_this();
  table->setRefreshHeader(ui::RefreshHeader::headerWithRefreshingBlock([weak] {
    if (auto screen = screenOf(weak)) screen->pullDown();
  }));
  table->setRefreshFooter(ui::RefreshFooter::footerWithRefreshingBlock([weak] {
    if (auto screen = screenOf(weak)) screen->loadMore();
  }));
}

// ---- paging

void CommodityListController::pullDown() {
  if (!paging_.beginPullDown()) return;
  // Set before the download, which reads the page number to tell a first page from a further one.
  model->setPage(1);
  downloadDetailData();
}

void CommodityListController::loadMore() {
  if (paging_.beginLoadMore()) downloadDetailData();
}

void CommodityListController::endRefreshing() { paging_.end(); }

// The parameters a download would send, without the entry "p". The object check is there because
// removal by key makes sense only for an object.
Value CommodityListController::sentCriteria() const {
  platform::Json params = NetRestDoSearchProductListModel::getParaInfoWithListModel(model).json();
  if (params.is_object()) params.erase("p");
  return Value(params);
}

void CommodityListController::refresh() {
  // Goes through the header rather than calling pullDown, so a refresh from code takes the same
  // path as a pull by the user.
  if (auto table = tableView.lock(); table && table->refreshHeader()) table->refreshHeader()->beginRefreshing();
}

void CommodityListController::downloadDetailData() {
  // Without a network the refresh state is ended at once, or the header or footer would keep
  // spinning; the rows already shown stay.
  if (!HandleHelp::connectedToNetwork()) {
    endRefreshing();
    UIKitHelper::showWarningTopAlertNavViewOfMessage("网络无连接!", kWarningSeconds);
    return;
  }
  auto request = NetRestDoBaseModel::create<NetRestDoSearchProductListModel>();
  page_ = request;
  // Both callbacks keep their own copy of this ask. A reply whose ask no longer counts is dropped
  // whole: it changes no rows and does not end the refresh, which belongs to a newer ask.
  const auto ask = paging_.asked(model->page.intValue() == 1);
  startScreenRequest(
      *this, request, request->getParaInfoWithListModel(model),
      [ask](CommodityListController& screen, const auto& request) {
        if (screen.paging_.counts(ask)) screen.pageArrived(request, ask);
      },
      [ask](CommodityListController& screen) {
        if (!screen.paging_.counts(ask)) return;
        // Whether the old rows go is up to paging. They are cleared before pageFailed reloads the
        // table, so the table and listArray agree.
        if (screen.paging_.failed(ask)) screen.listArray.clear();
        screen.pageFailed();
      });
}

void CommodityListController::pageArrived(const std::shared_ptr<NetRestDoSearchProductListModel>& request,
                                          const ListPaging::Ask& ask) {
  paging_.shown(ask);
  // A first page replaces the rows and a further one is appended: with 20 rows held and 10
  // arriving, the result is 10 or 30.
  if (ask.firstPage) listArray.clear();
  auto top = scrollTopButton.lock();
  if (request->isExist) {
    listArray.insert(listArray.end(), request->dataArray.begin(), request->dataArray.end());
    // A footprint needs an area name and a basictype of 1 or 0, stored under category 1 or 3. This
    // runs for further pages too, not just the first.
    if (isText(model->areaName) && isSet(model->basictype)) {
      if (model->basictype.intValue() == 1) footprint(1);
      else if (model->basictype.intValue() == 0) footprint(3);
    }
    if (top) top->setHidden(false);
  } else {
    // An empty first page leaves an empty list, while an empty further page keeps the earlier
    // rows. Either way the button is hidden and the reply's own text is shown.
    if (top) top->setHidden(true);
    UIKitHelper::showWarningTopAlertNavViewOfMessage(request->FeedBackResult, kWarningSeconds);
  }
  if (auto table = tableView.lock()) table->reloadData();
  endRefreshing();
}

void CommodityListController::pageFailed() {
  if (auto table = tableView.lock()) table->reloadData();
  endRefreshing();
}

void CommodityListController::footprint(long long categoryId) {
  // Uses the same record as a favourite, and the same categories for basictype 1 and 0.
  DBManger::shareDBManager()->cacheZujiWith(NetCollectionCreatInfoModel::getCollectionParaInfo(model), categoryId);
}

// ---- the filter bar

std::vector<std::shared_ptr<ui::Button>> CommodityListController::barButtons() const {
  // Buttons that no longer exist are left out, so callers need no null check.
  std::vector<std::shared_ptr<ui::Button>> buttons;
  for (const auto& weak : {zoHeButton, siftButton})
    if (auto button = weak.lock()) buttons.push_back(button);
  return buttons;
}

void CommodityListController::siftButtonClick(ui::Button& button) {
  auto panel = filterPanel();
  // A tap during the animation is ignored before any state changes, which keeps the selected
  // button and the panel in step.
  if (!panel || panel->isPanelAnimating()) return;
  const bool open = !button.isSelected();
  button.setSelected(open);
  // The other button is only deselected; the panel is not told to close for it, but gets a single
  // call with the tapped button's tag and wanted state.
  for (const auto& other : barButtons())
    if (other.get() != &button && other->tag() != button.tag()) other->setSelected(false);
  configSiftButtonStatus();
  panel->showOrHideSiftViewWithType(button.tag(), open);
}

// Draws purely from isSelected, so it has to be called after the flags change. A button that is
// gone counts as not selected.
void CommodityListController::configSiftButtonStatus() {
  const struct {
    std::weak_ptr<ui::Button> button;
    std::weak_ptr<ui::Label> label;
    std::weak_ptr<ui::ImageView> image;
  } parts[] = {{zoHeButton, zoHeLabel, zoHeImage}, {siftButton, siftLabel, siftImage}};
  for (const auto& part : parts) {
    auto button = part.button.lock();
    const bool selected = button && button->isSelected();
    // Orange marks the open button; the plain grey is about 106 of 255 (0.4157 × 255).
    if (auto label = part.label.lock())
      label->setTextColor(selected ? ui::Color::rgb255(255, 102, 0) : ui::Color::colorWithWhite(0.4156862795352936));
    if (auto image = part.image.lock())
      image->setImage(ui::Image::imageNamed(selected ? "up_triangleSeleted" : "down_triangle"));
  }
}

// The outlet holds a plain view, so this gives null both when the view is gone and when it is no
// filter panel; callers check for that.
std::shared_ptr<GoodsListFilterPanel> CommodityListController::filterPanel() const {
  return std::dynamic_pointer_cast<GoodsListFilterPanel>(siftView.lock());
}

// Acts only on a selected button, so with nothing open the panel gets no call. Unlike a tap, it
// does not wait for a running animation to finish.
void CommodityListController::closeCurrentSiftView() {
  auto panel = filterPanel();
  for (const auto& button : barButtons()) {
    if (!button->isSelected()) continue;
    button->setSelected(false);
    if (panel) panel->showOrHideSiftViewWithType(button->tag(), false);
  }
  configSiftButtonStatus();
}

void CommodityListController::refreshTableView() {
  // Pending requests are cancelled first, so that a page for the old criteria does not arrive
  // while the delayed reload is waiting.
  cancelRequestsOfScreen(*this);
  paging_.reload(kReloadDelay);
}

// ---- favourite

void CommodityListController::collectionBtnClick() {
  // The category stays unset for a basictype other than 1, 0 or 2, which map to 1, 3 and 5, and
  // the request is still sent.
  std::optional<long long> category;
  if (isSet(model->basictype)) {
    switch (model->basictype.intValue()) {
      case 1: category = 1; break;
      case 0: category = 3; break;
      case 2: category = 5; break;
      default: break;
    }
  }
  auto request = NetRestDoBaseModel::create<NetCollectionCreatInfoModel>();
  const auto record = NetCollectionCreatInfoModel::getCollectionParaInfo(model);
  startScreenRequest(
      *this, request, [&](auto success, auto failure) { request->getDataWithParaInfo(record, category, success, failure); },
      [](CommodityListController& screen, const auto& request) {
        // The item is looked up again when the reply arrives, as the bar may have changed
        // meanwhile. Disabling it prevents a second tap on an offer list already kept.
        if (auto item = screen.navigationItem()->rightBarButtonItem()) {
          item->setImage(ui::Image::imageNamed("CollectionButton_Seleted")->imageWithRenderingMode(
              ui::ImageRenderingMode::AlwaysOriginal));
          item->setEnabled(false);
        }
        UIKitHelper::showWarningTopAlertNavViewOfMessage(request->replyNote("您已收藏过了"), kWarningSeconds);
      });
}

// ---- rows

long CommodityListController::numberOfRowsInSection(ui::TableView&, long) {
  return static_cast<long>(listArray.size());
}

std::shared_ptr<ui::TableViewCell> CommodityListController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                  ui::IndexPath indexPath) {
  // The cast turns a negative row into a huge number, so the single upper bound check below covers
  // both ends.
  const auto row = static_cast<std::size_t>(indexPath.row);
  // listArray can be cleared before the table reloads, so a row the table still knows may be gone;
  // it then gets an empty cell here and height 0 below.
  if (row >= listArray.size() || !listArray[row]) return std::make_shared<ui::TableViewCell>();
  return listArray[row]->tableView(table, true);
}

double CommodityListController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  const auto row = static_cast<std::size_t>(indexPath.row);
  return row < listArray.size() && listArray[row] ? listArray[row]->heightOfCell : 0;
}

void CommodityListController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  platform::outside::Analytics::shared()->event("kUMGameListCellClick");
  const auto row = static_cast<std::size_t>(indexPath.row);
  auto offer = row < listArray.size() && listArray[row] ? listArray[row]->model.get() : nullptr;
  // -1 stands for a row without an offer and, like a kind other than 0, 1 or 2, ends in the
  // warning.
  const long long kind = offer ? offer->BizofferBasicType.intValue() : -1;
  if (kind == 0 || kind == 1 || kind == 2) {
    pushCommodityDetail(*this, offer);
  } else {
    UIKitHelper::showWarningTopAlertNavViewOfMessage("暂不支持该物品交易", kWarningSeconds);
  }
  table.reloadData();
}

void CommodityListController::scrollTopClick() {
  auto table = tableView.lock();
  // With no rows there is no row 0 to scroll to.
  if (!table || listArray.empty()) return;
  table->scrollToRowAtIndexPath(ui::IndexPath::indexPathForRow(0, 0), ui::TableViewScrollPosition::Top, true);
}

void CommodityListController::scrollViewDidScroll(ui::ScrollView& scrollView) {
  auto top = scrollTopButton.lock();
  if (!top) return;
  // With content 3000 high the button fades in once the offset passes 1500 and fades out again at
  // 1500 or less. This changes only its alpha; pageArrived sets the hidden flag, and both must
  // allow it for the button to be seen.
  if (scrollView.contentOffset().y > scrollView.contentSize().height / 2 && !listArray.empty()) {
    ui::View::animateWithDuration(0.25, [top] { top->setAlpha(1); });
  } else if (top->alpha() != 0) {
    ui::View::animateWithDuration(0.25, [top] { top->setAlpha(0); });
  }
}

}  // namespace vorn
