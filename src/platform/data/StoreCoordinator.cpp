/*
 * Owns at most one SQLite store for a model and forwards take-over calls to it, answering none or
 * false while no store is open.
 */
#include "platform/data/StoreCoordinator.h"

#include "platform/data/SqlStore.h"

namespace platform::data {

StoreCoordinator::StoreCoordinator(std::shared_ptr<const Model> model) : model_(std::move(model)) {
  // model() dereferences this pointer unchecked, so it must never stay null.
  if (!model_) model_ = std::make_shared<const Model>();
}

// Defined here because unique_ptr needs the complete SqlStore to delete it.
StoreCoordinator::~StoreCoordinator() = default;

std::optional<Error> StoreCoordinator::addStore(const std::filesystem::path& file) {
  if (store_) return Error{ErrorCode::storeAlreadyAdded, "the coordinator has a store already"};
  auto opened = SqlStore::open(file, model_);
  if (!opened) return opened.error();
  // Set only after a successful open, so a failed addStore can be retried.
  store_ = std::move(opened.value());
  return std::nullopt;
}

std::optional<TakenOver> StoreCoordinator::takeOverSetAside() {
  if (!store_) return std::nullopt;
  return store_->takeOverSetAside();
}

bool StoreCoordinator::settleTakeOver() { return store_ && store_->settleTakeOver(); }

std::optional<std::filesystem::path> StoreCoordinator::storePath() const {
  if (!store_) return std::nullopt;
  return store_->path();
}

}  // namespace platform::data
