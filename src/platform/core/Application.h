#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Date.h"
#include "platform/core/Value.h"

namespace platform {

// A local notification as the app schedules it.
struct LocalNotification {
  std::optional<Date> fireDate;      // none: at once
  std::string timeZone;              // "" = the default zone
  std::string soundName;             // "" = none; kDefaultSound for the default sound
  long long applicationIconBadgeNumber = 0;
  std::string alertAction;
  std::optional<std::string> alertBody;
  Value userInfo;

  static constexpr const char* kDefaultSound = "UILocalNotificationDefaultSoundName";
};

// Remote-notification types, combined as a mask (badge | sound | alert = 7).
inline constexpr int kNotificationTypeBadge = 1;
inline constexpr int kNotificationTypeSound = 2;
inline constexpr int kNotificationTypeAlert = 4;

// Posted (no object) once the application delegate was told that the app became active: after
// launch and on each return to the foreground.
inline constexpr const char* kApplicationDidBecomeActiveNotification = "ApplicationDidBecomeActiveNotification";

// The application object: what the app asks of the system and what the system tells it back.
// Nothing leaves the process: notifications, opened URLs and registrations are recorded for
// tests and for `vorn` to show. Main thread only; resetAll() gives a fresh one.
class Application {
 public:
  enum class State { Active = 0, Inactive = 1, Background = 2 };

  static std::shared_ptr<Application> shared();
  Application();

  // Icon badge.
  long long applicationIconBadgeNumber() const { return badge_; }
  void setApplicationIconBadgeNumber(long long n) { badge_ = n; }

  // Local notifications.
  void scheduleLocalNotification(const LocalNotification& n);
  void presentLocalNotificationNow(const LocalNotification& n);
  void cancelAllLocalNotifications();
  const std::vector<LocalNotification>& scheduledLocalNotifications() const { return scheduled_; }
  // Those presented at once (or whose time came) since the start, oldest first.
  const std::vector<LocalNotification>& presentedLocalNotifications() const { return presented_; }

  // Remote notifications: registering records the types; the token arrives later through
  // deliverDeviceToken (the system's answer), on the run loop, to the registered callback.
  using TokenCallback = std::function<void(const std::string& deviceToken)>;
  using TokenFailure = std::function<void(const std::string& reason)>;
  void registerForRemoteNotifications(int types);
  bool isRegisteredForRemoteNotifications() const { return registered_; }
  int registeredNotificationTypes() const { return types_; }
  int registrationCount() const { return registrations_; }
  void setRemoteNotificationCallbacks(TokenCallback didRegister, TokenFailure didFail = nullptr);
  // Test hook: the system hands over the device token (raw bytes) / refuses registration.
  void deliverDeviceToken(const std::string& tokenBytes);
  void failRemoteNotificationRegistration(const std::string& reason);

  // Opening URLs in other apps. A URL can open when its scheme is in the openable set
  // (by default "http" and "https": the browser). Every openURL call is recorded.
  bool canOpenURL(const std::string& url) const;
  bool openURL(const std::string& url);
  const std::vector<std::string>& openedURLs() const { return opened_; }
  void setOpenableSchemes(std::set<std::string> schemes) { openableSchemes_ = std::move(schemes); }
  void addOpenableScheme(const std::string& scheme);

  // Status bar: style 0 default (dark), 1 light content.
  bool isNetworkActivityIndicatorVisible() const { return networkActivity_; }
  void setNetworkActivityIndicatorVisible(bool v) { networkActivity_ = v; }
  int statusBarStyle() const { return statusBarStyle_; }
  void setStatusBarStyle(int style) { statusBarStyle_ = style; }
  bool isStatusBarHidden() const { return statusBarHidden_; }
  void setStatusBarHidden(bool hidden) { statusBarHidden_ = hidden; }

  State applicationState() const { return state_; }
  void setApplicationState(State s) { state_ = s; }

 private:
  long long badge_ = 0;
  std::vector<LocalNotification> scheduled_;
  std::vector<LocalNotification> presented_;
  bool registered_ = false;
  int types_ = 0;
  int registrations_ = 0;
  std::shared_ptr<TokenCallback> didRegister_;
  std::shared_ptr<TokenFailure> didFail_;
  std::set<std::string> openableSchemes_;
  std::vector<std::string> opened_;
  bool networkActivity_ = false;
  int statusBarStyle_ = 0;
  bool statusBarHidden_ = false;
  State state_ = State::Active;
};

// The platform's description of raw bytes: "<" hex digits in groups of four bytes separated by
// blanks ">", as "<0a1b2c3d 4e5f>". The app strips it to the bare hex of a device token.
std::string dataDescription(const std::string& bytes);

}  // namespace platform
