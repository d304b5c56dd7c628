#include "shell/ApplicationMain.h"

#include "foundation/kit/UIKitHelper.h"
#include "shell/AppDelegate.h"
#include "shell/ShellScenes.h"
#include "platform/core/Application.h"
#include "platform/core/Home.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"
#include "platform/http/HttpClient.h"
#include "platform/ui/RemoteImage.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/Window.h"

namespace vorn {

namespace {

constexpr double kPictureTimeout = 20;

// Remote pictures come over HTTP, as the platform's picture views fetch them.
void installPictureDownloads() {
  ui::RemoteImages::setFetcher([](const std::string& url, ui::RemoteImages::FetchDone done) {
    platform::http::HttpRequest request;
    request.method = platform::http::HttpRequest::Method::Get;
    request.url = url;
    request.timeout = kPictureTimeout;
    platform::http::HttpClient::shared()->send(std::move(request),
                                               [done](const platform::http::HttpResponse& response) {
                                                 if (!response.received()) {
                                                   done(false, {}, response.errorText);
                                                 } else if (!response.isSuccessStatus()) {
                                                   done(false, {}, "HTTP " + std::to_string(response.statusCode));
                                                 } else {
                                                   done(true, response.body, {});
                                                 }
                                               });
  });
}

void didBecomeActive(AppDelegate& delegate) {
  auto application = platform::Application::shared();
  application->setApplicationState(platform::Application::State::Active);
  delegate.applicationDidBecomeActive(*application);
  platform::NotificationCenter::defaultCenter().post(platform::kApplicationDidBecomeActiveNotification);
}

}  // namespace

std::shared_ptr<AppDelegate> ApplicationMain::launch(const platform::Value& launchOptions) {
  // A run killed in the middle of writing a file (the keychain, the settings, a picture) left
  // its temporary beside it, which nothing else would ever remove.
  platform::removeLeftoverTemporaries(platform::Home::root());
  registerAllScenes();
  installPictureDownloads();
  auto application = platform::Application::shared();
  auto delegate = std::make_shared<AppDelegate>();
  delegate->window = std::make_shared<ui::Window>();
  delegate->window->setRootViewController(UIKitHelper::getMainStoryBoard()->instantiateInitialViewController());

  std::weak_ptr<AppDelegate> weak = delegate;
  application->setRemoteNotificationCallbacks(
      [weak](const std::string& tokenBytes) {
        if (auto d = weak.lock())
          d->didRegisterForRemoteNotificationsWithDeviceToken(*platform::Application::shared(), tokenBytes);
      },
      [weak](const std::string& reason) {
        if (auto d = weak.lock())
          d->didFailToRegisterForRemoteNotificationsWithError(*platform::Application::shared(), reason);
      });

  application->setApplicationState(platform::Application::State::Inactive);
  delegate->didFinishLaunchingWithOptions(*application, launchOptions);
  didBecomeActive(*delegate);
  return delegate;
}

void ApplicationMain::enterBackground(AppDelegate& delegate) {
  auto application = platform::Application::shared();
  if (application->applicationState() == platform::Application::State::Background) return;
  delegate.applicationWillResignActive(*application);
  application->setApplicationState(platform::Application::State::Inactive);
  delegate.applicationDidEnterBackground(*application);
  application->setApplicationState(platform::Application::State::Background);
  // A process in the background may be ended without a word: the settings go to disk now.
  platform::UserDefaults::standard()->synchronize();
}

void ApplicationMain::becomeActive(AppDelegate& delegate) {
  auto application = platform::Application::shared();
  if (application->applicationState() == platform::Application::State::Active) {
    // Active already: a short interruption (a call, the notification list) before it.
    delegate.applicationWillResignActive(*application);
    application->setApplicationState(platform::Application::State::Inactive);
  } else if (application->applicationState() == platform::Application::State::Background) {
    application->setApplicationState(platform::Application::State::Inactive);
    delegate.applicationWillEnterForeground(*application);
  }
  didBecomeActive(delegate);
}

void ApplicationMain::receiveRemoteNotification(AppDelegate& delegate, const platform::Value& userInfo) {
  delegate.didReceiveRemoteNotification(*platform::Application::shared(), userInfo);
}

bool ApplicationMain::openURL(AppDelegate& delegate, const std::string& url) {
  return delegate.openURL(*platform::Application::shared(), url, "", platform::Value());
}

void ApplicationMain::terminate(AppDelegate& delegate) {
  delegate.applicationWillTerminate(*platform::Application::shared());
  platform::UserDefaults::standard()->synchronize();
}

}  // namespace vorn
