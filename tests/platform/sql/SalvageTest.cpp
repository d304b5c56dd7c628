// A damaged database file: a marked one is looked at whole at its owner's start and mended where
// only its indexes are damaged; one that stays damaged gives up the rows that still read, which
// a fresh file takes over once.
#include "platform/sql/Salvage.h"

#include <algorithm>
#include <cstdint>
#include <variant>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/sql/FaultyDisk.h"
#include "support/AppTest.h"
#include "support/DamagedDatabase.h"

namespace {

using namespace platform::sql;
using vorn::test::childPagesOf;
using vorn::test::markDamaged;
using vorn::test::overwriteEntriesOf;
using vorn::test::overwriteFirstPageOf;
using vorn::test::overwritePage;

constexpr int kRows = 300;
constexpr const char* kSchema[] = {
    "CREATE TABLE notes (serial integer Primary Key Autoincrement, name TEXT, note TEXT, price REAL, data BLOB)",
    "CREATE INDEX notes_name ON notes (name)",
    "CREATE TABLE tags (tag TEXT, note INTEGER)",
};

class SalvageTest : public vorn::test::AppTest {
 protected:
  std::filesystem::path file(const char* name = "notes.db") const { return home() / name; }

  // A file of kRows notes over several pages (and a tag for each), closed; the last note was
  // deleted, so the numbering went past the rows.
  void makeNotes(const std::filesystem::path& path) const {
    Database db(path.string());
    ASSERT_TRUE(db.open());
    for (const char* statement : kSchema) ASSERT_TRUE(db.executeUpdate(statement)) << db.lastErrorMessage();
    ASSERT_TRUE(db.beginExclusiveTransaction());
    for (int i = 1; i <= kRows + 1; ++i) {
      ASSERT_TRUE(db.executeUpdate("INSERT INTO notes (name, note, price, data) VALUES (?, ?, ?, ?)",
                                   {"name " + std::to_string(i % 7), std::string(100, 'a' + i % 26), i * 0.5,
                                    Blob{std::string("\0\1", 2)}}));
      ASSERT_TRUE(db.executeUpdate("INSERT INTO tags (tag, note) VALUES (?, ?)", {"tag", i}));
    }
    ASSERT_TRUE(db.executeUpdate("DELETE FROM notes WHERE serial = ?", {kRows + 1}));
    ASSERT_TRUE(db.executeUpdate("DELETE FROM tags WHERE note = ?", {kRows + 1}));
    ASSERT_TRUE(db.commit());
  }

  static std::vector<std::int64_t> serials(Database& db, const std::string& sql) {
    std::vector<std::int64_t> out;
    auto rs = db.executeQuery(sql);
    while (rs && rs->next()) out.push_back(rs->integer(0));
    return out;
  }

  static std::vector<std::int64_t> allSerials() {
    std::vector<std::int64_t> all;
    for (int i = 1; i <= kRows; ++i) all.push_back(i);
    return all;
  }
};

// The integrity check reads the whole file, so it runs only where an earlier run left a mark.
// Damage in an index's entries is mended by rebuilding the index from its table; a page the
// rebuilding cannot free, or damage in a table, is left as it was, with its mark.
TEST_F(SalvageTest, AMarkedFileIsLookedAtWholeAndMendedWhereOnlyIndexesAreDamaged) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> spoil;
    Database::Mending found;
  };
  const Case cases[] = {
      {"a stray mark beside a sound file", [](const std::filesystem::path&) {}, Database::Mending::sound},
      {"an index's entries overwritten",
       [](const std::filesystem::path& path) { overwriteEntriesOf(path, "notes_name"); }, Database::Mending::mended},
      {"the head of an index's page overwritten",
       [](const std::filesystem::path& path) { overwriteFirstPageOf(path, "notes_name"); },
       Database::Mending::damaged},
      {"a page of a table overwritten",
       [](const std::filesystem::path& path) { overwritePage(path, childPagesOf(path, "notes").front(), 0, std::string(64, '\xff')); },
       Database::Mending::damaged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto path = file();
    for (const char* companion : {"", "-wal", "-shm", "-journal", "-damaged"}) std::filesystem::remove(path.string() + companion);
    makeNotes(path);
    EXPECT_EQ(Database::mendMarkedFile(path.string()), Database::Mending::unmarked) << "no mark: not looked at";
    c.spoil(path);
    markDamaged(path);

    EXPECT_EQ(Database::mendMarkedFile(path.string()), c.found);
    const bool mended = c.found != Database::Mending::damaged;
    EXPECT_EQ(Database::damageMarkOf(path.string()).has_value(), !mended);
    if (mended) {
      Database db(path.string());
      ASSERT_TRUE(db.open());
      EXPECT_TRUE(db.passesIntegrityCheck());
      EXPECT_EQ(serials(db, "SELECT serial FROM notes WHERE name = 'name 3' ORDER BY serial").size(), 43u)
          << "the index finds every row again";
      EXPECT_EQ(serials(db, "SELECT serial FROM notes NOT INDEXED ORDER BY serial"), allSerials());
    }
  }
}

