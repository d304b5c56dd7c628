#include "store/DBManger.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <variant>

#include <fcntl.h>
#include <unistd.h>

#include "foundation/HandleHelp.h"
#include "net/records/LoginUser.h"
#include "platform/core/Date.h"
#include "platform/core/Home.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/core/UserDefaults.h"
#include "platform/sql/DatabaseQueue.h"
#include "platform/sql/Salvage.h"
#include "store/DBMangerFrame.h"
#include "store/SettingProfileManager.h"
#include "store/StorageFullNotice.h"

namespace vorn {

namespace {

using dbframe::Database;

constexpr const char* kDeviceUUIDItem = "Device_UUID";
// The local key lives in an item of its own: the device identifier is sent to the server and
// cannot double as a secret.
constexpr const char* kLocalKeyItem = "VornDB_LocalKey";
constexpr std::size_t kLocalKeyLength = 16;
constexpr double kLoginLifetime = 604800;

// One statement per table, in the order they are created.
// clang-format off
constexpr const char* kCreateTables[] = {
    "CREATE TABLE IF NOT EXISTS app_ZuJiCacheList ("
        "serial integer Primary Key Autoincrement, "
        "CategoryID integer, "
        "Content Varchar(1024) DEFAULT NULL, "
        "creatDate Timestamp DEFAULT NULL, "
        "uniTag Varchar(128) DEFAULT NULL)",
    "CREATE TABLE IF NOT EXISTS app_userinfo ("
        "serial integer Primary Key Autoincrement, "
        "user_uid TEXT DEFAULT NULL, "
        "user_token TEXT DEFAULT NULL, "
        "user_name TEXT DEFAULT NULL, "
        "user_logindate TEXT DEFAULT NULL)",
    "CREATE TABLE IF NOT EXISTS app_OrderList ("
        "serial integer Primary Key Autoincrement, "
        "Id Varchar(1024) DEFAULT NULL, "
        "Name Varchar(1024) DEFAULT NULL, "
        "RawSum Varchar(128) DEFAULT NULL, "
        "Quantity INTEGER DEFAULT NULL, "
        "OrderFlowStatus Varchar(1024) DEFAULT NULL, "
        "GameId Varchar(1024) DEFAULT NULL, "
        "AreaId Varchar(1024) DEFAULT NULL, "
        "ServerId Varchar(1024) DEFAULT NULL, "
        "GameName Varchar(1024) DEFAULT NULL, "
        "AreaName Varchar(1024) DEFAULT NULL, "
        "ServerName Varchar(1024) DEFAULT NULL, "
        "BasicType Varchar(128) DEFAULT NULL, "
        "ServiceType Varchar(1024) DEFAULT NULL, "
        "OrderFlowStatusValue Varchar(1024) DEFAULT NULL, "
        "CardType Varchar(1024) DEFAULT NULL, "
        "CancelUnPaidTime Varchar(1024) DEFAULT NULL, "
        "PayStatus INTEGER DEFAULT NULL, "
        "OrderPayStatusValue INTEGER DEFAULT NULL, "
        "EnsureType Varchar(1024) DEFAULT NULL, "
        "CreatedDate Varchar(1024) DEFAULT NULL, "
        "UserName Varchar(1024) DEFAULT NULL, "
        "OrderGroup INTEGER DEFAULT NULL)",
    "CREATE TABLE IF NOT EXISTS app_gameList ("
        "serial integer Primary Key Autoincrement, "
        "Id Varchar(1024) DEFAULT NULL, "
        "Name Varchar(1024) DEFAULT NULL, "
        "BasicTypeSum Varchar(1024) DEFAULT NULL)",
    "CREATE TABLE IF NOT EXISTS app_basicType_gameList ("
        "serial integer Primary Key Autoincrement, "
        "Id Varchar(1024) DEFAULT NULL, "
        "Name Varchar(1024) DEFAULT NULL, "
        "BasicType Varchar(1024) DEFAULT NULL)",
    "CREATE TABLE IF NOT EXISTS app_searchHistory ("
        "serial integer Primary Key Autoincrement, "
        "keyword Varchar(1024) DEFAULT NULL, "
        "GameName Varchar(1024) DEFAULT NULL, "
        "GameId Varchar(1024) DEFAULT NULL, "
        "GameAreaId Varchar(1024) DEFAULT NULL, "
        "GameServerId Varchar(1024) DEFAULT NULL, "
        "GameAreaName Varchar(1024) DEFAULT NULL, "
        "GameServerName Varchar(1024) DEFAULT NULL, "
        "tradingType Varchar(1024) DEFAULT NULL)",
    "CREATE TABLE IF NOT EXISTS receiveInfo ("
        "serial Varchar(1024) DEFAULT NULL, "
        "ReceivingRole Varchar(1024) DEFAULT NULL, "
        "RoleGrade Varchar(1024) DEFAULT NULL, "
        "BuyerTel Varchar(1024) DEFAULT NULL, "
        "BuyerQQ Varchar(1024) DEFAULT NULL, "
        "GameAccount Varchar(1024) DEFAULT NULL, "
        "BattleNetId Varchar(1024) DEFAULT NULL, "
        "RoleId Varchar(1024) DEFAULT NULL, "
        "RoleReputation Varchar(1024) DEFAULT NULL, "
        "BattleNickName Varchar(1024) DEFAULT NULL, "
        "isSeleted Boolean DEFAULT NULL, "
        "ReceiveInfoID Varchar(1024) DEFAULT NULL, "
        "GameId Varchar(256) DEFAULT NULL, "
        "ServiceId Varchar(256) DEFAULT NULL, "
        "AreaId Varchar(256) DEFAULT NULL, "
        "UserId Varchar(256) DEFAULT NULL)",
};
// clang-format on

// What a take-over of a damaged file has to tell the user, kept until it has been told: one row
// per thing ("lostLogin"). Added in version 2.
constexpr const char* kCreateUntold = "CREATE TABLE IF NOT EXISTS app_untold (what TEXT PRIMARY KEY)";
constexpr const char* kLostLogin = "lostLogin";

// The tables above and app_untold, and SQLite's own; a file with any other table is not this app's.
const std::vector<std::string> kOwnTables = {"app_ZuJiCacheList", "app_userinfo", "app_OrderList", "app_gameList",
                                           "app_basicType_gameList", "app_searchHistory", "receiveInfo",
                                           "app_untold", "sqlite_sequence"};

// The columns looked up by the calls, indexed so that a call reads what it needs and no more.
constexpr const char* kCreateIndexes[] = {
    "CREATE INDEX IF NOT EXISTS idx_OrderList_user ON app_OrderList (UserName, OrderGroup)",
    "CREATE INDEX IF NOT EXISTS idx_gameList_Id ON app_gameList (Id)",
    "CREATE INDEX IF NOT EXISTS idx_basicType_gameList_Id ON app_basicType_gameList (Id)",
    "CREATE INDEX IF NOT EXISTS idx_basicType_gameList_BasicType ON app_basicType_gameList (BasicType)",
    "CREATE INDEX IF NOT EXISTS idx_searchHistory_keyword ON app_searchHistory (keyword)",
    "CREATE INDEX IF NOT EXISTS idx_searchHistory_GameId ON app_searchHistory (GameId)",
    "CREATE INDEX IF NOT EXISTS idx_ZuJiCacheList_uniTag ON app_ZuJiCacheList (uniTag)",
    "CREATE INDEX IF NOT EXISTS idx_ZuJiCacheList_date ON app_ZuJiCacheList (creatDate, serial)",
    "CREATE INDEX IF NOT EXISTS idx_receiveInfo_user ON receiveInfo (UserId, GameId, ServiceId, AreaId)",
};

// What brings a file from one version of its tables to the next: kMigrations[v] takes version v
// to v + 1 inside the transaction that then records the new version in the file's user_version.
// A file without a recorded version (0) was made before versions were kept, with the tables of
// version 1 and some of its indexes; a new file is version 0 with no tables. A change of the
// tables adds a step here and keeps the steps before it as they are.
bool createTablesAndIndexes(Database& db) {
  for (const char* statement : kCreateTables)
    if (!db.executeUpdate(statement)) return false;
  for (const char* statement : kCreateIndexes)
    if (!db.executeUpdate(statement)) return false;
  return true;
}

bool createUntold(Database& db) { return db.executeUpdate(kCreateUntold); }

using Migration = bool (*)(Database& db);
constexpr Migration kMigrations[] = {createTablesAndIndexes, createUntold};
constexpr std::int64_t kSchemaVersion = static_cast<std::int64_t>(std::size(kMigrations));

// Why the file cannot serve as the database, or none when it can (or does not exist yet).
std::optional<std::string> faultOf(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    Database::removeDamageMark(path);  // of a file that is gone: the new one starts unmarked
    return std::nullopt;
  }
  // Damage an earlier run met in a read or a write, deeper than the check below looks: the whole
  // file is looked at now. An index rebuilt from its table keeps every row in place; a mark
  // beside a sound file goes without a word.
  if (auto mark = Database::damageMarkOf(path)) {
    switch (Database::mendMarkedFile(path)) {
      case Database::Mending::damaged:
        return "is damaged (" + *mark + ")";
      case Database::Mending::mended:
        platform::logError("the local database VornDB.db was damaged in its indexes (" + *mark +
                           "): they were rebuilt from the tables, every row kept");
        break;
      case Database::Mending::sound:
      case Database::Mending::unmarked:
        break;
    }
  }
  std::optional<std::string> fault;
  std::optional<std::string> refused;
  platform::DiskFault refusal = platform::DiskFault::none;
  platform::DiskFault unopened = platform::DiskFault::none;
  const auto check = [&](Database& db) {
    // Read in a few pages, not the whole file: this runs at every launch.
    const bool whole = db.passesStructureCheck(kOwnTables);
    // A read the disk refused is no damage: the file stays where it is.
    if (!whole && db.failedOnTheDisk()) {
      refused = db.lastErrorMessage();
      refusal = db.diskFault();
      return;
    }
    if (!whole) {
      fault = "is damaged (" + db.lastErrorMessage() + ")";
      return;
    }
    auto tables = dbframe::queryRows(db, "SELECT name FROM sqlite_master WHERE type = 'table'");
    if (!tables && db.failedOnTheDisk()) {
      refused = db.lastErrorMessage();
      refusal = db.diskFault();
      return;
    }
    if (!tables) {
      fault = "has no readable tables";
      return;
    }
    for (const auto& row : *tables) {
      const std::string name = row.value("name", std::string());
      if (std::find(kOwnTables.begin(), kOwnTables.end(), name) == kOwnTables.end()) {
        fault = "holds a table of something else (" + name + ")";
        return;
      }
    }
  };
  const bool opened = dbframe::direct(path, check, &unopened);
  // An opening the disk refused is no damage either.
  if (!opened && unopened != platform::DiskFault::none) {
    refused = "the disk did not let it be opened";
    refusal = unopened;
  } else if (!opened) {
    fault = "cannot be opened";
  }
  if (refused) {
    platform::logError("the local database VornDB.db could not be read at launch (" + *refused +
                       "): it is looked at again at the next one");
    // The run starts without the stored login and history: the user is told why.
    StorageFullNotice::diskRefused(refusal);
  }
  return fault;
}

// 16 characters from 12 bytes of the system's random source (Base64 needs no padding then):
// 96 random bits, and AES-128 takes all 16 bytes of the text as its key.
std::string newLocalKey() {
  std::random_device source;
  std::string bytes;
  for (int i = 0; i < 12; ++i) bytes.push_back(static_cast<char>(source() & 0xFF));
  return HandleHelp::encodeBase64(bytes);
}

// The login a stored row holds: none when a column cannot be decrypted, or when it is older
// than 7 days (`expired` then).
struct StoredLogin {
  std::shared_ptr<LoginUser> user;
  bool expired = false;
};

StoredLogin storedLoginOf(const platform::Json& row) {
  const auto decode = [&](const char* column) -> std::optional<std::string> {
    auto it = row.find(column);
    if (it == row.end() || !it->is_string()) return std::nullopt;
    return HandleHelp::decodeBaseStr(it->get<std::string>());
  };
  StoredLogin stored;
  const auto dateText = decode("user_logindate");
  if (!dateText || dateText->empty()) return stored;
  const double seconds = platform::Value(*dateText).doubleValue();
  if (platform::Date::now().timeIntervalSince1970() - seconds > kLoginLifetime) {
    stored.expired = true;
    return stored;
  }
  const auto uid = decode("user_uid");
  const auto name = decode("user_name");
  const auto token = decode("user_token");
  if (!uid || !name || !token) return stored;
  stored.user = std::make_shared<LoginUser>();
  stored.user->UserID = *uid;
  stored.user->UserName = *name;
  stored.user->Token = *token;
  stored.user->loginDate = platform::Date{seconds};
  return stored;
}

// The tables whose rows a file made afresh takes over from the one set aside in its place: what
// an earlier take-over left untold too.
const std::vector<std::string> kCarriedTables = {"app_ZuJiCacheList", "app_userinfo", "app_OrderList",
                                                 "app_gameList", "app_basicType_gameList", "app_searchHistory",
                                                 "receiveInfo", "app_untold"};

// A salvaged row as the rows of a query read: column name to value, NULL columns left out.
platform::Json rowOf(const platform::sql::SalvagedTable& table, const std::vector<platform::sql::Param>& row) {
  platform::Json json = platform::Json::object();
  for (std::size_t i = 0; i < table.columns.size() && i < row.size(); ++i) {
    const auto& value = row[i].value();
    if (const auto* text = std::get_if<std::string>(&value)) json[table.columns[i]] = *text;
    else if (const auto* integer = std::get_if<std::int64_t>(&value)) json[table.columns[i]] = *integer;
    else if (const auto* real = std::get_if<double>(&value)) json[table.columns[i]] = *real;
  }
  return json;
}

// Forgets that a lost login waits to be told. True also for a file without the table (one that
// could not be brought to version 2 holds nothing to tell).
bool forgetLostLogin(Database& db) {
  const auto present =
      dbframe::queryFindsRow(db, "select 1 from sqlite_master where type = 'table' and name = 'app_untold'");
  return present && (!*present || db.executeUpdate("delete from app_untold where what = ?", {kLostLogin}));
}

constexpr const char* kInsertLogin =
    "insert into app_userinfo (user_uid,user_token,user_name,user_logindate) values (?,?,?,?)";

std::string secondsText(platform::Date date) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%f", date.timeIntervalSince1970());
  return buffer;
}

