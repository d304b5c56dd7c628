/*
 * Loads and shows the offers that match one criteria record, and lets the bar, the filter panel
 * and the search field change that record. The record in searchModel is shared: the panel and the
 * keyword search write to it, and searchData reads it for each request. A load runs from the
 * refresh header or footer through refresh or loadMore to searchData, then searchArrived, dataArr
 * and the table's reload, which moves the offset on for the next page. paging_ stands between
 * these steps and decides whether a load may begin and whether its reply still counts. viewDidLoad
 * must therefore bind it before it starts the first load.
 */
#include "search/results/SearchDetailViewController.h"

#include "foundation/app/HandOver.h"
#include "foundation/kit/UIKitHelper.h"
#include "foundation/widgets/BaseTapTableView.h"
#include "foundation/widgets/CommodityListCellConfig.h"
#include "net/ScreenRequests.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "platform/core/Json.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "search/results/CommodityDetailScreen.h"
#include "search/NetSearchModel.h"
#include "search/results/SearchFieldIcon.h"
#include "search/filters/SearchOrderDetail2View.h"
#include "search/records/SearchDataModel.h"
#include "search/records/SearchResultTermModel.h"
#include "storefront/requests/NetCollectionCreatInfoModel.h"
#include "store/DBManger.h"

namespace vorn {

namespace {

using platform::Value;


bool isCriterionSet(const Value& value) { return SearchDataModel::isChosen(value); }

// Spaces alone count as no words: "" and "   " give false, " a" gives true. A tab or a full-width
// space does count as a word.
bool hasSearchWords(const std::string& text) { return text.find_first_not_of(' ') != std::string::npos; }

// Trading modes the app can trade: guarantee, consignment and account trades.
bool isTradable(const Value& serviceType) {
  // A missing mode is turned away before intValue is asked, so it cannot pass as one of the
  // numbers below.
  if (serviceType.isNilOrNull()) return false;
  const long long mode = serviceType.intValue();
  return mode == 1 || mode == 2 || mode == 5;
}

}  // namespace

// The views are held weakly here and may outlive the screen if something else keeps them, so each
// link back to the screen is cut first. Each lock is tested because a screen whose view never
// loaded has none of them.
SearchDetailViewController::~SearchDetailViewController() {
  if (auto panel = searchOrderView.lock()) {
    panel->setDelegate(nullptr);
    if (panel->view2) panel->view2->cancelRequests();
  }
  if (auto table = tableView.lock()) {
    table->setDelegate(nullptr);
    table->setDataSource(nullptr);
    table->refreshHandle = nullptr;
  }
  if (auto field = searchTextField.lock()) field->setDelegate(nullptr);
  // The criteria outlive the screen in the history and the opener: they keep no field of it.
  if (searchModel) searchModel->searchField.reset();
}

// Used for both favourites and footprints, so the two file the same goods alike. A missing kind is
// treated like 0 and gives 3; a kind without a case of its own, such as 14, falls through to 7.
long long SearchDetailViewController::categoryIdOfBasicType(const Value& basicType) {
  if (basicType.isNilOrNull()) return 3;
  switch (basicType.intValue()) {
    case 1: return 1;
    case 0: return 3;
    case 2: return 5;
    default: return 7;
  }
}

// ---- the scene

void SearchDetailViewController::loadView() {
  // The base call goes first because view() is used right after it, to read the height and to take
  // the subviews.
  BaseViewController::loadView();
  const double width = ui::screenWidth();
  const double height = view()->bounds().height();

  auto bar = std::make_shared<ui::View>(ui::Rect{0, 0, width, kBarHeight});
  bar->setName("operationView");
  bar->setBackgroundColor(ui::Color::whiteColor());
  view()->addSubview(bar);
  // The members are weak and the view tree owns the views, so each view has to be added to a
  // parent before its local pointer goes away.
  operationView = bar;
  const char* titles[] = {"游戏", "默认排序", "筛选"};
  // Pointers to the weak members let one loop build all three buttons and still fill the named
  // fields, in the same order as the titles.
  std::weak_ptr<ui::Button>* buttons[] = {&orderBtn0, &orderBtn1, &orderBtn2};
  std::weak_ptr<ui::Label>* labels[] = {&orderTitle0, &orderTitle1, &orderTitle2};
  std::weak_ptr<ui::ImageView>* images[] = {&orderImage0, &orderImage1, &orderImage2};
  for (long i = 0; i < 3; ++i) {
    const double x = width / 3 * static_cast<double>(i);
    auto button = std::make_shared<ui::Button>(ui::Rect{x, 0, width / 3, kBarHeight});
    button->setName("orderBtn" + std::to_string(i));
    // The tags run 200, 201, 202. orderBtnClick and closeCurrentSearchOrderView subtract
    // kFirstOrderTag to get the panel page 0, 1 or 2, so tag order and page order must stay the
    // same.
    button->setTag(kFirstOrderTag + i);
    bar->addSubview(button);
    // The label and the arrow lie on the button: a tap on them is the button's.
    auto label = std::make_shared<ui::Label>(ui::Rect{0, 0, width / 3 - 20, kBarHeight});
    label->setName("orderTitle" + std::to_string(i));
    label->setText(titles[i]);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::systemFontOfSize(14));
    label->setUserInteractionEnabled(false);
    if (i == 1) label->setTag(SearchOrderView::kSortLabelTag);
    button->addSubview(label);
    // On a 375 wide screen each button is 125 wide, the label takes 105 and the arrow starts at
    // 105. With 16 above and 8 of its own height, 16 remain below in the 40 high bar.
    auto arrow = std::make_shared<ui::ImageView>(ui::Rect{width / 3 - 20, 16, 8, 8});
    arrow->setName("orderImage" + std::to_string(i));
    arrow->setUserInteractionEnabled(false);
    button->addSubview(arrow);
    *buttons[i] = button;
    *labels[i] = label;
    *images[i] = arrow;
  }

