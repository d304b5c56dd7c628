/*
 * Shows the conversation with the customer service agent as a table over one array of rows,
 * dataArr. History pages go in at the front, through a queue that runs one query at a time;
 * received messages go in at the back; delivery states are copied into the rows with the same
 * message id. On appearing, the screen keeps its rows if the chat is ready and the agent is
 * unchanged, and otherwise takes the conversation anew. History callbacks hold the screen weakly
 * and compare the conversation they asked with the present one, so a late answer cannot fill
 * another agent's rows.
 */
#include "chat/ChatDetailViewController.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "chat/ChatImageCell.h"
#include "chat/ChatManager.h"
#include "chat/ChatOrderDetailCell.h"
#include "chat/ChatTextCell.h"
#include "chat/ChatTimeLabelCell.h"
#include "chat/chatBaseMessageModel.h"
#include "chat/showImageController.h"
#include "foundation/app/HandOver.h"
#include "foundation/kit/UIKitHelper.h"
#include "foundation/widgets/BaseTapTableView.h"
#include "order/follow/records/OrderListDataModel.h"
#include "platform/core/Application.h"
#include "platform/core/Date.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Reset.h"
#include "platform/core/Text.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TextView.h"

namespace vorn {

namespace {

using platform::outside::IMMessage;
using platform::outside::InstantMessaging;

const ui::Color kLineColor = ui::Color::rgb255(215, 217, 215);
constexpr double kSideButtonWidth = 50;
constexpr double kInputMargin = 8;

std::shared_ptr<ChatManager> manager() { return ChatManager::shareManager(); }

// Read from the manager at each use, because the agent can change while this screen lives;
// viewWillAppear compares it with the conversation held.
std::string agent() { return manager()->customerChater; }

}  // namespace

ChatDetailViewController::~ChatDetailViewController() {
  InstantMessaging::shared()->removeDelegate(this);
  platform::NotificationCenter::defaultCenter().removeObserver(this);
}

// Only the account name is lowercased, so the sender is expected in lower case already: "User12"
// matches a message from "user12". An empty account name matches nothing, or a message with an
// empty sender would pass as an own one.
bool ChatDetailViewController::isOwnMessage(const IMMessage& message) {
  const std::string own = platform::text::lowercaseAscii(manager()->chatUserName);
  return !own.empty() && message.from == own;
}

// ---- creation and life cycle

void ChatDetailViewController::awakeFromNib() {
  BaseViewController::awakeFromNib();
  setTitle("在线客服");
  auto messaging = InstantMessaging::shared();
  // The agent may not be known yet. The conversation then stays null until viewWillAppear takes
  // it, which is why other methods check it first.
  if (!agent().empty()) {
    conversation = messaging->conversationForChatter(agent());
    conversation->markAllMessagesAsRead();
  }
  auto self = shared(this);
  // Removed before it is added, so that running this again does not leave the screen registered
  // twice.
  messaging->removeDelegate(this);
  messaging->addDelegate(self);
  setUserLoginStatusDelegate(self);
}

void ChatDetailViewController::loadView() {
  BaseViewController::loadView();
  auto root = view();
  root->setBackgroundColor(ui::Color::rgb255(240, 240, 240));

  auto table = std::make_shared<BaseTapTableView>(root->bounds());
  table->setName("chatTableView");
  table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  table->setBackgroundColor(ui::Color::clearColor());
  // cellForRowAtIndexPath asks for cells by these identifiers, so a new kind of row needs a
  // factory here as well as a case there.
  table->registerCellFactory(ChatTextCell::kIdentifier, [](const std::string&) { return std::make_shared<ChatTextCell>(); });
  table->registerCellFactory(ChatImageCell::kIdentifier, [](const std::string&) { return std::make_shared<ChatImageCell>(); });
  table->registerCellFactory(ChatOrderDetailCell::kIdentifier,
                             [](const std::string&) { return std::make_shared<ChatOrderDetailCell>(); });
  table->registerCellFactory(ChatTimeLabelCell::kIdentifier,
                             [](const std::string&) { return std::make_shared<ChatTimeLabelCell>(); });
  root->addSubview(table);
  chatTableView = table;

  auto input = std::make_shared<ui::View>();
  input->setName("chatInputView");
  input->setBackgroundColor(ui::Color::whiteColor());
  auto photo = ui::Button::outlet();
  // layoutChatViews finds the parts of the input bar by their names, so a name changed here must
  // change there too.
  photo->setName("photoButton");
  photo->setTitle("图片");
  photo->addTarget(this, &ChatDetailViewController::photoClick, ui::ControlEvent::TouchUpInside);
  auto text = std::make_shared<ui::TextView>();
  text->setName("inputTextView");
  text->setFont(ui::Font::systemFontOfSize(15));
  auto send = ui::Button::outlet();
  send->setName("sendButton");
  send->setTitle("发送");
  send->addTarget(this, &ChatDetailViewController::sendMessageClick, ui::ControlEvent::TouchUpInside);
  input->addSubview(photo);
  input->addSubview(text);
  input->addSubview(send);
  root->addSubview(input);
  chatInputView = input;
  inputTextView = text;

  orderDetailBarButtonItem = ui::BarButtonItem::withTitle("", ui::BarButtonItemStyle::Plain);
  orderDetailBarButtonItem->setName("orderDetailBarButtonItem");
  orderDetailBarButtonItem->setTarget(this, &ChatDetailViewController::showOrderDetaiView);
  navigationItem()->setRightBarButtonItem(orderDetailBarButtonItem);
  layoutChatViews();
}

void ChatDetailViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  platform::outside::Analytics::shared()->event("linkKufuClick");
  auto self = shared(this);
  dataArr.clear();
  if (auto table = chatTableView.lock()) {
    table->setDataSource(self);
    table->setDelegate(self);
    // The table keeps these blocks and the screen's view keeps the table, so a strong reference to
    // the screen would form a cycle and the screen would never be freed.
    std::weak_ptr<ChatDetailViewController> weak = self;
    auto header = ui::RefreshHeader::headerWithRefreshingBlock([weak] {
      if (auto screen = weak.lock()) screen->loadOlderMessages();
    });
    header->setLastUpdatedTimeLabelHidden(true);
    header->setStateLabelHidden(true);
    table->setRefreshHeader(header);
    table->callBack = [weak] {
      if (auto screen = weak.lock()) screen->view()->endEditing(true);
    };
  }
  if (auto input = chatInputView.lock()) {
    input->setBorderWidth(0.5);
    input->setBorderColor(kLineColor);
  }
  if (auto text = inputTextView.lock()) {
    text->setCornerRadius(5);
    text->setBorderWidth(0.5);
    text->setBorderColor(kLineColor);
    text->setClipsToBounds(true);
  }
  // Comes last, when the table has its data source, because the answer reloads the table. Without
  // a conversation it does nothing, and viewWillAppear loads the history later.
  loadFirstHistory();
}

