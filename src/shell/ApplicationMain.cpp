#include "shell/ApplicationMain.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <vector>

#include "foundation/kit/UIKitHelper.h"
#include "shell/AppDelegate.h"
#include "shell/ShellScenes.h"
#include "store/CoreDataManager.h"
#include "store/StorageFullNotice.h"
#include "platform/core/Application.h"
#include "platform/core/Home.h"
#include "platform/core/Keychain.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserDefaults.h"
#include "platform/http/HttpClient.h"
#include "platform/outside/InstantMessaging.h"
#include "platform/ui/AlertView.h"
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
    // A server sends any size: a download stops where a picture may end.
    request.maxBodySize = ui::Image::kMaxDataBytes;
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

// What a damaged messages store lost is told once, at the start that finds it (or the next one,
// when that one ends before).
constexpr const char* kMessagesLost = "部分本地消息记录已损坏，无法恢复";
// Told once a run for each, when the disk first refuses the stores what they keep: what this run
// does is not kept, and would be gone at the next start without a word.
struct StorageRefusalText {
  const char* title;
  const char* message;
};
StorageRefusalText storageRefusalText(StorageFullNotice::Refusal refusal) {
  switch (refusal) {
    case StorageFullNotice::Refusal::full:
      return {"手机存储空间已满", "清理出空间之前，登录状态、搜索记录、收货信息、设置和新收到的消息都无法保存"};
    case StorageFullNotice::Refusal::failing:
      return {"手机存储读写出错", "登录状态、搜索记录、收货信息、设置和新收到的消息暂时无法读取或保存"};
    case StorageFullNotice::Refusal::unopenable:
      return {"无法打开本地数据", "登录状态、搜索记录、收货信息、设置和新收到的消息暂时无法读取或保存"};
    case StorageFullNotice::Refusal::loginNotKept:
      return {"登录状态未能保存", "下次打开时可能仍显示之前登录的账号，清理出手机存储空间后请重新退出或登录"};
  }
  return {"", ""};
}

bool lowerHex(std::string_view text, std::size_t length) {
  return text.size() == length &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The folders the app writes whole files in (platform::writeFileAtomically), each with the names
// those writes give there: a start removes the temporaries killed runs left of these files and
// nothing else of the home (what the user keeps there, in any folder, stays).
std::vector<platform::WrittenFolder> writtenFolders() {
  namespace fs = std::filesystem;
  const fs::path library = platform::Home::rootPath() / "Library";
  const auto named = [](fs::path file) {
    return [name = file.filename().string()](std::string_view written) { return written == name; };
  };
  return {
      // The keychain's items, and the device key of a maker killed before it linked it in place.
      {platform::Keychain::storePath().parent_path(), named(platform::Keychain::storePath()),
       platform::Keychain::isKeyMakersLeftover},
      // The user defaults.
      {platform::UserDefaults::standard()->file().parent_path(), named(platform::UserDefaults::standard()->file())},
      // Cached pictures: "<16 hexadecimal digits>.img".
      {ui::RemoteImages::cacheFolder(),
       [](std::string_view name) {
         return name.size() == 20 && name.substr(16) == ".img" && lowerHex(name.substr(0, 16), 16);
       }},
      // The chat's pictures: letters, digits, '-' and '_'.
      {library / "Caches" / "IMFiles",
       [](std::string_view name) {
         return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
         });
       }},
      // The chat's messages the service has not taken: "<account>.json".
      {platform::outside::LocalInstantMessaging::keptFolder(), platform::outside::LocalInstantMessaging::isKeptFileName},
      // Cached replies: the MD5 of the request.
      {library / "Caches" / "MyCache", [](std::string_view name) { return lowerHex(name, 32); }},
      // The settings lists, the news channels, the categories' history, and the marks of damage
      // and notes of a take-over beside the databases.
      {platform::Home::documents(),
       [](std::string_view name) {
         constexpr std::string_view kProfile = "SettingProfile", kPlist = ".plist";
         if (name.size() == kProfile.size() + 32 + kPlist.size() && name.starts_with(kProfile) &&
             name.ends_with(kPlist) && lowerHex(name.substr(kProfile.size(), 32), 32))
           return true;
         for (std::string_view file : {"NewsItemsAllData.plist", "NewsItemSelectedData.plist", "CategoryHistory",
                                       "VornDB.db-damaged", "messagedb.sqlite-damaged", "userdb.sqlite-damaged",
                                       "VornDB.db-takeover", "messagedb.sqlite-takeover", "userdb.sqlite-takeover"})
           if (name == file) return true;
         return false;
       }},
  };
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
  // its temporary beside it, which nothing else would ever remove. Nothing of this run writes
  // yet: every one found is stale, whatever process id it names.
  platform::removeLeftoverTemporaries(writtenFolders());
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
  // Before anything of the launch writes: a write the launch finds refused is told as well.
  StorageFullNotice::install([](StorageFullNotice::Refusal refusal) {
    const auto text = storageRefusalText(refusal);
    // The app's own notice, whichever screen shows: it stays when a login's screens go.
    auto alert = ui::AlertView::make(text.title, text.message, nullptr, "确定");
    alert->setRaisedIn(nullptr);
    alert->show();
  });
  delegate->didFinishLaunchingWithOptions(*application, launchOptions);
  // Forgotten only once the user has had the alert before them (it may lie under the relogin
  // alert until that one is answered): a start that ends first leaves the telling to the next one.
  auto stores = CoreDataManager::shareManager();
  if (stores->hasUntoldLostMessages()) {
    auto alert = ui::AlertView::make(kMessagesLost, "", nullptr, "确定");
    alert->setRaisedIn(nullptr);
    alert->whenOnScreen([] { CoreDataManager::shareManager()->lostMessagesTold(); });
    alert->show();
  } else {
    stores->lostMessagesTold();  // a take-over that lost nothing: nothing to tell
  }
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
