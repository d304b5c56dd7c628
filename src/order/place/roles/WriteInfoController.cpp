/*
 * Builds an editor with one fixed row per entry of kRows, shows the rows the record's inputDict
 * asks for, and turns the typed text into a role for the delegate. loadView makes the cells,
 * UIConfig fills them from roleModel, and isOkClick checks the visible fields and copies them into
 * draft_. From there a logged-out buyer's draft goes straight to handOverSaved, while a logged-in
 * buyer's goes through save first. When the request fails to connect, an alert lets the buyer hand
 * the draft over unsaved. The row index ties kRows, infoCells, titleLabels and infoTexts together,
 * so all four must keep the same order.
 */
#include "order/place/roles/WriteInfoController.h"

#include "foundation/HandleHelp.h"
#include "foundation/OperationHelp.h"
#include "foundation/app/UserInterfaceNotificationOperation.h"
#include "foundation/kit/UIKitHelper.h"
#include "net/ScreenRequests.h"
#include "net/records/LoginUser.h"
#include "order/place/cells/OrderFillBaseCell.h"
#include "order/place/records/OrderConfigModel.h"
#include "order/place/requests/NetReceiverInfoRequests.h"
#include "platform/outside/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Utf16.h"
#include "session/NetCenter.h"
#include "store/DBManger.h"

namespace vorn {

namespace {

// Here field is both the key looked up in inputDict and the name fieldOf resolves; cell, title and
// text are view names, and caption is shown as the label and inside the placeholder.
struct Row {
  const char* field;
  const char* cell;
  const char* title;
  const char* text;
  const char* caption;
};

// The layout's rows, in screen order.
const Row kRows[WriteInfoController::kFieldCount] = {
    {"ReceivingRole", "InfoCell1", "titleLabel1", "InfoText1", "角色名"},
    {"BattleNetId", "BattleNetIdCell", "BattleNetIdTitle", "BattleNetIdText", "战网通行证"},
    {"BattleNickName", "BattleNickNameCell", "BattleNickNameTitle", "BattleNickNameText", "战网昵称"},
    {"RoleReputation", "RoleReputationCell", "RoleReputationTitle", "RoleReputationText", "角色声望"},
    {"RoleGrade", "InfoCell2", "titleLabel2", "InfoText2", "角色等级"},
    {"RoleId", "InfoCell3", "titleLabel3", "InfoText3", "角色ID"},
    {"GameAccount", "InfoCell4", "titleLabel4", "InfoText4", "游戏帐号"},
    {"BuyerQQ", "InfoCell5", "titleLabel5", "InfoText5", "QQ号码"},
    {"BuyerTel", "InfoCell6", "titleLabel6", "InfoText6", "手机号码"},
};
// The index of the BuyerTel entry in kRows, counted from 0. It has to follow that entry if rows
// are inserted or moved, because the number pad, the spacing and the validation all hang on it.
constexpr int kPhoneRow = 8;

void warnOfInfo(const std::string& text) { UIKitHelper::showWarningTopAlertNavViewOfMessage(text, 2.0); }

// Null stands for logged out: a user object whose isLogin is false is treated the same as no user
// at all.
std::shared_ptr<LoginUser> infoUser() {
  auto user = NetCenter::defaultCenter()->loginUser();
  return user && user->isLogin ? user : nullptr;
}

// Returns a pointer into the model so that one mapping serves reading and writing. Callers
// dereference the result unchecked, so every field named in kRows needs a branch here.
platform::Value* fieldOf(OrderConfigModel& model, const std::string& field) {
  if (field == "ReceivingRole") return &model.ReceivingRole;
  if (field == "BattleNetId") return &model.BattleNetId;
  if (field == "BattleNickName") return &model.BattleNickName;
  if (field == "RoleReputation") return &model.RoleReputation;
  if (field == "RoleGrade") return &model.RoleGrade;
  if (field == "RoleId") return &model.RoleId;
  if (field == "GameAccount") return &model.GameAccount;
  if (field == "BuyerQQ") return &model.BuyerQQ;
  if (field == "BuyerTel") return &model.BuyerTel;
  return nullptr;
}

// Every role field, the server's id, the owner and the selection of `from` go into `to`.
void copyRole(OrderConfigModel& from, OrderConfigModel& to) {
  // The target's inputDict is not among the copied members, so it keeps its own set of asked
  // fields.
  for (const auto& row : kRows) *fieldOf(to, row.field) = *fieldOf(from, row.field);
  to.serial = from.serial;
  to.userId = from.userId;
  to.isSeleted = from.isSeleted;
}

}  // namespace

// An index outside 0 to 8 gives an empty name instead of reading past kRows; row 9, the confirm
// row, is such a case.
const char* WriteInfoController::fieldOfRow(int row) {
  return row >= 0 && row < kFieldCount ? kRows[row].field : "";
}

void WriteInfoController::loadView() {
  BaseTableViewController::loadView();
  const double width = ui::screenWidth();
  for (int i = 0; i < kFieldCount; ++i) {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kRows[i].cell);
    cell->setName(kRows[i].cell);
    cell->setFrame(ui::Rect(0, 0, width, kRowHeight));
    auto title = std::make_shared<ui::Label>(ui::Rect(15, 15, 90, 20));
    title->setName(kRows[i].title);
    title->setFont(ui::Font::systemFontOfSize(15));
    title->setTextColor(ui::Color::rgb255(74, 74, 74));
    title->setText(kRows[i].caption);
    // The field starts at 105 and leaves 15 on the right: on a screen 320 wide it is 200 wide and
    // ends at 305.
    auto field = std::make_shared<ui::TextField>(ui::Rect(105, 10, width - 120, 30));
    field->setName(kRows[i].text);
    field->setPlaceholder(std::string("请输入") + kRows[i].caption);
    field->setReturnKeyType(ui::ReturnKeyType::Done);
    // The return key ends the editing in every field, so that the keyboard leaves 确定 in reach.
    field->setDelegate(shared(this));
    if (i == kPhoneRow) {
      field->setKeyboardType(ui::KeyboardType::NumberPad);
      field->addTarget(this, &WriteInfoController::phoneTextEditingChange, ui::ControlEvent::EditingChanged);
    }
    cell->contentView()->addSubview(title);
    cell->contentView()->addSubview(field);
    // The cell is held strongly, the label and field only weakly. They live as long as the cell's
    // content view holds them, which is why users of infoTexts lock first.
    infoCells[static_cast<std::size_t>(i)] = cell;
    titleLabels[static_cast<std::size_t>(i)] = title;
    infoTexts[static_cast<std::size_t>(i)] = field;
  }
  okCell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "isOkCell");
  okCell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  auto ok = ui::Button::buttonWithType(ui::ButtonType::Custom);
  // 6 above, 38 of button and 6 below fill the 50 of kRowHeight.
  ok->setFrame(ui::Rect(15, 6, width - 30, 38));
  ok->setName("isOkButton");
  ok->setTitle("确定");
  ok->setBackgroundColor(ui::Color::rgb255(255, 102, 0));
  ok->addTarget(this, &WriteInfoController::isOkClick, ui::ControlEvent::TouchUpInside);
  okCell->contentView()->addSubview(ok);
  isOkButton = ok;
}

