// The real app behind vorn: the application delegate's launch against the marketplace, and the
// outside events of the commands handed to the application delegate.
#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>

#include "foundation/app/AppLinks.h"
#include "foundation/app/GlobalCoordinator.h"
#include "shell/AppDelegate.h"
#include "shell/ApplicationMain.h"
#include "platform/core/BackgroundWork.h"
#include "platform/core/DeploySettings.h"
#include "platform/core/Device.h"
#include "platform/core/URL.h"
#include "platform/drive/Renderer.h"
#include "platform/http/HttpClient.h"
#include "platform/outside/ServiceAddress.h"
#include "platform/ui/RemoteImage.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebView.h"
#include "vorn/AppHost.h"
#include "vorn/CameraCommand.h"
#include "vorn/ChatCommands.h"
#include "vorn/EarlierOrigins.h"
#include "vorn/FeedbackCommand.h"
#include "vorn/LoginCommand.h"
#include "vorn/ReplyHolds.h"
#include "vorn/OutsideCommands.h"
#include "vorn/RechargeCommands.h"
#include "vorn/SearchCommand.h"
#include "vorn/ShotCommand.h"
#include "vorn/SmsCommand.h"

namespace vorn::cli {

namespace {

// Lets the web pages of that origin act as the marketplace's (their links, the login ticket).
void addPageOrigin(const std::string& origin) {
  auto deployment = platform::DeploySettings::shared();
  nlohmann::json origins = deployment->value("links.pageOrigins").json();
  if (!origins.is_array()) origins = nlohmann::json::array();
  if (std::find(origins.begin(), origins.end(), origin) != origins.end()) return;
  origins.push_back(origin);
  deployment->setOverride("links.pageOrigins", platform::Value(std::move(origins)));
}

class ShellApp : public AppHost {
 public:
  bool start(const AppConfig& config, std::string& error) override {
    if (config.serverBaseURL.empty()) {
      error = "no marketplace to run against";
      return false;
    }
    if (config.screenWidth != 0) {
      if (!ui::Screen::mainScreen().setWidth(config.screenWidth) ||
          !platform::Device::current()->setScreenWidth(config.screenWidth)) {
        error = "no phone is " + std::to_string(config.screenWidth) + " points wide";
        return false;
      }
    }
    // The deployment names the marketplace's site by the server's origin; this run's marketplace
    // serves it wherever it runs.
    const std::string deployedOrigin =
        platform::outside::originOf(platform::DeploySettings::shared()->string("server.baseAddress"));
    const std::string runOrigin = platform::outside::originOf(config.serverBaseURL);
    if (!deployedOrigin.empty() && !runOrigin.empty() && deployedOrigin != runOrigin)
      ui::WebPages::serveSiteFrom(deployedOrigin, runOrigin);
    // The marketplace of this run is the deployment's for the run: the pages and payment codes it
    // makes name its own address, and those are the marketplace's pages as the deployed ones are.
    if (!runOrigin.empty()) addPageOrigin(runOrigin);
    platform::DeploySettings::shared()->setOverride("server.baseAddress", config.serverBaseURL);
    if (!config.certificateAuthorities.empty())
      platform::DeploySettings::shared()->setOverride("server.certificateAuthorities", config.certificateAuthorities);
    // Addresses of the marketplace show relative to it: the same on every run, whatever its port.
    ui::Renderer::setAddressBase(platform::outside::originOf(config.serverBaseURL));
    if (!config.picturesOrigin.empty()) ui::Renderer::addAddressBase(config.picturesOrigin);
    for (const auto& [earlier, now] : config.earlierOrigins) ui::Renderer::addAddressBase(earlier);
    platform::Value launchOptions;
    if (config.launchNotification) launchOptions = platform::Value(nlohmann::json{{GlobalCoordinator::kLaunchOptionsRemoteNotificationKey, config.launchNotification->json()}});
    delegate_ = ApplicationMain::launch(launchOptions);
    // Pictures the app kept the addresses of from an earlier run come from this run's marketplace.
    if (!config.earlierOrigins.empty()) {
      if (auto fetch = ui::RemoteImages::fetcher()) {
        ui::RemoteImages::setFetcher([fetch, earlier = config.earlierOrigins](const std::string& url,
                                                                               ui::RemoteImages::FetchDone done) {
          fetch(EarlierOrigins::current(url, earlier), std::move(done));
        });
      }
    }
    return true;
  }

  bool openURL(const std::string& url, std::string& error) override {
    // The system hands the app only addresses of the schemes it declares; any other goes to
    // another app (a browser), never to this one.
    const auto parsed = platform::URL::URLWithString(url);
    if (parsed && (AppLinks::isAppLink(*parsed) || AppLinks::isAlipayReturn(*parsed) || AppLinks::isWeChatReturn(*parsed) ||
                   AppLinks::isQQReturn(*parsed) || AppLinks::isWeiboReturn(*parsed))) {
      ApplicationMain::openURL(*delegate_, url);
      return true;
    }
    error = "the app does not open " + url +
            " (it opens its own links, such as bVorn://…, and the returns of the outside apps it called)";
    return false;
  }

  bool receiveRemoteNotification(const platform::Value& payload, std::string&) override {
    ApplicationMain::receiveRemoteNotification(*delegate_, payload);
    return true;
  }

  void becomeActive() override { ApplicationMain::becomeActive(*delegate_); }
  void enterBackground() override { ApplicationMain::enterBackground(*delegate_); }
  void terminate() override {
    if (delegate_) ApplicationMain::terminate(*delegate_);
  }

  bool busy() const override { return platform::http::HttpClient::shared()->runningCount() > 0; }
  bool working() const override { return platform::BackgroundWork::runningCount() > 0; }
  std::vector<Transfer> transfersInFlight() const override {
    std::vector<Transfer> transfers;
    for (auto& running : platform::http::HttpClient::shared()->running())
      transfers.push_back({running.id, std::move(running.url), std::move(running.text), running.localPort, running.timesOutAt});
    return transfers;
  }

 private:
  std::shared_ptr<AppDelegate> delegate_;
};

}  // namespace

std::unique_ptr<AppHost> makeApp() {
  registerSearchCommand();
  registerLoginCommand();
  registerRechargeCommands();
  registerSmsCommand();
  registerCaptchaCommand();
  registerChatCommands();
  registerCameraCommands();
  registerOutsideCommands();
  registerFeedbackCommand();
  registerShotCommand();
  registerHoldCommands();
  return std::make_unique<ShellApp>();
}

}  // namespace vorn::cli
