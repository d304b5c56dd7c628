#include "shell/TabShellScreen.h"

#include "foundation/app/NetVersionUpdateModel.h"
#include "net/ScreenRequests.h"
#include "platform/core/Application.h"

namespace vorn {

TabShellScreen::TabShellScreen(std::string className, std::string title)
    : PlaceholderScreen(std::move(className)), title_(std::move(title)) {}

void TabShellScreen::viewDidLoad() {
  PlaceholderScreen::viewDidLoad();
  setTitle(title_);
}

IndexStartShell::IndexStartShell() : TabShellScreen("IndexStartViewController", "首页") {}

void IndexStartShell::viewDidLoad() {
  TabShellScreen::viewDidLoad();
  updateNewVersons();
}

void IndexStartShell::updateNewVersons() {
  auto model = NetRestDoBaseModel::create<NetVersionUpdateModel>();
  startScreenRequest(
      *this, model, [&](auto success, auto failure) { model->getVerssionInfoSuccess(success, failure); },
      [](IndexStartShell& self, const auto& request) { self.versionArrived(*request); });
}

std::string IndexStartShell::versionTitle(const platform::Value& latestVersion) {
  return NetVersionUpdateModel::versionTitle(latestVersion);
}

void IndexStartShell::versionArrived(const NetVersionUpdateModel& model) {
  if (!model.hasNewVersion()) return;
  const std::string info = model.releaseNotes();
  updataUrl = model.UpdateUrl.stringValue();
  auto alert =
      ui::AlertView::make("发现最新版本:" + versionTitle(model.LatestVersion), info, shared(this), "取消", {"升级"});
  alert->setTag(kUpdateAlertTag);
  alert->show();
}

void IndexStartShell::clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
  if (alertView.tag() != kUpdateAlertTag || buttonIndex == alertView.cancelButtonIndex()) return;
  platform::Application::shared()->openURL(NetVersionUpdateModel::storeAddress(updataUrl));
}

}  // namespace vorn
