/*
 * Drives the receiveInfo table through the DBManger callbacks and checks the outcome both in the
 * returned rows and with raw SQL, which also shows rows of users who are not logged in. The
 * fixture logs in userA; each later logIn switches the owner under which the following saves,
 * reads and deletes run, so the order of logIn and save calls decides whose rows a test builds.
 * Roles made by the role helper carry a serial, while those made by place carry just a game,
 * server and area. The tests cover ordering, selection, separation of users, refreshes that race
 * with deletes, and rollback.
 */
#include "StoreTest.h"
#include "order/place/records/OrderConfigModel.h"
#include "order/place/records/OrderFillCellConfig.h"
#include "store/DBManger.h"

namespace {

using platform::Json;
using vorn::DBManger;
using vorn::OrderConfigModel;

class ReceiveInfoTest : public vorn::test::StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    db = DBManger::shareDBManager();
    logIn("userA");
  }

  // The defaults put each role in the same game, server and area, so tests that pass just a serial
  // get roles that differ by serial alone. RoleGrade is left empty on purpose: it gives every role
  // one unfilled field.
  static std::shared_ptr<OrderConfigModel> role(const std::string& serial, const std::string& name = "角色",
                                                int selected = 0, const std::string& game = "g1",
                                                const std::string& server = "s1", const std::string& area = "a1") {
    auto model = std::make_shared<OrderConfigModel>();
    model->setValuesForKeysWithDictionary(Json{{"serial", serial},
                                               {"ReceivingRole", name},
                                               {"BuyerTel", "13800000000"},
                                               {"RoleGrade", ""},
                                               {"isSeleted", selected},
                                               {"GameId", game},
                                               {"ServiceId", server},
                                               {"AreaId", area}});
    return model;
  }
  // Leaves the serial unset, which makes counts, reads and deletes match by game, server and area
  // instead of by one role.
  static std::shared_ptr<OrderConfigModel> place(const std::string& game, const std::string& server,
                                                 const std::string& area) {
    auto model = std::make_shared<OrderConfigModel>();
    model->GameId = game;
    model->ServiceId = server;
    model->AreaId = area;
    return model;
  }

  // The rows a save answers with (nothing when it failed).
  std::optional<DBManger::ReceiveInfoRows> save(std::vector<std::shared_ptr<OrderConfigModel>> list,
                                                bool clear = false) {
    // Stays empty if the fail callback runs, which keeps a failure apart from a success that
    // answers with an empty list. The callback captures this local by reference and the value is
    // returned right after the call, so the helper relies on the callback running before
    // saveReceiveInfo returns.
    std::optional<DBManger::ReceiveInfoRows> rows;
    db->saveReceiveInfo(
        list, clear, [&](auto result) { rows = result; }, [] {});
    return rows;
  }
  std::vector<std::string> serialsOf(const DBManger::ReceiveInfoRows& rows) {
    std::vector<std::string> serials;
    for (const auto& row : rows) serials.push_back(row->model->serial.stringValue());
    return serials;
  }
  // Not a plain read: the unfiltered list also resets the stored selection of the logged-in user,
  // so calling this in the middle of a test changes what selection() reports afterwards.
  DBManger::ReceiveInfoRows listAll() {
    DBManger::ReceiveInfoRows rows;
    db->getReceiveInfoSuccess([&](auto result) { rows = result; }, [] { ADD_FAILURE() << "fail"; });
    return rows;
  }
  // serial -> isSeleted of one user's stored rows.
  std::map<std::string, long long> selection(const std::string& uid) {
    // Keyed by serial, so it suits one user at a time; rows of two users may share a serial. A row
    // without an isSeleted entry shows as -1 and cannot pass for an unselected 0.
    std::map<std::string, long long> flags;
    for (const auto& row : rawRows("select serial, isSeleted from receiveInfo where UserId = '" + uid + "'")) {
      flags[row["serial"].get<std::string>()] = row.value("isSeleted", -1LL);
    }
    return flags;
  }

  std::shared_ptr<DBManger> db;
};

