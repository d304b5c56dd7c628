// The chat screen against the local marketplace's messaging service, driven as a user would.
#include <algorithm>

#include "ChatTest.h"
#include "chat/ChatMessageBgView.h"
#include "chat/ChatOrderDetailView.h"
#include "chat/showImageController.h"
#include "foundation/widgets/BaseTapTableView.h"
#include "order/follow/records/OrderDetailModel.h"
#include "order/follow/records/OrderListDataModel.h"
#include "platform/core/Application.h"
#include "platform/core/Home.h"
#include "platform/core/NotificationCenter.h"
#include "platform/drive/Driver.h"
#include "platform/drive/Renderer.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/PhotoLibrary.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/Refresh.h"
#include "platform/ui/TextView.h"
#include "support/FileSizeLimit.h"

namespace vorn::test {
namespace {

using platform::Json;

// Every helper here fixes the marketplace, the account or the field name, so a test states the
// agent and the text alone. The service's messages are fetched afresh at each call and are not a
// live view: a count taken before a send stays what it was.
class ChatScreenTest : public ChatScreenTestBase {
 protected:
  std::vector<Json> stored(const std::string& agent = kAgent) { return chattest::stored(*marketplace, kAccount, agent); }
  void type(const std::string& text) { ScreenTest::type("inputTextView", text); }
  // Hides the base class's tap to add the settling after it, which is why the tests read the
  // service's messages right after a tap without waiting themselves.
  void tap(const std::string& name) {
    ScreenTest::tap(name);
    settle();
  }
  // Starts the refresh on the table's header itself instead of dragging, then runs the loop until
  // the older page has had its chance to arrive. The table is held weakly by the chat, so the chat
  // must be alive and its view loaded.
  void pullDown(ChatDetailViewController& chat) {
    chat.chatTableView.lock()->refreshHeader()->beginRefreshing();
    runPending();
    settle();
  }
  std::string shown() { return ui::Renderer::render(); }
  // Both the kind and the name must match; each match adds 1, as the condition is a bool added to
  // a number. The records are shared, so the count covers whatever they hold at the time of the
  // call.
  static int events(const std::string& id) {
    int n = 0;
    for (const auto& record : platform::outside::LocalAnalytics::shared()->records()) n += record.kind == "event" && record.name == id;
    return n;
  }
  // These values come back in the card's extension when the order is sent, with their types: the
  // price stays the text "128.00", while the service type and the agent's 3001 stay numbers.
  std::shared_ptr<OrderDetailModel> order() {
    auto model = std::make_shared<OrderDetailModel>();
    model->OrderId = "DD2601150002";
    model->Name = "屠龙刀";
    model->GameName = "阿露娜远航";
    model->AreaName = "电信一区";
    model->ServerName = "白帆湾";
    model->ServiceType = 1;
    model->Qty = 1;
    model->TotalPrice = "128.00";
    model->KefuLoginId = 3001;
    model->orderType = 1;
    return model;
  }
  std::string picture(const char* name) { return chattest::picture(*marketplace, name); }
  // The failed message of the row, shown with its mark, sent again from the mark: delivered, the
  // mark gone, the service holding one message more.
  void resendFromTheMark(const std::shared_ptr<chatBaseMessageModel>& row) {
    // The row must have failed already, and be the one failed row on the screen: the check after
    // the tap wants no mark left at all.
    EXPECT_EQ(row->emmessage->deliveryState, platform::outside::IMDeliveryState::Failure);
    EXPECT_NE(shown().find("resendButton"), std::string::npos) << shown();
    const std::size_t before = stored().size();
    tap("resendButton");
    // The row is looked at through the pointer the caller holds, so the resend has to change that
    // very message; a copy delivered in its place would leave this one at Failure.
    EXPECT_EQ(row->emmessage->deliveryState, platform::outside::IMDeliveryState::Delivered);
    EXPECT_EQ(shown().find("resendButton"), std::string::npos);
    EXPECT_EQ(stored().size(), before + 1);
  }
};

TEST_F(ChatScreenTest, OpenedAfterALoginItLogsInAndShowsTheNewestPageOwnRowsOnTheirSide) {
  logIn("10001");
  auto chat = openChat();
  ASSERT_TRUE(chat);
  EXPECT_EQ(flow()->topViewController(), chat);
  EXPECT_TRUE(manager()->isChatReady());
  // The service starts with 26 messages between the two accounts. The newest 20 make the page, and
  // one time row above the oldest of them makes 21, so index 1 is the seventh message and not the
  // first.
  auto shownRows = chattest::rows(*chat);
  ASSERT_EQ(shownRows.size(), 21u) << "a time row of the oldest, then 20 messages";
  EXPECT_EQ(shownRows[0], "time");
  EXPECT_EQ(shownRows[1], "agent: 验证完成后会通知您查看账号资料");
  EXPECT_EQ(shownRows[2], "me: 资料在哪里看？");
  EXPECT_EQ(shownRows.back(), "agent: [picture]");
  EXPECT_EQ(std::count(shownRows.begin(), shownRows.end(), "agent: 不客气😉"), 1) << "codes shown as emoji";
  EXPECT_FALSE(ui::ProgressOverlay::isVisible());
  EXPECT_EQ(events("linkKufuClick"), 1);
}

// The service's 26 messages split into a page of 20 and a rest of 6, so one pull brings everything
// and a second finds nothing.
TEST_F(ChatScreenTest, PullingDownInsertsTheOlderPageAtTheTopUntilThereIsNone) {
  logInToChat();
  auto chat = openChat();
  ASSERT_EQ(chat->dataArr.size(), 21u);
  // Kept as text before the pull, to be compared with the tail of the longer list afterwards.
  const auto newest = chattest::rows(*chat);
  pullDown(*chat);
  auto paged = chattest::rows(*chat);
  ASSERT_EQ(paged.size(), 28u) << "a time row and the 6 older messages";
  EXPECT_EQ(paged[0], "time");
  EXPECT_EQ(paged[1], "me: 你好，我想问一下账号交易的流程");
  // The new time row and the 6 older messages take indexes 0 to 6, so the former 21 rows, their
  // own time row included, must start at 7: 7 + 21 = 28.
  EXPECT_EQ(std::vector<std::string>(paged.begin() + 7, paged.end()), newest) << "nothing repeated";
  EXPECT_FALSE(chat->chatTableView.lock()->refreshHeader()->isRefreshing());
  // The table has to be told of the inserted rows as well: its count must agree with the array it
  // draws from.
  EXPECT_EQ(chat->chatTableView.lock()->numberOfRowsInSection(0), 28);

  pullDown(*chat);
  EXPECT_EQ(chat->dataArr.size(), 28u) << "nothing older: the refresh only ends";
  EXPECT_FALSE(chat->chatTableView.lock()->refreshHeader()->isRefreshing());
}

TEST_F(ChatScreenTest, TypedTextGoesOutWithEmoticonCodesAndTimeRowsEveryTwoMinutes) {
  logInToChat();
  auto chat = openChat();
  const std::size_t before = chat->dataArr.size();

  // A text of spaces is refused without clearing the input, so the test has to clear it before
  // typing the next one.
  type("   ");
  tap("sendButton");
  EXPECT_EQ(chat->dataArr.size(), before) << "only spaces: nothing sent";
  EXPECT_EQ(chat->inputTextView.lock()->text(), "   ") << "the input keeps them";

  ASSERT_TRUE(ui::Driver::clear("inputTextView", finger()));
  type("你好😊");
  EXPECT_GT(chat->chatInputBottomConstranint, 0) << "the bar follows the keyboard";
  tap("sendButton");
  // Read once the tap has settled; the later sends are placed relative to this moment.
  const double sentAt = clock().now();
  EXPECT_EQ(chat->inputTextView.lock()->text(), "");
  EXPECT_EQ(chat->chatInputHeightConstranint, ChatDetailViewController::kInputHeight);
  EXPECT_EQ(chat->chatInputBottomConstranint, 0);
  auto shownRows = chattest::rows(*chat);
  EXPECT_EQ(std::vector<std::string>(shownRows.end() - 2, shownRows.end()), (std::vector<std::string>{"time", "me: 你好😊"}));
  // The same message has two forms: the row shows the emoji, while the service holds the bracketed
  // code that stands for it.
  EXPECT_EQ(stored().back()["bodies"][0]["text"], "你好[):]");
  EXPECT_EQ(stored().back()["ext"], (Json{{"userType", "buyer"}})) << "no order: only the user's role";
  EXPECT_EQ(chat->dataArr.back()->emmessage->deliveryState, platform::outside::IMDeliveryState::Delivered);

  // Each sent at its time, whatever the typing took (a tap lets the screen's delays run out).
  type(" \n");
  // Advancing by the target less the present time cancels whatever the typing and tapping took. If
  // they moved the clock 3 seconds, it advances 117 and the send still falls 120 seconds after the
  // first.
  clock().advance(sentAt + 120 - clock().now());
  tap("sendButton");
  EXPECT_EQ(stored().back()["bodies"][0]["text"], " \n") << "a line break is content";
  type("好的");
  // Measured from the first message again: 240.001 less 120 leaves 120.001 seconds after the
  // second message, one millisecond past the gap that still shares a time row.
  clock().advance(sentAt + 240.001 - clock().now());
  tap("sendButton");
  shownRows = chattest::rows(*chat);
  EXPECT_EQ(std::vector<std::string>(shownRows.end() - 5, shownRows.end()),
            (std::vector<std::string>{"time", "me: 你好😊", "me:  \n", "time", "me: 好的"}))
      << "120000 ms share a time row, 120001 do not";
}

TEST_F(ChatScreenTest, TheAgentsMessagesAreAddedAndOthersIgnored) {
  logInToChat();
  auto chat = openChat();
  int posted = 0;
  // Counts the chat's own notification, so the test can tell a message the chat took from one it
  // ignored, beyond what the rows show.
  platform::NotificationCenter::defaultCenter().addObserver(
      this, ChatDetailViewController::kReceiveNewMessagesNotification, [&](const platform::Notification&) { ++posted; });

  agentSays("在的[(D)]");
  EXPECT_EQ(chattest::rows(*chat).back(), "agent: 在的👍");
  EXPECT_EQ(posted, 1);
  EXPECT_TRUE(platform::Application::shared()->presentedLocalNotifications().empty()) << "the app is active";

  const auto count = chat->dataArr.size();
  // Addressed to the same account but from an agent this chat is not open with: it must add no row
  // and post nothing.
  agentSays("我是别的客服", std::nullopt, "kefu3001");
  EXPECT_EQ(chat->dataArr.size(), count);
  EXPECT_EQ(posted, 1);

  // An older message than the last row gets no time row.
  agentSays("早先的消息", stamp(-3600));
  EXPECT_EQ(chattest::rows(*chat).back(), "agent: 早先的消息");
  EXPECT_EQ(chat->dataArr.size(), count + 1);

  // In the background the agent's message is notified, as the push options ask.
  platform::Application::shared()->setApplicationState(platform::Application::State::Background);
  agentSays("请查收");
  // With these options the alert carries the message's own text; the message before this call was
  // announced with the general line instead.
  platform::outside::InstantMessaging::shared()->asyncUpdatePushOptions({1, 0});
  agentSays("第二条");
  const auto& notes = platform::Application::shared()->presentedLocalNotifications();
  // Two, though more messages have come in by now: those that arrived while the app was active
  // raised no notification.
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].alertBody, std::optional<std::string>("您有一条新消息"));
  EXPECT_EQ(notes[0].applicationIconBadgeNumber, 1);
  EXPECT_EQ(notes[0].alertAction, "关闭");
  EXPECT_EQ(notes[0].soundName, platform::LocalNotification::kDefaultSound);
  EXPECT_EQ(notes[1].alertBody, std::optional<std::string>("第二条"));
  EXPECT_EQ(chattest::rows(*chat).back(), "agent: 第二条");
  // The callback refers to the local count, which ends with the test, so the observer is taken
  // away first.
  platform::NotificationCenter::defaultCenter().removeObserver(this);
}

