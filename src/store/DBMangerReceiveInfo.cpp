// DBManger: receiving roles and search history.

#include "order/place/records/OrderConfigModel.h"
#include "foundation/records/RecordLists.h"
#include "order/place/records/OrderFillCellConfig.h"
#include "order/place/records/OrderFillCoordinate.h"
#include "platform/core/Json.h"
#include "search/records/SearchDataModel.h"
#include "store/DBManger.h"
#include "store/DBMangerFrame.h"
#include "store/LoginUserSource.h"

namespace vorn {

namespace {

using dbframe::Database;
using dbframe::param;

// Serves as both the trim after a save and the limit of a read, so the two agree. With entries 1
// to 10 stored, saving a new entry 11 makes the trim delete entry 1.
constexpr int kSearchHistoryCap = 10;

// Serials are the server's numeric ids kept as text: ordered as numbers, so 10 comes before 9.
constexpr const char* kSelectUserRoles =
    "select * from receiveInfo where UserId = ? order by CAST(serial AS INTEGER) DESC, serial DESC";

// Receiving-role rows as the order form shows them: each row's record with its filled role
// fields as `inputDict` and its owner as `userId`.
DBManger::ReceiveInfoRows roleRows(const std::vector<platform::Json>& rows) {
  // Row and record are paired by index, so this relies on recordsFromRows giving one record for
  // each row, in the same order. One row can add several entries to the result, since
  // addressCellConfigWithModel returns a list.
  DBManger::ReceiveInfoRows result;
  auto models = recordsFromRows<OrderConfigModel>(rows);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    const auto& model = models[i];
    model->inputDict = OrderFillCoordinate::returnDictWithConfigModel(model);
    auto owner = row.find("UserId");
    // queryRows leaves NULL columns out, so a row without an owner has no "UserId" key at all; its
    // record gets a nil userId.
    model->userId = owner == row.end() ? platform::Value() : platform::Value(*owner);
    for (auto& config : OrderFillCoordinate::addressCellConfigWithModel(model)) result.push_back(std::move(config));
  }
  return result;
}

// Clears the selection of the user's rows only (`IS` so that rows saved while nobody was logged
// in form a group of their own).
bool clearUserSelection(Database& db, const std::optional<std::string>& uid) {
  // With no user id the parameter binds NULL: in SQLite `UserId IS NULL` matches the rows without
  // an owner, while a comparison with `=` against NULL matches no row.
  return db.executeUpdate("UPDATE receiveInfo SET isSeleted = ? WHERE UserId IS ?", {0, param(uid)});
}

std::string serialOf(const std::shared_ptr<OrderConfigModel>& model) {
  // The key under which deletedRoles_ knows a role. Saving and deleting must both use it, or a
  // deleted role would not be recognised in a later save. A missing record or serial gives empty
  // text.
  return model && !model->serial.isNilOrNull() ? model->serial.stringValue() : std::string();
}

platform::Value valueOf(const std::shared_ptr<OrderConfigModel>& model, platform::Value OrderConfigModel::*field) {
  // Lets a query be built from a null record: each field then reads as nil and is bound as NULL,
  // which `=` never matches.
  return model ? (*model).*field : platform::Value();
}

}  // namespace

