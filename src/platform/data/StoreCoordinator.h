#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/data/Error.h"
#include "platform/data/Model.h"

namespace platform::data {

class SqlStore;

// What a store made afresh took over from the file of it set aside in its place.
struct TakenOver {
  std::filesystem::path from;
  std::size_t rows = 0;   // rows carried over
  // Every row of that file read and was carried over, and no loss of an earlier take-over into
  // that file waited to be told.
  bool whole = true;
  bool sameModel = true;  // false: the file was a store of another model, whose rows stay there
};

// Joins a model to its store: one SQLite file. Contexts made on the same coordinator share the
// store (each sees what the others saved); a coordinator whose store could not be added has
// none, and every fetch and save through it fails. Main run loop only.
class StoreCoordinator {
 public:
  explicit StoreCoordinator(std::shared_ptr<const Model> model);
  ~StoreCoordinator();
  StoreCoordinator(const StoreCoordinator&) = delete;
  StoreCoordinator& operator=(const StoreCoordinator&) = delete;

  const Model& model() const { return *model_; }
  const std::shared_ptr<const Model>& sharedModel() const { return model_; }

  // Opens the store file, creating it with its tables when it does not exist. Fails (and the
  // coordinator stays without a store) when the file cannot be opened, is not a store, was
  // made for a model of another shape (there is no migration), or was found damaged by a read
  // or a write of an earlier run (storeOpenFailed). The folder must exist.
  std::optional<Error> addStore(const std::filesystem::path& file);
  // Carries into the store, when nothing was written to it yet, the rows that still read in the
  // file set aside for it (platform::setAsideForTakeOver names it, whatever the clock says): at
  // the start that set that file aside, or at the next one when that start ended first. Row
  // numbers stay, so the relationships between what was carried hold. What was carried and lost
  // is recorded in the store in the same transaction, and the file, whose rows the store holds
  // now, is removed (another model's file keeps its rows, and stays). Once: a store written to
  // since never takes over. The recorded take-over, this start's or an earlier one's, until
  // settleTakeOver(); none when there is none or no store. A take-over the disk refuses (full,
  // failing: a write, or a read of the file set aside or of the store) keeps the file and its
  // note, and is done before the store's first save of this run (which fails while it cannot be)
  // or at a later start; none is recorded meanwhile. One whose file read and held nothing to
  // carry ends all the same, unrecorded.
  std::optional<TakenOver> takeOverSetAside();
  // Forgets the recorded take-over (what it lost has been told, or is told to nobody), and the
  // note beside the store with it. False when that could not be written.
  bool settleTakeOver();
  bool hasStore() const { return store_ != nullptr; }
  std::optional<std::filesystem::path> storePath() const;

 private:
  friend class Context;
  SqlStore* store() const { return store_.get(); }

  std::shared_ptr<const Model> model_;
  std::unique_ptr<SqlStore> store_;
};

}  // namespace platform::data