// A message sent before the login reaches the client twice, as one that waited and as part of the
// history, and the chat has to merge the two into one row.
TEST_F(ChatScreenTest, MessagesThatWaitedArriveOnceAndOnlyTheAgentsAreShown) {
  chattest::say(*marketplace, "您在吗？", stamp(-30));
  // Later than the agent's message by ten seconds, so if it were let in it would be the last row
  // and the check of the last row would fail too.
  chattest::say(*marketplace, "另一位客服的留言", stamp(-20), "kefu3001");
  logIn("10001");
  auto chat = openChat();
  auto shownRows = chattest::rows(*chat);
  EXPECT_EQ(std::count(shownRows.begin(), shownRows.end(), "agent: 您在吗？"), 1) << "once, though history has it too";
  EXPECT_EQ(std::count(shownRows.begin(), shownRows.end(), "agent: 另一位客服的留言"), 0);
  EXPECT_EQ(shownRows.back(), "agent: 您在吗？");
}

TEST_F(ChatScreenTest, AFailedSendShowsResendAndTheResendDeliversIt) {
  logInToChat();
  auto chat = openChat();
  // One failure is armed, so the first send uses it up and the resend meets a working service.
  chattest::failSends(*marketplace, 1);
  type("在吗");
  tap("sendButton");
  auto row = chat->dataArr.back();
  EXPECT_EQ(stored().size(), 26u);
  resendFromTheMark(row);
  EXPECT_EQ(stored().size(), 27u);
  // Compares pointers, not texts: a resend that appended a second row with the same words would
  // fail here.
  EXPECT_EQ(chat->dataArr.back(), row) << "the same row, not a new one";
}

