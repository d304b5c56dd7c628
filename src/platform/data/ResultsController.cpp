#include "platform/data/ResultsController.h"

#include <algorithm>
#include <set>

#include "platform/data/ManagedObject.h"
#include "platform/data/Model.h"

namespace platform::data {

namespace {
using ObjectPtr = std::shared_ptr<ManagedObject>;

int indexOf(const std::vector<ObjectPtr>& list, const ManagedObject* object) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == object) return static_cast<int>(i);
  return -1;
}
}  // namespace

ResultsController::ResultsController(FetchRequest request, std::shared_ptr<Context> context)
    : request_(std::move(request)), context_(std::move(context)) {
  if (context_)
    context_->addChangeObserver(this, [this](Context&, const ObjectChanges& changes) { contextChanged(changes); });
}

ResultsController::~ResultsController() {
  if (context_) context_->removeChangeObserver(this);
}

std::optional<Error> ResultsController::performFetch() {
  if (!context_) return Error{ErrorCode::noCoordinator, "the results have no context"};
  auto results = context_->fetch(request_);
  if (!results) return results.error();
  objects_ = std::move(*results);
  fetched_ = true;
  return std::nullopt;
}

std::vector<SectionInfo> ResultsController::sections() const {
  if (!fetched_) return {};
  return {SectionInfo{"", objects_}};
}

std::shared_ptr<ManagedObject> ResultsController::objectAtIndexPath(IndexPath indexPath) const {
  if (!fetched_ || indexPath.section != 0 || indexPath.row < 0 || indexPath.row >= static_cast<int>(objects_.size()))
    return nullptr;
  return objects_[static_cast<std::size_t>(indexPath.row)];
}

std::optional<IndexPath> ResultsController::indexPathForObject(const std::shared_ptr<ManagedObject>& object) const {
  const int row = indexOf(objects_, object.get());
  if (row < 0) return std::nullopt;
  return IndexPath{0, row};
}

bool ResultsController::belongs(const ManagedObject& object) const {
  if (object.entityName() != request_.entityName || object.isDeleted() || object.managedObjectContext() != context_)
    return false;
  return !request_.predicate || request_.predicate->evaluate(object);
}

bool ResultsController::ordersBefore(const ManagedObject& a, const ManagedObject& b) const {
  const Entity* entity = a.entity();
  for (const auto& s : request_.sortDescriptors) {
    const Attribute* attribute = entity ? entity->attributeNamed(s.key) : nullptr;
    if (!attribute) continue;
    const int order = compareAttributeValues(attribute->type, a.valueForKey(s.key), b.valueForKey(s.key));
    if (order != 0) return s.ascending ? order < 0 : order > 0;
  }
  return false;
}

void ResultsController::contextChanged(const ObjectChanges& changes) {
  if (!fetched_) return;
  const std::vector<ObjectPtr> before = objects_;
  std::set<const ManagedObject*> inBefore;
  for (const auto& o : before) inBefore.insert(o.get());

  std::set<const ManagedObject*> leaving, updated;
  std::vector<ObjectPtr> arriving;
  for (const auto& o : changes.deleted)
    if (inBefore.count(o.get())) leaving.insert(o.get());
  for (const auto& o : changes.updated) {
    if (inBefore.count(o.get())) {
      if (belongs(*o)) updated.insert(o.get());
      else leaving.insert(o.get());
    } else if (belongs(*o)) {
      arriving.push_back(o);
    }
  }
  for (const auto& o : changes.inserted)
    if (!inBefore.count(o.get()) && belongs(*o) && indexOf(arriving, o.get()) < 0) arriving.push_back(o);
  if (leaving.empty() && updated.empty() && arriving.empty()) return;

  std::vector<ObjectPtr> after;
  for (const auto& o : before)
    if (!leaving.count(o.get())) after.push_back(o);
  after.insert(after.end(), arriving.begin(), arriving.end());
  if (!request_.sortDescriptors.empty())
    std::stable_sort(after.begin(), after.end(), [&](const ObjectPtr& a, const ObjectPtr& b) { return ordersBefore(*a, *b); });
  if (request_.fetchLimit > 0 && after.size() > request_.fetchLimit) after.resize(request_.fetchLimit);
  std::set<const ManagedObject*> inAfter;
  for (const auto& o : after) inAfter.insert(o.get());
  objects_ = after;

  // Whether an updated object moved is judged among the objects present before and after.
  std::vector<ObjectPtr> stayingBefore, stayingAfter;
  for (const auto& o : before)
    if (inAfter.count(o.get())) stayingBefore.push_back(o);
  for (const auto& o : after)
    if (inBefore.count(o.get())) stayingAfter.push_back(o);

  auto delegate = delegate_.lock();
  if (!delegate) return;
  bool anyUpdateShown = false;
  for (const auto& o : after) anyUpdateShown = anyUpdateShown || updated.count(o.get());
  if (before == after && !anyUpdateShown) return;  // e.g. a newcomer beyond the fetch limit
  delegate->controllerWillChangeContent(*this);
  for (const auto& o : before)
    if (!inAfter.count(o.get()))
      delegate->didChangeObject(*this, o, IndexPath{0, indexOf(before, o.get())}, ChangeType::remove, std::nullopt);
  for (const auto& o : after)
    if (!inBefore.count(o.get()))
      delegate->didChangeObject(*this, o, std::nullopt, ChangeType::insert, IndexPath{0, indexOf(after, o.get())});
  std::vector<ObjectPtr> moved, changedInPlace;
  for (const auto& o : after) {
    if (!updated.count(o.get())) continue;
    const bool moves = indexOf(stayingBefore, o.get()) != indexOf(stayingAfter, o.get());
    (moves ? moved : changedInPlace).push_back(o);
  }
  for (const auto& o : moved)
    delegate->didChangeObject(*this, o, IndexPath{0, indexOf(before, o.get())}, ChangeType::move,
                              IndexPath{0, indexOf(after, o.get())});
  for (const auto& o : changedInPlace)
    delegate->didChangeObject(*this, o, IndexPath{0, indexOf(before, o.get())}, ChangeType::update,
                              IndexPath{0, indexOf(after, o.get())});
  delegate->controllerDidChangeContent(*this);
}

}  // namespace platform::data