  // Starts below the bar and takes the rest of the height. The flexible size keeps it fitting when
  // the view is resized after loading.
  auto table = std::make_shared<BaseTapTableView>(ui::Rect{0, kBarHeight, width, height - kBarHeight});
  table->setName("tableView");
  table->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  view()->addSubview(table);
  tableView = table;

  // Added after the table so that it lies above the rows, 15 from the right edge and 70 from the
  // bottom.
  auto top = std::make_shared<ui::Button>(ui::Rect{width - 55, height - 110, 40, 40});
  top->setName("scrollTopButton");
  top->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin | ui::Autoresizing::FlexibleTopMargin);
  top->setImage(ui::Image::imageNamed("scrollTopButton"));
  view()->addSubview(top);
  scrollTopButton = top;

  // Covers the same area as the table and is added last, so an open page lies over the rows and
  // the scroll button while the bar above stays free for taps.
  auto panel = std::make_shared<SearchOrderView>(ui::Rect{0, kBarHeight, width, height - kBarHeight});
  panel->setName("searchOrderView");
  panel->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  view()->addSubview(panel);
  // Called by hand because the panel is built in code and no nib loader does it.
  panel->awakeFromNib();
  searchOrderView = panel;

  // A first frame from the standard bar height; viewWillAppear sets it again from the real bar. It
  // leaves 5 above the field and 7 below.
  auto field = std::make_shared<ui::TextField>(ui::Rect{0, 5, width, ui::NavigationBar::kHeight - 12});
  field->setName("searchTextField");
  field->setPlaceholder("搜索游戏/商品");
  field->setBorderStyle(ui::TextBorderStyle::RoundedRect);
  field->setReturnKeyType(ui::ReturnKeyType::Search);
  navigationItem()->setTitleView(field);
  searchTextField = field;
}

void SearchDetailViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // An opener that set no criteria gets an empty record, so the methods that run later can use
  // searchModel without a null test.
  if (!searchModel) searchModel = std::make_shared<SearchDataModel>();
  auto self = shared(this);
  dataArr.clear();
  auto table = tableView.lock();
  if (auto top = scrollTopButton.lock()) {
    // Stays hidden until searchArrived has rows to scroll.
    top->setHidden(true);
    top->addTarget(this, &SearchDetailViewController::scrollTopClick, ui::ControlEvent::TouchUpInside);
  }
  for (const auto& button : orderButtons())
    button->addTarget(this, &SearchDetailViewController::orderBtnClick, ui::ControlEvent::TouchUpInside);
  configOrderButtonStatus();
  if (table) {
    table->setTableFooterView(std::make_shared<ui::View>(ui::Rect{0, 0, ui::screenWidth(), 0.1}));
    table->setDelegate(self);
    table->setDataSource(self);
  }

  auto panel = searchOrderView.lock();
  auto field = searchTextField.lock();
  if (panel) panel->setDelegate(self);
  // The record now refers to this screen's field, which is why the destructor resets it and why
  // the copy for the history drops it.
  searchModel->searchField = field;
  if (field) {
    field->setText(searchModel->keyword.stringValue());
    field->setDelegate(self);
    showSearchIcon(*field);
  }
  if (panel) {
    panel->setSearchModel(searchModel);
    panel->setGoodType(searchModel->BasicType.intValue());
  }
  view()->setClipsToBounds(true);

  // Paging: 15 a page; after each reload the criteria ask for the page after the rows shown.
  searchModel->limit = kPageSize;
  // The table keeps these blocks and the screen's view keeps the table, so a strong pointer here
  // would be a cycle that never frees the screen. The cast back is sound because the pointer came
  // from this very object.
  std::weak_ptr<ui::ViewController> weak = ViewController::weak_from_this();
  if (table) {
    table->setRefreshHeader(ui::RefreshHeader::headerWithRefreshingBlock([weak] {
      if (auto screen = std::static_pointer_cast<SearchDetailViewController>(weak.lock())) screen->refresh();
    }));
    table->setRefreshFooter(ui::RefreshFooter::footerWithRefreshingBlock([weak] {
      if (auto screen = std::static_pointer_cast<SearchDetailViewController>(weak.lock())) screen->loadMore();
    }));
    // Passes the number of rows on hand to setOffset, for example 30 after two full pages. Changes
    // to dataArr must therefore be followed by a reload of the table, or the next pull-up asks
    // from an old count.
    table->refreshHandle = [weak] {
      auto screen = std::static_pointer_cast<SearchDetailViewController>(weak.lock());
      if (screen && screen->searchModel) screen->searchModel->setOffset(static_cast<long long>(screen->dataArr.size()));
    };
  }
  // Gives the pager what it needs to judge a load: the two flags, the table, the criteria as they
  // stand now and a way to cancel the running search. Plain this is enough in the two lambdas
  // because paging_ is a member of the screen.
  paging_.bind(
      isRefreshing, isLoadMore, table, [this] { return sentCriteria(); },
      [this] {
        if (auto request = search_.lock()) request->cancleOperation();
      });

  // A browse shows the game's name in place of the search field and fills the game chooser from
  // the cached list. A keyword search gets its games from the terms of each first-page reply
  // instead.
  if (!isSearch) {
    navigationItem()->setTitleView(nullptr);
    setTitle(searchModel->GameName.stringValue());
    auto db = DBManger::shareDBManager();
    if (db->gameListCount() > 0) {
      db->getAllGameListData([this](DBManger::GameListRecords games) { setupSearchGameListWithTerms(games); }, [] {});
    }
  }
  if (panel && panel->view2) panel->view2->configUIWithSerarchModel(searchModel);
  // The first load takes the same path as a pull-down, through the header's block to refresh. It
  // comes last because that path uses the pager, the page size and the criteria set up above.
  if (table && table->refreshHeader()) table->refreshHeader()->beginRefreshing();
}

void SearchDetailViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  double barHeight = ui::NavigationBar::kHeight;
  if (auto nav = navigationController()) barHeight = nav->navigationBar()->bounds().height();
  if (auto field = searchTextField.lock()) field->setFrame({0, 5, ui::screenWidth(), barHeight - 12});
  navigationBarline()->setHidden(true);
}

// Leaves out buttons that are gone, so a position in the result need not be the button's number.
// Callers that need the number take it from the tag.
std::vector<std::shared_ptr<ui::Button>> SearchDetailViewController::orderButtons() const {
  std::vector<std::shared_ptr<ui::Button>> buttons;
  for (const auto& weak : {orderBtn0, orderBtn1, orderBtn2}) {
    if (auto button = weak.lock()) buttons.push_back(button);
  }
  return buttons;
}

