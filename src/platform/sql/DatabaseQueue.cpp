/*
 * Runs callers' blocks one at a time on a single SQLite connection: the mutex makes other threads
 * wait, and the recorded owner thread lets a nested call be refused instead of deadlocking. A
 * transaction block is followed by a commit or a rollback, and the outcome becomes a status with
 * SQLite's message. An exception from a block still reaches the caller.
 */
#include "platform/sql/DatabaseQueue.h"

namespace platform::sql {

namespace {

// Clears the queue's owner when a block ends, also when it throws.
class OwnerScope {
 public:
  explicit OwnerScope(std::atomic<std::thread::id>& owner) : owner_(owner) {
    owner_.store(std::this_thread::get_id());
  }
  ~OwnerScope() { owner_.store(std::thread::id{}); }
  OwnerScope(const OwnerScope&) = delete;
  OwnerScope& operator=(const OwnerScope&) = delete;

 private:
  std::atomic<std::thread::id>& owner_;
};

}  // namespace

// The connection is built from path_, since path has been moved from by then; path_ must stay
// declared before database_.
DatabaseQueue::DatabaseQueue(std::string path, double busyTimeout) : path_(std::move(path)), database_(path_) {
  database_.setBusyTimeout(busyTimeout);
  if (!database_.open()) openError_ = database_.lastErrorMessage();
}

DatabaseQueue::~DatabaseQueue() {
  std::lock_guard lock(mutex_);
  database_.close();
}

bool DatabaseQueue::isOpen() {
  if (owner_.load() == std::this_thread::get_id()) return database_.isOpen();
  std::lock_guard lock(mutex_);
  return database_.isOpen();
}

bool DatabaseQueue::enter(std::unique_lock<std::mutex>& lock) {
  // Needs no lock: only this thread ever stores its own id, so a match means it already holds the
  // mutex.
  if (owner_.load() == std::this_thread::get_id()) return false;
  lock = std::unique_lock(mutex_);
  return true;
}

bool DatabaseQueue::inDatabase(const std::function<void(Database&)>& block) {
  std::unique_lock<std::mutex> lock;
  if (!enter(lock)) return false;
  // Declared after the lock, so the owner is cleared before the mutex is released and cannot wipe
  // the next holder's id.
  OwnerScope scope(owner_);
  block(database_);
  return true;
}

TransactionResult DatabaseQueue::inTransaction(const std::function<void(Database&, bool&)>& block) {
  std::unique_lock<std::mutex> lock;
  if (!enter(lock)) {
    return {TransactionStatus::nested, "the database queue was called from one of its own blocks"};
  }
  OwnerScope scope(owner_);
  if (!database_.isOpen()) {
    return {TransactionStatus::notOpen,
            "the database is not open" + (openError_.empty() ? std::string() : ": " + openError_)};
  }
  if (!database_.beginExclusiveTransaction()) {
    return {TransactionStatus::beginFailed, database_.lastErrorMessage()};
  }

  bool rollback = false;
  try {
    block(database_, rollback);
  } catch (...) {
    database_.rollback();
    throw;
  }

  if (!database_.inTransaction()) {
    return {TransactionStatus::commitFailed, "the transaction was ended inside the block"};
  }
  if (rollback) {
    if (!database_.rollback()) return {TransactionStatus::rolledBack, database_.lastErrorMessage()};
    return {TransactionStatus::rolledBack, {}};
  }
  if (!database_.commit()) {
    // The message is copied before the rollback, which would replace it.
    TransactionResult result{TransactionStatus::commitFailed, database_.lastErrorMessage()};
    database_.rollback();
    return result;
  }
  return {TransactionStatus::committed, {}};
}

}  // namespace platform::sql
