#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/data/Context.h"
#include "platform/data/Error.h"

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
  // save or a fetch of an earlier run) was moved so that a new store could start.
  std::optional<std::filesystem::path> setAsidePath;
};

}  // namespace vorn
