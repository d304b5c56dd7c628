// The receiving roles: the list in the order form's mode and the user centre's, the editor, and
// the order form's row, against the local marketplace's seeded roles.
#include <algorithm>

#include "order/place/PlaceScreenTest.h"
#include "order/place/cells/OrderFillCustomCell.h"
#include "order/place/roles/OrderFillReceiveInfoController.h"
#include "order/place/roles/WriteInfoController.h"
#include "platform/drive/Driver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/core/Home.h"
#include "platform/core/Log.h"
#include "sim/methods/ReceiverInfoMethods.h"
#include "store/StorageFullNotice.h"
#include "support/LocalMarketplace.h"
#include "support/SmallFilesystem.h"

namespace vorn::test {
namespace {

using platform::Json;

// A guarantee offer of game 102 (the role's name is asked), where buyer01 keeps "霜月" (Id 1) and
// "霜月小号" (Id 3) and seller02 keeps "云游客".
constexpr const char* kOffer = "YX26010040";
const char* const kUpdate = "zamet.mobileservice.receiverinfo.update";

class ReceiveRolesTest : public PlaceScreenTest {
 protected:
  // The order form of the offer, logged in, with its first role adopted and the row idle again.
  void openOrder() {
    logIn();
    openForm(kOffer, 1, "102", "10201", "1020101", "238");
    clock().advance(1.0);
    runPending();
  }
  std::shared_ptr<ui::TableView> formTable() { return form->tableView.lock(); }
  // The text the form's receiving row shows for the role's name, or its prompt.
  std::string formRow() {
    auto cell = cellOf<OrderFillCustomCell>(formTable(), static_cast<long>(form->dataArray.size()) - 1, 0);
    if (!cell) return "(no row)";
    for (const auto& view : cell->contentView()->subviews()) {
      auto label = std::dynamic_pointer_cast<ui::Label>(view);
      if (label && (label->name() == "lineReceivingRole" || label->name() == "promptLabel")) return label->text();
    }
    return "";
  }
  std::shared_ptr<OrderFillReceiveInfoController> openListFromForm() {
    std::string error;
    EXPECT_TRUE(formTable()->tapRow({static_cast<long>(form->dataArray.size()) - 1, 0}, &error)) << error;
    settle();
    return top<OrderFillReceiveInfoController>();
  }
  // Its refresh waits on `hold` where one is given.
  std::shared_ptr<OrderFillReceiveInfoController> openListFromUserCentre(const sim::Hold* hold = nullptr) {
    auto list = ui::Storyboard::storyboardWithName("Main")->instantiate<OrderFillReceiveInfoController>(
        "OrderFillReceiveInfoController");
    list->setABAccountCloseRoleInfo([this](const std::string& message) {
      closedWith.push_back(message);
      nav->dismissViewControllerAnimated(false);
    });
    nav->presentViewController(BaseNavigationController::withRoot(list), false);
    if (hold) settle(*hold);
    else settle();
    return list;
  }
  static std::vector<std::string> names(const OrderFillReceiveInfoController& list) {
    std::vector<std::string> out;
    for (const auto& row : list.dataArray) out.push_back(row->model->ReceivingRole.stringValue());
    return out;
  }
  static long rowOf(const OrderFillReceiveInfoController& list, const std::string& name) {
    for (std::size_t i = 0; i < list.dataArray.size(); ++i)
      if (list.dataArray[i]->model->ReceivingRole.stringValue() == name) return static_cast<long>(i);
    return -1;
  }
  std::shared_ptr<WriteInfoController> editRole(const std::shared_ptr<OrderFillReceiveInfoController>& list, const std::string& name) {
    auto table = list->tableView.lock();
    auto cell = cellOf<OrderFillBaseCell>(table, 0, rowOf(*list, name));
    EXPECT_TRUE(cell && cell->accessoryView());
    if (cell && cell->accessoryView()) cell->accessoryView()->tap();
    runPending();
    return editor();
  }
  std::shared_ptr<WriteInfoController> editor() const { return std::dynamic_pointer_cast<WriteInfoController>(outermost()); }
  // The editor opened from the receiving row of a form whose offer asks most of the role's fields
  // (none stored: the buyer is not logged in).
  std::shared_ptr<WriteInfoController> openEditorFromTheForm() {
    openForm("YX26010016", 1, "101", "10102", "1010201", "1918.99");
    EXPECT_TRUE(formTable()->tapRow({2, 0}));
    runPending();
    return editor();
  }
  void type(const std::string& field, const std::string& text) {
    ASSERT_TRUE(ui::Driver::clear(field, finger())) << field;
    auto typed = ui::Driver::type(field, text, finger());
    ASSERT_TRUE(typed) << typed.error;
  }
  void confirm() {
    auto tapped = ui::Driver::tap("isOkButton");
    ASSERT_TRUE(tapped) << tapped.error;
    settle();
  }
  Json rolesOnServer(const std::string& userId = "10001") {
    Json roles;
    marketplace->withState([&](sim::MarketplaceState& state) { roles = sim::roles::rolesOf(state, userId); });
    return roles;
  }
  std::vector<std::string> storedNames() {
    std::vector<std::string> out;
    DBManger::shareDBManager()->getReceiveInfoSuccess(
        [&](DBManger::ReceiveInfoRows rows) {
          for (const auto& row : rows) out.push_back(row->model->ReceivingRole.stringValue());
        },
        [] {});
    return out;
  }

