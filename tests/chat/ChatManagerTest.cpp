/*
 * Checks how the chat manager gets a user into the chat and out again. The path has three steps:
 * fetch the account and its password from the marketplace, log in to the messaging service with
 * them, then fetch the agent unless one is already set. The chat is ready only after the login has
 * succeeded and an agent is known. The tests break this path at different steps, by replaced
 * marketplace methods, held replies or a logout, and compare the manager, the messaging client and
 * the service's own state. The last group covers the summary row built from the latest message.
 */
#include "chat/ChatLoginModel.h"
#include "chat/ChatManager.h"
#include "chat/NetChatUseraccountGetModel.h"
#include "ChatTest.h"
#include "order/follow/records/OrderDetailModel.h"
#include "platform/core/Home.h"
#include "platform/core/PropertyList.h"
#include "platform/outside/InstantMessaging.h"
#include "platform/ui/ViewController.h"
#include "sim/Method.h"
#include "sim/methods/ChatMethods.h"
#include "sim/methods/ChatService.h"
#include "sim/methods/SessionMethods.h"

namespace vorn::test {
namespace {

using platform::Json;

// These names serve both to look up received requests and to replace the handlers. A replacement
// must be registered with the version that the app asks for, 2.0 for the account and 1.0 for the
// agent.
const char* const kAccountMethod = "zamet.mobile.internalclient.useraccount.get";
const char* const kAgentMethod = "zamet.mobile.internalclient.csaccount.get";

class ChatManagerTest : public ChatTest {
 protected:
  // Reads the password from the service's state, so that the expected value does not come from the
  // app under test.
  std::string credentialOf(const std::string& account) {
    std::string password;
    marketplace->withState([&](sim::MarketplaceState& state) { password = sim::chat::credentialFor(state, account); });
    return password;
  }
  // The service's view of the login. It can differ from messaging()->isLoggedIn(), which is the
  // client's view, so the logout tests check both.
  bool serviceHasSession(const std::string& account) {
    bool in = false;
    marketplace->withState([&](sim::MarketplaceState& state) { in = sim::chat::isLoggedIn(state, account); });
    return in;
  }
};

TEST_F(ChatManagerTest, ARestoredLoginIsLoggedIntoTheChatWithItsOwnPasswordAndGetsTheDesksAgent) {
  const std::string token = logIn("10001");
  // The login has to survive the restart: the manager obtained afterwards works from the restored
  // user and not from a login event.
  relaunch();

  auto chat = manager();
  EXPECT_EQ(chat->customerChater, "") << "no agent until one is fetched";
  EXPECT_TRUE(chat->isGetUsername);
  ASSERT_TRUE(runUntil([&] { return chat->isChatReady(); }));
  // Being ready is not the end of the check. Settling lets surplus requests arrive, so that the
  // counts of one below mean something.
  ASSERT_TRUE(settle());

  auto request = received(kAccountMethod).at(0);
  EXPECT_EQ(request.version, "2.0");
  EXPECT_EQ(field(request, "token"), token);
  EXPECT_EQ(paraInfo(request), (Json{{"UId", "10001"}, {"UserName", "buyer01"}}));
  EXPECT_EQ(chat->chatUserName, "vornim10001");
  EXPECT_EQ(chat->chatloginModel->loginName, "vornim10001");
  // The password that came with the account reply must be the one the service holds for this
  // account.
  EXPECT_EQ(chat->chatloginModel->loginPwd, credentialOf("vornim10001"));
  EXPECT_FALSE(platform::DeploySettings::shared()->contains("outside.imChatPassword")) << "no password for everybody";
  ASSERT_EQ(messaging()->count("login"), 1u);
  EXPECT_EQ(messaging()->calls().at(0).username, "vornim10001");
  EXPECT_TRUE(serviceHasSession("vornim10001"));

  // The agent comes from the server, once, after the login.
  ASSERT_EQ(received(kAgentMethod).size(), 1u);
  EXPECT_EQ(received(kAgentMethod).at(0).version, "1.0");
  // The request for the agent carries no parameters, not even the account.
  EXPECT_EQ(paraInfo(received(kAgentMethod).at(0)), Json::object());
  EXPECT_EQ(chat->customerChater, "tester");
}

TEST_F(ChatManagerTest, WithNobodyLoggedInNothingIsFetchedAndNoCallbackRuns) {
  auto chat = manager();
  int callbacks = 0;
  // Both callbacks raise the same counter, so zero proves that neither of them ran.
  chat->getChatUserWithSuccessLoginCallBack([&] { ++callbacks; }, [&] { ++callbacks; });
  ASSERT_TRUE(settle());
  EXPECT_EQ(callbacks, 0);
  EXPECT_TRUE(received(kAccountMethod).empty());
  EXPECT_FALSE(chat->isGetUsername);
}

TEST_F(ChatManagerTest, ACallerWhoComesWhileTheStartUpFetchRunsWaitsForIt) {
  logIn("10001");
  relaunch();
  auto chat = manager();  // starts the fetch
  int successes = 0, failures = 0;
  chat->getChatUserWithSuccessLoginCallBack([&] { ++successes; }, [&] { ++failures; });
  // A second waiting caller shows that the callbacks are collected and that the later one does not
  // replace the earlier.
  chat->getChatUserWithSuccessLoginCallBack([&] { ++successes; }, [&] { ++failures; });
  EXPECT_EQ(failures, 0) << "nobody is turned away while the fetch runs";
  ASSERT_TRUE(runUntil([&] { return successes == 2; }));
  ASSERT_TRUE(settle());
  EXPECT_EQ(failures, 0);
  // Three wishes for the account, the start and two callers, share one request and one messaging
  // login.
  EXPECT_EQ(received(kAccountMethod).size(), 1u);
  EXPECT_EQ(messaging()->count("login"), 1u);
}

TEST_F(ChatManagerTest, AMessagingLoginThatFailsIsAFailure) {
  struct Case {
    const char* name;
    std::function<void(sim::Marketplace&)> arrange;
  };
  // The cases fail at the same step for different reasons: the service is down for one login, the
  // password is wrong, or the account reply has no ChatPassword. In all three the account name
  // itself arrives.
  const Case cases[] = {
      {"the service fails", [](sim::Marketplace&) { messaging()->failNextLogin("server busy"); }},
      {"a password the service does not take",
       [](sim::Marketplace& market) {
         market.registerMethod(kAccountMethod, "2.0", [](sim::Call&) {
           return sim::Reply::ok("vornim10001").with("ChatPassword", "not-the-password");
         });
       }},
      {"no password at all",
       [](sim::Marketplace& market) {
         market.registerMethod(kAccountMethod, "2.0", [](sim::Call&) { return sim::Reply::ok("vornim10001"); });
       }},
  };
  logIn("10001");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange(*marketplace);
    int successes = 0, failures = 0;
    manager()->getChatUserWithSuccessLoginCallBack([&] { ++successes; }, [&] { ++failures; });
    // Waits for whichever callback comes first, so that an unexpected success ends the wait as
    // well and shows up in the check below.
    ASSERT_TRUE(runUntil([&] { return successes + failures == 1; }));
    // The callbacks refer to the two local counters, so the work must be over before this round of
    // the loop ends.
    ASSERT_TRUE(settle());
    EXPECT_EQ(failures, 1);
    // The model exists after a failed login and only its isLogin stays false, unlike the case of
    // an empty account, where no model is made.
    ASSERT_TRUE(manager()->chatloginModel);
    EXPECT_FALSE(manager()->chatloginModel->isLogin);
    EXPECT_FALSE(manager()->isChatReady());
    EXPECT_FALSE(messaging()->isLoggedIn());
    // Puts the ordinary handlers back in place of the case's own, so that the next case and the
    // final try get the real password.
    sim::registerChatMethods(*marketplace);
  }
  // The next try logs in.
  bool ready = false;
  manager()->getChatUserWithSuccessLoginCallBack([&] { ready = true; }, nullptr);
  ASSERT_TRUE(runUntil([&] { return ready; }));
  EXPECT_TRUE(manager()->chatloginModel->isLogin);
}

TEST_F(ChatManagerTest, AnEmptyAccountChangesNothingAndFails) {
  auto chat = manager();
  logIn("10001");
  // The reply is a success by its status but names no account, so the manager has to look at the
  // content too.
  marketplace->registerMethod(kAccountMethod, "2.0", [](sim::Call&) { return sim::Reply::ok(""); });
  int failures = 0;
  chat->getChatUserWithSuccessLoginCallBack(nullptr, [&] { ++failures; });
  ASSERT_TRUE(settle());
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(chat->chatUserName, "");
  EXPECT_FALSE(chat->chatloginModel);
  // The path ends before the messaging service is asked at all.
  EXPECT_EQ(messaging()->count("login"), 0u);
}

TEST_F(ChatManagerTest, AnAgentTheServerCannotNameFailsTheChat) {
  logIn("10001");
  // Only the last step is broken: account and messaging login work as usual.
  marketplace->registerMethod(kAgentMethod, "1.0", [](sim::Call&) { return sim::Reply::ok(""); });
  int failures = 0;
  manager()->getChatUserWithSuccessLoginCallBack(nullptr, [&] { ++failures; });
  ASSERT_TRUE(runUntil([&] { return failures == 1; }));
  EXPECT_TRUE(manager()->chatloginModel->isLogin);
  EXPECT_EQ(manager()->customerChater, "");
  // Traces the condition: isLogin is true, customerChater is empty, so the chat is not ready.
  EXPECT_FALSE(manager()->isChatReady());
}

TEST_F(ChatManagerTest, AnOrdersAgentIsKeptAndNotAskedFor) {
  logIn("10001");
  // Set before the fetch, because the manager asks the server for an agent only when it has none.
  manager()->setCustomerChater("KEFU3001");
  bool ready = false;
  manager()->getChatUserWithSuccessLoginCallBack([&] { ready = true; }, nullptr);
  ASSERT_TRUE(runUntil([&] { return ready; }));
  EXPECT_EQ(manager()->customerChater, "kefu3001") << "account names are the service's, in lower case";
  EXPECT_TRUE(received(kAgentMethod).empty());
}

TEST_F(ChatManagerTest, LoggingOutOfTheAppLogsTheChatOffAndForgetsTheAgent) {
  logInToChat();
  auto chat = manager();
  chat->setCustomerChater("kefu3001");
  // Makes the manager create its chat screen, so that there is one to be dropped at the logout.
  auto screen = chat->getChatViewControllerWithOrderDetailModel(nullptr, 0);
  ASSERT_TRUE(screen);

  NetCenter::defaultCenter()->LoginOut();
  ASSERT_TRUE(settle());
  EXPECT_FALSE(chat->chatloginModel);
  EXPECT_EQ(chat->chatUserName, "");
  // The local pointer still keeps the screen alive, so null here means that the manager itself let
  // go of it.
  EXPECT_FALSE(chat->chatDetailController);
  EXPECT_EQ(chat->customerChater, "");
  EXPECT_FALSE(messaging()->isLoggedIn());
  EXPECT_FALSE(serviceHasSession("vornim10001"));
  // Directly and again through the announcement; never unbinding the push token.
  EXPECT_EQ(messaging()->count("logoff"), 2u);
  for (const auto& call : messaging()->calls()) EXPECT_FALSE(call.unbindDeviceToken);
}

TEST_F(ChatManagerTest, ALogoutWhileTheMessagingLoginRunsLeavesNobodyLoggedIn) {
  logIn("10001");
  // The hold must be in place before the login starts, or the service could answer too early.
  auto hold = marketplace->holdNext("/im/login");  // the service answers the login after the logout
  int successes = 0, failures = 0;
  manager()->getChatUserWithSuccessLoginCallBack([&] { ++successes; }, [&] { ++failures; });
  ASSERT_TRUE(runUntil([] { return messaging()->isLoggingIn(); }));
  // Together with the wait above this fixes the moment: the client is logging in and its request
  // has reached the service, but no answer has left. The logout falls exactly in between.
  ASSERT_TRUE(runUntil([&] { return hold.waiting() == 1; }));
  NetCenter::defaultCenter()->LoginOut();
  hold.release();
  ASSERT_TRUE(settle());
  EXPECT_EQ(successes, 0);
  EXPECT_EQ(failures, 1) << "the caller learns that the chat did not come";
  EXPECT_FALSE(manager()->chatloginModel);
  // The late answer must not bring the client back in after the logout.
  EXPECT_FALSE(messaging()->isLoggedIn());
  EXPECT_FALSE(serviceHasSession("vornim10001")) << "the abandoned login has no session";
}

TEST_F(ChatManagerTest, AFetchStillRunningAtLogoutLogsNobodyIn) {
  logIn("10001");
  auto chat = manager();
  EXPECT_TRUE(chat->isGetUsername);
  NetCenter::defaultCenter()->LoginOut();
  // Checked before settling: the logout itself clears the flag, without waiting for the reply.
  EXPECT_FALSE(chat->isGetUsername);
  ASSERT_TRUE(settle());
  EXPECT_EQ(chat->chatUserName, "");
  EXPECT_FALSE(chat->chatloginModel);
  // The account reply may still come in, but it belongs to a user who has left, so no messaging
  // login follows from it.
  EXPECT_EQ(messaging()->count("login"), 0u);
}

TEST_F(ChatManagerTest, AFetchRefusedForTheLoginDoesNotBlockTheNextUsersFetch) {
  // The user was thrown out on the server: the quiet fetch ends the session without an answer.
  const std::string token = logIn("10001");
  // Only the marketplace revokes the token. The app still takes the user for logged in and learns
  // otherwise from the account request.
  marketplace->withState([&](sim::MarketplaceState& state) { sim::session::revokeLogin(state, token, -2); });
  auto chat = manager();
  ASSERT_TRUE(waitFor(kAccountMethod, 1));
  EXPECT_FALSE(NetCenter::defaultCenter()->loginUser());
  // Callers who come during a fetch wait for it. A flag left set here would make the next user
  // wait for a fetch that has already ended.
  EXPECT_FALSE(chat->isGetUsername);

  logIn("10002");
  bool loggedIn = false;
  chat->getChatUserWithSuccessLoginCallBack([&] { loggedIn = true; }, nullptr);
  ASSERT_TRUE(runUntil([&] { return loggedIn; }));
  // The account follows from the new user, 10002, with nothing left over from the refused one.
  EXPECT_EQ(chat->chatUserName, "vornim10002");
}

TEST_F(ChatManagerTest, TheOneChatScreenIsKeptAndSetToEachOrder) {
  logInToChat();
  auto order = std::make_shared<OrderDetailModel>();
  order->OrderId = "DD2601150002";
  auto first = manager()->getChatViewControllerWithOrderDetailModel(order, 1);
  // The manager returns a general view controller; the cast gives access to the order fields that
  // the test reads.
  auto screen = std::dynamic_pointer_cast<ChatDetailScreen>(first);
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->orderDetailModel, order);
  EXPECT_EQ(screen->orderType, 1);
  auto again = manager()->getChatViewControllerWithOrderDetailModel(nullptr, 0);
  // The same object is handed out again, so whoever still holds the earlier pointer sees the
  // change of order as well.
  EXPECT_EQ(again, first);
  EXPECT_FALSE(screen->orderDetailModel) << "no order: the last one's panel goes";
  EXPECT_EQ(screen->orderType, 1) << "the type is set only with an order";
}