TEST_F(ReceiveInfoTest, SavedRolesComeBackAsOrderFormRowsOrderedBySerialAsNumbers) {
  auto rows = save({role("9", "九"), role("10", "十"), role("100", "百")});
  ASSERT_TRUE(rows);
  // Sorted as text in descending order these would come out as 9, 100, 10; comparing the serials
  // as numbers gives 100, 10, 9.
  EXPECT_EQ(serialsOf(*rows), (std::vector<std::string>{"100", "10", "9"}));
  const auto& row = (*rows)[1];
  EXPECT_EQ(row->classNameOfCell, "OrderFillCustomCell");
  EXPECT_EQ(row->sectionHeight, 32);
  EXPECT_EQ(row->model->ReceivingRole.stringValue(), "十");
  EXPECT_EQ(row->model->userId.stringValue(), "userA");
  // The filled role fields only (RoleGrade is empty): two entries, so the plain height.
  EXPECT_EQ(row->model->inputDict.json(), (Json{{"ReceivingRole", "十"}, {"BuyerTel", "13800000000"}}));
  EXPECT_EQ(row->heightOfCell, 48);
  EXPECT_EQ(serialsOf(listAll()), (std::vector<std::string>{"100", "10", "9"}));
}

TEST_F(ReceiveInfoTest, SavingAStoredSerialUpdatesItsRowInPlace) {
  save({role("1", "旧名"), role("2")});
  // This save names serial 1 alone and does not clear first, so serial 2 stays. The answer holds
  // all of the user's rows, not just the saved one, and serial 1 lands at index 1 because 2 sorts
  // before it.
  auto rows = save({role("1", "新名", 1)});
  ASSERT_TRUE(rows);
  EXPECT_EQ(rawCount("receiveInfo"), 2);
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[1]->model->ReceivingRole.stringValue(), "新名");
  EXPECT_EQ((*rows)[1]->model->isSeleted.intValue(), 1);
}

TEST_F(ReceiveInfoTest, ClearingFirstWithAnEmptyListEmptiesOnlyTheUsersRoles) {
  save({role("1"), role("2")});
  logIn("userB");
  save({role("3")});
  logIn("userA");
  // An empty list is still a valid save: the clearing runs and success answers with no rows. Of
  // the three stored roles, the one of userB is left, hence the raw count of 1.
  auto rows = save({}, true);
  ASSERT_TRUE(rows);
  EXPECT_TRUE(rows->empty());
  EXPECT_EQ(rawCount("receiveInfo"), 1);
  EXPECT_EQ(selection("userB").size(), 1u);
}

TEST_F(ReceiveInfoTest, TwoUsersRowsAreKeptApartEvenWithTheSameSerial) {
  save({role("1", "A的角色", 1)});
  logIn("userB");
  // A serial identifies a role within one user. If it were matched across the table, this save
  // would overwrite A's row and the raw count would be 1 instead of 2.
  auto rows = save({role("1", "B的角色")});
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ((*rows)[0]->model->ReceivingRole.stringValue(), "B的角色");
  EXPECT_EQ(rawCount("receiveInfo"), 2);
  // A's row kept its owner, its name and its selection.
  auto a = rawRows("select * from receiveInfo where UserId = 'userA'");
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0]["ReceivingRole"], "A的角色");
  EXPECT_EQ(a[0]["isSeleted"], 1);

  // B's reads, updates and deletes leave A's rows alone.
  listAll();
  auto bRole = role("1", "B的角色", 1);
  db->updateReceiveInfoSeletedModel(bRole);
  // The list read just above unselects the stored rows of the user who asks. A's flag still being
  // 1 shows that this reset stayed within B's rows.
  EXPECT_EQ(selection("userA")["1"], 1);
  bool deleted = false;
  db->deleteReceiveInfoWithModel(
      role("1"), [&] { deleted = true; }, [] {});
  EXPECT_TRUE(deleted);
  EXPECT_EQ(selection("userA").size(), 1u);
  EXPECT_TRUE(selection("userB").empty());
}