  std::vector<std::string> closedWith;
};

// On a nearly full real filesystem the store cannot keep the roles the server sent: the form
// adopts the first of them all the same, as it would have from the store, rather than opening an
// empty role editor; the store tells the disk's refusal on its own.
TEST_F(ReceiveRolesTest, OnANearlyFullRealFilesystemTheFormAdoptsTheRoleTheServerSent) {
  // Each run is a child process of this one, which must have no thread of its own then: the
  // marketplace is the child's.
  marketplace.reset();
  for (int free : {8, 16}) {
    SCOPED_TRACE(std::to_string(free) + " KB free");
    const auto mount = AppTest::home() / ("small" + std::to_string(free));
    const auto run = inSmallFilesystem(mount, 4 << 20, [&] {
      platform::Home::setRoot(mount / "home");
      std::string base;
      ASSERT_TRUE(startMarketplace(marketplace, base));
      useMarketplace(*marketplace);
      ASSERT_TRUE(leaveFree(mount, free * 1024));
      (void)DBManger::shareDBManager()->loadLoginUser();  // as a start reads it
      logIn();
      openForm(kOffer, 1, "102", "10201", "1020101", "238");
      EXPECT_EQ(presented<WriteInfoController>(), nullptr) << "no empty role editor";
      EXPECT_EQ(form->model->ReceivingRole.stringValue(), "霜月");
      EXPECT_EQ(form->model->serial.stringValue(), "1");
      EXPECT_EQ(formRow(), "角色：霜月");
      EXPECT_TRUE(StorageFullNotice::refusedThisRun(StorageFullNotice::Refusal::full));
      clock().advance(1.0);
      runPending();
      EXPECT_FALSE(form->receiveInfoIsLoading);
      (void)platform::takeLoggedErrors();
    });
    if (!run.mounted) GTEST_SKIP() << "no small filesystem can be mounted here: " << run.why;
    EXPECT_TRUE(run.held);
  }
}

TEST_F(ReceiveRolesTest, TheFormAdoptsTheFirstRoleAndTheListChoosesAnother) {
  logIn();
  openForm(kOffer, 1, "102", "10201", "1020101", "238");
  EXPECT_EQ(form->model->ReceivingRole.stringValue(), "霜月");
  EXPECT_EQ(form->model->serial.stringValue(), "1");
  EXPECT_EQ(formRow(), "角色：霜月");
  // For a second taps on the row are ignored while the choice is stored.
  ASSERT_TRUE(form->receiveInfoIsLoading);
  ASSERT_TRUE(formTable()->tapRow({1, 0}));
  runPending();
  EXPECT_EQ(nav->viewControllers().size(), 2u);
  clock().advance(1.0);
  runPending();
  EXPECT_FALSE(form->receiveInfoIsLoading);

  auto list = openListFromForm();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(names(*list), (std::vector<std::string>{"霜月", "霜月小号"})) << "the seller's role of the place is his";
  EXPECT_TRUE(received("zamet.mobileservice.receiverinfo.user.get").empty()) << "the order's list reads the stored roles";
  EXPECT_FALSE(list->addReceiveView.lock()->isHidden());

  ASSERT_TRUE(list->tableView.lock()->tapRow({0, rowOf(*list, "霜月小号")}));
  runPending();
  EXPECT_EQ(nav->topViewController(), form) << "the choice returns to the form";
  EXPECT_EQ(form->model->ReceivingRole.stringValue(), "霜月小号");
  EXPECT_EQ(form->model->serial.stringValue(), "3");
  EXPECT_EQ(formRow(), "角色：霜月小号");
  DBManger::shareDBManager()->getReceiveInfoWithModel(
      form->model,
      [](DBManger::ReceiveInfoRows rows) {
        for (const auto& row : rows)
          EXPECT_EQ(row->model->isSeleted.boolValue(), row->model->serial.stringValue() == "3") << row->model->serial.stringValue();
      },
      [] { ADD_FAILURE() << "the stored roles cannot be read"; });
}

TEST_F(ReceiveRolesTest, FromTheOrderARoleIsAddedEditedAndDeleted) {
  openOrder();
  // Adding: the editor asks exactly the order's fields.
  auto list = openListFromForm();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(ui::Driver::tap("addReceiveButton"));
  runPending();
  auto edit = editor();
  ASSERT_NE(edit, nullptr);
  std::vector<bool> shown;
  for (const auto& cell : edit->infoCells) shown.push_back(!cell->isHidden());
  EXPECT_EQ(shown, (std::vector<bool>{true, false, false, false, false, false, false, true, true}));
  type("InfoText1", "冰河");
  type("InfoText5", "55555");
  type("InfoText6", "13800000009");
  EXPECT_EQ(edit->infoTexts[8].lock()->text(), "138 0000 0009");
  confirm();
  EXPECT_EQ(nav->topViewController(), form) << "a saved role returns to the form";
  EXPECT_EQ(form->model->ReceivingRole.stringValue(), "冰河");
  EXPECT_EQ(form->model->BuyerTel.stringValue(), "13800000009") << "stored without blanks";
  EXPECT_EQ(form->model->serial.stringValue(), "6");
  ASSERT_EQ(rolesOnServer().size(), 4u);
  EXPECT_EQ(rolesOnServer().back()["ReceivingRole"], "冰河");

  // Editing a listed role saves it and fills the order with it.
  list = openListFromForm();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->dataArray.size(), 3u);
  edit = editRole(list, "霜月");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->infoTexts[0].lock()->text(), "霜月");
  EXPECT_EQ(edit->infoTexts[8].lock()->text(), "138 0000 0001") << "a stored phone opens in display form";
  type("InfoText1", "霜月改");
  confirm();
  EXPECT_EQ(nav->topViewController(), form);
  EXPECT_EQ(form->model->ReceivingRole.stringValue(), "霜月改");
  EXPECT_EQ(form->model->serial.stringValue(), "1");
  EXPECT_EQ(rolesOnServer()[0]["ReceivingRole"], "霜月改");
  ASSERT_EQ(received(kUpdate).size(), 1u);
  EXPECT_EQ(received(kUpdate)[0]["Id"], "1");

