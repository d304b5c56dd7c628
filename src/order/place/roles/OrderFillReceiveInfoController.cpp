/*
 * Shows saved receiving roles in a table and carries out choosing, adding, editing and deleting
 * them. The rows live in dataArray, which is filled from the local store; server replies are
 * written to the store first and the rows it hands back are shown. Whether `model` is set decides
 * the mode: with an order, choices and saved roles are written into it and respondReceiveInfo
 * tells the opener. Store and editor callbacks hold the screen weakly, so they do nothing once it
 * has gone. The table reads dataArray directly, so the array must change before the table is
 * reloaded.
 */
#include "order/place/roles/OrderFillReceiveInfoController.h"

#include <algorithm>

#include "foundation/app/BaseNavigationController.h"
#include "foundation/app/GlobalCoordinator.h"
#include "foundation/app/HandOver.h"
#include "foundation/kit/UIKitHelper.h"
#include "net/ScreenRequests.h"
#include "net/records/LoginUser.h"
#include "order/place/records/OrderConfigModel.h"
#include "order/place/requests/NetReceiverInfoRequests.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableViewCell.h"
#include "session/NetCenter.h"
#include "store/DBManger.h"

namespace vorn {

namespace {

void warn(const std::string& text) { UIKitHelper::showWarningTopAlertNavViewOfMessage(text, 2.0); }

std::shared_ptr<LoginUser> loggedInUser() {
  // A user record that exists but is not logged in counts as no user, so callers need only one
  // null test.
  auto user = NetCenter::defaultCenter()->loginUser();
  return user && user->isLogin ? user : nullptr;
}

// An empty result means no usable serial; removeDeletedRow must not treat two empty serials as a
// match.
std::string serialOf(const std::shared_ptr<OrderConfigModel>& role) { return role ? role->serial.stringValue() : std::string(); }

std::string userToken() {
  auto user = loggedInUser();
  return user ? user->Token : std::string();
}

}  // namespace

void OrderFillReceiveInfoController::loadView() {
  BaseViewController::loadView();
  const double width = ui::screenWidth();
  const double height = view()->bounds().height();
  view()->setBackgroundColor(ui::Color::rgb255(246, 246, 246));
  // The label is added before the table and so lies beneath it; it is seen only when setTableShown
  // hides the table.
  auto empty = std::make_shared<ui::Label>(ui::Rect(0, 120, width, 20));
  empty->setName("emptyLabel");
  empty->setTextAlignment(ui::TextAlignment::Center);
  empty->setTextColor(ui::Color::rgb255(154, 154, 154));
  empty->setText("暂无收货信息");
  view()->addSubview(empty);
  emptyLabel = empty;
  // The frames here assume the add bar is present; layoutBars sets them again once the mode is
  // known. The members are weak pointers, as the view hierarchy owns these views.
  auto table = std::make_shared<ui::TableView>(ui::Rect(0, 0, width, height - kAddBarHeight), ui::TableViewStyle::Plain);
  table->setName("tableView");
  view()->addSubview(table);
  tableView = table;
  auto bar = std::make_shared<ui::View>(ui::Rect(0, height - kAddBarHeight, width, kAddBarHeight));
  bar->setName("addReceiveView");
  bar->setBackgroundColor(ui::Color::whiteColor());
  auto line = std::make_shared<ui::View>(ui::Rect(0, 0, width, 0.5));
  line->setName("bottomSeparateLine");
  line->setBackgroundColor(ui::Color::rgb255(215, 217, 215));
  bar->addSubview(line);
  auto add = ui::Button::buttonWithType(ui::ButtonType::Custom);
  add->setFrame(ui::Rect(15, 6, width - 30, 36));
  add->setName("addReceiveButton");
  add->setTitle("新增收货信息");
  add->setBackgroundColor(ui::Color::rgb255(255, 102, 0));
  add->addTarget(this, &OrderFillReceiveInfoController::addReceiveInfo, ui::ControlEvent::TouchUpInside);
  bar->addSubview(add);
  view()->addSubview(bar);
  addReceiveView = bar;
}

void OrderFillReceiveInfoController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  if (auto table = tableView.lock()) {
    // The data source and delegate are set before the data is requested, because showRows reloads
    // the table through them.
    table->setDataSource(shared(this));
    table->setDelegate(shared(this));
    table->setTableHeaderView(std::make_shared<ui::View>(ui::Rect(0, 0, table->bounds().width(), 0.01)));
  }
  setTitle("收货信息");
  bottomSeparateLineLayoutH = 0.5;
  // The mode is chosen here, so `model` has to be set before the view loads.
  configReceiveInfoData();
}