// The text of a message that failed is not lost with the run: at the next start (a new messaging
// client, which has only what it kept on the device) the chat shows it in its place with its
// resend mark, and the mark sends it.
TEST_F(ChatScreenTest, AFailedMessageIsShownWithItsMarkAtTheNextStartAndSentFromIt) {
  logInToChat();
  openChat();
  chattest::failSends(*marketplace, 1);
  type("订单还没发货，在吗？");
  tap("sendButton");
  NetCenter::defaultCenter()->LoginOut();
  runPending();
  settle();
  // A new client takes the old one's place after the logout, so nothing the old one held in memory
  // can supply the failed message; it has to come from the device.
  platform::outside::InstantMessaging::install(std::make_shared<platform::outside::LocalInstantMessaging>());

  logIn("10001");
  auto chat = openChat();
  ASSERT_TRUE(chat);
  const auto rows = chattest::rows(*chat);
  // The kept message counts towards the page of 20, so 19 of the service's messages come with it,
  // and the time row makes 21.
  ASSERT_EQ(rows.size(), 21u) << "a time row and the newest 20 messages, the kept one among them";
  EXPECT_EQ(rows.back(), "me: 订单还没发货，在吗？");
  // The failed message is in the chat but not on the service, which still has its 26; the resend
  // below is what makes it 27.
  EXPECT_EQ(stored().size(), 26u);
  resendFromTheMark(chat->dataArr.back());
  EXPECT_EQ(stored().back()["bodies"][0]["text"], "订单还没发货，在吗？");
}