  // Deleting the chosen role empties the order's role.
  list = openListFromForm();
  ASSERT_NE(list, nullptr);
  const long row = rowOf(*list, "霜月改");
  ASSERT_GE(row, 0);
  ASSERT_TRUE(ui::Driver::swipeRow("tableView", 0, row, "left"));
  ASSERT_TRUE(ui::Driver::tap("删除"));
  settle();
  EXPECT_EQ(names(*list).size(), 2u);
  EXPECT_EQ(rowOf(*list, "霜月改"), -1);
  EXPECT_EQ(rolesOnServer().size(), 3u);
  EXPECT_TRUE(form->model->ReceivingRole.isNilOrNull());
  nav->popViewControllerAnimated(false);
  runPending();
  EXPECT_EQ(formRow(), "填写收货信息");
}

TEST_F(ReceiveRolesTest, TheUserCentreListsTheServersRolesAndOnlyMarksAChoice) {
  logIn();
  auto list = openListFromUserCentre();
  EXPECT_EQ(received("zamet.mobileservice.receiverinfo.user.get").size(), 1u) << "nothing was stored: fetched";
  EXPECT_EQ(names(*list), (std::vector<std::string>{"霜月小号", "青衫客", "霜月"})) << "newest first";
  EXPECT_EQ(storedNames().size(), 3u);
  EXPECT_TRUE(list->addReceiveView.lock()->isHidden()) << "nothing is added here";
  EXPECT_EQ(list->addReceiveViewH, 0);

  ASSERT_TRUE(list->tableView.lock()->tapRow({0, 1}));
  runPending();
  EXPECT_EQ(outermost(), list) << "a tap only marks the role";
  EXPECT_TRUE(list->dataArray[1]->model->isSeleted.boolValue());

  // Editing keeps the role's own fields.
  auto edit = editRole(list, "青衫客");
  ASSERT_NE(edit, nullptr);
  EXPECT_FALSE(edit->infoCells[4]->isHidden()) << "the level it has";
  type("InfoText2", "71");
  confirm();
  EXPECT_EQ(outermost(), list);
  EXPECT_EQ(list->dataArray[static_cast<std::size_t>(rowOf(*list, "青衫客"))]->model->RoleGrade.stringValue(), "71");
  EXPECT_EQ(rolesOnServer()[1]["RoleGrade"], "71");

  // A role deleted elsewhere: the stored ones show at once, the server's replace them.
  marketplace->withState([](sim::MarketplaceState& state) {
    auto& roles = state.collection("receiverinfos");
    roles.erase(std::remove_if(roles.begin(), roles.end(), [](const Json& role) { return role["Id"] == "3"; }), roles.end());
  });
  nav->dismissViewControllerAnimated(false);
  runPending();
  list = openListFromUserCentre();
  EXPECT_EQ(names(*list), (std::vector<std::string>{"青衫客", "霜月"}));
  EXPECT_EQ(storedNames(), (std::vector<std::string>{"青衫客", "霜月"}));

  // Deleting the last rows hides the table.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(ui::Driver::swipeRow("tableView", 0, 0, "left"));
    ASSERT_TRUE(ui::Driver::tap("删除"));
    settle();
  }
  EXPECT_TRUE(list->dataArray.empty());
  EXPECT_TRUE(list->tableView.lock()->isHidden());
  EXPECT_TRUE(rolesOnServer().empty());
}

