#include "chat/ChatLoginModel.h"
#include "chat/ChatManager.h"
#include "chat/NetChatUseraccountGetModel.h"
#include "session/SessionFixture.h"
#include "platform/outside/InstantMessaging.h"
#include "platform/ui/ViewController.h"
#include "sim/Method.h"
#include "sim/methods/SessionMethods.h"

namespace vorn::test {
namespace {

using platform::Json;

const char* const kAccount = "zamet.mobile.internalclient.useraccount.get";

class ChatManagerTest : public SessionTest {
 protected:
  std::shared_ptr<platform::outside::LocalInstantMessaging> messaging() {
    return platform::outside::LocalInstantMessaging::installed();
  }
};

TEST_F(ChatManagerTest, ARestoredLoginIsLoggedIntoTheChatWhenTheManagerIsMade) {
  const std::string token = logIn("10001");
  relaunch();

  auto manager = ChatManager::shareManager();
  EXPECT_EQ(manager->customerChater, "tester");
  EXPECT_TRUE(manager->isGetUsername);
  ASSERT_TRUE(waitFor(kAccount, 1));
  ASSERT_TRUE(runUntil([&] { return manager->chatloginModel && manager->chatloginModel->isLogin; }));

  auto request = received(kAccount).at(0);
  EXPECT_EQ(request.version, "2.0");
  EXPECT_EQ(field(request, "token"), token);
  EXPECT_EQ(paraInfo(request), (Json{{"UId", "10001"}, {"UserName", "buyer01"}}));
  EXPECT_FALSE(manager->isGetUsername);
  EXPECT_EQ(manager->chatUserName, "vornim10001");
  EXPECT_EQ(manager->chatloginModel->loginName, "vornim10001");
  EXPECT_EQ(manager->chatloginModel->loginPwd, platform::DeploySettings::shared()->string("outside.imChatPassword"));
  ASSERT_EQ(messaging()->count("login"), 1u);
  EXPECT_EQ(messaging()->calls().at(0).username, "vornim10001");
  EXPECT_TRUE(messaging()->isLoggedIn());  // the deployment's chat password is the service's
}

TEST_F(ChatManagerTest, WithNobodyLoggedInNothingIsFetchedAndNoCallbackRuns) {
  auto manager = ChatManager::shareManager();
  int callbacks = 0;
  manager->getChatUserWithSuccessLoginCallBack([&] { ++callbacks; }, [&] { ++callbacks; });
  ASSERT_TRUE(settle());
  EXPECT_EQ(callbacks, 0);
  EXPECT_TRUE(received(kAccount).empty());
  EXPECT_FALSE(manager->isGetUsername);
}

TEST_F(ChatManagerTest, ASecondFetchWhileOneRunsFailsAtOnceAndAnIMLoginErrorStillCompletes) {
  auto manager = ChatManager::shareManager();
  logIn("10001");
  messaging()->failNextLogin("server busy");
  int successes = 0, failures = 0;
  manager->getChatUserWithSuccessLoginCallBack([&] { ++successes; }, [&] { ++failures; });
  manager->getChatUserWithSuccessLoginCallBack([&] { ++successes; }, [&] { ++failures; });
  EXPECT_EQ(failures, 1);
  ASSERT_TRUE(runUntil([&] { return successes == 1; }));
  ASSERT_TRUE(settle());
  EXPECT_EQ(received(kAccount).size(), 1u);
  EXPECT_TRUE(manager->chatloginModel->isLogin);
  EXPECT_FALSE(messaging()->isLoggedIn());
}

TEST_F(ChatManagerTest, AnEmptyAccountChangesNothingAndFails) {
  auto manager = ChatManager::shareManager();
  logIn("10001");
  marketplace->registerMethod(kAccount, "2.0", [](sim::Call&) { return sim::Reply::ok(""); });
  int failures = 0;
  manager->getChatUserWithSuccessLoginCallBack(nullptr, [&] { ++failures; });
  ASSERT_TRUE(settle());
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(manager->chatUserName, "");
  EXPECT_FALSE(manager->chatloginModel);
  EXPECT_EQ(messaging()->count("login"), 0u);
}

TEST_F(ChatManagerTest, LoggingOutOfTheAppLogsTheChatOffAndKeepsTheAgent) {
  logIn("10001");
  relaunch();
  auto manager = ChatManager::shareManager();
  ASSERT_TRUE(runUntil([&] { return manager->chatloginModel && manager->chatloginModel->isLogin; }));
  manager->setCustomerChater("agent7");
  manager->chatDetailController = std::make_shared<ui::ViewController>();

  NetCenter::defaultCenter()->LoginOut();
  ASSERT_TRUE(settle());
  EXPECT_FALSE(manager->chatloginModel);
  EXPECT_EQ(manager->chatUserName, "");
  EXPECT_FALSE(manager->chatDetailController);
  EXPECT_EQ(manager->customerChater, "agent7");
  EXPECT_FALSE(messaging()->isLoggedIn());
  // Directly and again through the announcement; never unbinding the push token.
  EXPECT_EQ(messaging()->count("logoff"), 2u);
  for (const auto& call : messaging()->calls()) EXPECT_FALSE(call.unbindDeviceToken);
}

TEST_F(ChatManagerTest, AFetchRefusedForTheLoginDoesNotBlockTheNextUsersFetch) {
  // The user was thrown out on the server: the quiet fetch ends the session without an answer.
  const std::string token = logIn("10001");
  marketplace->withState([&](sim::MarketplaceState& state) { sim::session::revokeLogin(state, token, -2); });
  auto manager = ChatManager::shareManager();
  ASSERT_TRUE(waitFor(kAccount, 1));
  EXPECT_FALSE(NetCenter::defaultCenter()->loginUser());
  EXPECT_FALSE(manager->isGetUsername);

  logIn("10002");
  bool loggedIn = false;
  manager->getChatUserWithSuccessLoginCallBack([&] { loggedIn = true; }, nullptr);
  ASSERT_TRUE(runUntil([&] { return loggedIn; }));
  EXPECT_EQ(manager->chatUserName, "vornim10002");
}

TEST_F(ChatManagerTest, AFetchStillRunningAtLogoutLogsNobodyIn) {
  logIn("10001");
  auto manager = ChatManager::shareManager();
  EXPECT_TRUE(manager->isGetUsername);
  NetCenter::defaultCenter()->LoginOut();
  EXPECT_FALSE(manager->isGetUsername);
  ASSERT_TRUE(settle());
  EXPECT_EQ(manager->chatUserName, "");
  EXPECT_FALSE(manager->chatloginModel);
  EXPECT_EQ(messaging()->count("login"), 0u);
}

}  // namespace
}  // namespace vorn::test