// Each row is read by its number; a page that cannot be read is passed over and the reading
// goes on after it: only the rows on that page are missing.
TEST_F(SalvageTest, TheRowsThatStillReadAreSalvagedPastAPageThatDoesNot) {
  const std::vector<std::string> tables = {"notes", "tags", "not there"};
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> spoil;
    bool whole;
    std::size_t lostPage;  // the place among the table's pages of the page that is lost, or none (0)
  };
  const Case cases[] = {
      {"a damaged index", [](const std::filesystem::path& path) { overwriteFirstPageOf(path, "notes_name"); }, true, 0},
      {"the first page of rows", [](const std::filesystem::path& path) {
         overwritePage(path, childPagesOf(path, "notes").front(), 0, std::string(64, '\xff'));
       }, false, 1},
      {"a page of rows in the middle", [](const std::filesystem::path& path) {
         const auto pages = childPagesOf(path, "notes");
         overwritePage(path, pages[pages.size() / 2], 0, std::string(64, '\xff'));
       }, false, 2},
      {"the last page of rows", [](const std::filesystem::path& path) {
         overwritePage(path, childPagesOf(path, "notes").back(), 0, std::string(64, '\xff'));
       }, false, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto path = file();
    for (const char* companion : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + companion);
    makeNotes(path);
    ASSERT_GE(childPagesOf(path, "notes").size(), 4u) << "the rows lie on several pages";
    c.spoil(path);

    const auto salvage = salvageRows(path.string(), tables);
    ASSERT_EQ(salvage.tables.size(), 3u);
    const auto* notes = salvage.table("notes");
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->whole, c.whole);
    EXPECT_EQ(salvage.whole(), c.whole);
    EXPECT_TRUE(salvage.table("tags")->whole);
    EXPECT_EQ(salvage.table("tags")->rows.size(), static_cast<std::size_t>(kRows));
    EXPECT_TRUE(salvage.table("not there")->whole) << "a table the file does not have held nothing";
    EXPECT_TRUE(salvage.table("not there")->rows.empty());
    EXPECT_EQ(salvage.sequence.at("notes"), kRows + 1);
    ASSERT_EQ(notes->columns, (std::vector<std::string>{"serial", "name", "note", "price", "data"}));

    std::vector<std::int64_t> read;
    for (const auto& row : notes->rows) {
      ASSERT_EQ(row.size(), 5u);
      const auto serial = std::get<std::int64_t>(row[0].value());
      read.push_back(serial);
      EXPECT_EQ(std::get<std::string>(row[2].value()), std::string(100, static_cast<char>('a' + serial % 26)));
      EXPECT_DOUBLE_EQ(std::get<double>(row[3].value()), serial * 0.5);
      EXPECT_EQ(std::get<Blob>(row[4].value()).bytes, std::string("\0\1", 2));
    }
    if (c.whole) {
      EXPECT_EQ(read, allSerials());
      continue;
    }
    // What is missing is one run of rows, the lost page's; everything before and after it came.
    EXPECT_LT(read.size(), static_cast<std::size_t>(kRows));
    EXPECT_GT(read.size(), static_cast<std::size_t>(kRows) / 2);
    std::vector<std::int64_t> missing;
    for (std::int64_t serial : allSerials())
      if (!std::binary_search(read.begin(), read.end(), serial)) missing.push_back(serial);
    ASSERT_FALSE(missing.empty());
    EXPECT_EQ(missing.back() - missing.front() + 1, static_cast<std::int64_t>(missing.size())) << "one run";
    if (c.lostPage == 1) {
      EXPECT_EQ(missing.front(), 1);
    }
    if (c.lostPage == 3) {
      EXPECT_EQ(missing.back(), kRows);
    }
    if (c.lostPage == 2) {
      EXPECT_GT(missing.front(), 1);
      EXPECT_LT(missing.back(), kRows);
    }
  }
}