void WriteInfoController::viewDidLoad() {
  BaseTableViewController::viewDidLoad();
  setTitle("收货信息");
  // Needs the cells from loadView and reads roleModel at this moment, so the opener has to set
  // roleModel before the view loads.
  UIConfig();
}

void WriteInfoController::viewWillAppear(bool animated) {
  BaseTableViewController::viewWillAppear(animated);
  setStyleWithIsDefaultBackGround(*this, false, std::nullopt, ui::Color::rgb255(246, 246, 246));
}

// A row is asked for when inputDict has a non-nil entry under its field name; the entry's value is
// not looked at. Without a record, or with an inputDict that is no object, no row is shown.
bool WriteInfoController::isShown(int row) const {
  return roleModel && roleModel->inputDict.isObject() && !roleModel->inputDict[fieldOfRow(row)].isNil();
}

void WriteInfoController::UIConfig() {
  if (auto phone = infoTexts[kPhoneRow].lock()) phone->setDelegate(shared(this));
  tableView()->setTableHeaderView(std::make_shared<ui::View>(ui::Rect(0, 0, tableView()->bounds().width(), 0.1)));
  for (int i = 0; i < kFieldCount; ++i) {
    const bool shown = isShown(i);
    // Hiding works together with the zero height from heightForRowAtIndexPath: the row count stays
    // fixed, and an unasked row takes no space.
    infoCells[static_cast<std::size_t>(i)]->setHidden(!shown);
    auto field = infoTexts[static_cast<std::size_t>(i)].lock();
    if (!shown || !field || !roleModel) continue;
    const std::string value = fieldOf(*roleModel, kRows[i].field)->stringValue();
    if (i != kPhoneRow) {
      field->setText(value);
    } else if (!value.empty()) {
      // A stored number of 11 characters is shown spaced, 13 characters long. Any other length is
      // shown as stored, and isOkClick then refuses it unless it is 13 long.
      field->setText(ui::utf16::length(value) == 11 ? addSpacePhoneNum(value) : value);
      // phoneTextEditingChange compares the next edit with this text, so it must match what the
      // field shows.
      phoneNum = field->text();
    }
  }
  // Makes the table ask for the heights again, now that roleModel decides which rows are shown.
  tableView()->reloadData();
}