// Beside the file, the mark that the login it holds, or takes over from a file set aside, is
// no longer the user's: a logout or a login as another user could not be written (a disk that
// refuses writes, a take-over that waits for it).
std::filesystem::path loginEndedMarkOf(const std::string& path) { return path + "-loginended"; }

// The mark made ahead of time, "VornDB.db-loginspare": it becomes the mark by a rename, which a disk
// with no room and no file entry left still does.
std::filesystem::path spareMarkOf(const std::string& path) { return path + "-loginspare"; }

bool loginEnded(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(loginEndedMarkOf(path), ec));
}

// An empty file; true when it is there afterwards.
bool makeEmptyFile(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

void makeSpareMark(const std::string& path) {
  std::error_code ec;
  const auto spare = spareMarkOf(path);
  if (!std::filesystem::exists(std::filesystem::symlink_status(spare, ec))) makeEmptyFile(spare);
}

}  // namespace

std::shared_ptr<DBManger> DBManger::shareDBManager() {
  return platform::sharedInstance<DBManger>([] {
    auto manager = std::make_shared<DBManger>();
    manager->configUUID();
    manager->configPublicKey();
    std::weak_ptr<DBManger> weak = manager;
    HandleHelp::setLocalKeyProvider([weak] {
      auto strong = weak.lock();
      return strong ? strong->returnPublicKey() : std::string();
    });
    // The local key first: what a damaged file held of the login is read with it.
    manager->openFile();
    return manager;
  });
}

