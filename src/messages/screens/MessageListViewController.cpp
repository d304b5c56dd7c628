/*
 * Shows the stored messages of one category with the newest at the foot. A results controller
 * supplies the rows, and each message's category picks its cell, its height and what a tap opens.
 * A refresh marks the category read, fetches, reloads and scrolls to the last row; it runs when
 * the view loads and again on change notices from the store. The category has to be set before the
 * view loads, because the title and the fetch are taken from it then.
 */
#include "messages/screens/MessageListViewController.h"

#include <cmath>

#include "foundation/app/HandOver.h"
#include "foundation/kit/UIKitHelper.h"
#include "messages/records/MessageDataModel.h"
#include "messages/screens/MessageNewsEntries.h"
#include "messages/screens/MessageOrderAssistantCell.h"
#include "messages/screens/MessageSingleImageCell.h"
#include "messages/screens/MessageTextCell.h"
#include "account/records/UserUnlockModel.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "order/follow/records/OrderListDataModel.h"
#include "platform/core/Json.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/data/Context.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Storyboard.h"
#include "store/CoreDataManager.h"
#include "store/NewRemoteEntityItemModel.h"

namespace vorn {

namespace {

constexpr double kOrderMessageHeight = 160;
constexpr double kSingleNewsHeight = 230;
constexpr double kNewsEntryHeight = 80;
constexpr double kNewsCardFrameHeight = 67;

// A null result means the category has no title of its own; viewDidLoad then leaves the navigation
// title alone.
const char* titleOf(long long category) {
  switch (category) {
    case 1: return "资讯消息";
    case 2: return "订单消息";
    case 3: return "公告消息";
    case 4: return "活动消息";
    case 5: return "订单助手";
    default: return nullptr;
  }
}

std::optional<std::string> loginUserId() {
  auto user = NetCenter::defaultCenter()->loginUser();
  if (!user) return std::nullopt;
  return user->UserID;
}

ui::IndexPath toTable(platform::data::IndexPath path) { return ui::IndexPath::indexPathForRow(path.row, path.section); }

}  // namespace

// The observer is registered under this raw pointer, so it must go before the object does;
// observing_ stays false when the view never loaded, and then there is nothing to remove.
MessageListViewController::~MessageListViewController() {
  if (fetchResultsController_) fetchResultsController_->setDelegate({});
  if (observing_) platform::NotificationCenter::defaultCenter().removeObserver(this);
}

// Built on first use and then kept: the category and the logged-in user are read only at that
// moment, and later calls give the same controller whatever has changed since.
std::shared_ptr<platform::data::ResultsController> MessageListViewController::fetchResultsController() {
  if (!fetchResultsController_)
    fetchResultsController_ = CoreDataManager::shareManager()->getMessageDataModelFetchedResultsControllerWithCategory(
        messageCategory, loginUserId());
  return fetchResultsController_;
}

void MessageListViewController::loadView() {
  BaseViewController::loadView();
  auto table = std::make_shared<ui::TableView>(view()->bounds());
  table->setName("tableView");
  table->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  table->registerCellFactory(MessageTextCell::kIdentifier,
                             [](const std::string&) { return std::make_shared<MessageTextCell>(); });
  table->registerCellFactory(MessageOrderAssistantCell::kIdentifier,
                             [](const std::string&) { return std::make_shared<MessageOrderAssistantCell>(); });
  table->registerCellFactory(MessageSingleImageCell::kIdentifier,
                             [](const std::string&) { return std::make_shared<MessageSingleImageCell>(); });
  table->registerCellFactory(MessageMuiltItemsCell::kIdentifier,
                             [](const std::string&) { return std::make_shared<MessageMuiltItemsCell>(); });
  view()->addSubview(table);
  // tableView is weak: the superview keeps the table alive, which is why each use locks it first.
  tableView = table;
}

void MessageListViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  if (const char* title = titleOf(messageCategory)) navigationItem()->setTitle(title);
  auto self = shared(this);
  if (auto table = tableView.lock()) {
    table->setDataSource(self);
    table->setDelegate(self);
  }
  // Comes after the data source is set, since the reload needs it, and before the observer is
  // added, so store changes made during this call do not start a second refresh.
  refreshLoadView();
  // The handler holds the screen weakly, so the notification centre does not keep a closed screen
  // alive.
  std::weak_ptr<MessageListViewController> weakSelf = self;
  platform::NotificationCenter::defaultCenter().addObserver(
      this, platform::data::kContextObjectsDidChangeNotification, [weakSelf](const platform::Notification&) {
        if (auto screen = weakSelf.lock()) screen->reciveContextChanged();
      });
  observing_ = true;
}

void MessageListViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  // The view was as high as the screen when the list first scrolled; below the bars it is
  // shorter, and the newest message would lie under the tab bar or past the screen's foot.
  if (scrollToNewestOnLayout_) scrollToNewest();
}

void MessageListViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  if (!scrollToNewestOnLayout_) return;
  // Cleared once the view has its final place, so later layouts leave the position the user
  // scrolled to.
  scrollToNewestOnLayout_ = false;
  scrollToNewest();
}

void MessageListViewController::reciveContextChanged() { refreshLoadView(); }

void MessageListViewController::refreshLoadView() {
  markAllMessagesReaded();
  auto controller = fetchResultsController();
  if (!controller) return;
  // The order matters: the delegate is in place before the fetch, the reload reads the fetched
  // sections, and the scroll needs the new row counts.
  controller->setDelegate(shared(this));
  controller->performFetch();
  auto table = tableView.lock();
  if (!table) return;
  table->reloadData();
  scrollToNewest();
  // Until the screen has appeared its view is still to take its place between the bars: the list
  // scrolls again each time it is laid out at a new size, the last time when it has appeared.
  if (appearState() != ui::AppearState::Appeared) scrollToNewestOnLayout_ = true;
}

// Newest means the last row of the last section: with sections of 3 and 5 rows it goes to row 4 of
// section 1. Without a section, or with an empty last one, there is no row to aim at and nothing
// moves.
void MessageListViewController::scrollToNewest() {
  auto table = tableView.lock();
  if (!table) return;
  const long sections = numberOfSectionsInTableView(*table);
  if (sections == 0) return;
  const long rows = numberOfRowsInSection(*table, sections - 1);
  if (rows == 0) return;
  table->scrollToRowAtIndexPath(ui::IndexPath::indexPathForRow(rows - 1, sections - 1),
                                ui::TableViewScrollPosition::Bottom, false);
}

void MessageListViewController::markAllMessagesReaded() {
  CoreDataManager::shareManager()->markAllMessagesReadedWithCategory(
      messageCategory, std::nullopt, [](std::optional<CoreDataManager::Error> error, bool success) {
        // Only a marking that succeeded is saved, in a later turn of the main run loop. The
        // callback captures nothing of the screen, so it does not depend on the screen still being
        // there.
        if (error || !success) return;
        platform::RunLoop::main().post([] { CoreDataManager::shareManager()->saveMessageContextWithError(); });
      });
}

// Null without a results controller or when the stored object is of another class. The path itself
// is not checked here, so it must come from the current sections.
std::shared_ptr<MessageDataModel> MessageListViewController::messageAt(ui::IndexPath indexPath) const {
  if (!fetchResultsController_) return nullptr;
  return std::dynamic_pointer_cast<MessageDataModel>(fetchResultsController_->objectAtIndexPath(
      {static_cast<int>(indexPath.section), static_cast<int>(indexPath.row)}));
}

// Reads the member, not the accessor that builds it, so counting never creates the controller;
// before the first refresh the list is empty.
long MessageListViewController::numberOfSectionsInTableView(ui::TableView&) {
  return fetchResultsController_ ? static_cast<long>(fetchResultsController_->sections().size()) : 0;
}

long MessageListViewController::numberOfRowsInSection(ui::TableView&, long section) {
  if (!fetchResultsController_) return 0;
  const auto sections = fetchResultsController_->sections();
  if (section < 0 || section >= static_cast<long>(sections.size())) return 0;
  return static_cast<long>(sections[section].numberOfObjects());
}