// Chooses between three ways: the chat is ready with the same agent and the rows stay; it is ready
// but the conversation is null or another agent's, and is taken anew; or it is not ready, and an
// overlay stands until the manager reports success or failure.
void ChatDetailViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  startObserving();
  auto chat = manager();
  if (chat->isChatReady()) {
    // Another order's agent shows that agent's conversation.
    if (conversation && conversation->chatter() == chat->customerChater) return;
    takeConversationAfresh();
    return;
  }
  ui::ProgressOverlay::showWithStatus("正在联系客服,请稍后......");
  std::weak_ptr<ChatDetailViewController> weak = shared(this);
  chat->getChatUserWithSuccessLoginCallBack(
      [weak] {
        if (auto screen = weak.lock()) screen->takeConversationAfresh();
        ui::ProgressOverlay::dismiss();
      },
      [weak] {
        // Gone first: a screen that goes takes the overlay with it, and the error must stay.
        if (auto screen = weak.lock()) screen->goAway();
        ui::ProgressOverlay::dismissWithError("客服联系失败，请稍后再试", 0.8);
      });
}

void ChatDetailViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  // Messages that came in while the screen was covered are read now. The conversation can still be
  // null here while the manager is making contact.
  if (conversation) conversation->markAllMessagesAsRead();
  showOrderDetaiView();
}

void ChatDetailViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  // Undoes the startObserving of viewWillAppear, so the two stay paired each time the screen comes
  // and goes.
  stopObserving();
}

void ChatDetailViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  layoutChatViews();
}