// On a full disk a failed message cannot be kept for the next start: it stays for the run (a
// logout and a login show it again, with its mark), the user is told once, and with room again it
// is kept with the next message that fails.
TEST_F(ChatScreenTest, AFailedMessageTheFullDiskWouldNotKeepStaysForTheRunAndIsTold) {
  logInToChat();
  openChat();
  // Two failures for the two texts typed below, so neither reaches the service.
  chattest::failSends(*marketplace, 2);
  type("订单还没发货，在吗？");
  {
    // The limit holds for this block alone; when the object goes at its end, files can be written
    // again.
    FileSizeLimit full(64);
    tap("sendButton");
    ASSERT_TRUE(ui::AlertStack::top());
    EXPECT_EQ(ui::AlertStack::top()->renderLine(),
              std::string("alert: \"手机存储空间已满\" \"") + ChatDetailViewController::kUnkeptMessageText + "\" [确定]");
    // The alert has to be answered before the second text is sent, or the check that no alert is
    // on top would find this first one.
    ASSERT_TRUE(ui::Driver::answerAlert("确定"));
    runPending();
    type("还在吗？");
    tap("sendButton");
    EXPECT_FALSE(ui::AlertStack::top()) << "told once a run";
  }
  // The kept messages are one file per account, named by the account. A write that failed must not
  // leave a part of it behind.
  const auto keptFile = platform::outside::LocalInstantMessaging::keptFolder() / (std::string(kAccount) + ".json");
  EXPECT_FALSE(std::filesystem::exists(keptFile));

  // Unlike a new start, this logout keeps the same client, so the two failed messages can come
  // from its memory though no file holds them.
  NetCenter::defaultCenter()->LoginOut();
  runPending();
  settle();
  logIn("10001");
  auto chat = openChat();
  ASSERT_TRUE(chat);
  auto rows = chattest::rows(*chat);
  // Stops the test before the iterators below would step back past the beginning of a shorter
  // list.
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(rows.end() - 2, rows.end()),
            (std::vector<std::string>{"me: 订单还没发货，在吗？", "me: 还在吗？"}));
  EXPECT_EQ(chat->dataArr.back()->emmessage->deliveryState, platform::outside::IMDeliveryState::Failure);

  // Room again: the next failure keeps all three for the next start.
  chattest::failSends(*marketplace, 1);
  type("第三条");
  tap("sendButton");
  EXPECT_FALSE(ui::AlertStack::top());
  // From here the messages in the old client's memory are out of reach, so the three rows below
  // prove that the file held them all.
  platform::outside::InstantMessaging::install(std::make_shared<platform::outside::LocalInstantMessaging>());
  NetCenter::defaultCenter()->LoginOut();
  runPending();
  settle();
  logIn("10001");
  chat = openChat();
  rows = chattest::rows(*chat);
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(rows.end() - 3, rows.end()),
            (std::vector<std::string>{"me: 订单还没发货，在吗？", "me: 还在吗？", "me: 第三条"}));
}