// The user centre's list refreshes the stored roles from the server while the user may delete
// one: the list the refresh brings is the server's as it stood when asked, with the role deleted
// since left out, on screen and in the store, whichever reply comes first, and whether or not the
// list still shows when the refresh answers.
TEST_F(ReceiveRolesTest, ARefreshCrossingADeleteKeepsTheRoleDeleted) {
  constexpr const char* kRefresh = "zamet.mobileservice.receiverinfo.user.get";
  constexpr const char* kDelete = "zamet.mobileservice.receiverinfo.delete";
  enum class Turn { kDeleteFirst, kRefreshFirst, kDeleteFirstThenTheListClosed };
  struct Case {
    const char* what;
    Turn turn;
  };
  const Case cases[] = {
      {"the delete answered first", Turn::kDeleteFirst},
      {"the refresh answered while the delete is on its way", Turn::kRefreshFirst},
      {"the delete answered, the list closed, then the refresh answered", Turn::kDeleteFirstThenTheListClosed},
  };
  logIn();
  Json seeded;
  marketplace->withState([&](sim::MarketplaceState& state) { seeded = state.collection("receiverinfos"); });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    marketplace->withState([&](sim::MarketplaceState& state) { state.collection("receiverinfos") = seeded; });
    openListFromUserCentre();
    nav->dismissViewControllerAnimated(false);
    runPending();
    ASSERT_EQ(storedNames().size(), 3u);
    const std::size_t deletes = received(kDelete).size();

    auto refresh = holdNext(kRefresh);
    auto list = openListFromUserCentre(&refresh);
    ASSERT_TRUE(held(refresh));
    ASSERT_EQ(names(*list), (std::vector<std::string>{"霜月小号", "青衫客", "霜月"})) << "the stored roles at once";
    auto deleting = holdNext(kDelete);
    ASSERT_TRUE(ui::Driver::swipeRow("tableView", 0, 0, "left"));
    ASSERT_TRUE(ui::Driver::tap("删除"));
    ASSERT_TRUE(held(deleting));
    switch (c.turn) {
      case Turn::kDeleteFirst:
        letGoInTurn(deleting, refresh, [&] { EXPECT_EQ(names(*list), (std::vector<std::string>{"青衫客", "霜月"})); });
        break;
      case Turn::kRefreshFirst:
        letGoInTurn(refresh, deleting);
        break;
      case Turn::kDeleteFirstThenTheListClosed: {
        deleting.release();
        settle(refresh);
        EXPECT_EQ(names(*list), (std::vector<std::string>{"青衫客", "霜月"}));
        nav->dismissViewControllerAnimated(false);
        runPending();
        list.reset();
        refresh.release();
        settle();
        EXPECT_EQ(storedNames(), (std::vector<std::string>{"青衫客", "霜月"}));
        // Shown again, the stored roles come at once, before its own refresh answers.
        auto again = holdNext(kRefresh);
        list = openListFromUserCentre(&again);
        ASSERT_TRUE(held(again));
        EXPECT_EQ(names(*list), (std::vector<std::string>{"青衫客", "霜月"}));
        again.release();
        settle();
        break;
      }
    }
    EXPECT_EQ(names(*list), (std::vector<std::string>{"青衫客", "霜月"}));
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"青衫客", "霜月"}));
    EXPECT_EQ(rolesOnServer().size(), 2u);
    EXPECT_EQ(received(kDelete).size(), deletes + 1);
    EXPECT_EQ(warning(), "");
    nav->dismissViewControllerAnimated(false);
    runPending();
  }
}