// Hands out the same cell object for a row each time instead of a reused one, so typed text
// survives a reload.
std::shared_ptr<ui::TableViewCell> WriteInfoController::cellForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  if (indexPath.row >= 0 && indexPath.row < kFieldCount) return infoCells[static_cast<std::size_t>(indexPath.row)];
  return okCell;
}

double WriteInfoController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  if (indexPath.row >= 0 && indexPath.row < kFieldCount) return isShown(static_cast<int>(indexPath.row)) ? kRowHeight : 0;
  return kRowHeight;
}

void WriteInfoController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  table.deselectRowAtIndexPath(indexPath, true);
}

bool WriteInfoController::textFieldShouldReturn(ui::TextField& textField) {
  textField.resignFirstResponder();
  return true;
}

// ---- the phone in display form

std::string WriteInfoController::getPhoneTextNumber(const std::string& text) { return orderFillPhoneDisplayForm(text); }

std::string WriteInfoController::getMobleNumber(const std::string& text) { return OperationHelp::getMobleNumber(text); }

// Groups the digits 3-4-4. For "13812345678" the first insert gives "138 12345678" and the second,
// at 8 because of the space already added, gives "138 1234 5678". Shorter text gets only the
// spaces its length reaches.
std::string WriteInfoController::addSpacePhoneNum(const std::string& text) {
  std::string spaced = text;
  if (spaced.size() >= 3) spaced.insert(3, " ");
  if (spaced.size() >= 8) spaced.insert(8, " ");
  return spaced;
}

void WriteInfoController::phoneTextEditingChange(ui::TextField& field) {
  if (field.text().empty()) {
    phoneNum = field.text();
    return;
  }
  // Compared before phoneNum is overwritten, while it still holds the text from before this edit.
  // Equal length counts as typing, and only a shorter text counts as deleting.
  const bool typed = ui::utf16::length(field.text()) >= ui::utf16::length(phoneNum);
  phoneNum = orderFillPhoneTyped(field, phoneNum);
  // 11 digits and 2 spaces make 13. The check runs when typing completes the number, not while the
  // buyer deletes.
  if (!typed || ui::utf16::length(phoneNum) != 13) return;
  if (!HandleHelp::isValidateMobile(getMobleNumber(phoneNum))) warnOfInfo("手机号码格式不对");
  field.resignFirstResponder();
}

// ---- confirming

void WriteInfoController::isOkClick() {
  if (!roleModel) return;
  for (int i = 0; i < kFieldCount; ++i) {
    auto field = infoTexts[static_cast<std::size_t>(i)].lock();
    // Hidden rows are skipped, since the buyer has no way to fill them.
    if (isShown(i) && field && field->text().empty()) {
      warnOfInfo("请完善信息");
      return;
    }
  }
  std::string phone;
  if (isShown(kPhoneRow)) {
    if (auto field = infoTexts[kPhoneRow].lock()) phone = field->text();
    // Checked again here because the check while typing only warns, and a number filled in by
    // UIConfig never passed through it.
    if (ui::utf16::length(phone) != 13 || !HandleHelp::isValidateMobile(getMobleNumber(phone))) {
      warnOfInfo("手机号码格式不对");
      return;
    }
  }
  auto user = infoUser();
  auto target = delegate.lock();
  const std::string owner = roleModel->userId.stringValue();
  // The stored owner must be the current user. With owner "7" and user "9", or nobody logged in,
  // the delegate gets the message and the ids are cleared. A second tap then finds no owner and
  // goes on as a new role, created on the server if the buyer is logged in.
  if (!owner.empty() && owner != (user ? user->UserID : std::string()) && target) {
    roleModel->userId = {};
    roleModel->serial = {};
    target->ABAccountCloseRoleInfoWithMessage("当前用户无此收货信息");
    return;
  }
  platform::outside::Analytics::shared()->event("kUMUserOrderInfoWriteSuccess");

  // The typed role goes into a draft; the record keeps its stored values until the role is
  // handed back.
  draft_ = std::make_shared<OrderConfigModel>(*roleModel);
  // Fields of hidden rows keep the values copied from the record. The phone passes through
  // getMobleNumber, the conversion its validation used, instead of going in as displayed.
  for (int i = 0; i < kFieldCount; ++i) {
    if (!isShown(i)) continue;
    auto field = infoTexts[static_cast<std::size_t>(i)].lock();
    const std::string text = field ? field->text() : std::string();
    *fieldOf(*draft_, kRows[i].field) = i == kPhoneRow ? getMobleNumber(text) : text;
  }
  draft_->isSeleted = 1;
  if (!user) {
    handOverSaved(draft_);
    return;
  }
  // A serial means the server already knows the role, so it is updated; without one it is created.
  if (!draft_->serial.stringValue().empty()) {
    updateRoleModel(draft_);
  } else {
    saveRoleModel(draft_);
  }
}

