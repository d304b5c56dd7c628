#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/app/BaseTableViewController.h"
#include "foundation/app/BaseViewController.h"
#include "platform/ui/Forward.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"

namespace vorn {

// The settings screen of the user centre: clear the local caches, the about screen, log out.
class SettingVC : public BaseViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  std::vector<std::string> dataArr;
  std::weak_ptr<ui::TableView> tableView;
  std::weak_ptr<ui::Button> logOutBtn;

  void loadView() override;
  void viewDidLoad() override;
  std::string className() const override { return "SettingVC"; }

  // Empties the remote-image disk cache, the chat's pictures (but those of messages still to be
  // sent) and the cached orders, footprints and search history; the receiving roles, the login and
  // the gesture lock stay. What the user is told of it: "清理完毕" when each was emptied, else
  // what was and what was not.
  std::string clearAllCache();
  void logOut(ui::Control& sender);

  long numberOfRowsInSection(ui::TableView& tableView, long section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
};

// The about screen: the app's version; its row opens the software licence.
class GuanYuController : public BaseTableViewController {
 public:
  GuanYuController();

  std::weak_ptr<ui::Label> versons;

  void viewDidLoad() override;
  std::string className() const override { return "GuanYuController"; }
  void UIConfig();
  void getVerson();

  double heightForHeaderInSection(ui::TableView& tableView, long section) override { return 0; }
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  std::shared_ptr<ui::Label> versionLabel_;
};

// A long read-only text under a title (the software licence).
class SignShouCeController : public BaseViewController, public ui::TextViewDelegate {
 public:
  std::string content;
  std::string NavTitle;
  std::weak_ptr<ui::TextView> textView;

  void setContent(const std::string& text) { content = text; }
  void setNavTitle(const std::string& title) { NavTitle = title; }

  void loadView() override;
  void viewDidLoad() override;
  std::string className() const override { return "SignShouCeController"; }
  bool textViewShouldBeginEditing(ui::TextView& textView) override { return false; }
};

// A tip of the account screens that sends the user to the marketplace's lost-password page in
// the system browser.
class MeShowTishiViewController : public BaseViewController {
 public:
  void loadView() override;
  std::string className() const override { return "MeShowTishiViewController"; }
  void click(ui::Control& sender);
  // "https://<passport web host>/User/LostPassword" (plain http only where the deployment lists
  // that origin among its page origins)
  static std::string lostPasswordAddress();
};

// Registers "SettingVC" and "GuanYuController" of "MyVorn", "SignShouCeController" of "Main",
// and "MeShowTishiViewController" of "MyVorn".
void registerSettingScenes();

}  // namespace vorn