// Lays out from the bottom up: with a view 600 high, a bottom distance of 250 and a bar 50 high,
// the bar starts at 300 and the table takes 0 to 300. The table's height is held at 0 or more for
// when the bar and the distance below it exceed the view.
void ChatDetailViewController::layoutChatViews() {
  auto root = view();
  const ui::Rect bounds = root->bounds();
  const double inputTop = bounds.height() - chatInputBottomConstranint - chatInputHeightConstranint;
  if (auto table = chatTableView.lock()) table->setFrame(ui::Rect{0, 0, bounds.width(), std::max(0.0, inputTop)});
  auto input = chatInputView.lock();
  if (!input) return;
  input->setFrame(ui::Rect{0, inputTop, bounds.width(), chatInputHeightConstranint});
  for (const auto& sub : input->subviews()) {
    // The buttons keep the fixed kInputHeight while the text view follows the bar's current
    // height. In a bar 320 wide the text view covers 50 to 270; in one 50 high it is 34 high, with
    // a margin of 8 above and below.
    if (sub->name() == "photoButton") sub->setFrame(ui::Rect{0, 0, kSideButtonWidth, kInputHeight});
    if (sub->name() == "sendButton") sub->setFrame(ui::Rect{bounds.width() - kSideButtonWidth, 0, kSideButtonWidth, kInputHeight});
    if (sub->name() == "inputTextView")
      sub->setFrame(ui::Rect{kSideButtonWidth, kInputMargin, bounds.width() - 2 * kSideButtonWidth,
                             chatInputHeightConstranint - 2 * kInputMargin});
  }
}

void ChatDetailViewController::EventRespondWithUserLoginStatus(unsigned status) {
  // Any other status leaves the screen where it is.
  if (status == 1) goAway();
}

// Pops to the controller just beneath this one instead of popping the top, so whatever was pushed
// over the chat goes too: with A, B, chat, D on the stack, B is left on top. Does nothing if the
// screen is not on a stack.
void ChatDetailViewController::goAway() {
  auto navigation = navigationController();
  if (!navigation) return;
  const auto& stack = navigation->viewControllers();
  auto self = shared(this);
  auto it = std::find(stack.begin(), stack.end(), std::static_pointer_cast<ui::ViewController>(self));
  if (it == stack.end()) return;
  if (it == stack.begin()) return;  // the first screen of its stack stays
  navigation->popToViewController(*(it - 1), true);
}

// ---- history

void ChatDetailViewController::enqueueHistory(HistoryQuery query) {
  historyQueries_.push_back(std::move(query));
  // While a query runs, the new one just waits; the end of the running one starts it.
  if (!historyRunning_) runNextHistoryQuery();
}

void ChatDetailViewController::runNextHistoryQuery() {
  if (historyQueries_.empty()) {
    historyRunning_ = false;
    return;
  }
  historyRunning_ = true;
  // Taken off the queue before it runs, because a query may call its done function at once and so
  // enter this method again; the same query would otherwise still stand at the front.
  auto query = std::move(historyQueries_.front());
  historyQueries_.pop_front();
  std::weak_ptr<ChatDetailViewController> weak = shared(this);
  // Each query must call this function when it ends, whatever the answer was. One that did not
  // would leave historyRunning_ true, and the queries behind it would never start.
  query([weak] {
    if (auto screen = weak.lock()) screen->runNextHistoryQuery();
  });
}

// Turns a page of messages into rows, led by a single time row that carries the time of the first
// message not yet shown. If a page holds a, b and c and b is already a row, the result is time, a,
// c. If every message is already shown the result is empty, so no time row stands alone.
std::vector<std::shared_ptr<chatBaseMessageModel>> ChatDetailViewController::rowsOfHistory(
    const std::vector<std::shared_ptr<IMMessage>>& messages) const {
  // Rows added while the query ran (a send, a receipt, the offline messages) are not repeated.
  std::set<std::string> shown;
  for (const auto& row : dataArr)
    if (row->emmessage) shown.insert(row->emmessage->messageId);
  std::vector<std::shared_ptr<chatBaseMessageModel>> rows;
  for (const auto& message : messages) {
    if (!message || shown.count(message->messageId)) continue;
    if (rows.empty()) {
      auto time = std::make_shared<chatBaseMessageModel>();
      time->loadDataWithDate(platform::Date{static_cast<double>(message->timestamp / 1000)});
      rows.push_back(time);
    }
    auto row = std::make_shared<chatBaseMessageModel>();
    row->loadDataWithEMMessage(message, isOwnMessage(*message));
    rows.push_back(row);
  }
  return rows;
}