TEST_F(ChatScreenTest, AnOrdersPanelSendsItsCardWhichOpensTheOrder) {
  logInToChat();
  auto chat = openChat(order(), 1);
  ASSERT_TRUE(chat->orderDetailView);
  EXPECT_EQ(chat->orderDetailBarButtonItem->title(), "收起");
  EXPECT_LT(chat->orderDetailView->frame().y(), 0) << "slid out of view once the screen has appeared";
  // The panel is still on its way out, so this call is ignored and not queued: after the slide
  // ends it takes a second call to bring the panel back to y = 0.
  chat->showOrderDetaiView();
  runPending();
  EXPECT_LT(chat->orderDetailView->frame().y(), 0) << "not while it slides";
  finishAnimations();
  chat->showOrderDetaiView();
  finishAnimations();
  EXPECT_EQ(chat->orderDetailView->frame().y(), 0);
  type("a");
  runPending();
  EXPECT_LT(chat->orderDetailView->frame().y(), 0) << "typing slides it out";
  // The input is emptied and the slide finished before the panel is asked for again, because a
  // request during a slide has no effect.
  ASSERT_TRUE(ui::Driver::clear("inputTextView", finger()));
  finishAnimations();
  chat->showOrderDetaiView();
  finishAnimations();

  tap("orderClick");
  EXPECT_LT(chat->orderDetailView->frame().y(), 0) << "sending slides it out";
  const Json card = stored().back();
  // The card travels as an ordinary text message: the panel's summary is the text, and the
  // extension is what makes it a card.
  EXPECT_EQ(card["bodies"][0]["text"], chat->orderDetailView->totalStr);
  // Compares the whole object, so an extra key fails as surely as a missing one. The order's
  // number goes under two spellings, OrderId and orderId, the agent's number goes as rcId, and the
  // quantity is not sent.
  EXPECT_EQ(card["ext"], (Json{{"Name", "屠龙刀"},
                               {"OrderId", "DD2601150002"},
                               {"ServiceType", 1},
                               {"GameName", "阿露娜远航"},
                               {"AreaName", "电信一区"},
                               {"ServerName", "白帆湾"},
                               {"TotalPrice", "128.00"},
                               {"orderType", 1},
                               {"userType", "buyer"},
                               {"rcId", 3001},
                               {"orderId", "DD2601150002"}}));
  EXPECT_EQ(chattest::rows(*chat).back(), "me: [card DD2601150002]");
  EXPECT_EQ(events("kUMUserSendOrderMessage"), 1);

  // The card is opened from the row, so the detail screen's number and service type have to
  // survive the trip through the message.
  tap("orderCardLink");
  runPending();
  auto detail = std::dynamic_pointer_cast<OrderDetailScreen>(flow()->topViewController());
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->listModel->Id, platform::Value("DD2601150002"));
  EXPECT_EQ(detail->listModel->ServiceType, platform::Value(1));

  // Opened again without an order (the message centre): the panel goes.
  flow()->popToViewController(chat, false);
  runPending();
  // The result is not needed: the chat is one kept screen, so the pointer from the first opening
  // shows what the second did to it.
  openChat();
  EXPECT_FALSE(chat->orderDetailView);
  EXPECT_EQ(chat->orderDetailBarButtonItem->title(), "");
  EXPECT_FALSE(chat->find("orderClick"));
}