// While the order form downloads the roles of its place, the user turns to the me tab and deletes
// one of them in the user centre's list: the download, asked before the delete, neither stores
// that role again nor fills the form with it.
TEST_F(ReceiveRolesTest, TheFormsDownloadCrossingADeleteKeepsTheRoleDeleted) {
  logIn();
  auto download = holdNext("zamet.mobileservice.receiverinfo.info.get");
  openForm(kOffer, 1, "102", "10201", "1020101", "238", &download);
  ASSERT_TRUE(held(download));
  // The user centre's list over the form, as the me tab would show it.
  auto list = openListFromUserCentre(&download);
  const long row = rowOf(*list, "霜月");
  ASSERT_GE(row, 0);
  ASSERT_TRUE(ui::Driver::swipeRow("tableView", 0, row, "left"));
  ASSERT_TRUE(ui::Driver::tap("删除"));
  settle(download);
  ASSERT_EQ(rowOf(*list, "霜月"), -1);
  nav->dismissViewControllerAnimated(false);
  runPending();
  list.reset();

  download.release();
  settle();
  clock().advance(1.0);
  runPending();
  EXPECT_EQ(form->model->ReceivingRole.stringValue(), "霜月小号");
  EXPECT_EQ(formRow(), "角色：霜月小号");
  EXPECT_EQ(storedNames(), (std::vector<std::string>{"霜月小号", "青衫客"}));
  list = openListFromForm();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(names(*list), std::vector<std::string>{"霜月小号"});
}