TEST_F(ReceiveInfoTest, TheSelectionIsTheUsersOneSelectedRow) {
  save({role("1", "r1", 1), role("2", "r2")});
  logIn("userB");
  save({role("7", "b", 1)});
  logIn("userA");
  EXPECT_EQ(selection("userA"), (std::map<std::string, long long>{{"1", 1}, {"2", 0}}));

  // Selecting one role takes the flag off the role that had it, so the user's flags go from 1/0 to
  // 0/1 in a single call.
  db->updateReceiveInfoSeletedModel(role("2", "r2", 1));
  EXPECT_EQ(selection("userA"), (std::map<std::string, long long>{{"1", 0}, {"2", 1}}));
  // A save clears the user's selection before writing the saved flags.
  save({role("1", "r1", 0)});
  EXPECT_EQ(selection("userA"), (std::map<std::string, long long>{{"1", 0}, {"2", 0}}));
  // Selects a role again so that the list read below has a flag to reset; without this the check
  // would pass on flags that were already 0.
  db->updateReceiveInfoSeletedModel(role("1", "r1", 1));
  // The unfiltered list comes back unselected.
  for (const auto& row : listAll()) EXPECT_EQ(row->model->isSeleted.intValue(), 0);
  // The reset is written to the table, not just applied to the returned models. The selection of
  // userB is outside its reach.
  EXPECT_EQ(selection("userA"), (std::map<std::string, long long>{{"1", 0}, {"2", 0}}));
  EXPECT_EQ(selection("userB")["7"], 1);
}

TEST_F(ReceiveInfoTest, ReadsCountsAndDeletesByGameServerAndArea) {
  save({role("1", "x", 0, "g1", "s1", "a1"), role("2", "y", 1, "g1", "s1", "a1"), role("3", "z", 0, "g2", "s1", "a1")});
  logIn("userB");
  save({role("4", "b", 0, "g1", "s1", "a1")});
  logIn("userA");

  // Unlike the unfiltered list, a read by place neither sorts by serial, which would put 2 before
  // 1, nor touches the selection.
  DBManger::ReceiveInfoRows rows;
  db->getReceiveInfoWithModel(
      place("g1", "s1", "a1"), [&](auto r) { rows = r; }, [] { ADD_FAILURE(); });
  EXPECT_EQ(serialsOf(rows), (std::vector<std::string>{"1", "2"}));  // storage order
  EXPECT_EQ(rows[1]->model->isSeleted.intValue(), 1);                // flags as stored

  struct Case {
    std::shared_ptr<OrderConfigModel> model;
    long long count;
  };
  // A null model counts all roles of the logged-in user: 3 here, not 4, because the role of userB
  // is left out. A place without roles counts as 0.
  const Case counts[] = {
      {nullptr, 3}, {place("g1", "s1", "a1"), 2}, {place("g2", "s1", "a1"), 1}, {place("g9", "s1", "a1"), 0}};
  for (const auto& c : counts) EXPECT_EQ(db->receiveInfoCountWithModel(c.model), c.count);

  // Without a serial, the user's roles of that place go.
  bool done = false;
  db->deleteReceiveInfoWithModel(
      place("g1", "s1", "a1"), [&] { done = true; }, [] {});
  EXPECT_TRUE(done);
  // Of the user's three roles the two in g1 are gone and the one in g2 remains.
  EXPECT_EQ(db->receiveInfoCountWithModel(nullptr), 1);
  EXPECT_EQ(selection("userB").size(), 1u);
}

TEST_F(ReceiveInfoTest, WithNobodyLoggedInReadsFindNothingAndSavedRowsHaveNoOwner) {
  save({role("1")});
  logIn(std::nullopt);
  // The save itself succeeds, so rows has a value, but the stored row belongs to nobody and the
  // answer, read for the current user, stays empty. The earlier role of userA does not show up
  // either.
  auto rows = save({role("5")});
  ASSERT_TRUE(rows);
  EXPECT_TRUE(rows->empty());
  EXPECT_TRUE(listAll().empty());
  EXPECT_EQ(db->receiveInfoCountWithModel(nullptr), 0);
  // The check needs IS NULL, since a comparison with = NULL matches no row in SQL.
  EXPECT_EQ(rawRows("select * from receiveInfo where UserId IS NULL").size(), 1u);
}