TEST_F(ChatScreenTest, AnotherOrdersAgentShowsThatAgentsConversation) {
  logInToChat();
  auto chat = openChat();
  ASSERT_EQ(chat->conversation->chatter(), "tester");
  flow()->popToRootViewControllerAnimated(false);
  runPending();

  // Set before the chat is opened, since opening is when the kept screen turns to the agent's
  // conversation.
  CustomerServiceChat::setCustomerChater("kefu3001");
  EXPECT_EQ(openChat(order(), 1), chat) << "the one kept screen";
  EXPECT_EQ(chat->conversation->chatter(), "kefu3001");
  EXPECT_TRUE(chat->dataArr.empty()) << "no history with that agent";
  // The former agent is now the one to be ignored; the rows belong to the conversation that is
  // open and not to the account as a whole.
  agentSays("老客服的消息");
  EXPECT_TRUE(chat->dataArr.empty());
  agentSays("您好，我是交易客服", std::nullopt, "kefu3001");
  // The first row of an empty chat gets a time row, as there is no earlier message to share one
  // with.
  EXPECT_EQ(chattest::rows(*chat), (std::vector<std::string>{"time", "agent: 您好，我是交易客服"}));
  type("收到");
  tap("sendButton");
  EXPECT_EQ(stored("kefu3001").back()["bodies"][0]["text"], "收到");
}

TEST_F(ChatScreenTest, LoggingOutClosesTheChatAndTheNextLoginGetsANewOne) {
  logInToChat();
  // Held weakly so the test itself does not keep the screen alive; the pointer expires when the
  // last real owner lets go.
  std::weak_ptr<ChatDetailViewController> first = openChat();
  NetCenter::defaultCenter()->LoginOut();
  runPending();
  settle();
  ASSERT_TRUE(flow());
  EXPECT_EQ(flow()->viewControllers().front()->className(), "MeLoginController") << "the login in place of the chat";
  EXPECT_TRUE(first.expired()) << "nothing holds the closed chat";

  logIn("10001");
  home->dismissViewControllerAnimated(false);
  runPending();
  // A new root is presented as in the fixture's set-up, because the chat is shown from the top
  // screen of the current flow.
  root = std::make_shared<ui::ViewController>();
  present(root);
  auto second = openChat();
  ASSERT_TRUE(second);
  EXPECT_EQ(chattest::rows(*second).size(), 21u);
}

TEST_F(ChatScreenTest, AChatThatCannotReachTheServiceSaysSoAndGoes) {
  logIn("10001");
  // Armed before the chat opens, as it is the opening that starts the login.
  messaging()->failNextLogin("server busy");
  auto chat = CustomerServiceChat::chatViewControllerWithOrderDetailModel(nullptr, 0);
  // Done by hand instead of through openChat, which would run the loop to the end and pass over
  // the waiting message checked next.
  CustomerServiceChat::showChat(*root, chat);
  EXPECT_NE(shown().find("正在联系客服,请稍后"), std::string::npos) << shown();
  settle();
  runPending();
  EXPECT_NE(shown().find("overlay: error \"客服联系失败，请稍后再试\""), std::string::npos) << shown();
  // The chat has to leave the flow by itself, so the user is back on the screen that opened it.
  EXPECT_EQ(flow()->topViewController(), root);
  // The error overlay outlives the chat for a moment; this takes the clock past its time.
  clock().advance(0.9);
  runPending();
  EXPECT_FALSE(ui::ProgressOverlay::isVisible());
}