void OrderFillReceiveInfoController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  // Role records are shared with the editor and may have changed in place while another screen was
  // in front, so the cells are drawn again.
  if (auto table = tableView.lock()) table->reloadData();
}

void OrderFillReceiveInfoController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  layoutBars();
}

void OrderFillReceiveInfoController::layoutBars() {
  const double width = ui::screenWidth();
  const double height = view()->bounds().height();
  if (auto bar = addReceiveView.lock()) {
    // With a view 667 high, a bar of 48 starts at 619 and the table is 619 high; with a bar of 0
    // the table takes all 667 and the bar is hidden.
    bar->setFrame(ui::Rect(0, height - addReceiveViewH, width, addReceiveViewH));
    bar->setHidden(addReceiveViewH <= 0);
  }
  if (auto table = tableView.lock()) table->setFrame(ui::Rect(0, 0, width, height - addReceiveViewH));
}

void OrderFillReceiveInfoController::showRows(std::vector<std::shared_ptr<OrderFillCellConfig>> rows) {
  dataArray = std::move(rows);
  if (auto table = tableView.lock()) table->reloadData();
}

void OrderFillReceiveInfoController::setTableShown(bool shown) {
  // Table and empty label are switched as a pair, so exactly one of them shows.
  if (auto table = tableView.lock()) table->setHidden(!shown);
  if (auto empty = emptyLabel.lock()) empty->setHidden(shown);
}

// ---- filling

void OrderFillReceiveInfoController::configReceiveInfoData() {
  std::weak_ptr<OrderFillReceiveInfoController> weak = shared(this);
  auto store = DBManger::shareDBManager();
  setTableShown(true);
  if (isOrderMode()) {
    addReceiveViewH = kAddBarHeight;
    layoutBars();
    // The order form keeps the stored roles of its place in step with the server.
    store->getReceiveInfoWithModel(
        model,
        [weak](DBManger::ReceiveInfoRows rows) {
          if (auto self = weak.lock()) self->showRows(std::move(rows));
        },
        [] {});
    return;
  }
  addReceiveViewH = 0;
  layoutBars();
  // With nothing stored there are no rows to show meanwhile, so the download is given the view;
  // the refreshes behind stored rows below pass null instead.
  if (store->receiveInfoCountWithModel(nullptr) < 1) {
    downloadUserReceiveInfoWithView(view());
    return;
  }
  // The download starts only after the stored rows were shown or found missing, so an older local
  // list can't replace the server's.
  store->getReceiveInfoSuccess(
      [weak](DBManger::ReceiveInfoRows rows) {
        auto self = weak.lock();
        if (!self) return;
        self->showRows(std::move(rows));
        self->downloadUserReceiveInfoWithView(nullptr);
      },
      [weak] {
        if (auto self = weak.lock()) self->downloadUserReceiveInfoWithView(nullptr);
      });
}

void OrderFillReceiveInfoController::downloadUserReceiveInfoWithView(const std::shared_ptr<ui::View>& host) {
  auto request = NetRestDoBaseModel::create<NetReceiverInfoUserGet>();
  request->pamaToken = userToken();
  request->view = host;
  std::weak_ptr<OrderFillReceiveInfoController> weak = shared(this);
  // The server answers as the roles stand now: the store leaves out those deleted meanwhile.
  const auto asked = DBManger::shareDBManager()->receiveInfoAsked();
  // Not registered with the screen: the roles are stored even when the list has gone.
  request->modelLoadInfoWithPamaInfo(
      platform::Value(),
      [weak, request, asked] {
        // A refusal ends here and leaves both the stored roles and the rows on screen as they
        // were.
        if (request->isRefused()) {
          warn(request->message.stringValue());
          return;
        }
        // No role on the server empties the stored ones: they are gone from it, and must not be
        // offered any more.
        const auto roles = request->receiveArray ? *request->receiveArray : std::vector<std::shared_ptr<OrderConfigModel>>();
        // The list shows the rows the store returns, not the reply itself, so a role the store
        // left out does not reappear.
        DBManger::shareDBManager()->saveReceiveInfo(
            roles, true,
            [weak](DBManger::ReceiveInfoRows rows) {
              if (auto self = weak.lock()) {
                self->setTableShown(!rows.empty());
                self->showRows(std::move(rows));
              }
            },
            [weak, none = roles.empty()] {
              auto self = weak.lock();
              // Without rows from the store, the current ones stay if the server did send roles.
              // They are cleared only when it sent none, which is why that fact is captured with
              // the callback.
              if (!self || !none) return;
              self->dataArray.clear();
              self->setTableShown(false);
            },
            asked);
      },
      [] {});
}

// ---- rows