DBManger::DBManger() : db_Path(getDBPath()), gameListCache_(makeGameListCache()) {}

DBManger::~DBManger() = default;

void DBManger::openFile() {
  // A damaged or foreign file would lose every later login and search without a word: it goes
  // aside and a fresh file starts, which takes over what still reads there.
  std::string said;
  if (auto fault = faultOf(db_Path)) {
    dbframe::closeFile(db_Path);
    said = "the local database VornDB.db " + *fault + ": ";
    if (auto aside = platform::setAsideForTakeOver(db_Path)) {
      said += "set aside as " + aside->filename().string() + ", a new one started";
    } else {
      // Still in use as it is: its rows stay where they were.
      platform::logError(said + "it could not be set aside");
      said.clear();
    }
  }
  db_queue = std::make_shared<platform::sql::DatabaseQueue>(db_Path);
  db_queue->inDatabase([this](Database& db) {
    if (db.open()) {
      db.close();
      createDB();
    }
  });
  // Ready while the disk has a file entry to spare, for a login change it may refuse later.
  makeSpareMark(db_Path);
  const bool takenOver = takeOverSetAsideFile(std::move(said), false);
  // A login the user ended in an earlier run that could not write it goes now, if the disk lets
  // it (the mark stays until then; a take-over that waits is tried first).
  if (takenOver && loginEnded(db_Path)) clearLoginInfoWithUid(std::string());
  if (takenOver) return;
  // The disk refused the take-over: the fresh file takes no row of its own before it has taken
  // over (a row of its own would make it a file that took over already, and the rows set aside
  // would be lost), so each write of this run tries it first.
  std::weak_ptr<DBManger> weak = weak_from_this();
  dbframe::holdWritesUntil(db_Path, [weak] {
    auto self = weak.lock();
    if (!self) return true;
    return self->bringTablesUp() && self->takeOverSetAsideFile("", true);
  });
}