void SearchDetailViewController::resignSearchField() {
  if (auto field = searchTextField.lock()) field->resignFirstResponder();
}

// ---- the filter panel

void SearchDetailViewController::orderBtnClick(ui::Button& button) {
  resignSearchField();
  auto panel = searchOrderView.lock();
  // A tap during the panel's animation is dropped before any button changes, so the selected
  // button and the page shown cannot drift apart.
  if (!panel || panel->isAnimating) return;
  // Read before the loop below, which deselects this button too. Tapping the sort button (tag 201)
  // while it is selected gives false and closes page 1; tapping it while another is selected opens
  // page 1.
  const bool open = !button.isSelected();
  for (const auto& other : orderButtons()) other->setSelected(false);
  button.setSelected(open);
  configOrderButtonStatus();
  panel->showOrHideSearchOrderViewWithOrderType(button.tag() - kFirstOrderTag, open);
}

// The panel calls this as its delegate. Deselecting before the repaint below is what turns the
// title and arrow back to their closed look.
void SearchDetailViewController::closeCurrentSearchOrderView() {
  auto panel = searchOrderView.lock();
  for (const auto& button : orderButtons()) {
    if (!button->isSelected()) continue;
    button->setSelected(false);
    if (panel) panel->showOrHideSearchOrderViewWithOrderType(button->tag() - kFirstOrderTag, false);
  }
  configOrderButtonStatus();
}

// Paints from the buttons' selected state and keeps none of its own, so it has to be called after
// each change of that state. It pairs button, label and arrow by index, and a button that is gone
// counts as closed.
void SearchDetailViewController::configOrderButtonStatus() {
  const std::weak_ptr<ui::Label> labels[] = {orderTitle0, orderTitle1, orderTitle2};
  const std::weak_ptr<ui::ImageView> images[] = {orderImage0, orderImage1, orderImage2};
  const std::weak_ptr<ui::Button> buttons[] = {orderBtn0, orderBtn1, orderBtn2};
  for (std::size_t i = 0; i < 3; ++i) {
    auto button = buttons[i].lock();
    const bool selected = button && button->isSelected();
    if (auto label = labels[i].lock())
      label->setTextColor(selected ? ui::Color::rgb255(255, 102, 0) : ui::Color::colorWithWhite(106 / 255.0));
    if (auto image = images[i].lock())
      image->setImage(ui::Image::imageNamed(selected ? "up_triangleSeleted" : "down_triangle"));
  }
}

// The panel may have changed the criteria, so requests under way are cancelled before the reload
// is planned. In a browse the title follows the game, which may be a different one now.
void SearchDetailViewController::tableViewBeginRefreshing() {
  cancelRequestsOfScreen(*this);
  if (!isSearch && searchModel) setTitle(searchModel->GameName.stringValue());
  paging_.reload(kReloadDelay);
}

// ---- paging

void SearchDetailViewController::refresh() {
  // When the pager refuses, the offset must stay as it is, since the load under way or the next
  // pull-up depends on it.
  if (!paging_.beginPullDown()) return;
  // The last reload moved the offset past the rows shown. Going back to 1 is also what makes
  // searchData mark the request as a first page.
  searchModel->setOffset(1);
  searchData();
}

// Sets no offset, as refreshHandle already did so after the last reload.
void SearchDetailViewController::loadMore() {
  if (paging_.beginLoadMore()) searchData();
}

void SearchDetailViewController::endRefreshing() { paging_.end(); }

void SearchDetailViewController::searchKeyword(const std::string& text) {
  searchModel->setKeyword(text);
  paging_.reload();
}

// Built by the same call that makes the request body, so the comparison covers just what the
// server is sent. The offset is taken out because it differs from page to page, and two pages of
// one search must compare as equal. Without criteria the value is nil.
Value SearchDetailViewController::sentCriteria() const {
  if (!searchModel) return Value();
  platform::Json body = NetSearchModel::getParaInfoWithSearchModel(searchModel).json();
  if (body.is_object()) body.erase("offset");
  return Value(body);
}

