#include <gtest/gtest.h>

#include "platform/core/Json.h"
#include "platform/core/Reset.h"
#include "platform/outside/Feedback.h"
#include "platform/outside/InstantMessaging.h"
#include "platform/outside/Push.h"
#include "platform/outside/WeChat.h"
#include "platform/outside/Weibo.h"
#include "support/AppTest.h"

namespace vorn::test {
namespace {

using namespace platform::outside;

class StartUpServicesTest : public AppTest {};

TEST_F(StartUpServicesTest, RegistrationsKeepTheirKeysAndRefuseAnEmptyOne) {
  auto wechat = LocalWeChatApi::installed();
  ASSERT_TRUE(wechat);
  EXPECT_FALSE(wechat->registerApp(""));
  EXPECT_FALSE(wechat->isRegistered());
  EXPECT_TRUE(wechat->registerApp("wx-id"));
  EXPECT_EQ(wechat->appId(), "wx-id");
  // The refused empty key is recorded as well, hence two entries for one successful registration.
  EXPECT_EQ(wechat->calls(), (std::vector<std::string>{"registerApp", "registerApp"}));

  auto weibo = LocalWeiboApi::installed();
  EXPECT_FALSE(weibo->debugMode());
  weibo->enableDebugMode(true);
  EXPECT_TRUE(weibo->debugMode());
  EXPECT_FALSE(weibo->registerApp(""));
  EXPECT_TRUE(weibo->registerApp("weibo-key"));
  EXPECT_TRUE(weibo->isRegistered());

  auto feedback = LocalFeedbackService::installed();
  EXPECT_FALSE(feedback->hasAppkey());
  feedback->setAppkey("fb-key");
  EXPECT_EQ(feedback->appKey(), "fb-key");

  auto push = LocalPushService::installed();
  push->startWithAppkey("push-key", platform::Value());
  EXPECT_EQ(push->appKey(), "push-key");
  EXPECT_EQ(push->calls().front().argument, platform::Value()) << "the key stays out of the call record";

  platform::resetAll();
  // installed() is asked again because the pointers taken above predate the reset.
  EXPECT_FALSE(LocalWeChatApi::installed()->isRegistered()) << "a new process starts unregistered";
  EXPECT_FALSE(LocalWeiboApi::installed()->debugMode());
}

TEST_F(StartUpServicesTest, TheMessagingClientHoldsEachDelegateOnceAndWeakly) {
  // Listener overrides nothing, so it compiles only while the delegate interface has no pure
  // virtual methods.
  class Listener : public IMChatManagerDelegate {};
  auto im = LocalInstantMessaging::installed();
  auto listener = std::make_shared<Listener>();
  im->addDelegate(listener);
  im->addDelegate(listener);
  EXPECT_EQ(im->delegateCount(), 1u);
  im->removeDelegate(listener.get());
  EXPECT_EQ(im->delegateCount(), 0u);
  im->addDelegate(listener);
  // This is the only owning pointer, so the listener dies here and the count falls from 1 to 0
  // without removeDelegate.
  listener.reset();
  EXPECT_EQ(im->delegateCount(), 0u) << "held weakly";

  im->registerSDKWithAppKey("im-key", "production");
  im->applicationDidBecomeActive();
  im->didReceiveRemoteNotification(platform::Json{{"aps", {{"alert", "x"}}}});
  EXPECT_EQ(im->appKey(), "im-key");
  EXPECT_EQ(im->apnsCertName(), "production");
  EXPECT_EQ(im->receivedNotifications().size(), 1u);
  // The ignored duplicate add is listed too, while the listener's expiry leaves no entry.
  EXPECT_EQ(im->callNames(),
            (std::vector<std::string>{"addDelegate", "addDelegate", "removeDelegate", "addDelegate", "registerSDK",
                                      "applicationDidBecomeActive", "didReceiveRemoteNotification"}));
}

}  // namespace
}  // namespace vorn::test