class ChatRowSummaryTest : public ChatManagerTest {
 protected:
  // Seller02's account: no history with the agent.
  void SetUp() override {
    // The base set-up comes first, since the login needs the marketplace that it starts.
    ChatManagerTest::SetUp();
    logIn("10002");
    manager()->getChatUserWithSuccessLoginCallBack(nullptr, nullptr);
    // The row is built from the conversation with the agent, so both the login and the agent must
    // be there before a test begins.
    ASSERT_TRUE(runUntil([] { return manager()->isChatReady(); }));
  }
  // A message of the conversation as the service keeps it, handed over.
  void store(const std::string& from, const std::string& to, const Json& body, long long timestamp) {
    // The timestamp, in milliseconds, is also used for the message id: 1500 gives "m1500".
    // Messages stored within one test therefore need different timestamps.
    marketplace->withState([&](sim::MarketplaceState& state) {
      state.collection("chatservice")["messages"].push_back({{"id", "m" + std::to_string(timestamp)},
                                                             {"from", from},
                                                             {"to", to},
                                                             {"timestamp", timestamp},
                                                             {"bodies", Json::array({body})},
                                                             {"ext", Json::object()},
                                                             {"delivered", false},
                                                             {"read", false}});
    });
    // The service's state alone does not reach the app; the sync delivers the stored message to
    // the client.
    messaging()->syncNow();
    ASSERT_TRUE(settle());
  }
};

