/*
 * Shows the user's total score and the list of score changes, with pull-down to reload and pull-up
 * for more. Rows kept from an earlier load are shown first, then viewDidLoad starts a refresh. Two
 * flags steer the loading: isRefreshing makes the answer replace the rows, loadMore makes it
 * append, and each pull gives way while the other's load is running. Every way out of a detail
 * load passes through endRefresh, which clears both flags and stops both spinners; a path that
 * missed it would block further loading. The total is fetched apart from this and does not touch
 * the flags.
 */
#include "me/history/ScoreViewController.h"

#include "foundation/DateHelper.h"
#include "foundation/HandleHelp.h"
#include "foundation/app/LeftBarbutttonItem.h"
#include "foundation/kit/UIKitHelper.h"
#include "me/history/ScoreDetailCell.h"
#include "me/requests/CreditViewModel.h"
#include "me/requests/NetGetScoreModel.h"
#include "me/requests/NetScoreDetailModel.h"
#include "net/ScreenRequests.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "platform/core/UserDefaults.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/Storyboard.h"

namespace vorn {

namespace {

std::string userToken() {
  auto user = NetCenter::defaultCenter()->loginUser();
  // Without a login the requests go out with an empty token.
  return user ? user->Token : std::string();
}

void warn(const std::string& text) { UIKitHelper::showWarningTopAlertNavViewOfMessage(text, 2.0); }

}  // namespace

void ScoreViewController::loadView() {
  BaseViewController::loadView();
  const double width = view()->bounds().width();
  auto head = std::make_shared<ui::View>(ui::Rect{0, 0, width, 90});
  head->setName("headView");
  head->setClipsToBounds(true);
  auto total = std::make_shared<ui::Label>(ui::Rect{0, 20, width, 40});
  total->setName("allCreditLabel");
  head->addSubview(total);
  auto table = std::make_shared<ui::TableView>(ui::Rect{0, 90, width, view()->bounds().height() - 90});
  table->setName("tableView");
  table->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  table->registerCellFactory(ScoreDetailCell::kIdentifier, [](const std::string&) { return std::make_shared<ScoreDetailCell>(); });
  view()->addSubview(head);
  view()->addSubview(table);
  headView = head;
  allCreditLabel = total;
  tableView = table;
}

void ScoreViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  platform::outside::Analytics::shared()->event("kUMUserScoreDetail");
  navigationItem()->setTitle("集分明细");
  view()->setBackgroundColor(ui::Color::rgb255(255, 102, 0));
  auto table = tableView.lock();
  auto self = shared(this);
  table->setDataSource(self);
  table->setDelegate(self);
  table->setTableFooterView(std::make_shared<ui::View>(ui::Rect{0, 0, table->bounds().width(), 0.001}));
  // The header must exist before beginRefreshing is called on it below, and the kept rows are
  // loaded in between so that the list has content while the request runs.
  creatRefresh();
  configScoreData();
  table->refreshHeader()->beginRefreshing();
  // The last saved total stands here until loadUserAllScore answers.
  if (auto label = allCreditLabel.lock()) label->setText(CreditViewModel::getScore());
  // With the standard back button hidden, an item of its own leads back through backClick.
  if (navigationItem()->hidesBackButton()) {
    auto item = std::make_shared<LeftBarbutttonItem>();
    item->initWithTittle("", this, &ScoreViewController::backClick);
    navigationItem()->setLeftBarButtonItem(item);
  }
}

void ScoreViewController::configScoreData() {
  dataArray.clear();
  const platform::Value kept = platform::UserDefaults::standard()->dictionaryForKey(NetScoreDetailModel::kCacheKey);
  auto user = NetCenter::defaultCenter()->loginUser();
  // Kept rows are shown only to the user they were saved for; after a change of login they are
  // passed over and the list starts empty.
  if (kept.isNil() || !user || kept["UserID"].stringValue() != user->UserID) return;
  dataArray = ScoreDetailModel::modelsWithArray(kept["BizResult"]);
  if (auto table = tableView.lock()) table->reloadData();
}