long OrderFillReceiveInfoController::numberOfRowsInSection(ui::TableView&, long) { return static_cast<long>(dataArray.size()); }

std::shared_ptr<ui::TableViewCell> OrderFillReceiveInfoController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                        ui::IndexPath indexPath) {
  const auto& row = dataArray.at(static_cast<std::size_t>(indexPath.row));
  auto cell = row->cellForRowAtIsNib(table, false);
  // Only role cells have the edit button; the delegate set here is what brings its tap to
  // triggerAccessoryModel. Cells are reused, so both are set on each call.
  if (auto roleCell = std::dynamic_pointer_cast<OrderFillBaseCell>(cell)) {
    roleCell->setAccessoryType(OrderFillBaseCell::kAccessoryEditing);
    roleCell->delegate = shared(this);
  }
  // The table has to get a cell, so a row that produces none is shown as a blank one.
  return cell ? cell : std::make_shared<ui::TableViewCell>();
}

double OrderFillReceiveInfoController::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) {
  return dataArray.at(static_cast<std::size_t>(indexPath.row))->heightOfCell;
}

ui::TableViewCellEditingStyle OrderFillReceiveInfoController::editingStyleForRowAtIndexPath(ui::TableView&, ui::IndexPath) {
  return ui::TableViewCellEditingStyle::Delete;
}

std::optional<std::string> OrderFillReceiveInfoController::titleForDeleteConfirmationButtonForRowAtIndexPath(ui::TableView&,
                                                                                                          ui::IndexPath) {
  return std::string("删除");
}

void OrderFillReceiveInfoController::commitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style,
                                                        ui::IndexPath indexPath) {
  if (style != ui::TableViewCellEditingStyle::Delete) return;
  // Store callbacks can replace or shorten dataArray, so the index is checked before use. The row
  // stays until the server and the store have both dropped the role.
  if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= dataArray.size()) return;
  deleteReceiveInfoWithCellConfig(dataArray[static_cast<std::size_t>(indexPath.row)], indexPath);
}

void OrderFillReceiveInfoController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) {
  if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= dataArray.size()) return;
  auto role = dataArray[static_cast<std::size_t>(indexPath.row)]->model;
  if (!role) return;
  // Clearing the marks first keeps a single role chosen. The mark is saved to the store only in
  // order mode; otherwise it lives in the records in memory.
  clearDataSourceSeleted();
  role->isSeleted = 1;
  if (isOrderMode()) DBManger::shareDBManager()->updateReceiveInfoSeletedModel(role);
  table.reloadData();
  // The order is filled before respondReceiveInfo runs, so whoever listens reads the new role.
  // Without a listener the screen stays open.
  if (model) model->respondReceiveInfoWithModel(role);
  if (respondReceiveInfo) {
    respondReceiveInfo();
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
  }
}

// ---- deleting, adding, editing

void OrderFillReceiveInfoController::deleteReceiveInfoWithCellConfig(const std::shared_ptr<OrderFillCellConfig>& config,
                                                                     ui::IndexPath) {
  auto role = config ? config->model : nullptr;
  if (!role) return;
  auto user = loggedInUser();
  const std::string owner = role->userId.stringValue();
  // A role owned by another user is turned down before a request is made: owner "7" with user "9"
  // logged in, or with nobody logged in, ends here. A role without an owner goes on to the server.
  if (!owner.empty() && owner != (user ? user->UserID : std::string())) {
    if (ABAccountCloseRoleInfo) ABAccountCloseRoleInfo("当前用户无此收货信息");
    return;
  }
  auto request = NetRestDoBaseModel::create<NetReceiverInfoDelete>();
  request->pamaToken = userToken();
  request->view = view();
  // The order is server, store, row. A refusal stops it at the first step, so a role the server
  // still holds is not lost locally.
  startScreenRequest(
      *this, request, NetReceiverInfoDelete::getReceiverInfoDeleteParamterWithSerial(role->serial),
      [config, role](OrderFillReceiveInfoController& self, const std::shared_ptr<NetReceiverInfoDelete>& reply) {
        if (reply->isRefused()) {
          warn(reply->message.stringValue());
          return;
        }
        std::weak_ptr<OrderFillReceiveInfoController> weak = shared(&self);
        DBManger::shareDBManager()->deleteReceiveInfoWithModel(
            role, [weak, config, role] { if (auto screen = weak.lock()) screen->removeDeletedRow(config, role); }, [] {});
      });
}