TEST_F(ChatRowSummaryTest, TheLatestMessageWithTheAgentMakesTheRow) {
  using platform::outside::IMMessage;
  using platform::outside::IMMessageBody;
  EXPECT_TRUE(manager()->getLastMsgConvertToMessageDataModel().isNil()) << "an empty conversation gives nothing";

  std::string png;
  marketplace->withState([&](sim::MarketplaceState& state) {
    // The bytes are read before the table of cases, because the user's picture is built from them
    // there.
    platform::readFile(state.dataFolder() / "images" / "chat-photo.png", png);
  });
  // own chooses the way in: the agent's messages are stored on the service from body, the user's
  // are sent through the client from sent. No content means that a row is expected, but without a
  // text.
  struct Case {
    const char* name;
    bool own;
    Json body;  // the agent's, as the service keeps it
    std::shared_ptr<IMMessageBody> sent;
    std::optional<std::string> content;
  };
  // The two sides are worded differently: a picture is 图片 from the agent but [图片] in brackets from
  // the user. A voice message still makes a row with name and time, only its content is nil.
  const Case cases[] = {
      {"the agent's text", false, {{"type", "text"}, {"text", "abc"}}, nullptr, "客服：abc"},
      {"the user's text", true, nullptr, IMMessageBody::textBody("你好"), "我：你好"},
      {"the agent's picture", false, {{"type", "image"}, {"displayName", "a.png"}}, nullptr, "客服：图片"},
      {"the user's picture", true, nullptr, IMMessageBody::imageBody(png, 1000, 500, "image.jpg"), "我：[图片]"},
      {"the agent's voice", false, {{"type", "voice"}}, nullptr, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Moves the time on by a minute, so that the new message is later than the last case's and
    // becomes the latest.
    clock().advance(60);
    long long at = 0;
    if (c.own) {
      auto message = IMMessage::messageTo("tester", c.sent);
      platform::outside::InstantMessaging::shared()->asyncSendMessage(message, nullptr, nullptr);
      ASSERT_TRUE(settle());
      // Read only after the sending has settled, so that it is the timestamp the message ends up
      // with.
      at = message->timestamp;
    } else {
      at = stamp();
      store("tester", "vornim10002", c.body, at);
    }
    auto row = manager()->getLastMsgConvertToMessageDataModel();
    ASSERT_TRUE(row.isObject());
    EXPECT_EQ(row["itemName"].stringValue(), "客服");
    if (c.content) {
      EXPECT_EQ(row["lastMessageContent"].stringValue(), *c.content);
    } else {
      EXPECT_TRUE(row["lastMessageContent"].isNil());
    }
    // The division is one of whole numbers, done before the conversion to double, so the expected
    // date has full seconds only.
    EXPECT_EQ(platform::PropertyList::dateOf(row["time"]), platform::Date{static_cast<double>(at / 1000)});
  }
}

TEST_F(ChatRowSummaryTest, TheRowShowsNewMessagesUntilTheChatIsMarkedRead) {
  store("tester", "vornim10002", {{"type", "text"}, {"text", "在吗"}}, 1500);
  auto row = manager()->getLastMsgConvertToMessageDataModel();
  // The message was stored as unread, and having the chat ready does not mark it as read by
  // itself.
  EXPECT_EQ(row["isHavedNewMessage"], platform::Value(true));
  EXPECT_EQ(platform::PropertyList::dateOf(row["time"]), platform::Date{1.0}) << "1500 ms: one second, the rest dropped";

  manager()->markAllMessageIsRead();
  ASSERT_TRUE(settle());
  EXPECT_EQ(manager()->getLastMsgConvertToMessageDataModel()["isHavedNewMessage"], platform::Value(false));
  bool read = false;
  marketplace->withState([&](sim::MarketplaceState& state) {
    // The last of the messages between the two accounts is the one stored above. A missing "read"
    // counts as false, so the check cannot pass by omission.
    read = sim::chat::messagesBetween(state, "vornim10002", "tester").back().value("read", false);
  });
  EXPECT_TRUE(read) << "marked read on the service too";
}

}  // namespace
}  // namespace vorn::test
