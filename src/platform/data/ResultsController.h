#pragma once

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
  std::vector<std::shared_ptr<ManagedObject>> objects;
  std::size_t numberOfObjects() const { return objects.size(); }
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
// The results are one section, without a cache; a fetch limit keeps them that short. Changes
// saved by other contexts are not followed. Main run loop only.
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
  const std::vector<std::shared_ptr<ManagedObject>>& fetchedObjects() const { return objects_; }
  std::vector<SectionInfo> sections() const;
  // Null when the place is outside the results.
  std::shared_ptr<ManagedObject> objectAtIndexPath(IndexPath indexPath) const;
  std::optional<IndexPath> indexPathForObject(const std::shared_ptr<ManagedObject>& object) const;

 private:
  void contextChanged(const ObjectChanges& changes);
  bool belongs(const ManagedObject& object) const;
  bool ordersBefore(const ManagedObject& a, const ManagedObject& b) const;

  FetchRequest request_;
  std::shared_ptr<Context> context_;
  std::weak_ptr<ResultsControllerDelegate> delegate_;
  std::vector<std::shared_ptr<ManagedObject>> objects_;
  bool fetched_ = false;
};

}  // namespace platform::data