// Merges the records into the user's roles and answers with the roles read back, all in one
// transaction: one failed statement undoes the whole batch, including the initial delete. The user
// id is read once beforehand, so every statement works for the same user even if the login changes
// meanwhile.
void DBManger::saveReceiveInfo(const std::vector<std::shared_ptr<OrderConfigModel>>& records, bool isClearUserInfo,
                               std::function<void(ReceiveInfoRows)> success, std::function<void()> fail,
                               std::optional<DeletedRows::Mark> asked) {
  // A copy, so that leaving out deleted roles does not touch the caller's records.
  auto list = records;
  if (asked) deletedRoles_.leaveOut(*asked, list, [](const auto& model) { return serialOf(model); });
  const auto uid = LoginUserSource::currentUserId();
  std::vector<platform::Json> rows;
  const bool ok = dbframe::inTransaction(db_Path, [&](Database& db) {
    if (isClearUserInfo && !db.executeUpdate("delete from receiveInfo where UserId = ?", {param(uid)})) return false;
    // Must come before the loop: the records then write their own isSeleted, which a later
    // clearing would wipe out.
    if (!clearUserSelection(db, uid)) return false;
    for (const auto& model : list) {
      if (!model) continue;
      // Decides between update and insert. The lookup sees what earlier rounds of this loop wrote,
      // so if serial 7 comes twice, the first is inserted and the second updates that row. A
      // record without a serial matches nothing here and is inserted.
      const auto found = dbframe::queryFindsRow(db, "select * from receiveInfo where serial = ? AND UserId IS ?",
                                                {param(model->serial), param(uid)});
      // No value means the lookup itself failed, which is not the same as finding no row; going on
      // to insert could then store a role twice.
      if (!found) return false;
      bool written;
      if (*found) {
        // Each listed column is overwritten, so a field that is nil in the record becomes NULL in
        // the row instead of keeping its old value.
        written = db.executeUpdate(
            "update receiveInfo set ReceivingRole = ?,RoleGrade = ?,BuyerTel = ?,BuyerQQ = ?,GameAccount = ?,"
            "BattleNetId = ?,RoleId = ?,RoleReputation = ?,BattleNickName = ?,isSeleted = ?,GameId = ?,"
            "ServiceId = ?,AreaId = ?,UserId = ? WHERE serial = ? AND UserId IS ?",
            {param(model->ReceivingRole), param(model->RoleGrade), param(model->BuyerTel), param(model->BuyerQQ),
             param(model->GameAccount), param(model->BattleNetId), param(model->RoleId), param(model->RoleReputation),
             param(model->BattleNickName), param(model->isSeleted), param(model->GameId), param(model->ServiceId),
             param(model->AreaId), param(uid), param(model->serial), param(uid)});
      } else {
        written = db.executeUpdate(
            "insert into receiveInfo (ReceivingRole,RoleGrade,BuyerTel,BuyerQQ,GameAccount,BattleNetId,RoleId,"
            "RoleReputation,BattleNickName,isSeleted,serial,GameId,ServiceId,AreaId,UserId) "
            "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
            {param(model->ReceivingRole), param(model->RoleGrade), param(model->BuyerTel), param(model->BuyerQQ),
             param(model->GameAccount), param(model->BattleNetId), param(model->RoleId), param(model->RoleReputation),
             param(model->BattleNickName), param(model->isSeleted), param(model->serial), param(model->GameId),
             param(model->ServiceId), param(model->AreaId), param(uid)});
      }
      if (!written) return false;
    }
    // Read inside the same transaction, so the answer also holds the user's stored roles that were
    // not among the records, and no other call can change them in between.
    return dbframe::readRows(db, rows, kSelectUserRoles, {param(uid)});
  });
  // Runs after the transaction has released the file mutex. That mutex is not recursive, so a
  // callback may call DBManger again here, but doing so from inside the work would deadlock.
  dbframe::answer(ok, roleRows(rows), success, fail);
}

// This read also writes: the stored selection is cleared first, so the roles come back unselected,
// and a failure to clear counts as a failed read.
void DBManger::getReceiveInfoSuccess(std::function<void(ReceiveInfoRows)> success, std::function<void()> fail) {
  const auto uid = LoginUserSource::currentUserId();
  std::vector<platform::Json> rows;
  const bool ok = dbframe::inTransaction(db_Path, [&](Database& db) {
    if (!clearUserSelection(db, uid)) return false;
    return dbframe::readRows(db, rows, kSelectUserRoles, {param(uid)});
  });
  dbframe::answer(ok, roleRows(rows), success, fail);
}