void ChatDetailViewController::loadFirstHistory() {
  auto asked = conversation;
  if (!asked) return;
  std::weak_ptr<ChatDetailViewController> weak = shared(this);
  enqueueHistory([weak, asked](std::function<void()> done) {
    // Worked out when the query runs, not when it is queued, so waiting does not make it stale.
    // Adding 1 before rounding down gives a whole millisecond later than now: 12345.6 becomes
    // 12346, so a message stamped 12345 still lies before the bound.
    const auto now = static_cast<long long>(std::floor(platform::Date::now().seconds * 1000 + 1));
    asked->loadMessagesBefore(now, kHistoryPage, [weak, asked, done](std::vector<std::shared_ptr<IMMessage>> messages) {
      auto screen = weak.lock();
      // takeConversationAfresh may have put another conversation in place since the question was
      // asked; its rows must not be mixed with these.
      if (screen && screen->conversation == asked && !messages.empty()) {
        auto rows = screen->rowsOfHistory(messages);
        // The history is older than anything sent or received while it was asked for.
        screen->dataArr.insert(screen->dataArr.begin(), rows.begin(), rows.end());
        screen->reloadAndScrollToLastRow(ui::TableViewScrollPosition::None);
      }
      // Outside the condition, so that an empty or dropped answer still lets the next query start.
      done();
    });
  });
}

// Asks for the page before the oldest message shown. The header must be told to end on each way
// out, or it would go on spinning; the early return and the answer both do so.
void ChatDetailViewController::loadOlderMessages() {
  auto table = chatTableView.lock();
  auto header = table ? table->refreshHeader() : nullptr;
  auto endRefreshing = [header] {
    if (header) header->endRefreshing();
  };
  // The front row is usually a time row, which holds no message, so the first row with one gives
  // the bound.
  auto oldest = std::find_if(dataArr.begin(), dataArr.end(), [](const auto& row) { return row->emmessage != nullptr; });
  if (dataArr.empty() || oldest == dataArr.end() || !conversation) {
    endRefreshing();
    return;
  }
  // Fixed at the moment of the pull. If a query ahead in the queue brings the same messages first,
  // rowsOfHistory leaves them out and no row is added twice.
  const long long before = (*oldest)->emmessage->timestamp;
  auto asked = conversation;
  std::weak_ptr<ChatDetailViewController> weak = shared(this);
  enqueueHistory([weak, asked, before, endRefreshing](std::function<void()> done) {
    asked->loadMessagesBefore(before, kHistoryPage,
                              [weak, asked, endRefreshing, done](std::vector<std::shared_ptr<IMMessage>> messages) {
                                // Ends the header before any check, so it closes also when there
                                // is nothing older or the conversation has changed.
                                endRefreshing();
                                auto screen = weak.lock();
                                if (screen && screen->conversation == asked && !messages.empty()) {
                                  auto rows = screen->rowsOfHistory(messages);
                                  // The array grows before the table is told, because the table
                                  // compares its new row count with numberOfRowsInSection. Three
                                  // new rows give the paths 0, 1 and 2, the places they have just
                                  // taken.
                                  screen->dataArr.insert(screen->dataArr.begin(), rows.begin(), rows.end());
                                  std::vector<ui::IndexPath> paths;
                                  for (std::size_t i = 0; i < rows.size(); ++i)
                                    paths.push_back(ui::IndexPath::indexPathForRow(static_cast<long>(i), 0));
                                  if (auto table = screen->chatTableView.lock(); table && !paths.empty())
                                    table->insertRowsAtIndexPaths(paths, ui::TableViewRowAnimation::Top);
                                }
                                done();
                              });
  });
}

