/*
 * Keeps the result list of one fetch request and brings it up to date as the context reports
 * changes. A successful performFetch fills slots_, and without it the lookups and the change
 * handler give nothing. A slot may hold just a row key, so lookups go through objectOf, which
 * reads its batch on demand into the same slots_. On each change contextChanged marks old places
 * as leaving or updated, gathers newcomers, sorts and cuts the list, replaces slots_, and then
 * tells the delegate the difference between old and new places.
 */
#include "platform/data/ResultsController.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <unordered_set>

#include "platform/data/ManagedObject.h"
#include "platform/data/Model.h"

namespace platform::data {

namespace {
using ObjectPtr = std::shared_ptr<ManagedObject>;

// Marks "no place" in the old-to-new and new-to-old maps below; no vector grows long enough for it
// to be a real index.
constexpr std::size_t kNowhere = std::numeric_limits<std::size_t>::max();

// The row of a saved object; 0 while it is new.
std::int64_t storedRowOf(const ManagedObject& object) {
  // 0 can stand for "no row" because the store's AUTOINCREMENT keys start at 1; the lookups by row
  // skip it.
  return object.objectID().isTemporaryID() ? 0 : object.objectID().primaryKey();
}

bool ofEntity(const ManagedObject& object, const std::string& entityName) {
  return object.entity() && object.entity()->name() == entityName;
}
}  // namespace

ResultsController::ResultsController(FetchRequest request, std::shared_ptr<Context> context)
    : request_(std::move(request)), context_(std::move(context)) {
  // The observer captures a raw this and is registered under it, so the destructor has to remove
  // it under the same key before the object goes.
  if (context_)
    context_->addChangeObserver(this, [this](Context&, const ObjectChanges& changes) { contextChanged(changes); });
}

ResultsController::~ResultsController() {
  if (context_) context_->removeChangeObserver(this);
}

std::optional<Error> ResultsController::performFetch() {
  if (!context_) return Error{ErrorCode::noCoordinator, "the results have no context"};
  if (request_.fetchBatchSize > 0) {
    auto matches = context_->fetchMatches(request_);
    if (!matches) return matches.error();
    // An empty answer is not an error: control falls through to the full fetch below.
    if (*matches) {
      const std::vector<std::int64_t>& rows = (*matches)->primaryKeys;
      const std::size_t width = request_.sortDescriptors.size();
      std::vector<Slot> slots(rows.size());
      for (std::size_t i = 0; i < rows.size(); ++i) {
        slots[i].primaryKey = rows[i];
        // Sort values lie flat, width per row: with 2 descriptors row 3 starts at 6, and its
        // second value is at 7.
        slots[i].sortValues = i * width;
      }
      // Members change only after the fetch has succeeded, so a failed refetch leaves the earlier
      // results in place.
      slots_ = std::move(slots);
      sortValues_ = std::move((*matches)->sortValues);
      fetched_ = true;
      return std::nullopt;
    }
    // Unsaved changes of the entity: only a full fetch merges them.
  }
  auto results = context_->fetch(request_);
  if (!results) return results.error();
  std::vector<Slot> slots;
  slots.reserve(results->size());
  for (auto& object : *results) {
    // Read before the next line moves the object away.
    const std::int64_t row = storedRowOf(*object);
    slots.push_back(Slot{row, std::move(object), 0});
  }
  slots_ = std::move(slots);
  // These slots hold their objects and are ordered by the objects' own values, so stored values of
  // an earlier batched fetch have no use left.
  sortValues_.clear();
  fetched_ = true;
  return std::nullopt;
}

void ResultsController::readBatchOf(std::size_t place) const {
  const std::size_t size = request_.fetchBatchSize > 0 ? request_.fetchBatchSize : slots_.size();
  if (!context_ || size == 0) return;
  // Integer division rounds down to the batch's start: place 57 with size 20 gives 40, and the
  // batch ends at 60 or at the end of the results, whichever comes first.
  const std::size_t first = place / size * size;
  const std::size_t last = std::min(slots_.size(), first + size);
  std::vector<std::int64_t> rows;
  std::vector<std::size_t> places;
  for (std::size_t i = first; i < last; ++i) {
    // Objects already present are kept, and a new object has no row to read by.
    if (slots_[i].object || slots_[i].primaryKey == 0) continue;
    rows.push_back(slots_[i].primaryKey);
    places.push_back(i);
  }
  if (rows.empty()) return;
  auto objects = context_->objectsWithPrimaryKeys(request_.entityName, rows);
  // Matched by position, so the answer needs one entry per requested row, in the same order. A
  // null entry leaves the slot unread, and the next request for it reads again.
  for (std::size_t j = 0; j < places.size(); ++j) slots_[places[j]].object = std::move(objects[j]);
}

// The reference points into slots_ and holds only until the list is replaced. It can still be null
// after the read.
const std::shared_ptr<ManagedObject>& ResultsController::objectOf(std::size_t place) const {
  if (!slots_[place].object) readBatchOf(place);
  return slots_[place].object;
}

std::vector<std::shared_ptr<ManagedObject>> ResultsController::fetchedObjects() const {
  std::vector<ObjectPtr> objects;
  if (!fetched_) return objects;
  objects.reserve(slots_.size());
  // Places whose object cannot be read are skipped, so the list can be shorter than the count
  // sections() gives.
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (const auto& object = objectOf(i)) objects.push_back(object);
  return objects;
}

std::vector<SectionInfo> ResultsController::sections() const {
  if (!fetched_) return {};
  return {SectionInfo{"", slots_.size()}};
}

std::shared_ptr<ManagedObject> ResultsController::objectAtIndexPath(IndexPath indexPath) const {
  if (!fetched_ || indexPath.section != 0 || indexPath.row < 0 || indexPath.row >= static_cast<int>(slots_.size()))
    return nullptr;
  return objectOf(static_cast<std::size_t>(indexPath.row));
}

std::optional<IndexPath> ResultsController::indexPathForObject(const std::shared_ptr<ManagedObject>& object) const {
  if (!object || !fetched_) return std::nullopt;
  // An object not read yet stands in the results as its row.
  const bool byRow = ofEntity(*object, request_.entityName) && object->managedObjectContext() == context_;
  // Row keys are unique only within an entity's table, and another context has its own objects; in
  // both cases 0 turns the match by row off.
  const std::int64_t row = byRow ? storedRowOf(*object) : 0;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    const Slot& slot = slots_[i];
    if (slot.object == object || (!slot.object && row != 0 && slot.primaryKey == row)) return IndexPath{0, static_cast<int>(i)};
  }
  return std::nullopt;
}