TEST_F(ChatScreenTest, AChatOpenedDuringTheStartUpFetchWaitsForIt) {
  logIn("10001");
  manager();  // made at start-up with the login restored: its fetch runs
  ASSERT_TRUE(manager()->isGetUsername);
  auto chat = openChat();
  EXPECT_EQ(flow()->topViewController(), chat) << "not turned away";
  EXPECT_EQ(chattest::rows(*chat).size(), 21u);
  // One request for the account in all: the chat joined the fetch under way and did not start its
  // own.
  EXPECT_EQ(received("zamet.mobile.internalclient.useraccount.get").size(), 1u);
}

TEST_F(ChatScreenTest, APhotoFromTheAlbumIsSentAsAPicture) {
  // Put in the album before the picker opens, so that it is the photo at section 0, row 0 chosen
  // below.
  ui::PhotoLibrary::addPhoto(ui::Image::imageWithData(picture("chat-photo.png"), 1.0, "chat-photo.png"));
  logInToChat();
  auto chat = openChat();
  tap("photoButton");
  auto sheet = ui::AlertStack::top();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->renderLine(), "sheet: \"请选择\" [相机] [照片库] [取消]");
  ASSERT_TRUE(ui::Driver::answerAlert("照片库"));
  runPending();
  auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(chat->presentedViewController());
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->sourceType, ui::ImagePickerSourceType::PhotoLibrary);
  ASSERT_TRUE(ui::Driver::selectRow("photos", 0, 0));
  runPending();
  settle();
  EXPECT_FALSE(chat->presentedViewController());
  EXPECT_EQ(chattest::rows(*chat).back(), "me: [picture]");
  const Json sent = stored().back();
  // The name is always the same one for this path and does not come from the album's
  // chat-photo.png, while the size stays the photo's own width of 1000.
  EXPECT_EQ(sent["bodies"][0]["displayName"], "image.jpg");
  EXPECT_EQ(sent["bodies"][0]["width"], 1000);
  // The photo of 1000 x 500 gets a thumbnail of 120 x 60; the row adds 40 to that height, which
  // makes 100.
  EXPECT_EQ(chat->dataArr.back()->cellHeight, 60 + 40) << "the thumbnail's height";

  // Without a camera, choosing it opens nothing and fails nothing.
  ui::ImagePickerController::setSourceTypeAvailable(ui::ImagePickerSourceType::Camera, false);
  tap("photoButton");
  ASSERT_TRUE(ui::Driver::answerAlert("相机"));
  runPending();
  EXPECT_FALSE(chat->presentedViewController());
}

TEST_F(ChatScreenTest, TheAgentsPictureFillsItsBubbleAndOpensInTheViewer) {
  logInToChat();
  auto chat = openChat();
  std::string id;
  const std::string png = picture("chat-photo.png");
  marketplace->withState([&](sim::MarketplaceState& state) { id = sim::chat::sendPicture(state, kAgent, kAccount, png, stamp(), 0); });
  messaging()->syncNow();
  // The message and its thumbnail come by separate requests, so the loop is run again after the
  // row exists, before the bubble is looked at.
  settle();
  runPending();
  settle();
  EXPECT_EQ(chattest::rows(*chat).back(), "agent: [picture]");
  auto table = chat->chatTableView.lock();
  // Rows match the array one to one, so the newest message is at the array's size less one.
  auto cell = table->cellForRowAtIndexPath(ui::IndexPath::indexPathForRow(static_cast<long>(chat->dataArr.size()) - 1, 0));
  ASSERT_TRUE(cell);
  auto bubble = std::dynamic_pointer_cast<ChatMessageBgView>(cell->contentView()->viewWithTag(ChatBaseCell::kBubbleTag));
  ASSERT_TRUE(bubble);
  EXPECT_TRUE(bubble->imageBtn->currentBackgroundImage()) << "filled in once the thumbnail came";

  ASSERT_TRUE(bubble->imageBtn->tap());
  runPending();
  auto viewer = std::dynamic_pointer_cast<showImageController>(chat->presentedViewController());
  ASSERT_TRUE(viewer);
  settle();
  // The picture is fitted to the screen's width: 320 / 1000 is 0.32, and 500 x 0.32 is 160.
  EXPECT_DOUBLE_EQ(viewer->imageHeight, 160) << "1000 x 500 on a 320-point screen";
}

}  // namespace
}  // namespace vorn::test
