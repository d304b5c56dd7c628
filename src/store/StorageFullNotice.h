#pragma once

#include <functional>

#include "platform/core/DiskFault.h"

namespace vorn {

// Tells the user, once a run for each, that the phone's storage refuses what the app keeps and
// what it cannot keep meanwhile: that the storage is full, that it fails, that the app's files
// cannot be opened, or that a logout or a login as another user could not be kept. The stores sit
// below every screen, so they only say what happened (any thread): when the disk first refuses
// one of their writes, the read that a write needs, or the launch's read of the stored login and
// history, which would leave the run without them; a read later in a run is not told (it loses
// nothing, and the next one tries again). The shell installs how it is told (an alert), which runs
// on a later turn of the main run loop. A refusal made before the installation is told at it.
// Dropped by resetAll(): a new run tells again.
class StorageFullNotice {
 public:
  enum class Refusal {
    full,          // no room or file entry left: nothing written is kept until there is room
    failing,       // the disk failed a read or a write
    unopenable,    // a file of the stores could not be opened
    loginNotKept,  // a logout or a login as another user: the next start may show the login it ended
  };

  static void install(std::function<void(Refusal)> tell);
  // The disk refused the stores a write (or a take-over that waits for it), the read of the file
  // their writes go to, or the launch's read: what this run writes there is not kept. A fault of
  // none says nothing.
  static void diskRefused(platform::DiskFault fault);
  // A logout or a login as another user could be neither written nor marked (see
  // DBManger::saveLoginInfoWithLoginUser).
  static void loginChangeNotKept();
  // Whether the disk refused anything of that in this run; that way.
  static bool refusedThisRun();
  static bool refusedThisRun(Refusal refusal);
};

}  // namespace vorn
