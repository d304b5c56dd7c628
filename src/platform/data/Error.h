#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "platform/core/DiskFault.h"

namespace platform::data {

enum class ErrorCode {
  noCoordinator,     // the context has no store coordinator
  noStore,           // the coordinator has no store (it was never added, or adding it failed)
  storeAlreadyAdded, // a coordinator holds one store
  storeOpenFailed,   // the store file could not be opened or read as a store
  modelMismatch,     // the file holds a store of another model (there is no migration)
  invalidModel,      // the model refers to what it does not define
  unknownEntity,     // a request names an entity the model does not have
  invalidPredicate,  // a predicate or sort key the entity cannot answer
  readFailed,        // a query on the store failed
  writeFailed,       // writing a save failed; nothing of it was kept
  recursiveSave,     // save() called while the same context is saving
};

// What failed, as a value: the object store never throws.
struct Error {
  ErrorCode code = ErrorCode::readFailed;
  std::string message;
  // What the disk refused, when it refused it (full, failing, a file it did not let be opened, or
  // what waits to be written first could not be): the same call may go through once the disk
  // takes it.
  DiskFault diskFault = DiskFault::none;

  bool onTheDisk() const { return diskFault != DiskFault::none; }
  std::string description() const { return message; }
};

// A value or the error that prevented it.
template <class T>
class Result {
 public:
  Result(T value) : state_(std::move(value)) {}      // NOLINT: implicit on purpose
  Result(Error error) : state_(std::move(error)) {}  // NOLINT

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  // Only when ok().
  T& value() { return std::get<0>(state_); }
  const T& value() const { return std::get<0>(state_); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() { return value(); }
  const T& operator*() const { return value(); }

  // Only when !ok().
  const Error& error() const { return std::get<1>(state_); }
  std::optional<Error> errorIfAny() const { return ok() ? std::nullopt : std::optional<Error>(error()); }

 private:
  std::variant<T, Error> state_;
};

}  // namespace platform::data
