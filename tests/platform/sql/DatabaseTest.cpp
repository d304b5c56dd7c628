#include "platform/sql/Database.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "platform/sql/FaultyDisk.h"
#include "support/AppTest.h"

namespace {

using namespace platform::sql;
using namespace std::string_literals;

class DatabaseTest : public vorn::test::AppTest {
 protected:
  std::string dbPath() const { return (home() / "test.db").string(); }

  // An open connection with a table of texts.
  std::unique_ptr<Database> openWithTable() {
    auto db = std::make_unique<Database>(dbPath());
    EXPECT_TRUE(db->open()) << db->lastErrorMessage();
    EXPECT_TRUE(db->executeUpdate(
        "CREATE TABLE IF NOT EXISTS notes (serial integer Primary Key Autoincrement, "
        "name Varchar(1024) DEFAULT NULL, note Varchar(1024) DEFAULT NULL, count INTEGER DEFAULT NULL, "
        "flag Boolean DEFAULT NULL, price REAL DEFAULT NULL, data BLOB DEFAULT NULL)"))
        << db->lastErrorMessage();
    return db;
  }

  static std::int64_t count(Database& db, std::string_view table = "notes") {
    auto rs = db.executeQuery("SELECT count(*) FROM "s + std::string(table));
    if (!rs || !rs->next()) return -1;
    return rs->integer(0);
  }
};

TEST_F(DatabaseTest, BoundTextsAreStoredVerbatim) {
  auto db = openWithTable();
  const std::string texts[] = {
      "O'Brien",
      "\"; DROP TABLE notes; --",
      "'); DROP TABLE notes; --",
      "x' OR '1'='1",
      "Robert'); DELETE FROM notes WHERE ('a'='a",
      "? ?1 :name @p $q %s",
      "中文测试：充值 ¥100，账号「测试」",
      "emoji 🎮 and tab\tnewline\n",
      "with\0zero"s,
      "",
  };
  for (const auto& text : texts) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(db->executeUpdate("insert into notes (name, note) values (?, ?)", {text, "n:" + text}))
        << db->lastErrorMessage();
  }
  EXPECT_EQ(count(*db), static_cast<std::int64_t>(std::size(texts)));

  for (const auto& text : texts) {
    SCOPED_TRACE(text);
    auto rs = db->executeQuery("select * from notes where name = ?", {text});
    ASSERT_TRUE(rs) << db->lastErrorMessage();
    ASSERT_TRUE(rs->next());
    EXPECT_EQ(rs->text("name"), text);
    EXPECT_EQ(rs->text("note"), "n:" + text);
    EXPECT_FALSE(rs->next());
  }
}

