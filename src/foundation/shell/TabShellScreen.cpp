/*
 * Provides titled placeholder screens, with a start screen that also checks for an app update.
 * Loading the start screen sends the version request; a reply announcing a newer version stores
 * the update address and raises an alert, and the alert's button handler later opens that stored
 * address. The tag set on the alert is what links it to the handler.
 */
#include "foundation/shell/TabShellScreen.h"

#include "foundation/shell/NetVersionUpdateModel.h"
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
  std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
  // The callback holds both objects weakly, so it extends neither lifetime; a reply arriving after
  // either is gone is dropped.
  std::weak_ptr<NetVersionUpdateModel> weakModel = model;
  model->getVerssionInfoSuccess(
      [weakSelf, weakModel] {
        auto self = std::static_pointer_cast<IndexStartShell>(weakSelf.lock());
        auto request = weakModel.lock();
        if (self && request) self->versionArrived(*request);
      },
      [] {});
  addRequestManangerWithModel(model);
}

std::string IndexStartShell::versionTitle(const platform::Value& latestVersion) {
  // Text that already has a dot is shown as it is. Anything else is read as an integer whose last
  // two digits become the minor parts: 345 gives "3.4.5" and 1234 gives "12.3.4".
  if (auto text = latestVersion.string(); text && text->find('.') != std::string::npos) return *text;
  const long long version = latestVersion.intValue();
  return std::to_string(version / 100) + "." + std::to_string(version % 100 / 10) + "." + std::to_string(version % 10);
}

void IndexStartShell::versionArrived(const NetVersionUpdateModel& model) {
  if (!model.hasNewVersion()) return;
  std::string info = model.Info.stringValue();
  // The reply may carry a backslash followed by the letter n; each such pair becomes one real line
  // break, and the search resumes just after it.
  for (std::size_t at = info.find("\\n"); at != std::string::npos; at = info.find("\\n", at + 1)) {
    info.replace(at, 2, "\n");
  }
  // Stored before the alert is shown, since the button handler reads it.
  updataUrl = model.UpdateUrl.stringValue();
  auto alert =
      ui::AlertView::make("发现最新版本:" + versionTitle(model.LatestVersion), info, shared(this), "取消", {"升级"});
  alert->setTag(kUpdateAlertTag);
  alert->show();
}

void IndexStartShell::clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
  if (alertView.tag() != kUpdateAlertTag || buttonIndex == alertView.cancelButtonIndex()) return;
  // The store opens the page by the part after the last "//".
  const auto slashes = updataUrl.rfind("//");
  const std::string page = slashes == std::string::npos ? updataUrl : updataUrl.substr(slashes + 2);
  platform::Application::shared()->openURL("itms-apps://" + page);
}

}  // namespace vorn