void SearchDetailViewController::configCollectionItem() {
  auto user = NetCenter::defaultCenter()->loginUser();
  const auto& criteria = *searchModel;
  // Game, area and server must all be chosen, the kind must be given and not be 14, and the user
  // must be logged in. If one of these fails, an earlier button is removed.
  const bool offered = isCriterionSet(criteria.GameId) && isCriterionSet(criteria.GameAreaId) && isCriterionSet(criteria.GameServerId) &&
                       !criteria.BasicType.isNilOrNull() && criteria.BasicType.intValue() != 14 && user &&
                       user->isLogin;
  if (!offered) {
    navigationItem()->setRightBarButtonItem(nullptr);
    return;
  }
  // The original rendering mode keeps the picture's own colours instead of the bar's tint.
  auto image = ui::Image::imageNamed("CollectionButton_Normal")->imageWithRenderingMode(
      ui::ImageRenderingMode::AlwaysOriginal);
  // A new item each time replaces one that collectionBtnClick may have disabled, since the
  // criteria may now name another game.
  auto item = ui::BarButtonItem::withImage(image, ui::BarButtonItemStyle::Plain);
  item->setName("collectionItem");
  item->setTarget(this, &SearchDetailViewController::collectionBtnClick);
  navigationItem()->setRightBarButtonItem(item);
}

void SearchDetailViewController::searchData() {
  if (isSearch) configCollectionItem();
  auto request = NetRestDoBaseModel::create<NetSearchModel>();
  request->view = view();
  // Held weakly: the pager's cancel callback can reach the search while it runs, and finds nothing
  // once the request is gone.
  search_ = request;
  // Taken before the request starts and copied into both callbacks, so that each reply is judged
  // by the state in which it was asked, not by the state in which it comes.
  const auto ask = paging_.asked(searchModel->offset == 1);
  startScreenRequest(
      *this, request, request->getParaInfoWithSearchModel(searchModel),
      [ask](SearchDetailViewController& screen, const auto& request) {
        if (screen.paging_.counts(ask)) screen.searchArrived(request, ask);
      },
      [ask](SearchDetailViewController& screen) {
        // A request that no longer counts leaves before endRefreshing; otherwise it would end the
        // indicator of the newer load.
        if (!screen.paging_.counts(ask)) return;
        screen.endRefreshing();
        // A failure clears the rows just when the pager says so for this ask; otherwise the rows
        // already shown stay.
        if (!screen.paging_.failed(ask)) return;
        screen.dataArr.clear();
        if (auto table = screen.tableView.lock()) table->reloadData();
      });
}

void SearchDetailViewController::searchArrived(const std::shared_ptr<NetSearchModel>& request,
                                               const ListPaging::Ask& ask) {
  // Ends the load before looking at the result, so a reply without one also frees the pager. Such
  // a reply leaves the rows as they were.
  endRefreshing();
  auto result = request->resultModel;
  if (result) {
    paging_.shown(ask);
    // A first page replaces the rows and a further page adds to them. Both use the insert below,
    // which is why the old rows are cleared here: 15 rows and a second full page make 30.
    if (ask.firstPage) {
      dataArr.clear();
      if (isSearch) setupSearchGameListWithTerms(result->facetModel ? result->facetModel->terms : Games{});
    }
    // What was searched is stored on a later turn, as this reply found the criteria; once per
    // search: a further page searches the same.
    if (ask.firstPage) {
      // A copy, because the panel may write to the shared record before the posted step runs.
      auto criteria = std::make_shared<SearchDataModel>(*searchModel);
      criteria->searchField.reset();
      criteria->offset = 1;  // the page this reply brought, whatever the list asks next
      std::weak_ptr<ui::ViewController> weak = ViewController::weak_from_this();
      // The request is captured so that its result is still there on the later turn. The screen is
      // captured weakly, and if it has gone by then nothing is stored.
      platform::RunLoop::main().post([weak, request, criteria] {
        auto screen = std::static_pointer_cast<SearchDetailViewController>(weak.lock());
        if (screen) screen->setSearchCacheAndGameListWithNetModel(request, criteria);
      });
    }
    auto top = scrollTopButton.lock();
    if (top) top->setHidden(false);
    const Rows rows = result->list.value_or(Rows{});
    // Holds for a missing list as well as an empty one, and for further pages as well as the
    // first.
    if (rows.empty()) {
      if (top) top->setHidden(true);
      UIKitHelper::showWarningTopAlertNavViewOfMessage("暂无相关商品信息", kWarningSeconds);
    }
    dataArr.insert(dataArr.end(), rows.begin(), rows.end());
  }
  // Also runs refreshHandle, which sets the offset for the next pull-up from the new row count.
  if (auto table = tableView.lock()) table->reloadData();
}