// Replaces the conversation first, so that answers still due for another one fail their
// comparison. The table is reloaded right after the rows are cleared, since it would otherwise go
// on counting rows that no longer exist, and the first page is then asked for.
void ChatDetailViewController::takeConversationAfresh() {
  conversation = InstantMessaging::shared()->conversationForChatter(agent());
  conversation->markAllMessagesAsRead();
  dataArr.clear();
  if (auto table = chatTableView.lock()) table->reloadData();
  loadFirstHistory();
}

// ---- rows

void ChatDetailViewController::appendTimeRowIfNeeded(long long timestamp) {
  // The gap is measured from the last message, not from the last time row: messages at 0:00, 1:30
  // and 3:00 share one time row, because each follows the one before by 90 seconds. An empty list,
  // or a last row that holds no message, gets a new time row whatever the gap.
  const auto& last = dataArr.empty() ? nullptr : dataArr.back();
  // At most two minutes after the last message share its time row.
  if (!last || !last->emmessage || timestamp - last->emmessage->timestamp > kTimeRowGap) {
    auto time = std::make_shared<chatBaseMessageModel>();
    // Milliseconds to seconds in whole numbers, so the fraction is dropped: 1999 gives 1.
    time->loadDataWithDate(platform::Date{static_cast<double>(timestamp / 1000)});
    dataArr.push_back(time);
  }
}

// For a new message, appendTimeRowIfNeeded has to come before this: once the message is itself the
// last row, the gap would be 0 and no time row would be added.
void ChatDetailViewController::appendMessageRow(const std::shared_ptr<IMMessage>& message, bool own) {
  auto row = std::make_shared<chatBaseMessageModel>();
  row->loadDataWithEMMessage(message, own);
  dataArr.push_back(row);
}

void ChatDetailViewController::reloadAndScrollToLastRow(ui::TableViewScrollPosition position) {
  auto table = chatTableView.lock();
  if (!table) return;
  // The reload comes first, since the table must know of a new row before it can scroll to it.
  // With no rows there is no last one, and the index would be -1.
  table->reloadData();
  if (!dataArr.empty())
    table->scrollToRowAtIndexPath(ui::IndexPath::indexPathForRow(static_cast<long>(dataArr.size()) - 1, 0), position, true);
}

long ChatDetailViewController::numberOfRowsInSection(ui::TableView&, long) { return static_cast<long>(dataArr.size()); }

// The height is stored in the row, so whatever changes a row's content must load the row again
// before the table is reloaded, as copyDeliveryState does for pictures.
double ChatDetailViewController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  if (indexPath.row < 0 || indexPath.row >= static_cast<long>(dataArr.size())) return 0;
  return dataArr[static_cast<std::size_t>(indexPath.row)]->cellHeight;
}

std::shared_ptr<ui::TableViewCell> ChatDetailViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                  ui::IndexPath indexPath) {
  if (indexPath.row < 0 || indexPath.row >= static_cast<long>(dataArr.size())) return std::make_shared<ui::TableViewCell>();
  const auto& row = dataArr[static_cast<std::size_t>(indexPath.row)];
  // Text is the fallback: a type without a case below is shown in a text cell.
  const char* identifier = ChatTextCell::kIdentifier;
  switch (row->messageType) {
    case chatBaseMessageModel::kImage: identifier = ChatImageCell::kIdentifier; break;
    case chatBaseMessageModel::kOrderCard: identifier = ChatOrderDetailCell::kIdentifier; break;
    case chatBaseMessageModel::kTime:
    case chatBaseMessageModel::kNotice: identifier = ChatTimeLabelCell::kIdentifier; break;
    default: break;
  }
  auto cell = std::dynamic_pointer_cast<ChatBaseCell>(tableView.dequeueReusableCellWithIdentifier(identifier, indexPath));
  if (!cell) return std::make_shared<ui::TableViewCell>();
  // The cell keeps both the row and the screen weakly, so dataArr has to go on holding the row
  // while it is shown.
  cell->loadWithMessage(row, std::static_pointer_cast<ChatBaseCellDelegateMothod>(shared(this)));
  return cell;
}

// ---- what the messaging service tells

void ChatDetailViewController::didReceiveMessage(const std::shared_ptr<IMMessage>& message) {
  // Messages from anyone but the present agent are passed over, with neither a row nor a
  // notification.
  if (!message || message->from != agent()) return;
  notifyWhileInactive(*message);
  addReceivedMessage(message);
}

