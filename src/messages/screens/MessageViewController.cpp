/*
 * Runs the message centre: one row per stored message category, plus a chat row for a logged-in
 * user. Store changes, a login change, loading and appearing all lead to update(), which rebuilds
 * dataArray and posts refreshTable() to the main run loop to bring the table, the empty picture
 * and the tab badge in line. The table reads its rows back through itemAt(), and a tap goes on to
 * the chat or to a category's message list. Deleting a row clears its category in the store first
 * and drops the row only on success.
 */
#include "messages/screens/MessageViewController.h"

#include <algorithm>

#include "foundation/app/GlobalCoordinator.h"
#include "foundation/app/HandOver.h"
#include "foundation/app/RoutedScreens.h"
#include "foundation/app/TabBarItemBadges.h"
#include "foundation/kit/UIKitHelper.h"
#include "foundation/widgets/BaseTapTableView.h"
#include "messages/records/MessageItem.h"
#include "messages/screens/MessageTypeCell.h"
#include "net/records/LoginUser.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/PropertyList.h"
#include "platform/core/RunLoop.h"
#include "platform/data/Context.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "session/NetCenter.h"
#include "store/CoreDataManager.h"

namespace vorn {

namespace {

// Marks the row that update() adds itself instead of reading it from the store; taps, editing and
// deletion tell the chat apart by this number.
constexpr long long kChatCategory = 0;

// Null both when there is no user and when the user's isLogin is false, so callers need a single
// check for "logged in".
std::shared_ptr<LoginUser> messagesUser() {
  auto user = NetCenter::defaultCenter()->loginUser();
  return user && user->isLogin ? user : nullptr;
}

// The chat's row from its newest message ("暂无消息" before the first).
std::shared_ptr<MessageItem> chatItem() {
  // These values stay when the chat has no last message to convert: nothing new, the placeholder
  // text and no time, which the cell shows as an empty time label.
  auto item = std::make_shared<MessageItem>(kChatCategory, false, "客服", "暂无消息", std::nullopt);
  const platform::Value last = CustomerServiceChat::getLastMsgConvertToMessageDataModel();
  if (!last.isObject()) return item;
  item->isHavedNewMessage = last["isHavedNewMessage"].boolValue();
  item->lastMessageContent = last["lastMessageContent"].string().value_or("");
  item->time = platform::PropertyList::dateOf(last["time"]);
  return item;
}

}  // namespace

MessageViewController::~MessageViewController() {
  // The observers are registered with the raw this, so they have to go before the object does. A
  // screen that never went through awakeFromNib has none to remove.
  if (observing_) platform::NotificationCenter::defaultCenter().removeObserver(this);
}

void MessageViewController::awakeFromNib() {
  BaseViewController::awakeFromNib();
  // The callbacks hold the screen weakly: a strong hold would keep it alive, and the destructor
  // that removes them would never run.
  std::weak_ptr<MessageViewController> weakSelf = shared(this);
  auto changed = [weakSelf](const platform::Notification&) {
    if (auto self = weakSelf.lock()) self->reciveContextChanged();
  };
  auto& center = platform::NotificationCenter::defaultCenter();
  center.addObserver(this, platform::data::kContextObjectsDidChangeNotification, changed);
  center.addObserver(this, platform::data::kContextDidSaveNotification, changed);
  observing_ = true;
  // The view need not be loaded yet: the rows are gathered here, and refreshTable() returns early
  // until there is a view to show them in.
  update();
}

void MessageViewController::loadView() {
  BaseViewController::loadView();
  auto root = view();
  // Behind the table: seen while there is no row.
  auto nothing = std::make_shared<ui::ImageView>(ui::Image::imageNamed("Message_NothingMessage"));
  nothing->setName("nothingMessageImage");
  // Centred across the view: 60 is half the picture's width, so at 320 points it runs from 100 to
  // 220.
  nothing->setFrame({root->bounds().width() / 2 - 60, 120, 120, 120});
  root->addSubview(nothing);
  nothingMessageImage = nothing;
  auto table = std::make_shared<BaseTapTableView>(root->bounds());
  table->setName("tableView");
  table->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  table->registerCellFactory(MessageTypeCell::kIdentifier,
                             [](const std::string&) { return std::make_shared<MessageTypeCell>(); });
  root->addSubview(table);
  // The root view keeps the table and the picture alive; the members are only weak references,
  // which is why every use locks them first.
  tableView = table;
}

void MessageViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitle("消息");
  auto self = shared(this);
  if (auto table = tableView.lock()) {
    table->setDataSource(self);
    table->setDelegate(self);
  }
  std::weak_ptr<MessageViewController> weakSelf = self;
  // The screen owns this button and the button owns its action, so a strong reference to the
  // screen in here would form a cycle.
  pushSettingItem = ui::BarButtonItem::withTitle("推送设置", ui::BarButtonItemStyle::Plain, [weakSelf](ui::BarButtonItem&) {
    if (auto screen = weakSelf.lock()) screen->showPushSetting();
  });
  pushSettingItem->setName("pushSettingItem");
  // Has to follow the creation of pushSettingItem, which is what it puts into the navigation bar.
  configPushSettingItem();
  update();
  setNetListenerWithDelegate(self);
  setUserLoginStatusDelegate(self);
}

void MessageViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  update();
  setNetListenerWithDelegate(shared(this));
}

// Reads the rows into a local list and swaps it in only after a successful read. The table is not
// touched here but in the posted refreshTable(), so dataArray can be newer than what is on screen
// for a moment.
void MessageViewController::update() {
  auto user = messagesUser();
  std::vector<std::shared_ptr<MessageItem>> rows;
  bool read = false;
  // The callback writes to locals by reference and read is tested right after the call, so this
  // relies on the store answering before the call returns. Without a logged-in user the rows are
  // those kept under kNobody.
  CoreDataManager::shareManager()->getAllCategoryMessageItemsWithUid(
      user ? user->UserID : std::string(kNobody),
      [&](std::optional<CoreDataManager::Error> error, std::vector<std::shared_ptr<MessageItem>> items) {
        if (error) return;
        rows = std::move(items);
        read = true;
      });
  // A store that cannot be read leaves the rows on screen as they were.
  if (!read) return;
  // The chat goes last and needs a login, so a logged-in user has at least this one row, and the
  // empty picture can show only without one.
  if (user) rows.push_back(chatItem());
  dataArray = std::move(rows);
  // Put out first and lit again by refreshTable() when a row holds something new; that way the
  // badge goes off once everything is read.
  setMessageTabBadge(false);
  std::weak_ptr<MessageViewController> weakSelf = shared(this);
  // After the change being processed now.
  platform::RunLoop::main().post([weakSelf] {
    if (auto self = weakSelf.lock()) self->refreshTable();
  });
}

void MessageViewController::refreshTable() {
  // Asking for view() here would load it; an update from awakeFromNib must not force that.
  if (!isViewLoaded()) return;
  auto table = tableView.lock();
  if (!table) return;
  // The table covers the picture, so exactly one of the two is shown, depending on whether there
  // are rows.
  table->setHidden(dataArray.empty());
  if (auto nothing = nothingMessageImage.lock()) nothing->setHidden(!dataArray.empty());
  const bool anyNew = std::any_of(dataArray.begin(), dataArray.end(),
                                  [](const std::shared_ptr<MessageItem>& item) { return item->isHavedNewMessage; });
  if (anyNew) setMessageTabBadge(true);
  table->reloadData();
}

void MessageViewController::setMessageTabBadge(bool shown) {
  // Does nothing while the main tab bar controller is missing or is not a TabBarItemBadges.
  if (auto badges = std::dynamic_pointer_cast<TabBarItemBadges>(GlobalCoordinator::sharedInstance()->MainTabBarController))
    badges->setBarItemWithIndex(kMessageTabIndex, shown);
}

void MessageViewController::reciveContextChanged() { update(); }

// The status passed in is ignored: both steps ask messagesUser() afresh, so button and rows follow
// the same login state.
void MessageViewController::EventRespondWithUserLoginStatus(unsigned) {
  configPushSettingItem();
  update();
}

void MessageViewController::NetStatusChangeWithStatus(int status) {
  // Status 0 means no connection; every other value counts as connected.
  if (auto table = tableView.lock()) table->tableViewShowTableViewHeaderViewWithNetStatusIsConnected(status != 0);
}

void MessageViewController::configPushSettingItem() {
  // Null takes the button away, so push settings are offered only to a logged-in user.
  navigationItem()->setRightBarButtonItem(messagesUser() ? pushSettingItem : nullptr);
}

void MessageViewController::showMessageListViewControllerWithMessageCategory(long long category) {
  auto screen = UIKitHelper::getMessageStoryBoard()->instantiateViewControllerWithIdentifier("MessageListViewController");
  if (!screen) return;
  // The category is handed over before the push, so the list already has it when it comes on
  // screen.
  if (auto list = handOverTo<MessageListScreen>(screen)) list->messageCategory = category;
  if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
}

void MessageViewController::showPushSetting() {
  // Checked again although the button is hidden without a login, since the session may have ended
  // while the button was still showing.
  if (!messagesUser()) return;
  auto screen = UIKitHelper::getMessageStoryBoard()->instantiateViewControllerWithIdentifier(
      "MessagePushTableViewController");
  if (!screen) return;
  screen->setHidesBottomBarWhenPushed(true);
  if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
}