void SearchDetailViewController::setSearchCacheAndGameListWithNetModel(const std::shared_ptr<NetSearchModel>& request,
                                                                       const std::shared_ptr<SearchDataModel>& criteria) {
  auto db = DBManger::shareDBManager();
  // The history takes a keyword search that has a game name or a keyword. A browse, or a search by
  // other criteria alone, goes to the footprints.
  if (isSearch && (isCriterionSet(criteria->GameName) || isCriterionSet(criteria->keyword))) {
    db->saveSearchHistoryWith(criteria);
  } else {
    cacheFootprintOf(criteria);
  }
  // The rest fills the game chooser of a browse; a keyword search had its chooser filled in
  // searchArrived.
  if (criteria->offset != 1 || isSearch) return;
  auto panel = searchOrderView.lock();
  // Games already there are kept. This step matters when the cached list was still empty as the
  // screen opened: the list is tried again, and failing that the reply's own terms are used.
  if (!panel || !panel->view2 || !panel->view2->gameArr.empty()) return;
  if (db->gameListCount() > 0) {
    db->getAllGameListData([this](DBManger::GameListRecords games) { setupSearchGameListWithTerms(games); }, [] {});
  } else if (request->resultModel && request->resultModel->facetModel) {
    setupSearchGameListWithTerms(request->resultModel->facetModel->terms);
  }
}

// Uses the live criteria as they stand at the call, while the step after a reply passes its copy.
void SearchDetailViewController::cacheFootprint() { cacheFootprintOf(searchModel); }

void SearchDetailViewController::cacheFootprintOf(const std::shared_ptr<SearchDataModel>& criteria) {
  if (!criteria) return;
  DBManger::shareDBManager()->cacheZujiWith(NetCollectionCreatInfoModel::getCollectionParaInfoWithSearchModel(criteria),
                                            categoryIdOfBasicType(criteria->BasicType));
}

void SearchDetailViewController::setupSearchGameListWithTerms(const Games& terms) {
  auto panel = searchOrderView.lock();
  // An empty list changes nothing, so a reply without terms does not wipe the games already
  // offered.
  if (terms.empty() || !panel || !panel->view2) return;
  panel->view2->gameArr = panel->view2->codeGameArrDataWith(terms);
  // With no game chosen the chooser goes to its game level. With one chosen its level is left
  // alone, so new games do not throw the user back from a later step.
  if (!isCriterionSet(searchModel->GameId)) panel->view2->setType(SearchOrderDetail2View::kGameLevel);
}

std::shared_ptr<SearchResultTermModel> SearchDetailViewController::returnSearchResultTermModelWithGameId(
    const Value& gameId, const Value& gameName) const {
  auto term = std::make_shared<SearchResultTermModel>();
  term->Id = gameId;
  term->Name = gameName;
  return term;
}

// ---- favourite