bool DBManger::takeOverSetAsideFile(std::string said, bool again) {
  const auto finish = [&](bool done) {
    if (!said.empty()) platform::logError(said);
    return done;
  };
  // Exactly the file the note names, whatever the clock says: a file set aside earlier was taken
  // over then, and removed.
  const auto aside = platform::notedForTakeOver(db_Path);
  std::error_code ec;
  if (!aside || !std::filesystem::is_regular_file(*aside, ec)) {
    // Never moved (the start ended between the note and the move), or taken over and removed.
    if (aside) platform::removeTakeOverNote(db_Path);
    return finish(true);
  }
  if (said.empty())
    said = "the local database VornDB.db took over from " + aside->filename().string() +
           (again ? ", set aside by this start, once the disk took it" : ", set aside by a start that ended before it could");
  const auto forgetGameListVersion = [] {
    auto defaults = platform::UserDefaults::standard();
    if (defaults->objectForKey(kGameListLocalVersionKey).isNil()) return;
    defaults->removeObjectForKey(kGameListLocalVersionKey);
    defaults->synchronize();
  };
  // Kept, with its note, until the fresh file takes it: once the disk lets it be read and takes
  // the rows, at a write of this run or at a later start. Meanwhile the fresh file holds none of
  // it: no login (this start tells it lost when there may have been one), no list. The user is
  // told what the disk refused: nothing this run writes is kept before it.
  const auto wait = [&](const std::string& why, bool mayHoldLogin, platform::DiskFault fault) {
    StorageFullNotice::diskRefused(fault);
    if (again) return false;
    forgetGameListVersion();
    if (mayHoldLogin) lostLogin_ = true;
    said += "; " + why + ": it stays for a later try";
    return finish(false);
  };

  // Only a file that nothing was written to yet takes over: the one this start made, or the one
  // an earlier start made before it ended (one whose take-over waits takes no row of its own
  // before it). A file written to since took over already (the start that did ended before it
  // removed the file set aside). One that cannot be read now cannot be told from either.
  std::optional<bool> unused;
  std::string unreadable = "the file cannot be opened";
  platform::DiskFault unreadableFault = platform::DiskFault::none;
  dbframe::direct(
      db_Path,
      [&](Database& db) {
        unused = platform::sql::isUnused(db, kCarriedTables);
        unreadable = db.lastErrorMessage();
        unreadableFault = db.diskFault();
      },
      &unreadableFault);
  if (!unused)
    return wait("the new file could not be read (" + unreadable + ")", !loginEnded(db_Path), unreadableFault);
  if (!*unused) {
    platform::removeSetAside(*aside);
    platform::removeTakeOverNote(db_Path);
    return finish(true);
  }
  auto salvage = platform::sql::salvageRows(aside->string(), kCarriedTables);
  if (salvage.refused)
    return wait("what it holds could not be read yet (the disk refused it)", !loginEnded(db_Path), salvage.fault);
  // A logout or a login as another user made while the take-over waited is the user's last word
  // on the login: the one set aside (and a loss of it still to be told) is not carried.
  if (loginEnded(db_Path)) {
    for (auto& table : salvage.tables) {
      if (table.name != "app_userinfo" && table.name != "app_untold") continue;
      table.rows.clear();
      table.whole = true;
    }
  }

  // A login row that still reads is kept as it was stored; one that cannot be read would log the
  // user out without a word. A table that cannot be read may have held no login: it cannot be
  // told.
  const auto* logins = salvage.table("app_userinfo");
  const bool readable = logins && logins->whole;
  const std::optional<platform::Json> row =
      logins && !logins->rows.empty() ? std::optional(rowOf(*logins, logins->rows.front())) : std::nullopt;
  const StoredLogin stored = row ? storedLoginOf(*row) : StoredLogin{};
  const bool unreadableLogin = !stored.user && (!readable || (row && !stored.expired));
  // The game list's version says what the file holds: kept only with the whole list.
  const auto holdsWhole = [&](const char* name) {
    const auto* table = salvage.table(name);
    return table && table->whole;
  };

  platform::sql::Carried carried{0, false};
  bool loginKept = false;
  std::string failure;
  // All of it, with what is to be told, or nothing: a start killed here takes over at the next
  // one, and one killed after it tells at the next one.
  const bool committed = dbframe::inTransaction(
      db_Path,
      [&](Database& db) {
        // A file the disk did not let have its tables yet cannot take the rows.
        const auto version = dbframe::queryInteger(db, "PRAGMA user_version");
        if (!version || *version < kSchemaVersion) return false;
        carried = platform::sql::carryOver(db, salvage);
        if (carried.diskFailed) return false;
        if (stored.user) {
          const auto kept = dbframe::queryRows(db, "select * from app_userinfo");
          loginKept = kept && !kept->empty() && storedLoginOf(kept->front()).user != nullptr;
        }
        const bool lost = stored.user ? !loginKept : unreadableLogin;
        if (lost && !db.executeUpdate("insert or replace into app_untold (what) values (?)", {kLostLogin})) return false;
        // Before the commit, on disk: a version left over a list the file lost would never let it
        // be downloaded again.
        if (!carried.whole || !holdsWhole("app_gameList") || !holdsWhole("app_basicType_gameList"))
          forgetGameListVersion();
        return true;
      },
      &failure);
  // (The transaction told what the disk refused of it.)
  if (!committed && salvage.rowCount() > 0)
    return wait("what still reads there could not be carried over yet (" +
                    (failure.empty() ? std::string("its tables could not be made") : failure) + ")",
                stored.user || unreadableLogin, platform::DiskFault::none);
  said += "; " + std::to_string(committed ? carried.rows : 0) + " rows of it carried over" +
          (committed && salvage.whole() && carried.whole ? "" : ", some could not be read or kept");
  if (!committed) {
    // Nothing of it read: there is nothing to carry, only what is lost to tell, which this start
    // tells alone.
    forgetGameListVersion();
    if (stored.user || unreadableLogin) lostLogin_ = true;
  }
  // What still reads is in the fresh file now: the old one would only hold the login of its
  // time within reach.
  platform::removeSetAside(*aside);
  platform::removeTakeOverNote(db_Path);
  if (stored.user) {
    said += loginKept && committed ? "; the login it held was kept" : "; the login it held could not be kept";
  } else if (unreadableLogin) {
    said += "; the login it held could not be read";
  }
  return finish(true);
}