TEST_F(DatabaseTest, ValuesOfEveryKindRoundTrip) {
  auto db = openWithTable();
  const std::optional<std::string> absent;
  const std::string bytes = "\x00\x01\xff\xfe"s;
  ASSERT_TRUE(db->executeUpdate(
      "insert into notes (name, note, count, flag, price, data) values (?, ?, ?, ?, ?, ?)",
      {"中文", absent, std::numeric_limits<std::int64_t>::max(), true, 12.5, Blob{bytes}}))
      << db->lastErrorMessage();
  EXPECT_EQ(db->lastInsertRowId(), 1);
  ASSERT_TRUE(db->executeUpdate("insert into notes (name, note, count, price, data) values (?, ?, ?, ?, ?)",
                                {"", nullptr, -42, std::optional<double>(), Blob{}}));
  EXPECT_EQ(db->lastInsertRowId(), 2);

  auto rs = db->executeQuery("SELECT * FROM notes order by serial");
  ASSERT_TRUE(rs);
  ASSERT_EQ(rs->columnCount(), 7);
  EXPECT_EQ(rs->columnName(1), "name");
  EXPECT_EQ(rs->columnIndex("NAME"), 1);  // names are matched as SQL does, ignoring case
  EXPECT_EQ(rs->columnIndex("nope"), -1);

  ASSERT_TRUE(rs->next());
  EXPECT_EQ(rs->text("name"), "中文");
  EXPECT_EQ(rs->text(1), "中文");
  EXPECT_TRUE(rs->isNull("note"));
  EXPECT_EQ(rs->text("note"), std::nullopt);
  EXPECT_EQ(rs->integer("count"), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(rs->integer("flag"), 1);
  EXPECT_DOUBLE_EQ(rs->real("price"), 12.5);
  EXPECT_EQ(rs->text("price"), "12.5");
  EXPECT_EQ(rs->blob("data"), bytes);
  // A column that is not there reads as NULL.
  EXPECT_TRUE(rs->isNull("nope"));
  EXPECT_EQ(rs->text("nope"), std::nullopt);
  EXPECT_EQ(rs->integer(99), 0);

  ASSERT_TRUE(rs->next());
  EXPECT_EQ(rs->text("name"), "");  // an empty text is not NULL
  EXPECT_FALSE(rs->isNull("name"));
  EXPECT_TRUE(rs->isNull("note"));
  EXPECT_EQ(rs->integer("count"), -42);
  EXPECT_TRUE(rs->isNull("flag"));
  EXPECT_EQ(rs->integer("flag"), 0);
  EXPECT_TRUE(rs->isNull("price"));
  EXPECT_EQ(rs->blob("data"), "");  // an empty blob is not NULL
  EXPECT_FALSE(rs->next());
  EXPECT_FALSE(rs->failed());

  // An unsigned number past the signed range keeps its digits rather than wrapping.
  auto big = db->executeQuery("select ?", {std::numeric_limits<std::uint64_t>::max()});
  ASSERT_TRUE(big && big->next());
  EXPECT_EQ(big->text(0), "18446744073709551615");
}

TEST_F(DatabaseTest, RowDictionaryLeavesNullColumnsOut) {
  auto db = openWithTable();
  ASSERT_TRUE(db->executeUpdate("insert into notes (name, count, flag, price, data) values (?, ?, ?, ?, ?)",
                                {"甲", 3, false, 0.25, Blob{"ab"}}));
  ASSERT_TRUE(db->executeUpdate("insert into notes (name) values (?)", {std::nullopt}));

  auto rs = db->executeQuery("select * from notes order by serial");
  ASSERT_TRUE(rs);
  ASSERT_TRUE(rs->next());
  const nlohmann::json first = rs->row();
  EXPECT_EQ(first, (nlohmann::json{{"serial", 1},
                                   {"name", "甲"},
                                   {"count", 3},
                                   {"flag", 0},
                                   {"price", 0.25},
                                   {"data", nlohmann::json::binary({'a', 'b'})}}));
  EXPECT_TRUE(first["count"].is_number_integer());
  EXPECT_FALSE(first.contains("note"));

  ASSERT_TRUE(rs->next());
  EXPECT_EQ(rs->row(), (nlohmann::json{{"serial", 2}}));
  EXPECT_FALSE(rs->next());
  EXPECT_EQ(rs->row(), nlohmann::json::object());  // past the end: no row
}

TEST_F(DatabaseTest, FailingStatementsAreReported) {
  auto db = openWithTable();
  ASSERT_TRUE(db->executeUpdate("CREATE TABLE keyed (k TEXT PRIMARY KEY)"));
  ASSERT_TRUE(db->executeUpdate("insert into keyed (k) values (?)", {"a"}));
  EXPECT_EQ(db->changes(), 1);
  EXPECT_FALSE(db->hadError());
  EXPECT_EQ(db->lastErrorMessage(), "");

  struct Case { std::string sql; std::vector<Param> params; const char* message; };
  const Case cases[] = {
      {"insert into keyed (k) values (?)", {"a"}, "UNIQUE constraint failed"},
      {"insert into nowhere (k) values (?)", {"a"}, "no such table: nowhere"},
      {"insert into keyed (k) valus (?)", {"a"}, "syntax error"},
      {"insert into keyed (k) values (?)", {}, "takes 1 values, 0 were given"},
      {"insert into keyed (k) values (?)", {"b", "c"}, "takes 1 values, 2 were given"},
      {"insert into keyed (k) values (?); DROP TABLE notes", {"b"}, "more than one statement"},
      {"  ", {}, "no statement"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_FALSE(db->executeUpdate(c.sql, c.params));
    EXPECT_TRUE(db->hadError());
    EXPECT_NE(db->lastErrorMessage().find(c.message), std::string::npos) << db->lastErrorMessage();
    // Through a query the failure shows when preparing, or else on the first step.
    auto rs = db->executeQuery(c.sql, c.params);
    if (rs) {
      EXPECT_FALSE(rs->next());
      EXPECT_TRUE(rs->failed());
    }
    EXPECT_NE(db->lastErrorMessage().find(c.message), std::string::npos) << db->lastErrorMessage();
  }
  // Nothing of the refused statements ran.
  EXPECT_EQ(count(*db, "keyed"), 1);
  EXPECT_EQ(count(*db), 0);
  // A trailing ";" or comment is still one statement.
  EXPECT_TRUE(db->executeUpdate("insert into keyed (k) values (?);  -- the second key", {"b"}));
  EXPECT_EQ(db->lastErrorMessage(), "");

  auto rs = db->executeQuery("select k from nowhere");
  EXPECT_FALSE(rs);
  EXPECT_NE(db->lastErrorMessage().find("no such table"), std::string::npos);
}

TEST_F(DatabaseTest, ChangesCountsTheRowsOfTheLastUpdate) {
  auto db = openWithTable();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(db->executeUpdate("insert into notes (count) values (?)", {i}));
  ASSERT_TRUE(db->executeUpdate("update notes set name = ? where count >= ?", {"x", 1}));
  EXPECT_EQ(db->changes(), 2);
  ASSERT_TRUE(db->executeUpdate("delete from notes where name = ?", {"nobody"}));
  EXPECT_EQ(db->changes(), 0);
}

TEST_F(DatabaseTest, OpeningAnUnusablePathFailsWithAMessage) {
  // A path below a plain file can never be created, not even by root.
  const auto file = home() / "plain-file";
  std::ofstream(file) << "x";
  for (const std::string& path : {(file / "test.db").string(), home().string()}) {
    SCOPED_TRACE(path);
    Database db(path);
    EXPECT_FALSE(db.open());
    EXPECT_FALSE(db.isOpen());
    EXPECT_FALSE(db.lastErrorMessage().empty());
    EXPECT_FALSE(db.executeUpdate("CREATE TABLE t (a)"));
    EXPECT_NE(db.lastErrorMessage().find("not open"), std::string::npos);
    EXPECT_FALSE(db.executeQuery("select 1"));
  }
}

// A file the app no longer uses (a damaged one, set aside) is looked into without a change: a
// read-only connection reads its rows, refuses writes, and leaves its bytes as they were; it
// makes nothing beside the file, so that a disk with no room left (a log's index is 32 KB) does
// not keep it from reading; a missing file is not made.
TEST_F(DatabaseTest, AReadOnlyConnectionReadsAndChangesNothing) {
  const auto bytes = [this] {
    std::ifstream in(dbPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  for (bool writeAheadLog : {false, true}) {
    SCOPED_TRACE(writeAheadLog ? "write-ahead log" : "rollback journal");
    std::filesystem::remove(dbPath());
    {
      auto db = openWithTable();
      if (writeAheadLog) {
        ASSERT_TRUE(db->useWriteAheadLogging());
      }
      for (int i = 0; i < 3; ++i) ASSERT_TRUE(db->executeUpdate("insert into notes (count) values (?)", {i}));
    }
    const std::string before = bytes();

    {
      FaultyDisk full;
      full.leaveRoom(0);
      Database reader(dbPath());
      ASSERT_TRUE(reader.openReadOnly()) << reader.lastErrorMessage();
      EXPECT_EQ(count(reader), 3) << reader.lastErrorMessage();
      EXPECT_FALSE(reader.executeUpdate("insert into notes (count) values (?)", {9}));
      EXPECT_FALSE(reader.executeUpdate("DROP TABLE notes"));
      EXPECT_TRUE(reader.close());
    }
    EXPECT_EQ(bytes(), before);
    for (const char* companion : {"-wal", "-shm", "-journal"})
      EXPECT_FALSE(std::filesystem::exists(dbPath() + companion)) << companion;
    EXPECT_EQ(count(*openWithTable()), 3);
  }

  Database missing((home() / "missing.db").string());
  EXPECT_FALSE(missing.openReadOnly());
  EXPECT_FALSE(missing.lastErrorMessage().empty());
  EXPECT_FALSE(std::filesystem::exists(home() / "missing.db"));
}

TEST_F(DatabaseTest, ClosingEndsOpenCursorsAndReleasesTheFile) {
  auto db = openWithTable();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(db->executeUpdate("insert into notes (count) values (?)", {i}));
  auto rs = db->executeQuery("select * from notes");
  ASSERT_TRUE(rs);
  ASSERT_TRUE(rs->next());  // the read is under way and holds a shared lock

  EXPECT_TRUE(db->close());
  EXPECT_FALSE(db->isOpen());
  EXPECT_FALSE(rs->next());
  EXPECT_EQ(rs->text("name"), std::nullopt);

  Database other(dbPath());
  other.setBusyTimeout(0);
  ASSERT_TRUE(other.open());
  EXPECT_TRUE(other.executeUpdate("delete from notes")) << other.lastErrorMessage();
}

TEST_F(DatabaseTest, ReadingToTheEndReleasesTheStatement) {
  auto db = openWithTable();
  ASSERT_TRUE(db->executeUpdate("insert into notes (count) values (?)", {1}));
  auto rs = db->executeQuery("select * from notes");
  ASSERT_TRUE(rs);
  while (rs->next()) {
  }
  Database other(dbPath());
  other.setBusyTimeout(0);
  ASSERT_TRUE(other.open());
  EXPECT_TRUE(other.beginExclusiveTransaction()) << other.lastErrorMessage();
  EXPECT_TRUE(other.rollback());
}

// SQLite makes its files 0644 less the umask, and the journal and the log in the database's mode:
// the database, its journal, its log and the log's index are all the owner's alone.
TEST_F(DatabaseTest, TheFileAndItsJournalAndLogAreTheOwnersAloneWhateverTheUmask) {
  struct OpenUmask {
    mode_t before = ::umask(0);
    ~OpenUmask() { ::umask(before); }
  } scope;
  auto modeOf = [](const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0u;
  };
  for (bool writeAheadLog : {false, true}) {
    SCOPED_TRACE(writeAheadLog ? "write-ahead log" : "rollback journal");
    const std::string path = (home() / (writeAheadLog ? "wal.db" : "journal.db")).string();
    Database db(path);
    ASSERT_TRUE(db.open());
    if (writeAheadLog) {
      ASSERT_TRUE(db.useWriteAheadLogging());
    }
    ASSERT_TRUE(db.executeUpdate("CREATE TABLE t (a)"));
    ASSERT_TRUE(db.beginExclusiveTransaction());
    ASSERT_TRUE(db.executeUpdate("INSERT INTO t VALUES (zeroblob(100000))"));
    for (const char* companion : {"", "-journal", "-wal", "-shm"}) {
      const bool expected = *companion == 0 || (writeAheadLog ? std::string(companion) != "-journal"
                                                              : std::string(companion) == "-journal");
      SCOPED_TRACE(companion);
      EXPECT_EQ(modeOf(path + companion), expected ? 0600u : 0u);
    }
    ASSERT_TRUE(db.commit());
  }
  // A file an earlier build left open to others is closed to them, its rows kept.
  const std::string old = (home() / "old.db").string();
  {
    Database db(old);
    ASSERT_TRUE(db.open());
    ASSERT_TRUE(db.executeUpdate("CREATE TABLE t (a)"));
    ASSERT_TRUE(db.executeUpdate("INSERT INTO t VALUES (1)"));
  }
  ASSERT_EQ(::chmod(old.c_str(), 0644), 0);
  Database db(old);
  ASSERT_TRUE(db.open());
  EXPECT_EQ(modeOf(old), 0600u);
  EXPECT_EQ(count(db, "t"), 1);
}

// A disk that fills up, or fails, in the middle of a write: the change fails with what the disk
// said, and once the disk works again every row written before is there, whole, for the same
// connection and a new one alike, in either journal mode and at whichever write it failed.
TEST_F(DatabaseTest, AWriteThatTheDiskRefusesLeavesEveryRowThatWasThere) {
  FaultyDisk disk;
  for (bool writeAheadLog : {false, true}) {
    const std::string mode = writeAheadLog ? "write-ahead log" : "rollback journal";
    const std::string baseline = (home() / (mode + ".db")).string();
    {
      Database db(baseline);
      ASSERT_TRUE(db.open());
      if (writeAheadLog) {
        ASSERT_TRUE(db.useWriteAheadLogging());
      }
      ASSERT_TRUE(db.executeUpdate("CREATE TABLE t (serial INTEGER PRIMARY KEY, text TEXT)"));
      for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(db.executeUpdate("INSERT INTO t (text) VALUES (?)", {std::string(2000, 'a' + i % 26)}));
    }
    // Each try starts from the same file, so each makes the same writes.
    const std::string path = (home() / "try.db").string();
    auto fresh = [&] {
      for (const char* companion : {"", "-journal", "-wal", "-shm"}) std::filesystem::remove(path + companion);
      std::filesystem::copy_file(baseline, path);
    };
    auto change = [&](Database& db) {
      bool done = db.beginExclusiveTransaction();
      done = done && db.executeUpdate("UPDATE t SET text = ?", {std::string(2100, 'z')});
      done = done && db.executeUpdate("INSERT INTO t (text) VALUES (?)", {std::string(50000, 'n')});
      return done && db.commit();
    };
    fresh();
    int writes = 0;
    {
      Database db(path);
      ASSERT_TRUE(db.open());
      const int before = disk.writesDone();
      ASSERT_TRUE(change(db));
      writes = disk.writesDone() - before;
    }
    ASSERT_GT(writes, 2);
    for (auto failure : {FaultyDisk::Failure::full, FaultyDisk::Failure::ioError}) {
      const bool full = failure == FaultyDisk::Failure::full;
      for (int after = 0; after < writes; ++after) {
        SCOPED_TRACE(mode + (full ? ", full" : ", I/O error") + ", failing after " + std::to_string(after) + " of " +
                     std::to_string(writes) + " writes");
        fresh();
        Database db(path);
        ASSERT_TRUE(db.open());
        db.markWhenDamaged();
        disk.failWritesAfter(after, failure);
        EXPECT_FALSE(change(db));
        const std::string said = db.lastErrorMessage();
        EXPECT_NE(said.find(full ? "full" : "I/O"), std::string::npos) << said;
        // A disk that refuses a write has damaged nothing: the file is not marked to go aside.
        EXPECT_FALSE(db.foundDamaged());
        EXPECT_FALSE(Database::damageMarkOf(path));
        disk.heal();
        if (db.inTransaction()) {
          EXPECT_TRUE(db.rollback()) << db.lastErrorMessage();
        }
        Database other(path);
        ASSERT_TRUE(other.open());
        for (Database* read : {&db, &other}) {
          EXPECT_EQ(count(*read, "t"), 50);
          auto rs = read->executeQuery("SELECT count(*) FROM t WHERE text = ?", {std::string(2000, 'a')});
          ASSERT_TRUE(rs && rs->next());
          EXPECT_EQ(rs->integer(0), 2);
          rs->close();
          EXPECT_TRUE(read->passesQuickCheck());
        }
        // The disk works again: so does the change.
        EXPECT_TRUE(change(db)) << db.lastErrorMessage();
        EXPECT_EQ(count(other, "t"), 51);
      }
    }
  }
}

// A file in write-ahead-log mode whose log's index (the 32 KB "-shm") the disk will not make: a
// nearly full disk, or one that fails to map it. Its rows still read, the commits of its log among
// them when a run was killed before folding them in; every write is refused as the disk refused
// the index, leaving the rows as they were; and once the disk takes it again the next transaction
// writes, on the same connection.
TEST_F(DatabaseTest, AFileWhoseLogsIndexTheDiskRefusesStillReadsAndWritesOnceItIsTakenAgain) {
  FaultyDisk disk;
  struct Case {
    const char* what;
    int inTheLog;  // rows committed to the log alone
    std::function<void(FaultyDisk&)> refuse;
    platform::DiskFault fault;
  };
  const Case cases[] = {
      {"16 KB left", 0, [](FaultyDisk& d) { d.leaveRoom(16 * 1024); }, platform::DiskFault::full},
      {"16 KB left, a log that holds commits", 5, [](FaultyDisk& d) { d.leaveRoom(16 * 1024); },
       platform::DiskFault::full},
      {"the index's map fails",  0,
       [](FaultyDisk& d) { d.failAfter(FaultyDisk::Operation::map, 0, FaultyDisk::Failure::ioError); },
       platform::DiskFault::failing},
  };
  const auto change = [](Database& db) {
    return db.beginExclusiveTransaction() && db.executeUpdate("INSERT INTO notes (name) VALUES ('new')") && db.commit();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* companion : {"", "-wal", "-shm", "-copy", "-copy-wal"}) std::filesystem::remove(dbPath() + companion);
    {
      auto db = openWithTable();
      ASSERT_TRUE(db->useWriteAheadLogging());
      ASSERT_TRUE(db->executeUpdate("PRAGMA wal_autocheckpoint = 0"));
      for (int i = 0; i < 10; ++i) ASSERT_TRUE(db->executeUpdate("INSERT INTO notes (name) VALUES ('a')"));
      ASSERT_TRUE(db->executeUpdate("PRAGMA wal_checkpoint(TRUNCATE)"));
      for (int i = 0; i < c.inTheLog; ++i) ASSERT_TRUE(db->executeUpdate("INSERT INTO notes (name) VALUES ('late')"));
      // As a run killed now leaves them: the file and its log, without the index.
      std::filesystem::copy_file(dbPath(), dbPath() + "-copy");
      if (c.inTheLog > 0) std::filesystem::copy_file(dbPath() + "-wal", dbPath() + "-copy-wal");
    }
    for (const char* companion : {"", "-wal", "-shm"}) std::filesystem::remove(dbPath() + companion);
    std::filesystem::rename(dbPath() + "-copy", dbPath());
    if (c.inTheLog > 0) std::filesystem::rename(dbPath() + "-copy-wal", dbPath() + "-wal");

    c.refuse(disk);
    Database db(dbPath());
    ASSERT_TRUE(db.open()) << db.lastErrorMessage();
    EXPECT_TRUE(db.readsWithoutIndex());
    EXPECT_EQ(count(db), 10 + c.inTheLog);
    EXPECT_FALSE(change(db));
    EXPECT_TRUE(db.failedOnTheDisk()) << db.lastErrorMessage();
    EXPECT_EQ(db.diskFault(), c.fault) << db.lastErrorMessage();
    if (db.inTransaction()) db.rollback();
    EXPECT_FALSE(db.executeUpdate("DELETE FROM notes"));
    EXPECT_EQ(db.diskFault(), c.fault) << db.lastErrorMessage();
    EXPECT_EQ(count(db), 10 + c.inTheLog) << "nothing changed";
    EXPECT_FALSE(std::filesystem::exists(dbPath() + "-shm")) << "no index begun and left";

    disk.heal();
    EXPECT_TRUE(change(db)) << db.lastErrorMessage();
    EXPECT_FALSE(db.readsWithoutIndex());
    EXPECT_EQ(count(db), 11 + c.inTheLog);
    db.close();
    Database other(dbPath());
    ASSERT_TRUE(other.open());
    EXPECT_EQ(count(other), 11 + c.inTheLog) << "kept";
    EXPECT_TRUE(other.passesIntegrityCheck());
  }
}

// What the disk's refusal was, told apart: no room or no file entry left, a failing disk, a file
// that may not be opened.
TEST_F(DatabaseTest, ARefusalOfTheDiskSaysWhatTheDiskRefused) {
  FaultyDisk disk;
  struct Case {
    const char* what;
    FaultyDisk::Operation operation;
    FaultyDisk::Failure failure;
    platform::DiskFault fault;
  };
  const Case cases[] = {
      {"a write, full", FaultyDisk::Operation::write, FaultyDisk::Failure::full, platform::DiskFault::full},
      {"a write, failing", FaultyDisk::Operation::write, FaultyDisk::Failure::ioError, platform::DiskFault::failing},
      {"a read", FaultyDisk::Operation::read, FaultyDisk::Failure::ioError, platform::DiskFault::failing},
      {"an opening, no file entry left", FaultyDisk::Operation::open, FaultyDisk::Failure::full,
       platform::DiskFault::full},
      {"an opening, failing", FaultyDisk::Operation::open, FaultyDisk::Failure::ioError,
       platform::DiskFault::unopenable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* companion : {"", "-journal"}) std::filesystem::remove(dbPath() + companion);
    openWithTable();
    Database db(dbPath());
    disk.failAfter(c.operation, 0, c.failure);
    const bool done = db.open() && db.executeUpdate("INSERT INTO notes (name) VALUES ('a')");
    disk.heal();
    EXPECT_FALSE(done);
    EXPECT_EQ(db.diskFault(), c.fault) << db.lastErrorMessage();
    EXPECT_EQ(db.failedOnTheDisk(), c.fault != platform::DiskFault::none);
  }
  Database db(dbPath());
  ASSERT_TRUE(db.open());
  EXPECT_FALSE(db.executeUpdate("INSERT INTO nothing VALUES (1)"));
  EXPECT_EQ(db.diskFault(), platform::DiskFault::none) << "a statement that is wrong is no refusal of the disk";
}

// Only SQLite's answer that the file itself is damaged marks it, and only where the owner asked
// for marks; a statement that is wrong, or refused by a constraint, marks nothing.
TEST_F(DatabaseTest, AnAnswerThatTheFileIsDamagedLeavesAMarkThatOutlivesTheConnection) {
  // Garbage over the first bytes of a page of the file, which holds the table `notes` and an index.
  const auto spoil = [this](const std::string& what) {
    std::int64_t page = 1;  // the schema's, which starts with the file's header
    if (what != "sqlite_master") {
      Database db(dbPath());
      EXPECT_TRUE(db.openReadOnly());
      auto rs = db.executeQuery("SELECT rootpage FROM sqlite_master WHERE name = ?", {what});
      EXPECT_TRUE(rs && rs->next());
      if (rs) page = rs->integer(0);
    }
    std::fstream io(dbPath(), std::ios::binary | std::ios::in | std::ios::out);
    io.seekp((page - 1) * 4096);
    io << std::string(64, '\xff');
  };
  struct Case {
    const char* what;
    bool marking;
    const char* spoiled;  // the page spoiled: of the index, of the schema ("sqlite_master"), none
    const char* statement;
    bool marked;
  };
  const Case cases[] = {
      {"a statement that is wrong", true, nullptr, "SELECT nothing FROM notes", false},
      {"a constraint refuses the row", true, nullptr, "INSERT INTO notes (serial, name) VALUES (1, 'b')", false},
      {"a read through a damaged index", true, "notes_name", "SELECT note FROM notes WHERE name = 'a'", true},
      {"a write into a damaged index", true, "notes_name", "INSERT INTO notes (name) VALUES ('c')", true},
      {"no database at all", true, "sqlite_master", "SELECT count(*) FROM notes", true},
      {"damage met where nobody asked for marks", false, "notes_name", "SELECT note FROM notes WHERE name = 'a'", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* companion : {"", "-journal", "-wal", "-shm", "-damaged"}) std::filesystem::remove(dbPath() + companion);
    {
      auto db = openWithTable();
      ASSERT_TRUE(db->executeUpdate("CREATE INDEX notes_name ON notes (name)"));
      for (int i = 0; i < 3; ++i) ASSERT_TRUE(db->executeUpdate("INSERT INTO notes (name) VALUES ('a')"));
    }
    if (c.spoiled) spoil(c.spoiled);
    {
      Database db(dbPath());
      ASSERT_TRUE(db.open());
      if (c.marking) db.markWhenDamaged();
      auto rs = db.executeQuery(c.statement);
      while (rs && rs->next()) {
      }
      EXPECT_TRUE(db.hadError());
      EXPECT_EQ(db.foundDamaged(), c.spoiled != nullptr);
    }
    const auto mark = Database::damageMarkOf(dbPath());
    ASSERT_EQ(mark.has_value(), c.marked);
    if (mark) {
      EXPECT_FALSE(mark->empty()) << "SQLite's words";
      Database::removeDamageMark(dbPath());
      EXPECT_FALSE(Database::damageMarkOf(dbPath()));
    }
  }
}

TEST_F(DatabaseTest, BusyTimeoutDefaultsToTwoSeconds) {
  Database db(dbPath());
  EXPECT_DOUBLE_EQ(db.busyTimeout(), 2.0);
  EXPECT_DOUBLE_EQ(Database::kDefaultBusyTimeout, 2.0);
}

}  // namespace