void MessageViewController::openChat() {
  if (!messagesUser()) return;
  auto chat = CustomerServiceChat::chatViewControllerWithOrderDetailModel(nullptr, 0);
  CustomerServiceChat::markAllMessageIsRead();
  if (!chat) return;
  chat->setHidesBottomBarWhenPushed(true);
  CustomerServiceChat::showChat(*this, chat);
  // Reached only when there was a chat to show, so a tap without a login or without a chat is not
  // counted.
  platform::outside::Analytics::shared()->event("kUMUserClickChatMessageGroup");
}

std::shared_ptr<MessageItem> MessageViewController::itemAt(ui::IndexPath indexPath) const {
  // The table may ask about a row that a rebuild has already removed, so any index outside
  // dataArray gives null. With three rows, row 2 is the last one and row 3 gives null.
  if (indexPath.section != 0 || indexPath.row < 0 || indexPath.row >= static_cast<long>(dataArray.size())) return nullptr;
  return dataArray[static_cast<std::size_t>(indexPath.row)];
}

long MessageViewController::numberOfSectionsInTableView(ui::TableView&) { return dataArray.empty() ? 0 : 1; }

long MessageViewController::numberOfRowsInSection(ui::TableView&, long) { return static_cast<long>(dataArray.size()); }

std::shared_ptr<ui::TableViewCell> MessageViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                               ui::IndexPath indexPath) {
  auto cell = std::dynamic_pointer_cast<MessageTypeCell>(
      table.dequeueReusableCellWithIdentifier(MessageTypeCell::kIdentifier, indexPath));
  if (!cell) cell = std::make_shared<MessageTypeCell>();
  if (auto item = itemAt(indexPath)) cell->loadDataWithViewModel(*item);
  return cell;
}

double MessageViewController::heightForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  auto item = itemAt(indexPath);
  // A row without an item gets the plain 64 points; the others are measured at the table's current
  // width.
  return item ? MessageTypeCell::heightForItem(*item, table.bounds().width()) : MessageTypeCell::kHeight;
}

void MessageViewController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  auto item = itemAt(indexPath);
  if (item) {
    // Categories 1, 2 and 5 open the message list with their own number, 5 without an analytics
    // event; an unlisted category opens nothing.
    switch (item->category) {
      case kChatCategory:
        openChat();
        break;
      case 1:
        platform::outside::Analytics::shared()->event("kUMUserClickZixunMessageGroup");
        showMessageListViewControllerWithMessageCategory(1);
        break;
      case 2:
        platform::outside::Analytics::shared()->event("kUMUserClickOrderMessageGroup");
        showMessageListViewControllerWithMessageCategory(2);
        break;
      case 5:
        showMessageListViewControllerWithMessageCategory(5);
        break;
      default:
        break;
    }
  }
  table.reloadData();
}

bool MessageViewController::canEditRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  auto item = itemAt(indexPath);
  // The chat row does not come from the store's categories, so there is nothing here to clear for
  // it.
  return item && item->category != kChatCategory;
}

ui::TableViewCellEditingStyle MessageViewController::editingStyleForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  return ui::TableViewCellEditingStyle::Delete;
}

std::optional<std::string> MessageViewController::titleForDeleteConfirmationButtonForRowAtIndexPath(ui::TableView&,
                                                                                                    ui::IndexPath) {
  return std::string("清空");
}

void MessageViewController::commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle editingStyle,
                                               ui::IndexPath indexPath) {
  if (editingStyle != ui::TableViewCellEditingStyle::Delete) return;
  auto item = itemAt(indexPath);
  // The same rule as in canEditRowAtIndexPath, checked again before anything is deleted.
  if (!item || item->category == kChatCategory) return;
  std::weak_ptr<MessageViewController> weakSelf = shared(this);
  // The store narrows the per-user categories to the user logged in.
  CoreDataManager::shareManager()->deleteMessagesWithCategory(
      item->category, [weakSelf, item](std::optional<CoreDataManager::Error> error, bool success) {
        // A failed deletion leaves the row in place, as its messages are still stored.
        if (error || !success) return;
        // The row is removed in a later turn of the main run loop, not inside the store's
        // callback. The captured item stays alive until then, while the screen may be gone and is
        // checked first.
        platform::RunLoop::main().post([weakSelf, item] {
          auto self = weakSelf.lock();
          if (!self) return;
          // Found by the item itself: a rebuild may have replaced the rows meanwhile.
          std::erase(self->dataArray, item);
          if (auto table = self->tableView.lock()) table->reloadData();
        });
      });
}

}  // namespace vorn