// The saved roles fill the form only while its receiving role and contacts are empty or hold the
// role they last put there: what the buyer typed or chose stands, and the roles are stored and
// offered. No finger brings them in over a typed role (every offer asks the phone, and a typed
// phone keeps the login from asking), nor twice into one form: the form is filled as the editor
// would hand a role over without the phone, and its download asked again.
TEST_F(ReceiveRolesTest, TheSavedRolesArrivingKeepWhatTheBuyerTypedOrChose) {
  constexpr const char* kDownload = "zamet.mobileservice.receiverinfo.info.get";
  // Typed while logged out; the login asks the roles of the place.
  openForm(kOffer, 1, "102", "10201", "1020101", "238");
  form->model->ReceivingRole = "风之子";
  form->model->BuyerQQ = "55555";
  form->model->isSeleted = 1;
  form->writeAchieveInfo(form->model, nullptr);
  logIn();
  clock().advance(1.0);
  runPending();
  ASSERT_EQ(received(kDownload).size(), 1u);
  EXPECT_EQ(form->model->ReceivingRole.stringValue(), "风之子");
  EXPECT_EQ(form->model->BuyerQQ.stringValue(), "55555");
  EXPECT_TRUE(form->model->BuyerTel.isNilOrNull());
  EXPECT_TRUE(form->model->serial.isNilOrNull());
  EXPECT_FALSE(form->receiveInfoIsLoading);
  EXPECT_EQ(DBManger::shareDBManager()->receiveInfoCountWithModel(form->model), 2) << "stored, to be offered";
  nav->popViewControllerAnimated(false);
  runPending();

  // Filled by the roles, then another chosen from the list: the next download keeps the choice.
  openForm(kOffer, 1, "102", "10201", "1020101", "238");
  clock().advance(1.0);
  runPending();
  ASSERT_EQ(form->model->ReceivingRole.stringValue(), "霜月");
  auto list = openListFromForm();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->tableView.lock()->tapRow({0, rowOf(*list, "霜月小号")}));
  runPending();
  ASSERT_EQ(form->model->ReceivingRole.stringValue(), "霜月小号");
  form->downloadReceiveInfoList();
  settle();
  clock().advance(1.0);
  runPending();
  ASSERT_EQ(received(kDownload).size(), 3u);
  EXPECT_EQ(form->model->ReceivingRole.stringValue(), "霜月小号");
  EXPECT_EQ(form->model->serial.stringValue(), "3");
  EXPECT_EQ(formRow(), "角色：霜月小号");
  EXPECT_FALSE(form->receiveInfoIsLoading);
}

TEST_F(ReceiveRolesTest, RolesTheServerNoLongerHasAreNotOffered) {
  logIn();
  // Stored while both roles of the place were on the server.
  openForm(kOffer, 1, "102", "10201", "1020101", "238");
  clock().advance(1.0);
  runPending();
  nav->popViewControllerAnimated(false);
  runPending();
  // Then the server loses one of them (deleted from another device).
  marketplace->withState([](sim::MarketplaceState& state) {
    auto& roles = state.collection("receiverinfos");
    roles.erase(std::remove_if(roles.begin(), roles.end(), [](const Json& role) { return role["Id"] == "1"; }), roles.end());
  });
  openForm(kOffer, 1, "102", "10201", "1020101", "238");
  clock().advance(1.0);
  runPending();
  EXPECT_EQ(form->model->ReceivingRole.stringValue(), "霜月小号");
  auto list = openListFromForm();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(names(*list), std::vector<std::string>{"霜月小号"});
  nav->popViewControllerAnimated(false);
  nav->popViewControllerAnimated(false);
  runPending();

  // None left on the server: none stored for the place.
  marketplace->withState([](sim::MarketplaceState& state) {
    auto& roles = state.collection("receiverinfos");
    roles.erase(std::remove_if(roles.begin(), roles.end(), [](const Json& role) { return role["Id"] == "3"; }), roles.end());
  });
  openForm(kOffer, 1, "102", "10201", "1020101", "238");
  EXPECT_EQ(DBManger::shareDBManager()->receiveInfoCountWithModel(form->model), 0);
  ASSERT_TRUE(formTable()->tapRow({1, 0}));
  runPending();
  EXPECT_NE(editor(), nullptr) << "with no stored role the row opens the editor";
}

