/*
 * Checks the shared Application object and the general pasteboard: push registration, URL schemes,
 * local notifications, badge and bar state. Each test sets something on the shared object and
 * reads the effect back from it. Token and failure callbacks arrive only when runPending() turns
 * the run loop, while scheduling a notification that is due takes effect at once.
 * platform::resetAll() puts the state back to its defaults.
 */
#include "platform/core/Application.h"

#include "platform/core/Pasteboard.h"
#include "platform/core/Reset.h"
#include "platform/core/Text.h"
#include "support/AppTest.h"

namespace {

using platform::Application;
using platform::LocalNotification;

class ApplicationTest : public vorn::test::AppTest {};

TEST_F(ApplicationTest, DeviceTokenReachesTheRegisteredCallbackOnTheRunLoop) {
  auto app = Application::shared();
  std::vector<std::string> tokens;
  app->setRemoteNotificationCallbacks([&](const std::string& t) { tokens.push_back(t); });
  app->registerForRemoteNotifications(platform::kNotificationTypeBadge | platform::kNotificationTypeSound |
                                      platform::kNotificationTypeAlert);
  EXPECT_TRUE(app->isRegisteredForRemoteNotifications());
  // The three flags are separate bits that together fill the lowest three: 7.
  EXPECT_EQ(app->registeredNotificationTypes(), 7);

  // The length is passed so that the bytes are taken by count and not up to a first zero.
  const std::string raw("\x0a\x1b\x2c\x3d\x4e\x5f\x60\x71\x82", 9);
  app->deliverDeviceToken(raw);
  // Delivery only queues the callback; nothing is called until the loop runs.
  EXPECT_TRUE(tokens.empty());
  runPending();
  ASSERT_EQ(tokens.size(), 1u);
  // Bytes print in hex in groups of four, so nine bytes give groups of 8, 8 and 2 digits.
  EXPECT_EQ(platform::dataDescription(tokens[0]), "<0a1b2c3d 4e5f6071 82>");
  EXPECT_EQ(platform::dataDescription(""), "<>");

  std::string failure;
  // This call replaces both callbacks. The token lambda above is gone, so the second delivery must
  // leave tokens at one entry.
  app->setRemoteNotificationCallbacks(nullptr, [&](const std::string& r) { failure = r; });
  app->deliverDeviceToken(raw);  // nobody listens for a token now
  app->failRemoteNotificationRegistration("no entitlement");
  runPending();
  EXPECT_EQ(tokens.size(), 1u);
  EXPECT_EQ(failure, "no entitlement");
}

TEST_F(ApplicationTest, OpensOnlyConfiguredSchemesAndRecordsEveryAttempt) {
  auto app = Application::shared();
  EXPECT_TRUE(app->canOpenURL("https://example.com/a"));
  EXPECT_TRUE(app->canOpenURL("HTTP://example.com"));
  EXPECT_FALSE(app->canOpenURL("weixin://"));
  EXPECT_FALSE(app->canOpenURL("no scheme here"));
  EXPECT_FALSE(app->canOpenURL(""));
  EXPECT_FALSE(app->openURL("mqq://im/chat"));
  // Schemes match whatever their case: MQQ added here opens mqq, as HTTP passed above.
  app->addOpenableScheme("MQQ");
  EXPECT_TRUE(app->openURL("mqq://im/chat"));
  // The refused attempt is recorded along with the one that worked, hence the same URL twice;
  // canOpenURL() records nothing.
  EXPECT_EQ(app->openedURLs(), (std::vector<std::string>{"mqq://im/chat", "mqq://im/chat"}));
  // The new list replaces the old one whole, so even https is closed now.
  app->setOpenableSchemes({});
  EXPECT_FALSE(app->canOpenURL("https://example.com"));
}

TEST_F(ApplicationTest, LocalNotificationsAndBadge) {
  auto app = Application::shared();
  LocalNotification now;
  now.soundName = LocalNotification::kDefaultSound;
  now.applicationIconBadgeNumber = 1;
  now.alertAction = "关闭";
  now.alertBody = "您有一条新消息";
  now.fireDate = at(0);
  app->scheduleLocalNotification(now);
  LocalNotification later = now;
  later.fireDate = at(3600);
  app->scheduleLocalNotification(later);
  // The one due now is presented as it is scheduled, with no turn of the loop; the one an hour
  // ahead waits in the scheduled list.
  ASSERT_EQ(app->presentedLocalNotifications().size(), 1u);  // due at once
  EXPECT_EQ(app->presentedLocalNotifications()[0].alertBody, "您有一条新消息");
  EXPECT_EQ(app->scheduledLocalNotifications().size(), 1u);
  app->cancelAllLocalNotifications();
  EXPECT_TRUE(app->scheduledLocalNotifications().empty());

  // Each value set here differs from its default, so the checks below can tell a reset from no
  // change.
  app->setApplicationIconBadgeNumber(5);
  app->setStatusBarStyle(1);
  app->setStatusBarHidden(true);
  app->setNetworkActivityIndicatorVisible(true);
  app->setApplicationState(Application::State::Background);
  platform::resetAll();
  auto fresh = Application::shared();
  EXPECT_EQ(fresh->applicationIconBadgeNumber(), 0);
  EXPECT_EQ(fresh->statusBarStyle(), 0);
  EXPECT_FALSE(fresh->isStatusBarHidden());
  EXPECT_FALSE(fresh->isNetworkActivityIndicatorVisible());
  EXPECT_EQ(fresh->applicationState(), Application::State::Active);
  EXPECT_FALSE(fresh->isRegisteredForRemoteNotifications());
}

TEST_F(ApplicationTest, GeneralPasteboardHoldsOneTextUntilReset) {
  EXPECT_EQ(platform::Pasteboard::general()->string(), std::nullopt);
  platform::Pasteboard::general()->setString("DD20260115000123");
  platform::Pasteboard::general()->setString("卡密 1234");
  // The second text replaces the first. Before a first text and after a reset the answer is
  // nullopt, not an empty string.
  EXPECT_EQ(platform::Pasteboard::general()->string(), "卡密 1234");
  platform::resetAll();
  EXPECT_EQ(platform::Pasteboard::general()->string(), std::nullopt);
}

}  // namespace
