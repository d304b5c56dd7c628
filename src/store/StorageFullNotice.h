#pragma once

#include <functional>

namespace vorn {

// Tells the user, once a run, that the phone's storage is full and what the app cannot keep
// meanwhile. The stores sit below every screen, so they only say when the disk first refuses one
// of their writes, or the read that a write needs (diskRefused(), any thread); the shell installs
// how it is told (an alert), which runs on a later turn of the main run loop. A refusal made
// before the installation is told at it. Dropped by resetAll(): a new run tells again.
class StorageFullNotice {
 public:
  static void install(std::function<void()> tell);
  // The disk refused the stores a write (full, failing, or a take-over that waits for it), or
  // the read of the file their writes go to: what this run writes there is not kept.
  static void diskRefused();
  // Whether the disk refused anything of that in this run.
  static bool refusedThisRun();
};

}  // namespace vorn