// A file set aside is read without a write, and without the room SQLite's read-only connection
// takes for a write-ahead log's index (32 KB it makes beside the file): a nearly full disk does
// not keep its rows, whatever its journal, and the commits its log still holds come along.
TEST_F(SalvageTest, AFileSetAsideIsReadWholeOnADiskWithNoRoomLeft) {
  const std::vector<std::string> tables = {"notes", "tags"};
  struct Case {
    const char* what;
    bool writeAheadLog;
    int inTheLog;  // notes committed to the log alone, not folded into the file
  };
  const Case cases[] = {
      {"a rollback journal", false, 0},
      {"a write-ahead log folded in", true, 0},
      {"a write-ahead log that holds commits", true, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto made = file("made.db");
    const auto aside = file("aside.db");
    for (const auto& path : {made, aside})
      for (const char* companion : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(path.string() + companion);
    makeNotes(made);
    {
      Database db(made.string());
      ASSERT_TRUE(db.open());
      if (c.writeAheadLog) {
        ASSERT_TRUE(db.useWriteAheadLogging());
        ASSERT_TRUE(db.executeUpdate("PRAGMA wal_autocheckpoint = 0"));
      }
      for (int i = 0; i < c.inTheLog; ++i) ASSERT_TRUE(db.executeUpdate("INSERT INTO notes (name) VALUES ('late')"));
      // Copied while the connection is open, as a run killed then leaves the file and its log.
      for (const char* companion : {"", "-wal", "-shm"})
        if (std::filesystem::exists(made.string() + companion))
          std::filesystem::copy_file(made.string() + companion, aside.string() + companion);
    }
    ASSERT_EQ(std::filesystem::exists(aside.string() + "-wal"), c.inTheLog > 0);
    std::vector<std::string> beside;
    for (const char* companion : {"-wal", "-shm", "-journal"})
      if (std::filesystem::exists(aside.string() + companion)) beside.push_back(companion);

    FaultyDisk disk;
    disk.leaveRoom(0);
    const auto salvage = salvageRows(aside.string(), tables);
    EXPECT_EQ(disk.failuresGiven(), 0) << "nothing asked for room";
    EXPECT_EQ(disk.writesDone(), 0);
    EXPECT_FALSE(salvage.refused);
    EXPECT_TRUE(salvage.whole());
    ASSERT_TRUE(salvage.table("notes"));
    EXPECT_EQ(salvage.table("notes")->rows.size(), static_cast<std::size_t>(kRows + c.inTheLog));
    EXPECT_EQ(salvage.table("tags")->rows.size(), static_cast<std::size_t>(kRows));
    std::vector<std::string> besideAfter;
    for (const char* companion : {"-wal", "-shm", "-journal"})
      if (std::filesystem::exists(aside.string() + companion)) besideAfter.push_back(companion);
    EXPECT_EQ(besideAfter, beside) << "nothing made or removed beside it";
  }
}

// A read or an opening the disk refuses is no damage: the salvage then holds nothing and says it
// was refused, rather than pass a part of the file over as unreadable, so that the file is read
// again later instead of given up; carried, it writes nothing and reads as a refused write. Each
// read and each opening of a salvage is refused in turn, once and for good.
TEST_F(SalvageTest, AReadTheDiskRefusesGivesARefusedSalvageThatCarriesNothing) {
  const std::vector<std::string> tables = {"notes", "tags"};
  makeNotes(file());
  {
    // A schema over more pages than its first: reading the schema needs reads of its own.
    Database db(file().string());
    ASSERT_TRUE(db.open());
    std::string columns = "a";
    for (int i = 0; i < 200; ++i) columns += ", column_with_a_long_name_" + std::to_string(i);
    ASSERT_TRUE(db.executeUpdate("CREATE TABLE wide (" + columns + ")"));
  }
  overwritePage(file(), childPagesOf(file(), "notes")[1], 0, std::string(64, '\xff'));
  Database fresh(file("fresh.db").string());
  ASSERT_TRUE(fresh.open());
  for (const char* statement : kSchema) ASSERT_TRUE(fresh.executeUpdate(statement));

  FaultyDisk disk;
  const auto asked = [&](FaultyDisk::Operation operation) {
    const int before = disk.done(operation);
    const auto whole = salvageRows(file().string(), tables);
    EXPECT_FALSE(whole.refused);
    EXPECT_GT(whole.rowCount(), static_cast<std::size_t>(kRows));
    return disk.done(operation) - before;
  };
  const struct {
    FaultyDisk::Operation operation;
    const char* name;
  } operations[] = {{FaultyDisk::Operation::read, "read"}, {FaultyDisk::Operation::open, "opening"}};
  for (const auto& o : operations) {
    const int count = asked(o.operation);
    ASSERT_GT(count, 0) << o.name;
    for (bool once : {true, false}) {
      for (int allowed = 0; allowed < count; ++allowed) {
        SCOPED_TRACE(std::string(o.name) + " " + std::to_string(allowed + 1) + " of " + std::to_string(count) +
                     (once ? " refused once" : " refused for good"));
        disk.failAfter(o.operation, allowed, FaultyDisk::Failure::ioError, once);
        const auto salvage = salvageRows(file().string(), tables);
        disk.heal();
        EXPECT_TRUE(salvage.refused);
        EXPECT_EQ(salvage.rowCount(), 0u);
        EXPECT_FALSE(salvage.whole());
        ASSERT_TRUE(fresh.beginExclusiveTransaction());
        const auto carried = carryOver(fresh, salvage);
        EXPECT_TRUE(carried.diskFailed);
        EXPECT_EQ(carried.rows, 0u);
        ASSERT_TRUE(fresh.rollback());
        EXPECT_EQ(isUnused(fresh, tables), true);
      }
    }
  }
}

TEST_F(SalvageTest, AFileThatIsNoDatabaseGivesNothingAndIsNotWhole) {
  ASSERT_TRUE(platform::writeFileAtomically(file(), std::string(8192, 'x')));
  const std::vector<std::string> tables = {"notes"};
  const auto salvage = salvageRows(file().string(), tables);
  EXPECT_FALSE(salvage.whole());
  EXPECT_EQ(salvage.rowCount(), 0u);
  EXPECT_FALSE(salvageRows((home() / "missing.db").string(), tables).whole());
  EXPECT_FALSE(std::filesystem::exists(home() / "missing.db")) << "nothing is made";
}

// The fresh file takes the rows with their numbers, so that what refers to them still does, and
// numbers on from where the old file's numbering ended. Once it took over (even nothing), it no
// longer reads as unused: a later start does not take over again.
TEST_F(SalvageTest, AFreshFileTakesOverTheRowsWithTheirNumbersOnce) {
  const std::vector<std::string> tables = {"notes", "tags"};
  makeNotes(file());
  overwritePage(file(), childPagesOf(file(), "notes")[1], 0, std::string(64, '\xff'));
  const auto salvage = salvageRows(file().string(), tables);
  ASSERT_FALSE(salvage.whole());

  Database fresh(file("fresh.db").string());
  ASSERT_TRUE(fresh.open());
  for (const char* statement : kSchema) ASSERT_TRUE(fresh.executeUpdate(statement));
  // A column the old file did not have stays empty; one the fresh file has not is left out.
  ASSERT_TRUE(fresh.executeUpdate("ALTER TABLE tags ADD COLUMN color TEXT"));
  EXPECT_EQ(isUnused(fresh, tables), true);
  ASSERT_TRUE(fresh.beginExclusiveTransaction());
  const auto carried = carryOver(fresh, salvage);
  ASSERT_TRUE(fresh.commit());
  EXPECT_TRUE(carried.whole) << "every salvaged row was written";
  EXPECT_EQ(carried.rows, salvage.rowCount());
  EXPECT_EQ(isUnused(fresh, tables), false);

  std::vector<std::int64_t> salvaged;
  for (const auto& row : salvage.table("notes")->rows) salvaged.push_back(std::get<std::int64_t>(row[0].value()));
  EXPECT_EQ(serials(fresh, "SELECT serial FROM notes ORDER BY serial"), salvaged);
  EXPECT_EQ(serials(fresh, "SELECT count(*) FROM tags WHERE color IS NULL").front(), kRows);
  ASSERT_TRUE(fresh.executeUpdate("INSERT INTO notes (name) VALUES ('new')"));
  EXPECT_EQ(fresh.lastInsertRowId(), kRows + 2) << "numbered on from the old file's last number";

  // Nothing to take over still marks the file as taken over.
  Database empty(file("empty.db").string());
  ASSERT_TRUE(empty.open());
  for (const char* statement : kSchema) ASSERT_TRUE(empty.executeUpdate(statement));
  ASSERT_EQ(isUnused(empty, tables), true);
  const auto nothing = carryOver(empty, salvageRows((home() / "gone.db").string(), tables));
  EXPECT_EQ(nothing.rows, 0u);
  EXPECT_EQ(isUnused(empty, tables), false);
}

}  // namespace