// A refresh answers with the roles as they stood when it was asked: the roles deleted by their
// serial since then (even where the local delete failed) are not stored again; a refresh asked
// after the delete, a save of the editor's, and a place's roles deleted without a serial are
// stored as they come.
TEST_F(ReceiveInfoTest, ARefreshAskedBeforeADeleteStoresTheDeletedRoleNoMore) {
  save({role("1"), role("2"), role("3")});
  // Marks the moment at which the refresh is asked. Handed to saveReceiveInfo later, it lets the
  // save leave out roles deleted by serial after this point.
  const auto before = db->receiveInfoAsked();
  db->deleteReceiveInfoWithModel(role("2"), [] {}, [] {});
  // Makes the delete of serial 3 fail while other deletes pass, so the test can show that a delete
  // counts as asked for even when the row survives it.
  rawExecute(
      "CREATE TRIGGER refuse BEFORE DELETE ON receiveInfo WHEN OLD.serial = '3' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  bool failed = false;
  db->deleteReceiveInfoWithModel(role("3"), [] {}, [&] { failed = true; });
  ASSERT_TRUE(failed);
  // Has to go before the next steps: the delete by place and the save that clears first both
  // remove serial 3, and the trigger would abort them.
  rawExecute("DROP TRIGGER refuse");
  db->deleteReceiveInfoWithModel(place("g1", "s1", "a1"), [] {}, [] {});
  const auto after = db->receiveInfoAsked();

  std::optional<DBManger::ReceiveInfoRows> rows;
  // Of the four roles in the answer, 2 and 3 were deleted by serial after the mark and are
  // dropped. Serial 1 was removed by the delete by place, which does not hold it back, so it is
  // stored again next to the new 4.
  db->saveReceiveInfo({role("1"), role("2"), role("3"), role("4")}, true, [&](auto r) { rows = r; }, [] {}, before);
  ASSERT_TRUE(rows);
  EXPECT_EQ(serialsOf(*rows), (std::vector<std::string>{"4", "1"}));
  // This mark was taken after the delete of serial 2, so the role counts as wanted again and is
  // stored.
  db->saveReceiveInfo({role("2")}, false, [&](auto r) { rows = r; }, [] {}, after);
  EXPECT_EQ(serialsOf(*rows), (std::vector<std::string>{"4", "2", "1"}));
  // Passing no mark, as in a save from the editor, lets serial 3 in despite its earlier delete.
  EXPECT_EQ(serialsOf(*save({role("3")})), (std::vector<std::string>{"4", "3", "2", "1"}));
}

TEST_F(ReceiveInfoTest, ClearReceiveInfoEmptiesEveryUsersRows) {
  save({role("1")});
  logIn("userB");
  save({role("2")});
  // Goes by no login: the rows of userA go too, although userB is the current user.
  db->clearReceiveInfo();
  EXPECT_EQ(rawCount("receiveInfo"), 0);
}

TEST_F(ReceiveInfoTest, AFailedStatementKeepsTheTableAsItWasAndEndsInFail) {
  save({role("1", "stored", 1)});
  // Refuses the second insert of the save below, not the first. By then the clearing and the
  // insert of role 2 have been accepted, so the unchanged table proves that they were undone
  // rather than not begun.
  rawExecute(
      "CREATE TRIGGER refuse BEFORE INSERT ON receiveInfo WHEN NEW.serial = 'bad' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  bool failed = false, succeeded = false;
  db->saveReceiveInfo(
      {role("2"), role("bad")}, true, [&](auto) { succeeded = true; }, [&] { failed = true; });
  EXPECT_TRUE(failed);
  EXPECT_FALSE(succeeded);
  // Nothing of the call was kept: not the delete, not the cleared selection, not the first insert.
  EXPECT_EQ(selection("userA"), (std::map<std::string, long long>{{"1", 1}}));
}

}  // namespace
