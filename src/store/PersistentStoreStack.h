#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/data/Context.h"
#include "platform/data/Error.h"
#include "platform/data/StoreCoordinator.h"

namespace vorn {

// The stack of one object store: a main-queue context on a coordinator of the model read from
// the bundle, with the store file added. When the model cannot be read or the store cannot be
// added, the context stays without a store (its fetches and saves fail) and `storeError` says
// why. Main run loop only.
class PersistentStoreStack {
 public:
  // initWithContentsOfURL:DBURL: the model file and the store file.
  PersistentStoreStack(const std::filesystem::path& modelURL, const std::filesystem::path& DBURL);

  std::shared_ptr<platform::data::Context> context;
  std::optional<platform::data::Error> storeError;
  // Where a store file that could not serve (another model's, no store, or found damaged by a
  // save or a fetch of an earlier run, and damaged still when looked at whole) was moved so that
  // a new store could start.
  std::optional<std::filesystem::path> setAsidePath;
  // What the new store took over from the file set aside (at this start, or at an earlier one
  // that ended before it could or before what it lost was dealt with): the rows of this model
  // that still read.
  std::optional<platform::data::TakenOver> takenOver;

  // Rows of a file of this store set aside could not be carried over: stored objects are lost,
  // and that has not been settled yet.
  bool lostStoredRows() const;
  // Nothing stored was left behind: no file was set aside, or all of it came along.
  bool keptEverything() const;
  // What the take-over lost has been told (or is told to nobody): the store forgets its record,
  // and lostStoredRows() is false from now on.
  void settleTakeOver();

 private:
  bool settled_ = false;
};

}  // namespace vorn
