#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chat/ChatBaseCell.h"
#include "foundation/app/BaseViewController.h"
#include "foundation/app/RoutedScreens.h"
#include "platform/outside/InstantMessaging.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Forward.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/TableView.h"

namespace platform {
struct Notification;
}

namespace vorn {

class BaseTapTableView;
class ChatOrderDetailView;
class chatBaseMessageModel;

// The customer-service chat: the conversation with the agent's account, oldest first and paged
// backwards by pulling down, text and photo messages, the card of the order the chat was opened
// for (sent from the order panel above the conversation), delivery marks with a resend action,
// the agent's messages as they arrive (with a local notification while the app is not active)
// and those that waited while the user was away. ChatManager keeps the one instance until the
// user logs out; openers push it or pop back to it. While the messaging login or the agent is
// missing, appearing logs in first (and pops the screen when that fails); a change of agent
// shows the new agent's conversation on the next appearing. History pages come from the
// service one request at a time and reach the rows on the main run loop. Main run loop only.
class ChatDetailViewController : public BaseViewController,
                                 public ChatDetailScreen,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public ui::ActionSheetDelegate,
                                 public ui::ImagePickerControllerDelegate,
                                 public platform::outside::IMChatManagerDelegate,
                                 public ChatBaseCellDelegateMothod,
                                 public UIViewControllerLoginStatusDelegate {
 public:
  static constexpr int kHistoryPage = 20;
  static constexpr long long kTimeRowGap = 120000;  // ms
  static constexpr double kInputHeight = 52;
  static constexpr double kInputGrowthLimit = 156;
  static constexpr double kPanelSlide = 0.3;
  static constexpr double kKeyboardFollow = 1.5;
  // What the alert of a failed message the storage would not keep says under its title.
  static constexpr const char* kUnkeptMessageText = "发送失败的消息未能保存到手机，下次打开时将不再显示，清理出空间后请重新发送";
  // Posted (no object) after each received message is added.
  static constexpr const char* kReceiveNewMessagesNotification = "Notification_Net_MessageReceiveNewMessages";

  ~ChatDetailViewController() override;

  std::weak_ptr<BaseTapTableView> chatTableView;
  std::shared_ptr<platform::outside::IMConversation> conversation;
  double chatInputBottomConstranint = 0;  // the input bar's distance from the bottom
  std::shared_ptr<ui::BarButtonItem> orderDetailBarButtonItem;
  std::weak_ptr<ui::TextView> inputTextView;
  double chatInputHeightConstranint = kInputHeight;
  std::weak_ptr<ui::View> chatInputView;
  std::shared_ptr<ui::ImagePickerController> imagePicker;
  std::vector<std::shared_ptr<chatBaseMessageModel>> dataArr;  // oldest first
  std::shared_ptr<ChatOrderDetailView> orderDetailView;
  bool isOrderDetailViewAnimating = false;

  // The order the chat is about: builds (or, with none, removes) the order panel.
  void setOrderDetailModel(const std::shared_ptr<OrderDetailModel>& model) override;

  // Creation: the conversation with the agent, the messaging delegate, the login observer.
  void awakeFromNib() override;
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewWillLayoutSubviews() override;
  std::string className() const override { return "ChatDetailViewController"; }

  // The scene's actions.
  void photoClick();
  void sendMessageClick();
  // Slides a shown order panel out of view, a hidden one in.
  void showOrderDetaiView();
  void sendOrderDetail();

  // The outgoing messages: a text (nothing when it is only spaces), a photo, and the sending of
  // a built message with the common extension keys.
  void sendTextMessage(const std::string& text, const platform::Value& WithExDict);
  void sendImage(const std::shared_ptr<ui::Image>& image);
  void sendEMMessage(const std::shared_ptr<platform::outside::IMMessage>& message);

  // Row actions: 0 resend, 1 open the picture, 2 open the order.
  void activeWithAction(long long action, const std::shared_ptr<chatBaseMessageModel>& ChatBaseMessageModel,
                        ChatBaseCell& Cell) override;
  // 1 (logged out): the screen goes.
  void EventRespondWithUserLoginStatus(unsigned status) override;

  void didReceiveMessage(const std::shared_ptr<platform::outside::IMMessage>& message) override;
  void didSendMessage(const std::shared_ptr<platform::outside::IMMessage>& message,
                      const std::optional<std::string>& error) override;
  void didReceiveOfflineMessages(const std::vector<std::shared_ptr<platform::outside::IMMessage>>& offlineMessages) override;
  // A failed message the phone's storage would not keep: told once a run for each way it refused,
  // as the storage alerts tell what the stores cannot keep.
  void didFailToKeepMessage(const std::shared_ptr<platform::outside::IMMessage>& message,
                            platform::DiskFault fault) override;

  long numberOfRowsInSection(ui::TableView& tableView, long section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

  void didDismissWithButtonIndex(ui::ActionSheet& actionSheet, int buttonIndex) override;
  void didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::ImagePickerMediaInfo& info) override;
  void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;

  // Whether the user sent the message (its sender is the user's messaging account).
  static bool isOwnMessage(const platform::outside::IMMessage& message);

 private:
  using HistoryQuery = std::function<void(std::function<void()> done)>;

  // History, one query at a time.
  void loadFirstHistory();
  void loadOlderMessages();
  void enqueueHistory(HistoryQuery query);
  void runNextHistoryQuery();
  // The rows of a page of history: a time row of the oldest, then the messages not shown yet.
  std::vector<std::shared_ptr<chatBaseMessageModel>> rowsOfHistory(
      const std::vector<std::shared_ptr<platform::outside::IMMessage>>& messages) const;
  // The conversation with the agent taken afresh: read, its rows emptied and loaded again.
  void takeConversationAfresh();

  void addReceivedMessage(const std::shared_ptr<platform::outside::IMMessage>& message);
  void notifyWhileInactive(const platform::outside::IMMessage& message);
  void appendTimeRowIfNeeded(long long timestamp);
  void appendMessageRow(const std::shared_ptr<platform::outside::IMMessage>& message, bool own);
  void reloadAndScrollToLastRow(ui::TableViewScrollPosition position);
  void copyDeliveryState(const platform::outside::IMMessage& message);
  void resend(const std::shared_ptr<chatBaseMessageModel>& row);
  void openPicture(const std::shared_ptr<chatBaseMessageModel>& row);
  void openOrder(const std::shared_ptr<chatBaseMessageModel>& row);
  void goAway();

  // Text input and keyboard.
  void startObserving();
  void stopObserving();
  void textDidBeginEditing();
  void textDidChange();
  void keyboardWillShow(const platform::Notification& notification);
  void keyboardWillHide();
  void layoutChatViews();
  bool panelIsShown() const;

  std::deque<HistoryQuery> historyQueries_;
  bool historyRunning_ = false;
  bool observing_ = false;
};

}  // namespace vorn