// These raise no local notification, unlike messages received live, and one that the history has
// already brought is left out by addReceivedMessage.
void ChatDetailViewController::didReceiveOfflineMessages(const std::vector<std::shared_ptr<IMMessage>>& offlineMessages) {
  // Only the agent's count here, as for messages that arrive while logged in.
  for (const auto& message : offlineMessages)
    if (message && message->from == agent()) addReceivedMessage(message);
}

void ChatDetailViewController::notifyWhileInactive(const IMMessage& message) {
  auto application = platform::Application::shared();
  // Any state other than active goes on, so the user is also told while the app is on screen but
  // inactive.
  if (application->applicationState() == platform::Application::State::Active) return;
  platform::LocalNotification notification;
  notification.soundName = platform::LocalNotification::kDefaultSound;
  notification.fireDate = platform::Date::now();
  notification.applicationIconBadgeNumber = 1;
  notification.alertAction = "关闭";
  // Only the first body counts, and a message without bodies gives null, which the style 1 checks
  // allow for.
  const auto body = message.messageBodies.empty() ? nullptr : message.messageBodies.front();
  switch (InstantMessaging::shared()->pushOptions().displayStyle) {
    case 0: notification.alertBody = "您有一条新消息"; break;
    case 1:
      if (body && body->type == platform::outside::IMMessageBodyType::Text) notification.alertBody = body->text;
      if (body && body->type == platform::outside::IMMessageBodyType::Image) notification.alertBody = "[图片]";
      break;
    // With another style, or with a style 1 body that is neither text nor image, the notification
    // has no text but still goes out with its sound and badge.
    default: break;
  }
  application->scheduleLocalNotification(notification);
}

// A message already held as a row ends the method early, so it causes neither a second row nor a
// second post. For a new one the post comes last, when the row is in place.
void ChatDetailViewController::addReceivedMessage(const std::shared_ptr<IMMessage>& message) {
  for (const auto& row : dataArr)
    if (row->emmessage && row->emmessage->messageId == message->messageId) return;
  appendTimeRowIfNeeded(message->timestamp);
  appendMessageRow(message, false);
  reloadAndScrollToLastRow(ui::TableViewScrollPosition::Bottom);
  platform::NotificationCenter::defaultCenter().post(kReceiveNewMessagesNotification);
}

void ChatDetailViewController::didSendMessage(const std::shared_ptr<IMMessage>& message,
                                              const std::optional<std::string>&) {
  // The error text is not used: the state and the refusal travel in the message itself.
  if (message) copyDeliveryState(*message);
}

namespace {

// The ways the storage refused the chat's failed messages that were told in this run.
struct UnkeptMessagesTold {
  std::set<platform::DiskFault> told;
};

const char* storageRefusalTitle(platform::DiskFault fault) {
  switch (fault) {
    // The faults without a case of their own share the general title at the end;
    // didFailToKeepMessage has already returned for none.
    case platform::DiskFault::full: return "手机存储空间已满";
    case platform::DiskFault::failing: return "手机存储读写出错";
    case platform::DiskFault::unopenable:
    case platform::DiskFault::none: break;
  }
  return "无法打开本地数据";
}

}  // namespace

void ChatDetailViewController::didFailToKeepMessage(const std::shared_ptr<IMMessage>&, platform::DiskFault fault) {
  if (fault == platform::DiskFault::none) return;
  // insert reports whether the fault is new to the set, so each kind is told once: full, full,
  // failing gives two alerts. The set lives in a shared instance, not in the screen, so opening
  // the chat again does not repeat them.
  if (!platform::sharedInstance<UnkeptMessagesTold>()->told.insert(fault).second) return;
  UIKitHelper::showAlertViewWithTitle(storageRefusalTitle(fault), kUnkeptMessageText);
}

