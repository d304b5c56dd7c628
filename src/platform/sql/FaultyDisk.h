#pragma once

#include <cstdint>

namespace platform::sql {

// A disk that fails on demand, for tests of what a refused write or read leaves behind. While an
// instance lives, every database opened in this process (its journal, write-ahead log and the
// log's index included) goes through a thin file layer over SQLite's own: each kind of operation
// passes through until its budget is spent, then fails as a full or failing disk answers, until
// heal() (or, once, only the one operation). A failing disk refuses truncations and syncs too once
// it refuses writes. Or the disk has a given room left, which the files' growth takes up (the
// log's index, "-shm", included: SQLite grows it by writes of its own) and their shrinking or
// removal gives back. A connection opened meanwhile keeps the layer until it closes (it passes
// everything through once the instance is gone). Each refusal leaves the system error a disk would
// give (ENOSPC when full, EIO when failing) for SQLite to read. Any thread; one instance at a time.
// Never used by the app itself.
class FaultyDisk {
 public:
  enum class Failure {
    full,     // as a disk with no room left answers: SQLITE_FULL, and SQLITE_IOERR_SHMSIZE for the index
    ioError,  // as a failing disk answers: SQLITE_IOERR_WRITE / _TRUNCATE / _FSYNC / _SHMMAP
  };
  // What the layer counts and refuses, each on its own.
  enum class Operation {
    write,  // a write of bytes to a file
    read,   // a read of bytes from a file: refused with SQLITE_IOERR_READ, whichever the failure
    open,   // the opening of a file: refused with SQLITE_CANTOPEN, as a disk with no file entry
            // left answers (the system's ENOSPC) or a failing one (EIO)
    map,    // the mapping of a region of a write-ahead log's index ("-shm")
  };

  FaultyDisk();   // becomes the default file layer of SQLite
  ~FaultyDisk();  // the one before is the default again
  FaultyDisk(const FaultyDisk&) = delete;
  FaultyDisk& operator=(const FaultyDisk&) = delete;

  // The next `count` operations of that kind go through; the ones after fail with `failure`, every
  // one until heal(), or only the first of them when `once` (the next goes through again).
  void failAfter(Operation operation, int count, Failure failure, bool once = false);
  // failAfter(Operation::write, writes, failure).
  void failWritesAfter(int writes, Failure failure);
  // The files may grow by `bytes` in all, as on a disk with that much room left: a write that
  // would grow a file past what is left fails with `failure` and writes nothing, and so does the
  // mapping of an index region that would grow the "-shm"; a file cut shorter or removed gives its
  // bytes back. Only the databases' files count (not the app's other files).
  void leaveRoom(std::int64_t bytes, Failure failure = Failure::full);
  // Every operation goes through again, with room for any.
  void heal();
  // Operations of that kind that went through since the instance was made.
  int done(Operation operation) const;
  // Writes that reached the disk, and operations (writes, truncations, syncs, reads, opens, maps)
  // refused, since the instance was made.
  int writesDone() const;
  int failuresGiven() const;
};

}  // namespace platform::sql