void SearchDetailViewController::collectionBtnClick() {
  auto request = NetRestDoBaseModel::create<NetCollectionCreatInfoModel>();
  request->view = view();
  // Record and category are read at the tap, so both describe the same criteria whatever changes
  // before the reply.
  const auto record = NetCollectionCreatInfoModel::getCollectionParaInfoWithSearchModel(searchModel);
  const auto categoryId = categoryIdOfBasicType(searchModel->BasicType);
  // The first lambda captures the locals by reference, so it has to run before this method
  // returns. The reply handler captures nothing and gets the screen and request as arguments.
  startScreenRequest(
      *this, request,
      [&](auto success, auto failure) { request->getDataWithParaInfo(record, categoryId, success, failure); },
      [](SearchDetailViewController& screen, const auto& request) {
        // A reply means the game is a favourite now, or was one already (a refusal without a
        // reason says so): either way the button shows it kept and takes no second tap.
        if (auto item = screen.navigationItem()->rightBarButtonItem()) {
          item->setImage(ui::Image::imageNamed("CollectionButton_Seleted")->imageWithRenderingMode(
              ui::ImageRenderingMode::AlwaysOriginal));
          item->setEnabled(false);
        }
        UIKitHelper::showWarningTopAlertNavViewOfMessage(request->replyNote("您已收藏过了"), kWarningSeconds);
      });
}

// ---- rows

long SearchDetailViewController::numberOfRowsInSection(ui::TableView&, long) { return static_cast<long>(dataArr.size()); }

// The row entry builds its own cell, so kinds of rows can differ without a change here. A row out
// of range or without an entry gets a blank cell, to which heightForRowAtIndexPath gives height 0.
std::shared_ptr<ui::TableViewCell> SearchDetailViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                     ui::IndexPath indexPath) {
  const auto row = static_cast<std::size_t>(indexPath.row);
  if (row >= dataArr.size() || !dataArr[row]) return std::make_shared<ui::TableViewCell>();
  return dataArr[row]->tableView(table, true);
}

double SearchDetailViewController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  const auto row = static_cast<std::size_t>(indexPath.row);
  return row < dataArr.size() && dataArr[row] ? dataArr[row]->heightOfCell : 0;
}

void SearchDetailViewController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  resignSearchField();
  const auto row = static_cast<std::size_t>(indexPath.row);
  auto offer = row < dataArr.size() && dataArr[row] ? dataArr[row]->model.get() : nullptr;
  // Mode 2 opens the detail, for example; mode 3, a missing mode or a missing offer shows the
  // notice instead.
  if (offer && isTradable(offer->ServiceType)) {
    auto detail = UIKitHelper::getMainStoryBoard()->instantiateViewControllerWithIdentifier("CommodityDetailViewController");
    // The offer is handed over before the push, so the detail screen has it by the time it
    // appears.
    if (auto receiver = handOverTo<CommodityDetailScreen>(detail)) receiver->setDetailModel(offer);
    if (auto nav = navigationController(); nav && detail) nav->pushViewController(detail, true);
  } else {
    UIKitHelper::showWarningTopAlertNavViewOfMessage("暂不支持该物品交易", kWarningSeconds);
  }
  // Reloading drops the highlight of the tapped row. The row count is unchanged, so the next
  // page's offset is too.
  table.reloadData();
}

void SearchDetailViewController::scrollTopClick() {
  auto table = tableView.lock();
  // Without rows there is no row 0 to scroll to.
  if (!table || dataArr.empty()) return;
  table->scrollToRowAtIndexPath(ui::IndexPath::indexPathForRow(0, 0), ui::TableViewScrollPosition::Top, true);
}

void SearchDetailViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
  auto top = scrollTopButton.lock();
  if (!top) return;
  // With content 3000 high the button fades in once the offset passes 1500. Alpha follows the
  // position, while hidden follows whether there are rows, so both must allow the button before it
  // is seen.
  if (scrollView.contentOffset().y > scrollView.contentSize().height / 2) {
    ui::View::animateWithDuration(0.25, [top] { top->setAlpha(1); });
  } else if (top->alpha() != 0) {
    ui::View::animateWithDuration(0.25, [top] { top->setAlpha(0); });
  }
}

void SearchDetailViewController::scrollViewDidEndDecelerating(ui::ScrollView&) { resignSearchField(); }

// The keyboard closes even for blank text, but a blank text leaves criteria and rows untouched.
// Other text is searched as typed, with any spaces around it.
bool SearchDetailViewController::textFieldShouldReturn(ui::TextField& textField) {
  textField.resignFirstResponder();
  const std::string text = textField.text();
  if (!hasSearchWords(text)) return false;
  searchKeyword(text);
  return true;
}

}  // namespace vorn
