#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "platform/sql/Database.h"

namespace platform::sql {

enum class TransactionStatus {
  committed,     // the block ran and its work was committed
  rolledBack,    // the block ran and asked for a roll-back
  notOpen,       // the connection is not open; the block did not run
  beginFailed,   // the exclusive lock could not be taken (in time); the block did not run
  commitFailed,  // the block ran, the commit failed, its work was rolled back
  nested,        // called from inside a block of the same queue; the block did not run
};

struct TransactionResult {
  TransactionStatus status = TransactionStatus::notOpen;
  // Why the work was not committed; "" when it was, or when the block asked for the roll-back.
  std::string error;

  bool committed() const { return status == TransactionStatus::committed; }
  bool ran() const {
    return status == TransactionStatus::committed || status == TransactionStatus::rolledBack ||
           status == TransactionStatus::commitFailed;
  }
};

// Owns one connection, opened when the queue is made and closed when it goes, and runs blocks
// on it one at a time, synchronously on the caller's thread. Calls from several threads wait
// for each other; a block must not call its own queue again (that call is refused).
class DatabaseQueue {
 public:
  explicit DatabaseQueue(std::string path, double busyTimeout = Database::kDefaultBusyTimeout);
  ~DatabaseQueue();
  DatabaseQueue(const DatabaseQueue&) = delete;
  DatabaseQueue& operator=(const DatabaseQueue&) = delete;

  const std::string& path() const { return path_; }
  bool isOpen();
  // The message of the open that failed when the queue was made, "" if it opened.
  const std::string& openError() const { return openError_; }

  // Runs the block on the connection outside any transaction, whether the connection is open or
  // not (the block may open or close it). False only when the call was nested.
  bool inDatabase(const std::function<void(Database&)>& block);

  // Runs the block inside an exclusive transaction. The block may set `rollback` to undo its
  // work; otherwise whatever its statements did is committed, also when one of them failed.
  TransactionResult inTransaction(const std::function<void(Database& db, bool& rollback)>& block);

 private:
  // Claims the queue for the calling thread; false when this thread holds it already.
  bool enter(std::unique_lock<std::mutex>& lock);

  std::string path_;
  Database database_;
  std::string openError_;
  std::mutex mutex_;
  std::atomic<std::thread::id> owner_{};
};

}  // namespace platform::sql