// Unlike getReceiveInfoSuccess, this leaves the selection as it is and asks for no particular
// order. A null record finds no rows, so success gets an empty list rather than fail being called.
void DBManger::getReceiveInfoWithModel(const std::shared_ptr<OrderConfigModel>& model,
                                       std::function<void(ReceiveInfoRows)> success, std::function<void()> fail) {
  const auto uid = LoginUserSource::currentUserId();
  std::vector<platform::Json> rows;
  const bool ok = dbframe::inTransaction(db_Path, [&](Database& db) {
    return dbframe::readRows(
        db, rows, "select * from receiveInfo where UserId = ? and GameId = ? and ServiceId = ? and AreaId = ?",
        {param(uid), param(valueOf(model, &OrderConfigModel::GameId)),
         param(valueOf(model, &OrderConfigModel::ServiceId)), param(valueOf(model, &OrderConfigModel::AreaId))});
  });
  dbframe::answer(ok, roleRows(rows), success, fail);
}

void DBManger::updateReceiveInfoSeletedModel(const std::shared_ptr<OrderConfigModel>& model) {
  if (!model) return;
  const auto uid = LoginUserSource::currentUserId();
  dbframe::inTransaction(db_Path, [&](Database& db) {
    // Both statements share the transaction: if marking the role fails, the roll-back restores the
    // previous selection. The outcome is not reported to the caller.
    return clearUserSelection(db, uid) &&
           db.executeUpdate("UPDATE receiveInfo SET isSeleted = ? WHERE serial = ? AND UserId IS ?",
                            {param(model->isSeleted), param(model->serial), param(uid)});
  });
}

void DBManger::deleteReceiveInfoWithModel(const std::shared_ptr<OrderConfigModel>& model, std::function<void()> success,
                                          std::function<void()> fail) {
  // Recorded before the transaction begins, under the same key that saveReceiveInfo hands to
  // leaveOut.
  deletedRoles_.add(serialOf(model));
  const auto uid = LoginUserSource::currentUserId();
  const bool ok = dbframe::inTransaction(db_Path, [&](Database& db) {
    // Without a record there is nothing to delete; the empty transaction commits and counts as
    // success.
    if (!model) return true;
    // A serial names a single role of the user. Without one, the delete takes all of the user's
    // roles in the same game, service and area.
    if (!model->serial.isNilOrNull()) {
      return db.executeUpdate("delete from receiveInfo where serial = ? AND UserId IS ?",
                              {param(model->serial), param(uid)});
    }
    return db.executeUpdate("delete from receiveInfo where UserId = ? and GameId = ? and ServiceId = ? and AreaId = ?",
                            {param(uid), param(model->GameId), param(model->ServiceId), param(model->AreaId)});
  });
  dbframe::answer(ok, success, fail);
}

// Runs through direct, so it takes its turn on the file but opens no transaction and does not run
// what holdWritesUntil set. A null record counts all of the user's roles.
long long DBManger::receiveInfoCountWithModel(const std::shared_ptr<OrderConfigModel>& model) {
  const auto uid = LoginUserSource::currentUserId();
  long long count = 0;
  dbframe::direct(db_Path, [&](Database& db) {
    std::optional<std::int64_t> result;
    if (model) {
      result = dbframe::queryInteger(
          db, "SELECT count(*) FROM receiveInfo where UserId = ? and GameId = ? and ServiceId = ? and AreaId = ?",
          {param(uid), param(model->GameId), param(model->ServiceId), param(model->AreaId)});
    } else {
      result = dbframe::queryInteger(db, "SELECT count(*) FROM receiveInfo where UserId = ?", {param(uid)});
    }
    // A failed query counts as 0, as does a file that cannot be opened, because the work then
    // never runs; callers cannot tell either from having no roles.
    count = result.value_or(0);
  });
  return count;
}

// Deletes the roles of all users, not just the current one, and does not report a failure.
void DBManger::clearReceiveInfo() {
  dbframe::inTransaction(db_Path, [](Database& db) { return db.executeUpdate("delete from receiveInfo"); });
}