std::shared_ptr<ui::TableViewCell> MessageListViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                   ui::IndexPath indexPath) {
  auto message = messageAt(indexPath);
  // A missing message becomes category 0, which has no case below, so the news case may
  // dereference message.
  const long long category = message ? message->msgCategory().value_or(0) : 0;
  std::shared_ptr<ui::TableViewCell> cell;
  switch (category) {
    case 5: cell = table.dequeueReusableCellWithIdentifier(MessageOrderAssistantCell::kIdentifier); break;
    case 2: cell = table.dequeueReusableCellWithIdentifier(MessageTextCell::kIdentifier); break;
    case 1:
      // heightForRowAtIndexPath makes the same distinction between one article and other counts;
      // the two must agree, or a card gets the other kind's height.
      if (newsEntriesOf(*message).size() == 1) {
        cell = table.dequeueReusableCellWithIdentifier(MessageSingleImageCell::kIdentifier);
      } else {
        cell = table.dequeueReusableCellWithIdentifier(MessageMuiltItemsCell::kIdentifier);
        // didSelectRowAtIndexPath opens nothing for a card of several articles, so the card gets
        // this screen as its delegate; it is set on each dequeue because the cell may be a new
        // one.
        if (auto card = std::dynamic_pointer_cast<MessageMuiltItemsCell>(cell)) card->delegate = shared(this);
      }
      break;
    default: break;
  }
  auto listCell = std::dynamic_pointer_cast<MessageBaseCell>(cell);
  // Categories without a card, such as 3 and 4, get a bare cell here and a height of 0 in
  // heightForRowAtIndexPath, so they take no room.
  if (!listCell) return std::make_shared<ui::TableViewCell>();
  listCell->setModel(message);
  return listCell;
}

double MessageListViewController::heightForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  // Order messages are all one height: laying the list out reads none of them.
  if (messageCategory == 2) return kOrderMessageHeight;
  auto message = messageAt(indexPath);
  if (!message) return 0;
  switch (message->msgCategory().value_or(0)) {
    case 2: return kOrderMessageHeight;
    case 1: {
      const auto count = newsEntriesOf(*message).size();
      if (count == 1) return kSingleNewsHeight;
      // As tall as its articles' rows, which grow with their titles beyond their own heights.
      const double rows = MessageMuiltItemsCell::kHeadRowHeight +
                          static_cast<double>(count - 1) * MessageMuiltItemsCell::kItemRowHeight;
      // The first two terms suit articles at their standard row heights, and only the growth
      // beyond those is added. Three articles without growth give 3 * 80 + 67 = 307; titles that
      // need 20 more give 327.
      return static_cast<double>(count) * kNewsEntryHeight + kNewsCardFrameHeight +
             MessageMuiltItemsCell::entriesHeight(*message) - rows;
    }
    case 5:
      // This card has no fixed height: the table measures one after the lambda has filled it with
      // this message.
      return table.heightForCellWithIdentifier(MessageOrderAssistantCell::kIdentifier, [&](ui::TableViewCell& cell) {
        if (auto card = dynamic_cast<MessageOrderAssistantCell*>(&cell)) card->setModel(message);
      });
    default: return 0;
  }
}

void MessageListViewController::didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  auto message = messageAt(indexPath);
  if (!message) return;
  switch (message->msgCategory().value_or(0)) {
    case 5: openUnlock(*message); break;
    case 2: openOrder(*message); break;
    case 1: {
      const auto entries = newsEntriesOf(*message);
      // With several articles the inner rows open them.
      if (entries.size() == 1) seletedItemExecuteURL(entries.front()->linkurl().value_or(""));
      break;
    }
    default: break;
  }
}

