// The real app behind vorn: the application delegate's launch against the marketplace, and the
// outside events of the commands handed to the application delegate.
#include <memory>

#include "shell/AppDelegate.h"
#include "shell/ApplicationMain.h"
#include "platform/core/DeploySettings.h"
#include "platform/core/Device.h"
#include "platform/http/HttpClient.h"
#include "platform/ui/Screen.h"
#include "vorn/AppHost.h"
#include "vorn/CameraCommand.h"
#include "vorn/ChatCommands.h"
#include "vorn/FeedbackCommand.h"
#include "vorn/LoginCommand.h"
#include "vorn/RechargeCommands.h"
#include "vorn/SearchCommand.h"
#include "vorn/SmsCommand.h"

namespace vorn::cli {

namespace {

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
    platform::DeploySettings::shared()->setOverride("server.baseAddress", config.serverBaseURL);
    delegate_ = ApplicationMain::launch();
    return true;
  }

  bool openURL(const std::string& url, std::string&) override {
    ApplicationMain::openURL(*delegate_, url);
    return true;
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

 private:
  std::shared_ptr<AppDelegate> delegate_;
};

}  // namespace

std::unique_ptr<AppHost> makeApp() {
  registerSearchCommand();
  registerLoginCommand();
  registerRechargeCommands();
  registerSmsCommand();
  registerChatCommands();
  registerCameraCommands();
  registerFeedbackCommand();
  return std::make_unique<ShellApp>();
}

}  // namespace vorn::cli
