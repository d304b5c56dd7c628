#pragma once

#include <memory>
#include <string>

#include "platform/core/Value.h"

namespace vorn {

class AppDelegate;

// The process's side of the app, as the system plays it around the application delegate:
// launching (every scene registered, the window made from the storyboard "Main", the delegate
// made and told of the launch, then of becoming active), the trips to the background and back,
// pushes, opened URLs and the end. The application object's answers to the push registration
// go to the delegate, and remote pictures are downloaded over HTTP. Main run loop only.
class ApplicationMain {
 public:
  // Launches the app and returns its delegate, which the caller keeps for the process's life.
  static std::shared_ptr<AppDelegate> launch(const platform::Value& launchOptions = platform::Value());

  // Resigns active, then goes to the background.
  static void enterBackground(AppDelegate& delegate);
  // Comes back to the foreground (when in the background; when active, it resigns first, as
  // for a call), then becomes active; the application's did-become-active notification
  // follows the delegate's call.
  static void becomeActive(AppDelegate& delegate);
  static void receiveRemoteNotification(AppDelegate& delegate, const platform::Value& userInfo);
  static bool openURL(AppDelegate& delegate, const std::string& url);
  static void terminate(AppDelegate& delegate);
};

}  // namespace vorn