void MessageListViewController::openUnlock(const MessageDataModel& message) {
  const auto time = message.time();
  // The distance counts in both directions, so a message dated too far ahead of the device's clock
  // is expired too; one exactly at the limit still opens, one without a time does not.
  if (!time || std::abs(platform::Date::now().timeIntervalSinceDate(*time)) > kOrderAssistantLifetime) {
    UIKitHelper::showWarningTopAlertNavViewOfMessage("该条解锁消息已过期失效", 2.0);
    return;
  }
  const auto parameters = MessageBaseCell::parametersOf(message);
  const auto inEffect = parameters.find("inEffect");
  // Only a JSON true counts: a missing key, false, the text "true" or the number 1 is answered as
  // already submitted.
  if (inEffect == parameters.end() || !inEffect->is_boolean() || !inEffect->get<bool>()) {
    UIKitHelper::showWarningTopAlertNavViewOfMessage("该条解锁消息已提交过，谢谢参与", 2.0);
    return;
  }
  auto model = std::make_shared<UserUnlockModel>();
  model->configUnlockModelWithMessageDataModel(message);
  auto screen = ui::Storyboard::storyboardWithName("Messages")->instantiateViewControllerWithIdentifier(
      "MessageUserUnlockViewController");
  if (auto unlock = handOverTo<MessageUserUnlockScreen>(screen)) unlock->unlockModel = model;
  pushScreen(screen);
}

void MessageListViewController::openOrder(const MessageDataModel& message) {
  const auto parameters = MessageBaseCell::parametersOf(message);
  const auto orderId = parameters.find("orderId");
  const auto serverType = parameters.find("serverType");
  std::string id;
  // A text id is taken as it is and a whole number is written out, so 123 becomes "123"; a value
  // of another type leaves id empty.
  if (orderId != parameters.end() && (orderId->is_string() || orderId->is_number_integer()))
    id = MessageBaseCell::textOf(*orderId);
  // A message that names no order leads nowhere: an order detail of no order only fails.
  if (id.empty()) return;
  auto model = std::make_shared<OrderListDataModel>();
  model->Id = id;
  // Both 2 and "2" give 2; a message without serverType gives 0.
  model->ServiceType = serverType != parameters.end() ? MessageBaseCell::integerOf(*serverType) : 0LL;
  auto screen = sceneNamed("Order", "OrderDetailViewController");
  if (auto detail = handOverTo<OrderDetailScreen>(screen)) detail->listModel = model;
  pushScreen(screen);
}

void MessageListViewController::seletedItemExecuteURL(const std::string& url) {
  auto screen = sceneNamed("News", "NewsDetailViewController");
  if (auto article = handOverTo<NewsDetailScreen>(screen))
    article->setReq(ui::URLRequest::requestWithURL(url));
  pushScreen(screen);
}

void MessageListViewController::pushScreen(const std::shared_ptr<ui::ViewController>& screen) {
  // A scene that could not be made opens nothing, so the callers need not test for null before
  // handing it in.
  if (!screen) return;
  if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
}

// Opens the batch that controllerDidChangeContent closes; the row changes reported in between
// reach the table as one update.
void MessageListViewController::controllerWillChangeContent(platform::data::ResultsController&) {
  if (auto table = tableView.lock()) table->beginUpdates();
}

void MessageListViewController::didChangeObject(platform::data::ResultsController&,
                                                const std::shared_ptr<platform::data::ManagedObject>&,
                                                std::optional<platform::data::IndexPath> indexPath,
                                                platform::data::ChangeType type,
                                                std::optional<platform::data::IndexPath> newIndexPath) {
  auto table = tableView.lock();
  if (!table) return;
  constexpr auto fade = ui::TableViewRowAnimation::Fade;
  switch (type) {
    case platform::data::ChangeType::insert:
      if (newIndexPath) table->insertRowsAtIndexPaths({toTable(*newIndexPath)}, fade);
      break;
    case platform::data::ChangeType::remove:
      if (indexPath) table->deleteRowsAtIndexPaths({toTable(*indexPath)}, fade);
      break;
    case platform::data::ChangeType::move:
      // A move is a delete and an insert: from row 2 to row 5, the row at 2 goes and one at 5
      // comes.
      if (indexPath) table->deleteRowsAtIndexPaths({toTable(*indexPath)}, fade);
      if (newIndexPath) table->insertRowsAtIndexPaths({toTable(*newIndexPath)}, fade);
      break;
    case platform::data::ChangeType::update:
      // The reload that follows every store change redraws it.
      break;
  }
}

void MessageListViewController::controllerDidChangeContent(platform::data::ResultsController&) {
  if (auto table = tableView.lock()) table->endUpdates();
}

}  // namespace vorn