TEST_F(ReceiveRolesTest, ARefusedOrFailedSaveChangesNothing) {
  openOrder();
  auto list = openListFromForm();
  ASSERT_NE(list, nullptr);
  auto listed = list->dataArray[static_cast<std::size_t>(rowOf(*list, "霜月"))]->model;
  auto edit = editRole(list, "霜月");
  ASSERT_NE(edit, nullptr);
  type("InfoText1", "未保存");

  // Refused: the reason, the editor stays, nothing changed anywhere.
  answer(kUpdate, {{"code", 1}, {"message", ""}, {"Response", 0}});
  confirm();
  EXPECT_EQ(warning(), "更新收货信息失败，请重试");
  EXPECT_EQ(editor(), edit);
  EXPECT_EQ(listed->ReceivingRole.stringValue(), "霜月");
  EXPECT_EQ(form->model->ReceivingRole.stringValue(), "霜月");
  EXPECT_EQ(rolesOnServer()[0]["ReceivingRole"], "霜月");
  const auto stored = storedNames();
  EXPECT_EQ(std::count(stored.begin(), stored.end(), "未保存"), 0);
  dismissWarning();

  // Not reached: the choice to go on unsaved; "取消" keeps the editor and changes nothing.
  marketplace->clearFault(kUpdate);
  sim::Fault down;
  down.httpStatus = 500;
  marketplace->setFault(kUpdate, down);
  confirm();
  EXPECT_EQ(alertText(), "保存失败|不保存收货信息，直接填写？");
  answerAlert("取消");
  EXPECT_EQ(editor(), edit);
  EXPECT_EQ(listed->ReceivingRole.stringValue(), "霜月");
  dismissWarning();

  // "确定": the order takes the typed role, unsaved; the stored role stays as stored.
  confirm();
  answerAlert("确定");
  settle();
  EXPECT_EQ(nav->topViewController(), form);
  EXPECT_EQ(form->model->ReceivingRole.stringValue(), "未保存");
  EXPECT_TRUE(form->model->serial.isNilOrNull()) << "the order names no stored role";
  EXPECT_EQ(listed->ReceivingRole.stringValue(), "霜月");
  EXPECT_EQ(rolesOnServer()[0]["ReceivingRole"], "霜月");
  const auto after = storedNames();
  EXPECT_EQ(std::count(after.begin(), after.end(), "霜月"), 1);
}

TEST_F(ReceiveRolesTest, EachUserSeesOnlyHisOwnRoles) {
  logIn("10002");
  auto list = openListFromUserCentre();
  EXPECT_EQ(names(*list), (std::vector<std::string>{"云游客", "卖家小号"}));
  nav->dismissViewControllerAnimated(false);
  runPending();

  // The seller logs out and the buyer in: the buyer's list is the buyer's. (The logout closed
  // the user centre's flow and brought the login; the flow is shown again.)
  NetCenter::defaultCenter()->LoginOut();
  runPending();
  home->dismissViewControllerAnimated(false);
  runPending();
  ASSERT_TRUE(home->presentViewController(nav, false));
  runPending();
  logIn("10001");
  list = openListFromUserCentre();
  EXPECT_EQ(names(*list), (std::vector<std::string>{"霜月小号", "青衫客", "霜月"}));

  // A listed role that names another owner is neither deleted nor sent.
  list->dataArray[0]->model->userId = "10002";
  ASSERT_TRUE(ui::Driver::swipeRow("tableView", 0, 0, "left"));
  ASSERT_TRUE(ui::Driver::tap("删除"));
  settle();
  EXPECT_EQ(closedWith, std::vector<std::string>{"当前用户无此收货信息"});
  EXPECT_TRUE(received("zamet.mobileservice.receiverinfo.delete").empty());
  EXPECT_EQ(rolesOnServer().size(), 3u);
}

