#pragma once

#include <memory>
#include <string>

#include "platform/core/RunLoop.h"
#include "platform/core/Value.h"
#include "platform/outside/InstantMessaging.h"
#include "platform/ui/Forward.h"

namespace platform {
class Application;
struct LocalNotification;
}  // namespace platform

namespace vorn {

class GameListVersionCheck;
class IntroductionViewController;
class NetNewsGetChannel;
class PosterContrller;

// The application delegate. At launch it runs the start-up sequence: the outside services
// (WeChat, feedback, push, analytics, instant messaging, Weibo) registered with the
// deployment's keys, the device identifier, the device's address, the chat manager, the
// session, the game-list check and the news-channel update, push registration, the window
// with the tab bar, the first-run guide when this version has not shown it, and the start-up
// advertisement. Afterwards it only hands the application's life-cycle, push and URL callbacks
// on: to the instant-messaging client, the push service, the session centre and the global
// coordinator. It owns no screen; it lives as long as the process. Main run loop only.
class AppDelegate : public platform::outside::IMChatManagerDelegate, public std::enable_shared_from_this<AppDelegate> {
 public:
  static constexpr const char* kDeviceUUIDKey = "Device_UUID";
  static constexpr const char* kLocalHostKey = "LocalHost_iP";
  // Portrait and portrait upside down.
  static constexpr int kSupportedInterfaceOrientations = 6;
  // The session centre gets the push token this long after the system handed it over.
  static constexpr double kSaveDeviceTokenDelay = 2.0;

  ~AppDelegate() override;

  std::shared_ptr<ui::Window> window;                            // made from the storyboard "Main" before launch
  std::string deviceToken;                                       // the push token as bare hexadecimal text
  std::shared_ptr<IntroductionViewController> introductionView;  // the guide while it shows
  std::shared_ptr<PosterContrller> posterContrller;

  // --- The application's callbacks
  bool didFinishLaunchingWithOptions(platform::Application& application, const platform::Value& launchOptions);
  int supportedInterfaceOrientationsForWindow(platform::Application& application, ui::Window& window);
  void applicationWillResignActive(platform::Application& application);
  void applicationDidEnterBackground(platform::Application& application);
  void applicationWillEnterForeground(platform::Application& application);
  void applicationDidBecomeActive(platform::Application& application);
  void applicationWillTerminate(platform::Application& application);
  // Both hand the URL to the coordinator and answer YES, whoever takes it.
  bool handleOpenURL(platform::Application& application, const std::string& url);
  bool openURL(platform::Application& application, const std::string& url, const std::string& sourceApplication,
               const platform::Value& annotation);
  // The token as the system hands it over (raw bytes).
  void didRegisterForRemoteNotificationsWithDeviceToken(platform::Application& application,
                                                        const std::string& deviceTokenBytes);
  void didFailToRegisterForRemoteNotificationsWithError(platform::Application& application, const std::string& error);
  void didReceiveRemoteNotification(platform::Application& application, const platform::Value& userInfo);
  void didReceiveLocalNotification(platform::Application& application, const platform::LocalNotification& notification);

  // --- Steps of the launch
  // Feedback, push and analytics under the key of the device's idiom (phone or pad; none else).
  void configTallyPushWith(const platform::Value& launchOptions);
  // Device identifier, address, chat manager, session, game list, news channels.
  void appConfig();
  // The keychain's "Device_UUID", or a new one saved there, as the session centre's UUID.
  void configUUID();
  void updateGameListVersion();
  void updateGameListInfoWithDBVersion(const platform::Value& version);
  void updateNewsItems();
  // Lays the first-run guide over the window unless this version has shown it.
  void setIntroductionView();
  void saveDeviceToken(const std::string& token);

 private:
  std::shared_ptr<GameListVersionCheck> gameListCheck_;
  std::shared_ptr<NetNewsGetChannel> newsRequest_;
  platform::TimerHandle saveTokenTimer_;
};

}  // namespace vorn