bool ResultsController::belongs(const ManagedObject& object) const {
  if (object.entityName() != request_.entityName || object.isDeleted() || object.managedObjectContext() != context_)
    return false;
  // Judged on the object's present values, so an unsaved edit can bring it into the results or
  // take it out.
  return !request_.predicate || request_.predicate->evaluate(object);
}

Value ResultsController::sortValue(const Slot& slot, std::size_t descriptor) const {
  if (slot.object) return slot.object->valueForKey(request_.sortDescriptors[descriptor].key);
  const std::size_t at = slot.sortValues + descriptor;
  // A value missing from the stored list counts as nil.
  return at < sortValues_.size() ? sortValues_[at] : Value();
}

void ResultsController::contextChanged(const ObjectChanges& changes) {
  if (!fetched_) return;
  auto touchesEntity = [&](const std::vector<ObjectPtr>& list) {
    return std::any_of(list.begin(), list.end(), [&](const ObjectPtr& o) { return ofEntity(*o, request_.entityName); });
  };
  if (!touchesEntity(changes.inserted) && !touchesEntity(changes.updated) && !touchesEntity(changes.deleted)) return;

  // Where a changed object stands in the results: found by the object once read, otherwise by its
  // row (and then it is read: the delegate hears of it).
  const std::size_t count = slots_.size();
  std::unordered_map<const ManagedObject*, std::size_t> byObject;
  std::unordered_map<std::int64_t, std::size_t> byRow;
  for (std::size_t i = 0; i < count; ++i) {
    if (slots_[i].object) byObject.emplace(slots_[i].object.get(), i);
    else if (slots_[i].primaryKey != 0) byRow.emplace(slots_[i].primaryKey, i);
  }
  // Finding an unread place by row also attaches the object and moves the entry from byRow to
  // byObject, so a later lookup of the same object finds it by pointer.
  auto placeOf = [&](const ObjectPtr& o) -> std::optional<std::size_t> {
    if (auto it = byObject.find(o.get()); it != byObject.end()) return it->second;
    if (o->objectID().isTemporaryID() || !ofEntity(*o, request_.entityName)) return std::nullopt;
    auto it = byRow.find(o->objectID().primaryKey());
    if (it == byRow.end()) return std::nullopt;
    const std::size_t place = it->second;
    byRow.erase(it);
    slots_[place].object = o;
    byObject.emplace(o.get(), place);
    return place;
  };

  // Both are indexed by old place. An object reported as deleted and updated may have both flags
  // set; leaving wins when the new list is built.
  std::vector<char> leaving(count, 0), updated(count, 0);
  std::vector<ObjectPtr> arriving;
  std::unordered_set<const ManagedObject*> arrived;
  bool touched = false;
  for (const auto& o : changes.deleted) {
    if (auto place = placeOf(o)) {
      leaving[*place] = 1;
      touched = true;
    }
  }
  // An update can work three ways: a listed object that still matches stays, one that no longer
  // matches leaves, and an unlisted one that now matches arrives.
  for (const auto& o : changes.updated) {
    if (auto place = placeOf(o)) {
      (belongs(*o) ? updated : leaving)[*place] = 1;
      touched = true;
    } else if (belongs(*o) && arrived.insert(o.get()).second) {
      arriving.push_back(o);
    }
  }
  // A new object can already be listed, since a full fetch merges unsaved changes; arrived keeps
  // one named in both lists from entering twice.
  for (const auto& o : changes.inserted)
    if (!placeOf(o) && belongs(*o) && arrived.insert(o.get()).second) arriving.push_back(o);
  if (!touched && arriving.empty()) return;

  // The places after the change, each with the place it had before (kNowhere for a newcomer).
  std::vector<Slot> before = std::move(slots_);
  std::vector<std::pair<Slot, std::size_t>> after;
  after.reserve(count + arriving.size());
  bool mayMove = !arriving.empty();
  for (std::size_t i = 0; i < count; ++i) {
    if (leaving[i]) continue;
    // Copied, not moved: before must keep its objects so that those leaving can be named to the
    // delegate.
    after.emplace_back(before[i], i);
    mayMove = mayMove || updated[i];
  }
  for (const auto& o : arriving) after.emplace_back(Slot{storedRowOf(*o), o, 0}, kNowhere);
  // Places only leaving keep the others in order.
  if (!request_.sortDescriptors.empty() && mayMove) {
    std::vector<AttributeType> types;
    const Entity* entity =
        context_->coordinator() ? context_->coordinator()->model().entityNamed(request_.entityName) : nullptr;
    for (const auto& s : request_.sortDescriptors) {
      const Attribute* attribute = entity ? entity->attributeNamed(s.key) : nullptr;
      types.push_back(attribute ? attribute->type : AttributeType::text);
    }
    // Stability matters for ties: equal objects keep their former order, and newcomers, appended
    // last, come after them.
    std::stable_sort(after.begin(), after.end(), [&](const auto& a, const auto& b) {
      for (std::size_t d = 0; d < types.size(); ++d) {
        const int order = compareAttributeValues(types[d], sortValue(a.first, d), sortValue(b.first, d));
        if (order != 0) return request_.sortDescriptors[d].ascending ? order < 0 : order > 0;
      }
      return false;
    });
  }
  // With limit 3, A B C and a newcomer N sorting second give A N B C, cut to A N B; C then counts
  // as removed.
  if (request_.fetchLimit > 0 && after.size() > request_.fetchLimit) after.resize(request_.fetchLimit);

  // Two inverse maps: origin leads from new place to old, now from old to new. If A B C becomes N
  // A C, origin is {kNowhere, 0, 2} and now is {1, kNowhere, 2}.
  std::vector<std::size_t> origin(after.size()), now(count, kNowhere);
  slots_.clear();
  slots_.reserve(after.size());
  for (std::size_t j = 0; j < after.size(); ++j) {
    origin[j] = after[j].second;
    if (origin[j] != kNowhere) now[origin[j]] = j;
    slots_.push_back(std::move(after[j].first));
  }

  // The results are already replaced here, so they stay current without a delegate. The lock keeps
  // the delegate alive through all the calls below.
  auto delegate = delegate_.lock();
  if (!delegate) return;
  bool unchanged = slots_.size() == count, anyUpdateShown = false;
  for (std::size_t j = 0; j < origin.size(); ++j) {
    unchanged = unchanged && origin[j] == j;
    anyUpdateShown = anyUpdateShown || (origin[j] != kNowhere && updated[origin[j]]);
  }
  if (unchanged && !anyUpdateShown) return;  // e.g. a newcomer beyond the fetch limit

  // What leaves unread (pushed out by the fetch limit) is read to be named.
  std::vector<std::int64_t> unreadRows;
  std::vector<std::size_t> unreadPlaces;
  for (std::size_t i = 0; i < count; ++i) {
    if (now[i] != kNowhere || before[i].object || before[i].primaryKey == 0) continue;
    unreadRows.push_back(before[i].primaryKey);
    unreadPlaces.push_back(i);
  }
  if (!unreadRows.empty()) {
    auto objects = context_->objectsWithPrimaryKeys(request_.entityName, unreadRows);
    for (std::size_t k = 0; k < unreadPlaces.size(); ++k) before[unreadPlaces[k]].object = std::move(objects[k]);
  }

  // Whether an updated object moved is judged among the objects present before and after.
  std::vector<std::size_t> rankBefore(count, kNowhere), rankAfter(origin.size(), kNowhere);
  // Ranks leave out removals and insertions, which shift places without reordering. If A leaves A
  // B C and B was updated, B goes from place 1 to 0 but keeps rank 0: an update. If C is updated
  // and now sorts first, its rank goes from 2 to 0: a move.
  std::size_t rank = 0;
  for (std::size_t i = 0; i < count; ++i)
    if (now[i] != kNowhere) rankBefore[i] = rank++;
  rank = 0;
  for (std::size_t j = 0; j < origin.size(); ++j)
    if (origin[j] != kNowhere) rankAfter[j] = rank++;
  std::vector<std::pair<ObjectPtr, std::size_t>> moved, changedInPlace, inserted;
  for (std::size_t j = 0; j < origin.size(); ++j) {
    // Objects that merely shifted are not reported, as their own values did not change.
    if (origin[j] == kNowhere) inserted.emplace_back(slots_[j].object, j);
    else if (updated[origin[j]]) (rankBefore[origin[j]] != rankAfter[j] ? moved : changedInPlace).emplace_back(slots_[j].object, j);
  }

  auto at = [](std::size_t place) { return IndexPath{0, static_cast<int>(place)}; };
  // The controller already answers with the new results during this first call, so a delegate that
  // needs the old ones must have kept them itself.
  delegate->controllerWillChangeContent(*this);
  for (std::size_t i = 0; i < count; ++i)
    if (now[i] == kNowhere) delegate->didChangeObject(*this, before[i].object, at(i), ChangeType::remove, std::nullopt);
  for (const auto& [object, j] : inserted) delegate->didChangeObject(*this, object, std::nullopt, ChangeType::insert, at(j));
  for (const auto& [object, j] : moved) delegate->didChangeObject(*this, object, at(origin[j]), ChangeType::move, at(j));
  for (const auto& [object, j] : changedInPlace)
    delegate->didChangeObject(*this, object, at(origin[j]), ChangeType::update, at(j));
  delegate->controllerDidChangeContent(*this);
}

}  // namespace platform::data