// Removes matching older entries and then inserts, instead of updating in place, so a repeated
// search gets a new place of insertion and moves to the top. Delete, insert and trim succeed or
// fail together.
void DBManger::saveSearchHistoryWith(const std::shared_ptr<SearchDataModel>& model) {
  if (!model) return;
  dbframe::inTransaction(db_Path, [&](Database& db) {
    // A nil keyword is bound as NULL and finds nothing, which leads a pure game search on to the
    // game branch. When the keyword is found, only its entries are replaced and the game is not
    // looked at.
    const auto keywordFound =
        dbframe::queryFindsRow(db, "SELECT * FROM app_searchHistory WHERE keyword = ?", {param(model->keyword)});
    if (!keywordFound) return false;
    if (*keywordFound) {
      if (!db.executeUpdate("delete from app_searchHistory WHERE keyword = ?", {param(model->keyword)})) return false;
    } else if (!model->GameId.isNilOrNull()) {
      // A game search replaces the game's earlier entries and a keyword entry of the game's name.
      const auto gameFound =
          dbframe::queryFindsRow(db, "SELECT * FROM app_searchHistory WHERE GameId = ? or keyword = ?",
                                 {param(model->GameId), param(model->GameName)});
      if (!gameFound) return false;
      if (*gameFound && !db.executeUpdate("delete from app_searchHistory WHERE GameId = ? or keyword = ?",
                                          {param(model->GameId), param(model->GameName)})) {
        return false;
      }
    }
    if (!db.executeUpdate("insert into app_searchHistory (GameName,GameId,GameAreaId,GameServerId,GameAreaName,"
                          "GameServerName,tradingType,keyword) values (?,?,?,?,?,?,?,?)",
                          {param(model->GameName), param(model->GameId), param(model->GameAreaId),
                           param(model->GameServerId), param(model->GameAreaName), param(model->GameServerName),
                           param(model->tradingType), param(model->keyword)})) {
      return false;
    }
    // Keeps the newest entries by their place of insertion, whatever they hold.
    return db.executeUpdate(
        "delete from app_searchHistory where serial NOT IN "
        "(SELECT serial FROM app_searchHistory ORDER BY serial DESC LIMIT ?)",
        {kSearchHistoryCap});
  });
}

// There is no failure callback: when the file cannot be opened or the query fails, rows stays
// empty and success gets an empty history. Entries come newest first.
void DBManger::getSearchHistorySuccess(std::function<void(SearchHistory)> success) {
  std::vector<platform::Json> rows;
  dbframe::inTransaction(db_Path, [&](Database& db) {
    return dbframe::readRows(db, rows, "SELECT * FROM app_searchHistory order by serial DESC LIMIT ?", {kSearchHistoryCap});
  });
  SearchHistory history;
  history = recordsFromRows<SearchDataModel>(rows);
  if (success) success(std::move(history));
}

// Looks for the keyword first and falls back to the game only when no entry has that keyword, so
// one call never deletes by both.
void DBManger::deleteSearchHistoryWithModel(const std::shared_ptr<SearchDataModel>& model,
                                            std::function<void()> success, std::function<void()> fail) {
  const bool ok = dbframe::inTransaction(db_Path, [&](Database& db) {
    if (!model) return true;
    const auto keywordFound =
        dbframe::queryFindsRow(db, "SELECT * FROM app_searchHistory WHERE keyword = ?", {param(model->keyword)});
    if (!keywordFound) return false;
    if (*keywordFound)
      return db.executeUpdate("delete from app_searchHistory WHERE keyword = ?", {param(model->keyword)});
    // Neither a stored keyword nor a game to look for: nothing to delete, which counts as success.
    if (model->GameId.isNilOrNull()) return true;
    const auto gameFound =
        dbframe::queryFindsRow(db, "SELECT * FROM app_searchHistory WHERE GameId = ?", {param(model->GameId)});
    if (!gameFound) return false;
    // An entry that is already gone is a success too; only a failing statement leads to the
    // failure callback.
    return !*gameFound || db.executeUpdate("delete from app_searchHistory WHERE GameId = ?", {param(model->GameId)});
  });
  dbframe::answer(ok, success, fail);
}

// Empties the history for everyone, as its entries carry no user id; a failure is not reported.
void DBManger::clearSearchHistoryDB() {
  dbframe::inTransaction(db_Path, [](Database& db) { return db.executeUpdate("delete from app_searchHistory"); });
}

}  // namespace vorn