// Brings the rows up to date with a receipt. State and refusal are written into the message the
// row holds, since the one passed in may be a different object with the same id; the reload at the
// end then makes the cells redraw their marks from it.
void ChatDetailViewController::copyDeliveryState(const IMMessage& message) {
  std::optional<std::size_t> notice;  // the row of a notice put in now
  for (std::size_t i = 0; i < dataArr.size(); ++i) {
    const auto row = dataArr[i];
    if (!row->emmessage || row->emmessage->messageId != message.messageId) continue;
    row->emmessage->deliveryState = message.deliveryState;
    row->emmessage->refusal = message.refusal;
    // The picture that went is the one made to go: the row is as high as it shows.
    if (row->messageType == chatBaseMessageModel::kImage) row->loadDataWithEMMessage(row->emmessage, row->isOwnMessage);
    // A message that can never be sent is told under it, once.
    const bool told = i + 1 < dataArr.size() && dataArr[i + 1]->refusedMessage == row->emmessage;
    // A repeated receipt finds the notice already in the row below and adds no second one.
    if (message.refusal.empty() || told) continue;
    auto refused = std::make_shared<chatBaseMessageModel>();
    refused->loadNoticeOfRefusedMessage(row->emmessage);
    // Goes in straight after its message: for a message in row 4 the notice becomes row 5 and the
    // later rows move down by one. The loop reads the size anew each round, so the longer array is
    // walked to its end.
    dataArr.insert(dataArr.begin() + static_cast<std::ptrdiff_t>(i) + 1, refused);
    notice = i + 1;
  }
  auto table = chatTableView.lock();
  if (!table) return;
  // Reloading also makes the table count the new notice row, which the scroll below needs.
  table->reloadData();
  // The notice shows where what was just sent shows, above the input bar, as a message sent does.
  if (notice)
    table->scrollToRowAtIndexPath(ui::IndexPath::indexPathForRow(static_cast<long>(*notice), 0),
                                  ui::TableViewScrollPosition::None, true);
}

// ---- row actions

void ChatDetailViewController::activeWithAction(long long action, const std::shared_ptr<chatBaseMessageModel>& row,
                                                ChatBaseCell&) {
  if (!row) return;
  switch (action) {
    case kResend: resend(row); break;
    case kOpenPicture: openPicture(row); break;
    case kOpenOrder: openOrder(row); break;
    default: break;
  }
}

void ChatDetailViewController::resend(const std::shared_ptr<chatBaseMessageModel>& row) {
  // A refused message can never go, so it is not handed to the service again, whoever asked for
  // the resend.
  if (!row->emmessage || !row->emmessage->refusal.empty()) return;
  const std::string id = row->emmessage->messageId;
  std::weak_ptr<ChatDetailViewController> weak = shared(this);
  // One function serves as both callbacks, since each time the work is to copy the state the
  // message has by then. It holds the screen weakly and checks the id, so an answer for a closed
  // screen or another message changes nothing.
  auto copyBack = [weak, id](const std::shared_ptr<IMMessage>& message, const std::optional<std::string>&) {
    auto screen = weak.lock();
    if (screen && message && message->messageId == id) screen->copyDeliveryState(*message);
  };
  InstantMessaging::shared()->asyncSendMessage(row->emmessage, copyBack, copyBack);
}

void ChatDetailViewController::openPicture(const std::shared_ptr<chatBaseMessageModel>& row) {
  auto viewer = UIKitHelper::getMainStoryBoard()->instantiate<showImageController>("showImageController");
  if (!viewer) return;
  // The row is handed over before the viewer is presented, so it is there when the viewer comes
  // up.
  viewer->model = row;
  viewer->setModalTransitionStyle(ui::ModalTransitionStyle::CoverVertical);
  presentViewController(viewer, true);
}

void ChatDetailViewController::openOrder(const std::shared_ptr<chatBaseMessageModel>& row) {
  // Only a row with a message can name an order, and without a navigation controller there is
  // nowhere to push the screen.
  if (!row->emmessage || !navigationController()) return;
  auto detail = UIKitHelper::getOrderStoryBoard()->instantiateViewControllerWithIdentifier("OrderDetailViewController");
  auto handOver = handOverTo<OrderDetailScreen>(detail);
  if (!handOver) return;
  auto listModel = std::make_shared<OrderListDataModel>();
  // The order is named by two entries of the message's ext, its id and its service type; the rest
  // of the list model keeps its defaults.
  listModel->Id = row->emmessage->ext["OrderId"].stringValue();
  listModel->ServiceType = row->emmessage->ext["ServiceType"].intValue();
  // Set before the push, so the detail screen has its order when it appears.
  handOver->listModel = listModel;
  navigationController()->pushViewController(detail, true);
}

}  // namespace vorn