void DBManger::keepLoginChange(bool written) {
  const auto mark = loginEndedMarkOf(db_Path);
  const auto spare = spareMarkOf(db_Path);
  std::error_code ec;
  if (written) {
    // The file holds what the user last did with the login: the mark is spare again.
    if (loginEnded(db_Path) && (std::filesystem::exists(std::filesystem::symlink_status(spare, ec)) ||
                                ::rename(mark.c_str(), spare.c_str()) != 0))
      std::filesystem::remove(mark, ec);
    makeSpareMark(db_Path);
    return;
  }
  if (loginEnded(db_Path)) return;
  // A file without bytes: the spare one made ahead of time, renamed, or else a new one, which a
  // disk that refuses every write still makes while it has a file entry left (user defaults or a
  // note with a text would need room).
  if (::rename(spare.c_str(), mark.c_str()) == 0 || makeEmptyFile(mark)) return;
  platform::logError("the local database VornDB.db could not keep that its login ended: the next start may bring it back");
  StorageFullNotice::loginChangeNotKept();
}

bool DBManger::hasUntoldLostLogin() {
  if (lostLogin_) return true;
  std::optional<bool> untold;
  dbframe::direct(db_Path, [&](Database& db) {
    untold = dbframe::queryFindsRow(db, "select 1 from app_untold where what = ?", {kLostLogin});
  });
  return untold.value_or(false);
}