void WriteInfoController::saveRoleModel(const std::shared_ptr<OrderConfigModel>& model) { save(model, false); }

void WriteInfoController::updateRoleModel(const std::shared_ptr<OrderConfigModel>& model) { save(model, true); }

// The callback captures the draft it sent, so a reply is applied to that draft even if another tap
// has replaced draft_ meanwhile.
void WriteInfoController::save(const std::shared_ptr<OrderConfigModel>& draft, bool update) {
  auto user = infoUser();
  std::shared_ptr<NetReceiverInfoBase> request;
  platform::Value params;
  if (update) {
    request = NetRestDoBaseModel::create<NetReceiverInfoUpdate>();
    params = NetReceiverInfoUpdate::getParamterWithOrderConfigModel(draft);
  } else {
    request = NetRestDoBaseModel::create<NetReceiverInfoCreate>();
    params = NetReceiverInfoCreate::getReceiverInfoCreateWithModel(draft);
  }
  request->pamaToken = user ? user->Token : std::string();
  request->view = view();
  startScreenRequest(
      *this, request, params,
      [draft, update](WriteInfoController& self, const std::shared_ptr<NetReceiverInfoBase>& reply) {
        // A refusal ends here with the server's message. The typed text stays in the fields, so
        // the buyer can correct it and confirm again.
        if (reply->isRefused()) {
          warnOfInfo(reply->message.stringValue());
          return;
        }
        // A new role takes its ids from the reply before the local save, so the local row carries
        // them and a later edit becomes an update.
        if (!update) {
          draft->serial = reply->Response["Id"];
          draft->userId = reply->Response["UserId"];
        }
        DBManger::shareDBManager()->saveReceiveInfo({draft}, false, [](DBManger::ReceiveInfoRows) {}, [] {});
        self.handOverSaved(draft);
      },
      [](WriteInfoController& self) { self.showAlertReceiveRoleConnectFail(); });
}

void WriteInfoController::handOverSaved(const std::shared_ptr<OrderConfigModel>& draft) {
  // The delegate's clearing goes before copyRole, which brings the draft's isSeleted of 1 into the
  // record. In the reverse order a clearing that reached this record would undo the selection.
  if (auto target = delegate.lock()) target->clearDataSourceSeleted();
  copyRole(*draft, *roleModel);
  writeRoleCompletionExecuteDelegate();
}

// Runs when the buyer accepts going on without a save. A record without a serial takes the draft
// as handOverSaved does; one with a serial is replaced by a new object.
void WriteInfoController::handOverUnsaved() {
  if (!draft_) return;
  if (!roleModel->serial.stringValue().empty()) {
    // A stored role keeps its stored values: what goes back is a role of its own, not saved.
    auto unsaved = std::make_shared<OrderConfigModel>(*draft_);
    unsaved->serial = {};
    unsaved->userId = {};
    if (auto target = delegate.lock()) target->clearDataSourceSeleted();
    // Only the editor's pointer changes, so the opener's record is left alone and the delegate
    // receives the new object.
    roleModel = unsaved;
    writeRoleCompletionExecuteDelegate();
    return;
  }
  handOverSaved(draft_);
}

void WriteInfoController::showAlertReceiveRoleConnectFail() {
  auto alert = ui::AlertView::make("保存失败", "不保存收货信息，直接填写？", shared(this), "取消", {"确定"});
  alert->setTag(kSaveFailedAlertTag);
  alert->show();
}

// The cancel button changes nothing: draft_ and the fields stay, and confirming again builds a new
// draft.
void WriteInfoController::clickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
  if (alertView.tag() == kSaveFailedAlertTag && buttonIndex == alertView.firstOtherButtonIndex()) handOverUnsaved();
}

// Reads roleModel at the time of the call, so the record has to be updated or replaced beforehand.
// If the delegate is gone, nothing is handed back.
void WriteInfoController::writeRoleCompletionExecuteDelegate() {
  if (auto target = delegate.lock()) target->writeAchieveInfo(roleModel, shared(this));
}

}  // namespace vorn
