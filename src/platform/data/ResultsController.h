#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/Context.h"
#include "platform/data/Error.h"
#include "platform/data/FetchRequest.h"

namespace platform::data {

class ManagedObject;
class ResultsController;

// A place in the results: section and row. The results have one section.
struct IndexPath {
  int section = 0;
  int row = 0;
  bool operator==(const IndexPath&) const = default;
};

enum class ChangeType { insert, remove, move, update };

struct SectionInfo {
  std::string name;  // "" (the results are not divided)
  std::size_t count = 0;
  std::size_t numberOfObjects() const { return count; }
};

// Hears how the results change. A change set is wrapped in willChange/didChange; in between,
// removals give the old place, insertions the new one, moves both, updates the old place and
// the new one (which may differ when other rows moved around it).
class ResultsControllerDelegate {
 public:
  virtual ~ResultsControllerDelegate() = default;
  virtual void controllerWillChangeContent(ResultsController& controller) {}
  virtual void didChangeObject(ResultsController& controller, const std::shared_ptr<ManagedObject>& object,
                               std::optional<IndexPath> indexPath, ChangeType type, std::optional<IndexPath> newIndexPath) {}
  virtual void controllerDidChangeContent(ResultsController& controller) {}
};

// The results of a fetch request in a context, kept up to date: whenever the context announces
// changes (after a change, and on a save) the results follow and the delegate hears what moved.
// The results are one section, without a cache; a fetch limit keeps them that short. With a
// fetch batch size the fetch reads only the matches' rows and sort values, and their objects are
// read a batch at a time as they are asked for; the count is exact all the same. Changes saved
// by other contexts are not followed. Main run loop only.
class ResultsController {
 public:
  ResultsController(FetchRequest request, std::shared_ptr<Context> context);
  ~ResultsController();
  ResultsController(const ResultsController&) = delete;
  ResultsController& operator=(const ResultsController&) = delete;

  const FetchRequest& fetchRequest() const { return request_; }
  const std::shared_ptr<Context>& managedObjectContext() const { return context_; }
  void setDelegate(std::weak_ptr<ResultsControllerDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<ResultsControllerDelegate> delegate() const { return delegate_.lock(); }

  // Runs the fetch; until it succeeds there are no results and no sections.
  std::optional<Error> performFetch();
  // Every object of the results (reading the batches not read yet).
  std::vector<std::shared_ptr<ManagedObject>> fetchedObjects() const;
  std::vector<SectionInfo> sections() const;
  // Null when the place is outside the results (or its row was deleted from the store since).
  std::shared_ptr<ManagedObject> objectAtIndexPath(IndexPath indexPath) const;
  std::optional<IndexPath> indexPathForObject(const std::shared_ptr<ManagedObject>& object) const;

 private:
  // One place of the results: a stored row, and its object once read.
  struct Slot {
    std::int64_t primaryKey = 0;            // 0 for an object not saved yet
    std::shared_ptr<ManagedObject> object;  // null until its batch is read
    std::size_t sortValues = 0;             // where its stored sort values start in sortValues_
  };

  void contextChanged(const ObjectChanges& changes);
  bool belongs(const ManagedObject& object) const;
  // Reads the objects of the batch that holds the place, or of every place without a batch size.
  void readBatchOf(std::size_t place) const;
  const std::shared_ptr<ManagedObject>& objectOf(std::size_t place) const;
  // The value a place is ordered by: its object's own once read, otherwise the stored one.
  Value sortValue(const Slot& slot, std::size_t descriptor) const;

  FetchRequest request_;
  std::shared_ptr<Context> context_;
  std::weak_ptr<ResultsControllerDelegate> delegate_;
  mutable std::vector<Slot> slots_;
  std::vector<Value> sortValues_;
  bool fetched_ = false;
};

}  // namespace platform::data