void DBManger::lostLoginTold() {
  lostLogin_ = false;
  dbframe::inTransaction(db_Path, forgetLostLogin);
}

std::string DBManger::getDBPath() { return (platform::Home::documents() / "VornDB.db").string(); }

void DBManger::createDB() {
  // Most launches find the file at this version: reading it is all they do.
  std::optional<std::int64_t> version;
  dbframe::direct(db_Path, [&](Database& db) { version = dbframe::queryInteger(db, "PRAGMA user_version"); });
  // A file of a later version is left as it is: its tables hold what this build reads.
  if (version && *version >= kSchemaVersion) return;
  if (!bringTablesUp())
    platform::logError("the local database VornDB.db could not be brought to version " + std::to_string(kSchemaVersion));
}

bool DBManger::bringTablesUp() {
  // All steps or none: a file that cannot be brought up keeps its version and is tried again at
  // the next launch.
  return dbframe::inTransaction(db_Path, [](Database& db) {
    const auto from = dbframe::queryInteger(db, "PRAGMA user_version");
    if (!from) return false;
    for (std::int64_t step = std::max<std::int64_t>(*from, 0); step < kSchemaVersion; ++step)
      if (!kMigrations[step](db)) return false;
    return *from >= kSchemaVersion || db.executeUpdate("PRAGMA user_version = " + std::to_string(kSchemaVersion));
  });
}

