#pragma once

#include <cstdint>

namespace platform::sql {

// A disk that fails on demand, for tests of what a failed write leaves behind. While an instance
// lives, every database opened in this process (its journal and write-ahead log included) goes
// through a thin file layer over SQLite's own: reads and writes pass through until the budget of
// writes is spent, then every write fails with the chosen error, as a full disk or a failing one
// answers (a failing one refuses truncations and syncs too), until heal(). Or the disk has a
// given room left, which the files' growth takes up and their shrinking gives back. A connection opened meanwhile keeps the layer until
// it closes (it passes everything through once the instance is gone). Any thread; one instance at
// a time. Never used by the app itself.
class FaultyDisk {
 public:
  enum class Failure {
    full,     // SQLITE_FULL, as a disk with no room left answers
    ioError,  // SQLITE_IOERR_WRITE / _TRUNCATE / _FSYNC, as a failing disk answers
  };

  FaultyDisk();   // becomes the default file layer of SQLite
  ~FaultyDisk();  // the one before is the default again
  FaultyDisk(const FaultyDisk&) = delete;
  FaultyDisk& operator=(const FaultyDisk&) = delete;

  // The next `writes` writes go through; the ones after fail with `failure`.
  void failWritesAfter(int writes, Failure failure);
  // The files may grow by `bytes` in all, as on a disk with that much room left: a write that
  // would grow a file past what is left fails with `failure` and writes nothing; a file cut
  // shorter or removed gives its bytes back. Only the databases' files count (not the app's other
  // files).
  void leaveRoom(std::int64_t bytes, Failure failure = Failure::full);
  // Writes go through again, with room for any.
  void heal();
  // Writes that reached the disk, and writes (truncations, syncs) refused, since the instance
  // was made.
  int writesDone() const;
  int failuresGiven() const;
};

}  // namespace platform::sql