void ScoreViewController::creatRefresh() {
  auto table = tableView.lock();
  // The table holds these blocks and the screen's view holds the table, so a strong reference
  // would close a circle and keep the screen alive.
  std::weak_ptr<ScoreViewController> weakSelf = shared(this);
  table->setRefreshHeader(ui::RefreshHeader::headerWithRefreshingBlock([weakSelf] {
    if (auto self = weakSelf.lock()) self->pullDown();
  }));
  table->setRefreshFooter(ui::RefreshFooter::footerWithRefreshingBlock([weakSelf] {
    if (auto self = weakSelf.lock()) self->pullUp();
  }));
}

void ScoreViewController::pullDown() {
  // A load of more rows is running: the header's spinner is stopped at once and the flags stay
  // with that load. A second pull during a refresh just returns, as the running refresh will stop
  // the spinner.
  if (loadMore) {
    if (auto table = tableView.lock()) table->refreshHeader()->endRefreshing();
    return;
  }
  if (isRefreshing) return;
  isRefreshing = true;
  loadUserAllScore();
  loadScoreDetailWithDate(DateHelper::timeStrForOrderTime(platform::Date::now()));
}

void ScoreViewController::pullUp() {
  if (isRefreshing) {
    if (auto table = tableView.lock()) table->refreshFooter()->endRefreshing();
    return;
  }
  if (loadMore) return;
  loadMore = true;
  // There is no last row to continue from, and back() on an empty list is undefined. endRefresh is
  // needed because loadMore is already set.
  if (dataArray.empty()) {
    endRefresh();
    return;
  }
  // The last row's time, as the service sent it, tells the request where to continue, so the order
  // of dataArray matters: sorting it otherwise would change what is asked for.
  loadScoreDetailWithDate(dataArray.back()->ScoreChangeDateTime.stringValue());
}

void ScoreViewController::endRefresh() {
  isRefreshing = false;
  loadMore = false;
  if (auto table = tableView.lock()) {
    if (auto header = table->refreshHeader()) header->endRefreshing();
    if (auto footer = table->refreshFooter()) footer->endRefreshing();
  }
}

void ScoreViewController::loadUserAllScore() {
  auto request = NetRestDoBaseModel::create<NetGetScoreModel>();
  request->ReTryCount = 1;
  request->pamaToken = userToken();
  startScreenRequest(
      *this, request, request->getParament(),
      [](ScoreViewController& self, const auto& request) {
        // No score in the answer: the service's own message is shown, and the old total stays both
        // on the label and in the store.
        if (request->score.isNil()) {
          warn(request->FeedBackResult.stringValue());
          return;
        }
        CreditViewModel::saveScore(request->score);
        if (auto label = self.allCreditLabel.lock()) label->setText(request->score.stringValue());
      },
      [](ScoreViewController&) { warn("网络不给力，总集分获取失败"); });
}

void ScoreViewController::loadScoreDetailWithDate(const std::string& time) {
  if (!HandleHelp::connectedToNetwork()) {
    warn("网络无连接!");
    // The caller has already set its flag, so it has to be cleared here too, although no request
    // was sent.
    endRefresh();
    return;
  }
  auto request = NetRestDoBaseModel::create<NetScoreDetailModel>();
  request->pamaToken = userToken();
  startScreenRequest(
      *this, request, request->getParamentsWithDate(time),
      [](ScoreViewController& self, const auto& request) {
        if (!request->scoreArray.empty()) {
          // The old rows go only once new ones are there, so an empty answer or a failure leaves
          // the list as it was. The flag must be read before endRefresh clears it.
          if (self.isRefreshing) self.dataArray.clear();
          self.dataArray.insert(self.dataArray.end(), request->scoreArray.begin(), request->scoreArray.end());
          if (auto table = self.tableView.lock()) table->reloadData();
        }
        self.endRefresh();
      },
      [](ScoreViewController& self) {
        self.endRefresh();
        warn("网络超时!");
      });
}

void ScoreViewController::backClick() {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

long ScoreViewController::numberOfRowsInSection(ui::TableView&, long) { return static_cast<long>(dataArray.size()); }

std::shared_ptr<ui::TableViewCell> ScoreViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                              ui::IndexPath indexPath) {
  // at() throws past the end. The row count comes from the same array, so a change to dataArray
  // has to be followed by reloadData before the table asks for rows again.
  return ScoreDetailCell::returnCellWithTableView(tableView, dataArray.at(indexPath.row));
}

void registerScoreHistoryScenes() {
  ui::Storyboard::registerScene<ScoreViewController>("MyVorn", "ScoreViewController");
}

}  // namespace vorn
