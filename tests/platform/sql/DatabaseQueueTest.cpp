/*
 * Exercises a queue that hands one SQLite connection to caller-supplied blocks, either inside a
 * transaction or plainly, and checks what each call reports against what ended up in the file. The
 * fixture makes the table first, each test then opens its own queue on the same path, and the rows
 * are read back through a separate connection, so only committed work counts. Flags captured by
 * reference show whether a block ran, which the returned status alone would not prove.
 */
#include "platform/sql/DatabaseQueue.h"

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/AppTest.h"

namespace {

using namespace platform::sql;

// Gives each test a database file holding an empty table. The UNIQUE constraint on name lets a
// test provoke a failing statement by inserting one name twice.
class DatabaseQueueTest : public vorn::test::AppTest {
 protected:
  // The base fixture goes first, and a failed assertion here keeps the test body from running
  // against a file without its table.
  void SetUp() override {
    AppTest::SetUp();
    Database db(dbPath());
    ASSERT_TRUE(db.open());
    ASSERT_TRUE(db.executeUpdate("CREATE TABLE items (serial integer Primary Key Autoincrement, name TEXT UNIQUE)"));
  }

  std::string dbPath() const { return (home() / "queue.db").string(); }

  // Rows as another connection sees them.
  std::vector<std::string> storedNames() {
    // If this connection cannot open, the empty list fails the caller's comparison, since every
    // test here expects at least one row.
    Database db(dbPath());
    std::vector<std::string> names;
    if (!db.open()) return names;
    // Ordering by the autoincrement key gives insertion order, so the expected lists also check
    // the sequence of writes.
    auto rs = db.executeQuery("select name from items order by serial");
    while (rs && rs->next()) names.push_back(rs->text("name").value_or("<null>"));
    return names;
  }
};

using Names = std::vector<std::string>;

TEST_F(DatabaseQueueTest, CommittedWorkIsVisibleToOtherConnections) {
  DatabaseQueue queue(dbPath());
  ASSERT_TRUE(queue.isOpen()) << queue.openError();
  bool ranInTransaction = false;
  const auto result = queue.inTransaction([&](Database& db, bool&) {
    ranInTransaction = db.inTransaction();
    EXPECT_TRUE(db.executeUpdate("insert into items (name) values (?)", {"a"}));
    EXPECT_TRUE(db.executeUpdate("insert into items (name) values (?)", {"b"}));
  });
  EXPECT_TRUE(ranInTransaction);
  EXPECT_TRUE(result.committed());
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(storedNames(), (Names{"a", "b"}));
}

TEST_F(DatabaseQueueTest, RollbackLeavesNothing) {
  DatabaseQueue queue(dbPath());
  // Commits a row beforehand, so that the next transaction has a delete to undo as well as an
  // insert.
  ASSERT_TRUE(queue.inTransaction([](Database& db, bool&) {
    db.executeUpdate("insert into items (name) values (?)", {"kept"});
  }).committed());

  const auto result = queue.inTransaction([](Database& db, bool& rollback) {
    EXPECT_TRUE(db.executeUpdate("insert into items (name) values (?)", {"undone"}));
    EXPECT_TRUE(db.executeUpdate("delete from items where name = ?", {"kept"}));
    // The block asks for the roll-back through this reference; both statements succeeded, so
    // nothing else would undo them.
    rollback = true;
  });
  EXPECT_EQ(result.status, TransactionStatus::rolledBack);
  EXPECT_TRUE(result.ran());
  EXPECT_FALSE(result.committed());
  EXPECT_EQ(storedNames(), (Names{"kept"}));
}

TEST_F(DatabaseQueueTest, AFailingStatementIsReportedAndTheRestCommitted) {
  DatabaseQueue queue(dbPath());
  bool failedInside = false;
  std::string message;
  const auto result = queue.inTransaction([&](Database& db, bool&) {
    EXPECT_TRUE(db.executeUpdate("insert into items (name) values (?)", {"x"}));
    failedInside = !db.executeUpdate("insert into items (name) values (?)", {"x"});
    // Taken before the next insert, because a statement that succeeds clears the connection's
    // message.
    message = db.lastErrorMessage();
    EXPECT_TRUE(db.executeUpdate("insert into items (name) values (?)", {"y"}));
  });
  EXPECT_TRUE(failedInside);
  EXPECT_NE(message.find("UNIQUE constraint failed"), std::string::npos) << message;
  // The block did not ask for a roll-back: what succeeded is committed.
  EXPECT_TRUE(result.committed());
  EXPECT_EQ(storedNames(), (Names{"x", "y"}));
}

TEST_F(DatabaseQueueTest, AnUnopenableFileRunsNoBlock) {
  const auto file = home() / "plain-file";
  // The temporary stream closes at the end of this statement, so the plain file exists before the
  // queue tries to use it as a directory.
  std::ofstream(file) << "x";
  DatabaseQueue queue((file / "queue.db").string());
  EXPECT_FALSE(queue.isOpen());
  EXPECT_FALSE(queue.openError().empty());

  bool ran = false;
  const auto result = queue.inTransaction([&](Database&, bool&) { ran = true; });
  EXPECT_FALSE(ran);
  EXPECT_EQ(result.status, TransactionStatus::notOpen);
  EXPECT_FALSE(result.ran());
  EXPECT_NE(result.error.find("not open"), std::string::npos);

  // Outside a transaction the block runs and sees the closed connection.
  bool sawClosed = false;
  EXPECT_TRUE(queue.inDatabase([&](Database& db) { sawClosed = !db.isOpen(); }));
  EXPECT_TRUE(sawClosed);
}

TEST_F(DatabaseQueueTest, InDatabaseRunsOutsideATransaction) {
  DatabaseQueue queue(dbPath());
  // With no transaction open, SQLite commits the insert by itself, so the row outlasts the close
  // that follows.
  queue.inDatabase([](Database& db) {
    EXPECT_FALSE(db.inTransaction());
    EXPECT_TRUE(db.executeUpdate("insert into items (name) values (?)", {"direct"}));
    EXPECT_TRUE(db.close());
  });
  EXPECT_EQ(storedNames(), (Names{"direct"}));
  // Closed inside the block, the connection stays closed: a transaction is refused.
  EXPECT_EQ(queue.inTransaction([](Database&, bool&) {}).status, TransactionStatus::notOpen);
}

TEST_F(DatabaseQueueTest, ABlockCannotCallItsOwnQueue) {
  DatabaseQueue queue(dbPath());
  TransactionResult inner;
  bool innerRan = false;
  // Starts true, so that only a refusal returned by the inner call can make it false.
  bool innerDirect = true;
  const auto outer = queue.inTransaction([&](Database& db, bool&) {
    db.executeUpdate("insert into items (name) values (?)", {"outer"});
    // The queue is already busy with this very block: the call has to return a status, since
    // waiting for its turn would never end.
    inner = queue.inTransaction([&](Database&, bool&) { innerRan = true; });
    innerDirect = queue.inDatabase([&](Database&) { innerRan = true; });
    EXPECT_TRUE(queue.isOpen());
  });
  EXPECT_FALSE(innerRan);
  EXPECT_EQ(inner.status, TransactionStatus::nested);
  EXPECT_FALSE(innerDirect);
  EXPECT_TRUE(outer.committed());
  EXPECT_EQ(storedNames(), (Names{"outer"}));
}

TEST_F(DatabaseQueueTest, AnotherConnectionWaitsForTheLockThenFails) {
  DatabaseQueue holder(dbPath());
  const auto held = holder.inTransaction([&](Database& db, bool&) {
    db.executeUpdate("insert into items (name) values (?)", {"held"});

    // While the exclusive transaction is open, a second queue waits its busy timeout (short
    // here; 2 seconds by default) and is refused.
    DatabaseQueue waiting(dbPath(), 0.2);
    // A failed ASSERT in here leaves only the lambda, so the checks after the outer transaction
    // still run.
    ASSERT_TRUE(waiting.isOpen());
    bool ran = false;
    const auto start = std::chrono::steady_clock::now();
    const auto refused = waiting.inTransaction([&](Database&, bool&) { ran = true; });
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(ran);
    EXPECT_EQ(refused.status, TransactionStatus::beginFailed);
    EXPECT_NE(refused.error.find("database is locked"), std::string::npos) << refused.error;
    // The lower bound sits a little under the 0.2 s timeout to allow for timing slack; the upper
    // one stays below the 2 s default, so a queue ignoring its argument would be caught.
    EXPECT_GE(waited, 0.15);
    EXPECT_LT(waited, 1.5);

    // A plain connection's statements, reads included, fail the same way.
    Database other(dbPath());
    other.setBusyTimeout(0.05);
    ASSERT_TRUE(other.open());
    EXPECT_FALSE(other.executeUpdate("insert into items (name) values (?)", {"other"}));
    EXPECT_NE(other.lastErrorMessage().find("database is locked"), std::string::npos);
    auto rs = other.executeQuery("select * from items");
    // The lock may be met while preparing, giving no result set, or on the first step, where
    // failed() tells the error from an empty table.
    if (rs) {
      EXPECT_FALSE(rs->next());
      EXPECT_TRUE(rs->failed());
    }
    EXPECT_NE(other.lastErrorMessage().find("database is locked"), std::string::npos);
  });
  EXPECT_TRUE(held.committed());

  // The lock went with the commit.
  DatabaseQueue after(dbPath(), 0);
  // A timeout of 0 leaves no time to wait, so this succeeds only if the lock is already gone.
  EXPECT_TRUE(after.inTransaction([](Database& db, bool&) {
    EXPECT_TRUE(db.executeUpdate("insert into items (name) values (?)", {"after"}));
  }).committed());
  EXPECT_EQ(storedNames(), (Names{"held", "after"}));
}

TEST_F(DatabaseQueueTest, ConcurrentTransactionsWaitForEachOther) {
  // One shared queue and one queue per thread: callers of one queue take turns, separate
  // connections wait on the file lock within the busy timeout. No write is lost.
  DatabaseQueue shared(dbPath());
  constexpr int kThreads = 4;
  constexpr int kRows = 25;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The index is copied because the loop goes on changing it; what is captured by reference
    // outlives the threads, which are joined below.
    threads.emplace_back([&, t] {
      DatabaseQueue own(dbPath());
      for (int i = 0; i < kRows; ++i) {
        // Even rows go through the shared queue and odd ones through the thread's own: 13 and 12
        // of each thread's 25.
        DatabaseQueue& queue = i % 2 ? own : shared;
        const auto result = queue.inTransaction([&](Database& db, bool&) {
          // Thread and row number make each name unique, such as "2-7", so the constraint refuses
          // none and the final count must be 4 * 25 = 100.
          EXPECT_TRUE(db.executeUpdate("insert into items (name) values (?)",
                                       {std::to_string(t) + "-" + std::to_string(i)}))
              << db.lastErrorMessage();
        });
        EXPECT_TRUE(result.committed()) << result.error;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(storedNames().size(), static_cast<std::size_t>(kThreads * kRows));
}

}  // namespace