void OrderFillReceiveInfoController::removeDeletedRow(const std::shared_ptr<OrderFillCellConfig>& config,
                                                      const std::shared_ptr<OrderConfigModel>& role) {
  // The row may have moved, or a refresh replaced it, while the request ran: find it again.
  auto it = std::find_if(dataArray.begin(), dataArray.end(), [&](const std::shared_ptr<OrderFillCellConfig>& row) {
    // The same row object matches at once. After a refresh the objects are new, so a row with the
    // same serial, say 12, is taken instead; an empty serial matches nothing.
    return row == config || (row && row->model && !serialOf(role).empty() && serialOf(row->model) == serialOf(role));
  });
  if (it == dataArray.end()) return;
  // The index is worked out before the erase, which invalidates the iterator.
  const long row = static_cast<long>(it - dataArray.begin());
  dataArray.erase(it);
  if (auto table = tableView.lock()) {
    // The row must already be gone from dataArray here: the table compares its row count with the
    // data source when it animates the removal.
    table->deleteRowsAtIndexPaths({ui::IndexPath::indexPathForRow(row, 0)}, ui::TableViewRowAnimation::Fade);
    table->reloadData();
  }
  // If the deleted role was the chosen one, the order must not keep its details; it is cleared
  // before the listener is told.
  if (role->isSeleted.boolValue()) {
    if (model) model->clearReceiveInfo();
    if (respondReceiveInfo) respondReceiveInfo();
  }
  setTableShown(!dataArray.empty());
}

void OrderFillReceiveInfoController::addReceiveInfo() {
  // A new role takes its place from the order, so without one there is nothing to start from.
  if (!model) return;
  auto role = std::make_shared<OrderConfigModel>();
  role->inputDict = model->inputDict;
  // Game, server and area are copied so that the new role belongs to the order's place. The serial
  // stays unset, as the server has not saved the role yet.
  role->GameId = model->GameId;
  role->ServiceId = model->ServiceId;
  role->AreaId = model->AreaId;
  role->userId = model->userId;
  openEditorWithRole(role);
}

void OrderFillReceiveInfoController::triggerAccessoryModel(const std::shared_ptr<OrderConfigModel>& role) {
  if (!role) return;
  // The role passed on is the given record, not a copy, so the editor works on the same object;
  // the order's inputDict replaces its own first.
  if (model) role->inputDict = model->inputDict;
  openEditorWithRole(role);
}

void OrderFillReceiveInfoController::openEditorWithRole(const std::shared_ptr<OrderConfigModel>& role) {
  auto screen = ui::Storyboard::storyboardWithName("Main")->instantiateViewControllerWithIdentifier("WriteInfoController");
  auto editor = handOverTo<WriteInfoScreen>(screen);
  // A screen that can't be used as a role editor is not presented. The role and delegate are set
  // before presenting, so the editor has both when it appears.
  if (!editor) return;
  editor->roleModel = role;
  editor->delegate = std::static_pointer_cast<WriteInfoDetegate>(shared(this));
  presentViewController(BaseNavigationController::withRoot(screen), true);
}

// ---- the editor's reports

void OrderFillReceiveInfoController::writeAchieveInfo(const std::shared_ptr<OrderConfigModel>& role,
                                                      const std::shared_ptr<ui::ViewController>& target) {
  // The order gets the saved role first, because `back` may tell the listener at once.
  if (model) model->respondReceiveInfoWithModel(role);
  if (auto table = tableView.lock()) table->reloadData();
  std::weak_ptr<OrderFillReceiveInfoController> weak = shared(this);
  auto back = [weak] {
    auto self = weak.lock();
    if (!self || !self->respondReceiveInfo) return;
    self->respondReceiveInfo();
    if (auto nav = self->navigationController()) nav->popViewControllerAnimated(true);
  };
  // The pop waits until the editor has closed, so the two transitions don't overlap. Without a
  // target there is nothing to close and `back` runs directly.
  if (target) {
    // The editor closes with whatever was presented over it meanwhile (a push's screen).
    GlobalCoordinator::closePresentedScreen(target, true, back);
  } else {
    back();
  }
}

void OrderFillReceiveInfoController::ABAccountCloseRoleInfoWithMessage(const std::string& message) {
  std::weak_ptr<OrderFillReceiveInfoController> weak = shared(this);
  // The editor is dismissed first and the message passed on afterwards, so the handler can act
  // with the editor out of the way.
  dismissViewControllerAnimated(true, [weak, message] {
    auto self = weak.lock();
    if (self && self->ABAccountCloseRoleInfo) self->ABAccountCloseRoleInfo(message);
  });
}

void OrderFillReceiveInfoController::clearDataSourceSeleted() {
  // Only the records in memory are unmarked; neither the store nor the table is updated here, so
  // callers reload if the change should be seen.
  for (const auto& row : dataArray)
    if (row && row->model) row->model->isSeleted = 0;
}

}  // namespace vorn
