#pragma once

#include <array>
#include <memory>
#include <string>

#include "foundation/app/BaseTableViewController.h"
#include "order/place/cells/OrderPlaceScreens.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TextField.h"

namespace ui {
class Button;
class Label;
class TableViewCell;
}  // namespace ui

namespace vorn {

class OrderConfigModel;

// Scene "WriteInfoController" of "Main", shown modally in a navigation controller: one
// receiving role, the fields the record's inputDict asks (all of them required, the phone a
// valid mobile number). A logged-in buyer's role is saved on the server (created, or updated
// when it has a serial) and in the local table; a logged-out buyer's is only handed back. The
// record it was given changes only when the role is handed back: a refused or failed save
// leaves it (and the list that shows it) as it was. The opener closes the editor. Main run loop
// only.
class WriteInfoController : public BaseTableViewController,
                            public WriteInfoScreen,
                            public ui::TextFieldDelegate,
                            public ui::AlertViewDelegate {
 public:
  static constexpr int kFieldCount = 9;
  static constexpr double kRowHeight = 50;
  // The alert after a save that did not reach the server.
  static constexpr int kSaveFailedAlertTag = 1;

  std::string className() const override { return "WriteInfoController"; }

  // roleModel and delegate: from WriteInfoScreen.
  std::string phoneNum;
  // One static row per role field, in screen order (ReceivingRole, BattleNetId, BattleNickName,
  // RoleReputation, RoleGrade, RoleId, GameAccount, BuyerQQ, BuyerTel).
  std::array<std::shared_ptr<ui::TableViewCell>, kFieldCount> infoCells;
  std::array<std::weak_ptr<ui::Label>, kFieldCount> titleLabels;
  std::array<std::weak_ptr<ui::TextField>, kFieldCount> infoTexts;
  std::shared_ptr<ui::TableViewCell> okCell;
  std::weak_ptr<ui::Button> isOkButton;

  // The role field a row edits.
  static const char* fieldOfRow(int row);

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void UIConfig();

  void phoneTextEditingChange(ui::TextField& textField);
  void isOkClick();
  void saveRoleModel(const std::shared_ptr<OrderConfigModel>& model);
  void updateRoleModel(const std::shared_ptr<OrderConfigModel>& model);
  void showAlertReceiveRoleConnectFail();
  void writeRoleCompletionExecuteDelegate();

  static std::string getPhoneTextNumber(const std::string& text);
  static std::string getMobleNumber(const std::string& text);
  static std::string addSpacePhoneNum(const std::string& text);

  bool textFieldShouldReturn(ui::TextField& textField) override;
  void clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;

  long numberOfSectionsInTableView(ui::TableView& tableView) override { return 1; }
  long numberOfRowsInSection(ui::TableView& tableView, long section) override { return kFieldCount + 1; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
  double heightForHeaderInSection(ui::TableView& tableView, long section) override { return 0.1; }
  void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

 private:
  bool isShown(int row) const;
  // Saves the typed role (create or update) and, once the server took it, hands it back.
  void save(const std::shared_ptr<OrderConfigModel>& draft, bool update);
  // The role as typed becomes the record's, and the record is handed back.
  void handOverSaved(const std::shared_ptr<OrderConfigModel>& draft);
  void handOverUnsaved();

  // What the buyer typed, waiting for the server's answer (or the buyer's choice after a failed
  // save); the record is not touched until then.
  std::shared_ptr<OrderConfigModel> draft_;
};

}  // namespace vorn