void DBManger::configUUID() {
  if (HandleHelp::getKeyChainWithIdentifier(kDeviceUUIDItem).empty()) {
    HandleHelp::saveKeyChainWithIdentifier(kDeviceUUIDItem, HandleHelp::getUUID());
  }
}

void DBManger::configPublicKey() {
  std::string key = HandleHelp::getKeyChainWithIdentifier(kLocalKeyItem);
  if (key.size() < kLocalKeyLength) {
    key = newLocalKey();
    // A key the keychain cannot keep would strand what it encrypts: go without one.
    if (!HandleHelp::saveKeyChainWithIdentifier(kLocalKeyItem, key) ||
        HandleHelp::getKeyChainWithIdentifier(kLocalKeyItem) != key) {
      key.clear();
    }
  }
  publicKey = key;
}

std::string DBManger::returnPublicKey() const { return publicKey; }

void DBManger::saveLoginInfoWithLoginUser(const std::shared_ptr<LoginUser>& user) {
  if (!user) {
    clearLoginInfoWithUid(std::string());
    return;
  }
  SettingProfileManager::createSettingProfileWithUserId(user->UserID);

  const auto uid = HandleHelp::encodeBaseStr(user->UserID);
  const auto token = HandleHelp::encodeBaseStr(user->Token);
  const auto name = HandleHelp::encodeBaseStr(user->UserName);
  const auto date = HandleHelp::encodeBaseStr(secondsText(user->loginDate));
  // Without the local key nothing is stored: the login then lasts until the app ends.
  const bool storable = uid && token && name && date;
  // The old login goes and the new one comes in one transaction: a failure keeps the old one. A
  // login lost with a damaged file and not told yet has nothing to tell once somebody logs in.
  const bool saved = dbframe::inTransaction(db_Path, [&](Database& db) {
    if (!db.executeUpdate("delete from app_userinfo ")) return false;
    if (!forgetLostLogin(db)) return false;
    if (!storable) return true;
    return db.executeUpdate(kInsertLogin, {*uid, *token, *name, *date});
  });
  if (saved) lostLogin_ = false;
  keepLoginChange(saved);
}

void DBManger::clearLoginInfoWithUid(const std::string& uid) {
  keepLoginChange(
      dbframe::inTransaction(db_Path, [](Database& db) { return db.executeUpdate("delete from app_userinfo "); }));
}

std::shared_ptr<LoginUser> DBManger::loadLoginUser() {
  // A login the user ended, which the file could not be told of yet.
  if (loginEnded(db_Path)) return nullptr;
  std::optional<platform::Json> row;
  dbframe::direct(db_Path, [&](Database& db) {
    auto rows = dbframe::queryRows(db, "select * from app_userinfo");
    if (rows && !rows->empty()) row = rows->front();
  });
  return row ? storedLoginOf(*row).user : nullptr;
}

bool DBManger::clearData() {
  // Caches only: the saved receiving roles are the user's own data and stay. All or nothing.
  return dbframe::inTransaction(db_Path, [](Database& db) {
    return db.executeUpdate("delete from app_OrderList") && db.executeUpdate("delete from app_ZuJiCacheList") &&
           db.executeUpdate("delete from app_searchHistory");
  });
}

}  // namespace vorn