// The return key ends the editing in each field the editor asks: the keyboard goes and 确定 lies
// uncovered, with no swipe. (The phone's number pad has no return key: that field ends itself at
// its thirteenth character.)
TEST_F(ReceiveRolesTest, TheReturnKeyEndsTheEditingOfEachField) {
  auto edit = openEditorFromTheForm();
  ASSERT_NE(edit, nullptr);
  for (const char* name :
       {"InfoText1", "BattleNetIdText", "BattleNickNameText", "RoleReputationText", "InfoText2", "InfoText5"}) {
    SCOPED_TRACE(name);
    type(name, "1");
    ASSERT_TRUE(ui::Keyboard::isVisible());
    auto pressed = ui::Driver::pressReturn();
    ASSERT_TRUE(pressed) << pressed.error;
    finishAnimations();
    EXPECT_FALSE(ui::Keyboard::isVisible());
    EXPECT_EQ(ui::Keyboard::firstResponder(), nullptr);
    auto ok = edit->isOkButton.lock();
    EXPECT_EQ(ui::Driver::coverOf(ok), nullptr) << "确定 is covered";
  }
}

TEST_F(ReceiveRolesTest, ALoggedOutBuyerTypesTheRoleIntoTheOrder) {
  auto edit = openEditorFromTheForm();
  ASSERT_NE(edit, nullptr);
  std::vector<bool> shown;
  for (const auto& cell : edit->infoCells) shown.push_back(!cell->isHidden());
  EXPECT_EQ(shown, (std::vector<bool>{true, true, true, true, true, false, false, true, true})) << "what the offer asks";
  EXPECT_EQ(edit->heightForRowAtIndexPath(*edit->tableView(), {0, 5}), 0);
  confirm();
  EXPECT_EQ(warning(), "请完善信息");
  dismissWarning();
  type("InfoText1", "风之子");
  type("BattleNetIdText", "wind#5173");
  type("BattleNickNameText", "风");
  type("RoleReputationText", "崇敬");
  type("InfoText2", "90");
  type("InfoText5", "12345");
  // Typed digit by digit: a blank after the third and the seventh digit, the keyboard goes at 13.
  // The number pad has no return key: the list is swiped up to bring the field from under it.
  auto phone = edit->infoTexts[8].lock();
  ASSERT_TRUE(ui::Driver::swipe("tableView", "up"));
  ASSERT_TRUE(ui::Driver::type("InfoText6", "1380", finger()));
  EXPECT_EQ(phone->text(), "138 0");
  ASSERT_TRUE(phone->deleteBackward());
  EXPECT_EQ(phone->text(), "138") << "the blank before a deleted digit goes too";
  ASSERT_TRUE(ui::Driver::type("InfoText6", "00000001", finger()));
  EXPECT_EQ(phone->text(), "138 0000 0001");
  EXPECT_FALSE(phone->isEditing());
  confirm();
  EXPECT_EQ(nav->presentedViewController(), nullptr) << "handed back at once";
  EXPECT_TRUE(received("zamet.mobileservice.receiverinfo.create").empty());
  EXPECT_EQ(form->model->ReceivingRole.stringValue(), "风之子");
  EXPECT_EQ(form->model->BattleNickName.stringValue(), "风");
  EXPECT_EQ(form->model->BuyerTel.stringValue(), "13800000001");
  EXPECT_TRUE(form->model->isSeleted.boolValue());
  EXPECT_TRUE(form->model->authenticationReceiveInfo());
}

}  // namespace
}  // namespace vorn::test
