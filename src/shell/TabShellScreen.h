#pragma once

#include <memory>
#include <string>

#include "foundation/app/Forward.h"
#include "foundation/app/PlaceholderScreen.h"
#include "platform/ui/AlertView.h"

namespace vorn {

// The root screen of a tab whose own screen is not written yet: a stand-in on the screen base
// (page timing, current screen) that reports the class of the screen it stands for and shows
// the tab's title in its bar.
class TabShellScreen : public PlaceholderScreen {
 public:
  TabShellScreen(std::string className, std::string title);

  void viewDidLoad() override;

 private:
  std::string title_;
};

// The home tab's stand-in. Like the home page it checks the app version once it has loaded
// and, when the server names a newer one, offers it in an alert ("发现最新版本:1.2.4", the
// release notes, "取消" and "升级"); "升级" opens the store page of the new version.
class IndexStartShell : public TabShellScreen, public ui::AlertViewDelegate {
 public:
  static constexpr long kUpdateAlertTag = 1001;

  IndexStartShell();

  std::string updataUrl;  // the store page of the version offered

  void viewDidLoad() override;
  void updateNewVersons();
  void clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;

  // The alert's version text: a dotted text as it is, a dot-less number as hundreds, tens and
  // units ("%d.%d.%d" of 124 gives "1.2.4").
  static std::string versionTitle(const platform::Value& latestVersion);

 private:
  void versionArrived(const NetVersionUpdateModel& model);
};

}  // namespace vorn
