/*
 * Keeps the managed objects of one store coordinator in memory, tracks their unsaved changes and
 * writes them to the store as one batch. A fetch turns stored rows into registered objects, one
 * per id, and merges in what is changed but unsaved. An edit goes through noteChanged, which holds
 * the object in `changed` until save or rollback and lists it as pending until
 * processPendingChanges tells the observers, from a task on the main run loop or straight from
 * save and rollback. Relationship edits go through setToOne, addMember and removeMember, which
 * also keep the inverse side in step.
 */
#include "platform/data/Context.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/data/SqlStore.h"

namespace platform::data {

namespace {

using ObjectPtr = std::shared_ptr<ManagedObject>;

// Objects in the order they were added, each once.
class ObjectList {
 public:
  bool contains(const ManagedObject& o) const { return members_.count(&o) > 0; }
  void add(ObjectPtr o) {
    if (members_.insert(o.get()).second) list_.push_back(std::move(o));
  }
  // Tells whether the object was listed. deleteObject and rollback use the answer: an object still
  // in the list has not been announced yet, so its entry can be withdrawn without a word to the
  // observers.
  bool remove(const ManagedObject& o) {
    if (!members_.erase(&o)) return false;
    list_.erase(std::remove_if(list_.begin(), list_.end(), [&](const ObjectPtr& p) { return p.get() == &o; }), list_.end());
    return true;
  }
  bool empty() const { return list_.empty(); }
  // Empties the list before its content is used, so changes made while a batch is being announced
  // collect for the next one.
  std::vector<ObjectPtr> take() {
    members_.clear();
    return std::exchange(list_, {});
  }

 private:
  std::vector<ObjectPtr> list_;
  std::set<const ManagedObject*> members_;
};

std::atomic<std::uint64_t> gNextTemporaryId{1};

nlohmann::json idList(const std::vector<ObjectPtr>& objects) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& o : objects) list.push_back(o->objectID().uriRepresentation());
  return list;
}

Value changesInfo(const std::vector<ObjectPtr>& inserted, const std::vector<ObjectPtr>& updated,
                  const std::vector<ObjectPtr>& deleted) {
  return Value(nlohmann::json{{"inserted", idList(inserted)}, {"updated", idList(updated)}, {"deleted", idList(deleted)}});
}

// Compares without regard to order: the copies are sorted, so 1, 2 and 2, 1 are the same and give
// no write for that relationship.
bool sameMembers(std::vector<ObjectID> a, std::vector<ObjectID> b) {
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return a == b;
}

}  // namespace

struct Context::Impl {
  std::shared_ptr<StoreCoordinator> coordinator;
  // Every object of the context, by id. Held weakly: an object without changes that nobody
  // holds any more goes (and leaves the registry); a later fetch reads it again. Objects with
  // unsaved changes are held by `changed`.
  struct Registered {
    // Still comparable when `weak` has expired, which forget relies on to tell its own entry from
    // one that a newer object has taken under the same id.
    const ManagedObject* object;
    std::weak_ptr<ManagedObject> weak;
  };
  std::map<ObjectID, Registered> registry;
  // Objects with unsaved changes (inserted, updated or deleted), in registration order.
  std::map<std::uint64_t, ObjectPtr> changed;
  std::uint64_t nextSequence = 1;
  // Changes not announced yet.
  ObjectList pendingInserted, pendingUpdated, pendingDeleted;
  bool processScheduled = false;
  bool saving = false;
  struct Observer {
    const void* owner;
    // Behind a shared pointer so that processPendingChanges can walk a copy of the list: the
    // callable outlives its removal during a call, and the pointer tells whether an entry is still
    // registered.
    std::shared_ptr<ChangeObserver> fn;
  };
  std::vector<Observer> observers;

  SqlStore* store() const { return coordinator ? coordinator->store() : nullptr; }
  const Model* model() const { return coordinator ? &coordinator->model() : nullptr; }
  bool hasPending() const { return !pendingInserted.empty() || !pendingUpdated.empty() || !pendingDeleted.empty(); }

  // `id_` has to be set before. The sequence number is the object's key in `changed`; it stays the
  // same when save replaces the id, so only `registry` has to be keyed anew.
  void registerObject(const ObjectPtr& object) {
    object->sequence_ = nextSequence++;
    registry[object->id_] = Registered{object.get(), object};
  }

  ObjectPtr registered(const ObjectID& id) const {
    auto it = registry.find(id);
    return it == registry.end() ? nullptr : it->second.weak.lock();
  }

  bool hasChangesOf(const Entity& entity) const {
    return std::any_of(changed.begin(), changed.end(), [&](const auto& entry) { return entry.second->entity_ == &entity; });
  }

  // The entity of the request, once its predicate and sort keys are found fit for it.
  Result<const Entity*> checkedEntity(const FetchRequest& request) const {
    if (!coordinator) return Error{ErrorCode::noCoordinator, "the context has no store coordinator"};
    if (!store()) return Error{ErrorCode::noStore, "cannot fetch " + request.entityName + ": the context has no store"};
    const Entity* entity = model()->entityNamed(request.entityName);
    if (!entity) return Error{ErrorCode::unknownEntity, "the model has no entity \"" + request.entityName + "\""};
    if (request.predicate)
      if (auto err = request.predicate->validate(*entity)) return *err;
    // A relationship name or a json attribute is refused here, so fetch can use the attributes it
    // looks up for sorting without testing for null.
    for (const auto& s : request.sortDescriptors) {
      const Attribute* a = entity->attributeNamed(s.key);
      if (!a || a->type == AttributeType::json)
        return Error{ErrorCode::invalidPredicate, "cannot sort " + entity->name() + " by \"" + s.key + "\""};
    }
    return entity;
  }

  // The context's object of a stored row: the registered one (refreshed from the row unless it
  // has unsaved changes), or a new one.
  ObjectPtr objectForRow(Context& context, const StoredRow& row, const Entity& entity) {
    const ObjectID id = ObjectID::permanent(store()->identifier(), entity.name(), row.primaryKey);
    if (ObjectPtr known = registered(id)) {
      if (!known->hasChanges()) applyRow(*known, row, entity);
      return known;
    }
    ObjectPtr object = entity.makeObject();
    object->context_ = context.weak_from_this();
    object->model_ = coordinator->sharedModel();
    object->entity_ = &entity;
    object->id_ = id;
    applyRow(*object, row, entity);
    registerObject(object);
    return object;
  }

  void applyRow(ManagedObject& object, const StoredRow& row, const Entity& entity) {
    object.values_ = row.values;
    object.committedValues_ = row.values;
    object.toOne_.clear();
    for (const auto& [name, pk] : row.toOne) {
      const Relationship* r = entity.relationshipNamed(name);
      if (r) object.toOne_[name] = ObjectID::permanent(store()->identifier(), r->destination, pk);
    }
    object.committedToOne_ = object.toOne_;
    object.toMany_.clear();  // read again when next asked for
  }
};

Context::Context() : impl_(std::make_unique<Impl>()) {}
Context::~Context() = default;

std::shared_ptr<Context> Context::create(std::shared_ptr<StoreCoordinator> coordinator) {
  std::shared_ptr<Context> context(new Context());
  context->impl_->coordinator = std::move(coordinator);
  return context;
}

void Context::setCoordinator(std::shared_ptr<StoreCoordinator> coordinator) { impl_->coordinator = std::move(coordinator); }
const std::shared_ptr<StoreCoordinator>& Context::coordinator() const { return impl_->coordinator; }

// Needs a coordinator for its model but no store; gives null without one or for an unknown entity
// name. The object is held by `changed`, so it lives at least until save or rollback even if the
// caller drops it.
std::shared_ptr<ManagedObject> Context::insertNewObject(const std::string& entityName) {
  const Model* model = impl_->model();
  const Entity* entity = model ? model->entityNamed(entityName) : nullptr;
  if (!entity) return nullptr;
  ObjectPtr object = entity->makeObject();
  object->context_ = weak_from_this();
  object->model_ = impl_->coordinator->sharedModel();
  object->entity_ = entity;
  object->id_ = ObjectID::temporary(entityName, gNextTemporaryId++);
  object->inserted_ = true;
  // A new object has no stored members, so its sets count as read and ensureMembers does not go to
  // the store for them.
  for (const auto& r : entity->relationships())
    if (r.toMany) object->toMany_[r.name].loaded = true;
  impl_->registerObject(object);
  impl_->changed[object->sequence_] = object;
  impl_->pendingInserted.add(object);
  schedulePendingChanges();
  return object;
}

// Deletes an object, unhooks it from the objects it refers to and follows the cascade rules. Null,
// an object of another context and one already deleted are ignored. As the flag is set before the
// relationships are followed, a cycle of cascades ends: A deletes B, and B's cascade back to A
// returns at once.
void Context::deleteObject(const std::shared_ptr<ManagedObject>& object) {
  if (!object || object->deleted_ || object->context_.lock().get() != this) return;
  auto keep = shared_from_this();
  object->deleted_ = true;
  for (const auto& r : object->entity_->relationships()) {
    std::vector<ObjectPtr> targets;
    if (r.toMany) {
      if (ensureMembers(*object, r))
        for (const auto& id : object->toMany_[r.name].ids)
          if (auto t = objectWithID(id)) targets.push_back(t);
    } else if (auto it = object->toOne_.find(r.name); it != object->toOne_.end()) {
      if (auto t = objectWithID(it->second)) targets.push_back(t);
    }
    const Relationship* inverse = inverseOf(r);
    for (const auto& t : targets) {
      if (inverse) unlinkBack(*t, *inverse, *object);
      if (r.deleteRule == DeleteRule::cascade) deleteObject(t);
    }
  }
  if (object->inserted_) {
    // Never saved: it simply leaves.
    impl_->registry.erase(object->id_);
    impl_->changed.erase(object->sequence_);
    impl_->pendingUpdated.remove(*object);
    // If the insertion was still pending, observers never heard of the object and nothing is
    // announced; if it was announced, they now get a deletion.
    if (!impl_->pendingInserted.remove(*object)) impl_->pendingDeleted.add(object);
    object->inserted_ = false;
    object->context_.reset();
  } else {
    // A stored object stays in `changed` and in the registry until save has removed its row, so
    // that rollback can bring it back.
    impl_->changed[object->sequence_] = object;
    impl_->pendingUpdated.remove(*object);
    impl_->pendingDeleted.add(object);
  }
  schedulePendingChanges();
}

// Answers from the store alone or from the store and the unsaved changes together. In the second
// case the matching rows are read without order or limit, since edits can take rows out or bring
// others in: with a limit of 2 and stored matches 1, 2 and 3, an edit that makes 1 stop matching
// has to give 2 and 3, while a limited read would have brought only 1 and 2.
Result<std::vector<std::shared_ptr<ManagedObject>>> Context::fetch(const FetchRequest& request) {
  auto checked = impl_->checkedEntity(request);
  if (!checked) return checked.error();
  const Entity* entity = *checked;
  SqlStore* store = impl_->store();
  const Predicate* predicate = request.predicate ? &*request.predicate : nullptr;
  std::vector<const Attribute*> sortAttributes;
  for (const auto& s : request.sortDescriptors) sortAttributes.push_back(entity->attributeNamed(s.key));

  // Without unsaved changes of the entity, the store's rows are the answer: the store orders
  // and limits them itself instead of handing over every row.
  const bool storeAnswers = !impl_->hasChangesOf(*entity);
  auto rows = storeAnswers ? store->fetch(*entity, predicate, request.sortDescriptors, request.fetchLimit)
                           : store->fetch(*entity, predicate);
  if (!rows) return rows.error();

  auto keep = shared_from_this();
  std::vector<ObjectPtr> results;
  std::set<const ManagedObject*> included;
  for (const auto& row : *rows) {
    ObjectPtr object = impl_->objectForRow(*this, row, *entity);
    if (object->deleted_) continue;
    // The stored row matched; for a changed object what the context holds now decides.
    if (object->hasChanges() && predicate && !predicate->evaluate(*object)) continue;
    if (storeAnswers || included.insert(object.get()).second) results.push_back(std::move(object));
  }
  // The store ordered and limited its rows itself, and nothing unsaved joins or leaves them.
  if (storeAnswers) return results;
  // Unsaved inserts and changes that match now.
  for (const auto& [sequence, object] : impl_->changed) {
    if (object->entity_ != entity || object->deleted_ || included.count(object.get())) continue;
    if (predicate && !predicate->evaluate(*object)) continue;
    included.insert(object.get());
    results.push_back(object);
  }

  // Stored objects by row, then new ones in the order they were made; then by the descriptors.
  std::stable_sort(results.begin(), results.end(), [](const ObjectPtr& a, const ObjectPtr& b) {
    const bool aNew = a->id_.isTemporaryID(), bNew = b->id_.isTemporaryID();
    // Of a stored and a new object, `a` goes first exactly when `b` is the new one.
    if (aNew != bNew) return bNew;
    return aNew ? a->sequence_ < b->sequence_ : a->id_.primaryKey() < b->id_.primaryKey();
  });
  if (!request.sortDescriptors.empty()) {
    // A stable sort keeps the order made above where all keys are equal: stored rows 3 and 8 and a
    // new object with the same name come out as 3, 8, new.
    std::stable_sort(results.begin(), results.end(), [&](const ObjectPtr& a, const ObjectPtr& b) {
      for (std::size_t i = 0; i < request.sortDescriptors.size(); ++i) {
        const auto& key = request.sortDescriptors[i].key;
        const int order = compareAttributeValues(sortAttributes[i]->type, a->valueForKey(key), b->valueForKey(key));
        if (order != 0) return request.sortDescriptors[i].ascending ? order < 0 : order > 0;
      }
      return false;
    });
  }
  // A limit of 0 means no limit. It is applied last, after the merge and the sort, so that the cut
  // falls on the final order.
  if (request.fetchLimit > 0 && results.size() > request.fetchLimit) results.resize(request.fetchLimit);
  return results;
}

Result<std::optional<StoredMatches>> Context::fetchMatches(const FetchRequest& request) {
  auto checked = impl_->checkedEntity(request);
  if (!checked) return checked.error();
  // An empty optional is not an error: it says that unsaved changes of this entity may alter the
  // answer, so the store's matches alone do not hold and fetch has to be used.
  if (impl_->hasChangesOf(**checked)) return std::optional<StoredMatches>();
  auto matches = impl_->store()->fetchMatches(**checked, request.predicate ? &*request.predicate : nullptr,
                                             request.sortDescriptors, request.fetchLimit);
  if (!matches) return matches.error();
  return std::optional<StoredMatches>(std::move(*matches));
}

std::vector<std::shared_ptr<ManagedObject>> Context::objectsWithPrimaryKeys(const std::string& entityName,
                                                                            const std::vector<std::int64_t>& primaryKeys) {
  // One place for each key asked for, in the same order, null where nothing is found. Without a
  // store or a known entity they are all null.
  std::vector<ObjectPtr> objects(primaryKeys.size());
  SqlStore* store = impl_->store();
  const Entity* entity = store ? impl_->model()->entityNamed(entityName) : nullptr;
  if (!entity) return objects;
  auto rows = store->fetchRows(*entity, primaryKeys);
  // Points into `rows`, which therefore has to outlive the loop. If the read fails the map stays
  // empty, and only objects that are already registered are returned.
  std::map<std::int64_t, const StoredRow*> byKey;
  if (rows)
    for (const auto& row : *rows) byKey[row.primaryKey] = &row;
  auto keep = shared_from_this();
  for (std::size_t i = 0; i < primaryKeys.size(); ++i) {
    auto row = byKey.find(primaryKeys[i]);
    if (row != byKey.end())
      objects[i] = impl_->objectForRow(*this, *row->second, *entity);
    else
      objects[i] = impl_->registered(ObjectID::permanent(store->identifier(), entityName, primaryKeys[i]));
  }
  return objects;
}

// Looks in the registry first, which finds new objects by their temporary id and returns a known
// object as it is, without reading its row again. Otherwise the id must be permanent and of this
// context's store. A failed read and a missing row both give null.
std::shared_ptr<ManagedObject> Context::objectWithID(const ObjectID& id) {
  if (id.isNull()) return nullptr;
  if (ObjectPtr known = impl_->registered(id)) return known;
  SqlStore* store = impl_->store();
  if (id.isTemporaryID() || !store || id.storeIdentifier() != store->identifier()) return nullptr;
  const Entity* entity = impl_->model()->entityNamed(id.entityName());
  if (!entity) return nullptr;
  auto row = store->fetchOne(*entity, id.primaryKey());
  if (!row || !row->has_value()) return nullptr;
  ObjectPtr object = entity->makeObject();
  object->context_ = weak_from_this();
  object->model_ = impl_->coordinator->sharedModel();
  object->entity_ = entity;
  object->id_ = id;
  impl_->applyRow(*object, **row, *entity);
  impl_->registerObject(object);
  return object;
}

// Announces what is pending, writes the changed objects in one call to the store, then makes the
// written state the committed one. The announcing is repeated while observers make further
// changes, up to 16 rounds, so observers that keep reacting to each other cannot hang it. A failed
// write returns before the objects' change marks are cleared, so the changes stay and save can be
// called again.
std::optional<Error> Context::save() {
  if (impl_->saving) return Error{ErrorCode::recursiveSave, "the context is saving already"};
  auto keep = shared_from_this();
  impl_->saving = true;
  struct Done {
    Impl& impl;
    ~Done() { impl.saving = false; }
  } done{*impl_};

  // Observers of the announcement may change more; that is announced (and saved) too.
  for (int round = 0; round < 16 && impl_->hasPending(); ++round) processPendingChanges();
  if (impl_->changed.empty()) return std::nullopt;
  if (!impl_->coordinator) return Error{ErrorCode::noCoordinator, "cannot save: the context has no store coordinator"};
  SqlStore* store = impl_->store();
  if (!store) return Error{ErrorCode::noStore, "cannot save: the context has no store"};

  std::vector<WriteItem> items;
  for (const auto& [sequence, object] : impl_->changed) {
    WriteItem item;
    item.entity = object->entity_;
    item.id = object->id_;
    if (object->deleted_) {
      item.kind = WriteItem::Kind::remove;
    } else {
      item.kind = object->inserted_ ? WriteItem::Kind::insert : WriteItem::Kind::update;
      item.values = object->values_;
      item.toOne = object->toOne_;
      // A to-many set is written only when it was read: an unread one holds no ids, and writing it
      // would look like an emptied set. A stored object's set also has to differ from the
      // committed one.
      for (const auto& [name, members] : object->toMany_)
        if (members.loaded && (object->inserted_ || !sameMembers(members.ids, members.committed)))
          item.toMany[name] = members.ids;
    }
    items.push_back(std::move(item));
  }
  auto written = store->write(items);
  if (!written) return written.error();

  // Inserted objects take their permanent ids, everywhere they are named.
  std::map<ObjectID, ObjectID> renamed;
  for (const auto& [temporary, pk] : *written)
    renamed[temporary] = ObjectID::permanent(store->identifier(), temporary.entityName(), pk);
  auto rename = [&](ObjectID& id) {
    if (auto it = renamed.find(id); it != renamed.end()) id = it->second;
  };
  // The entry moves to the permanent key, so that later fetches find this same object instead of
  // making a second one for the row.
  for (const auto& [temporary, permanent] : renamed) {
    auto it = impl_->registry.find(temporary);
    if (it == impl_->registry.end()) continue;
    const Impl::Registered entry = it->second;
    impl_->registry.erase(it);
    if (ObjectPtr object = entry.weak.lock()) {
      object->id_ = permanent;
      impl_->registry[permanent] = entry;
    }
  }
  // Only an object with unsaved changes can name a new one: whatever set a relationship to it
  // (or to its inverse) changed the object that holds it. Unchanged objects name saved ones only.
  for (auto& [sequence, object] : impl_->changed) {
    for (auto& [name, target] : object->toOne_) rename(target);
    for (auto& [name, target] : object->committedToOne_) rename(target);
    for (auto& [name, members] : object->toMany_) {
      for (auto& m : members.ids) rename(m);
      for (auto& m : members.committed) rename(m);
    }
  }

  std::vector<ObjectPtr> inserted, updated, deleted;
  for (const auto& [sequence, object] : impl_->changed) {
    if (object->deleted_) {
      impl_->registry.erase(object->id_);
      object->deleted_ = false;
      object->context_.reset();
      deleted.push_back(object);
      continue;
    }
    (object->inserted_ ? inserted : updated).push_back(object);
    object->inserted_ = false;
    object->updated_ = false;
    // What was written becomes the state that the next rollback returns to.
    object->committedValues_ = object->values_;
    object->committedToOne_ = object->toOne_;
    for (auto& [name, members] : object->toMany_)
      if (members.loaded) members.committed = members.ids;
  }
  impl_->changed.clear();
  // `saving` is still set here, as Done only clears it on return; an observer that calls save from
  // within this post gets recursiveSave. The info carries the permanent ids, since it is built
  // after the renaming.
  NotificationCenter::defaultCenter().post(kContextDidSaveNotification, changesInfo(inserted, updated, deleted), keep);
  return std::nullopt;
}

bool Context::hasChanges() const { return !impl_->changed.empty(); }

std::vector<std::shared_ptr<ManagedObject>> Context::insertedObjects() const {
  std::vector<ObjectPtr> out;
  for (const auto& [s, o] : impl_->changed)
    if (o->inserted_) out.push_back(o);
  return out;
}

// An edited object keeps `updated_` when it is then deleted; the tests keep it out of this list,
// so that only deletedObjects names it.
std::vector<std::shared_ptr<ManagedObject>> Context::updatedObjects() const {
  std::vector<ObjectPtr> out;
  for (const auto& [s, o] : impl_->changed)
    if (o->updated_ && !o->inserted_ && !o->deleted_) out.push_back(o);
  return out;
}

std::vector<std::shared_ptr<ManagedObject>> Context::deletedObjects() const {
  std::vector<ObjectPtr> out;
  for (const auto& [s, o] : impl_->changed)
    if (o->deleted_) out.push_back(o);
  return out;
}

// Takes the changed objects back to their committed state and announces the result before
// returning. New objects leave the context and deleted ones return to it.
void Context::rollback() {
  auto keep = shared_from_this();
  auto changed = std::exchange(impl_->changed, {});
  for (const auto& [sequence, object] : changed) {
    if (object->inserted_) {
      impl_->registry.erase(object->id_);
      impl_->pendingUpdated.remove(*object);
      if (!impl_->pendingInserted.remove(*object)) impl_->pendingDeleted.add(object);
      object->inserted_ = false;
      object->context_.reset();
      continue;
    }
    object->values_ = object->committedValues_;
    object->toOne_ = object->committedToOne_;
    for (auto& [name, members] : object->toMany_)
      if (members.loaded) members.ids = members.committed;
    object->updated_ = false;
    if (object->deleted_) {
      object->deleted_ = false;
      // A deletion still pending is just withdrawn; one that observers have heard of is answered
      // with an insertion, so that they take the object in again.
      if (!impl_->pendingDeleted.remove(*object)) impl_->pendingInserted.add(object);
    } else if (!impl_->pendingInserted.contains(*object)) {
      impl_->pendingUpdated.add(object);
    }
  }
  processPendingChanges();
}

// Hands the collected changes to the observers and then posts the notification. The flag is
// cleared and the lists are emptied first, so a change made by an observer goes into a new batch
// with a new task.
void Context::processPendingChanges() {
  impl_->processScheduled = false;
  if (!impl_->hasPending()) return;
  auto keep = shared_from_this();
  ObjectChanges changes;
  changes.inserted = impl_->pendingInserted.take();
  changes.updated = impl_->pendingUpdated.take();
  changes.deleted = impl_->pendingDeleted.take();
  // A copy, because observers may add or remove observers during the calls; one added now first
  // hears of the next batch.
  const auto observers = impl_->observers;
  for (const auto& o : observers) {
    // An observer may have gone during an earlier one's call.
    const bool present = std::any_of(impl_->observers.begin(), impl_->observers.end(),
                                     [&](const Impl::Observer& p) { return p.fn == o.fn; });
    if (present) (*o.fn)(*this, changes);
  }
  NotificationCenter::defaultCenter().post(kContextObjectsDidChangeNotification,
                                           changesInfo(changes.inserted, changes.updated, changes.deleted), keep);
}

// The task holds the context strongly, so it lives until the block has run, and changes are
// announced right after the block instead of in a later task.
void Context::perform(std::function<void()> block) {
  RunLoop::main().post([self = shared_from_this(), block = std::move(block)] {
    if (block) block();
    self->processPendingChanges();
  });
}

// Runs the block at once on the calling thread. Changes it makes are left to the task that
// schedulePendingChanges posts.
void Context::performAndWait(const std::function<void()>& block) {
  auto keep = shared_from_this();
  if (block) block();
}

void Context::addChangeObserver(const void* owner, ChangeObserver observer) {
  impl_->observers.push_back(Impl::Observer{owner, std::make_shared<ChangeObserver>(std::move(observer))});
}

void Context::removeChangeObserver(const void* owner) {
  auto& list = impl_->observers;
  list.erase(std::remove_if(list.begin(), list.end(), [&](const Impl::Observer& o) { return o.owner == owner; }), list.end());
}

// Posts one task for many edits: the flag stops further posts until a batch is processed. The task
// holds the context weakly, so it does not prolong its life, and does nothing when save or
// rollback has processed the changes in the meantime.
void Context::schedulePendingChanges() {
  if (impl_->processScheduled) return;
  impl_->processScheduled = true;
  RunLoop::main().post([weak = weak_from_this()] {
    if (auto self = weak.lock())
      if (self->impl_->processScheduled) self->processPendingChanges();
  });
}

// --- Change tracking and relationships, for ManagedObject ---

void Context::forget(const ManagedObject& object) {
  auto it = impl_->registry.find(object.id_);
  if (it != impl_->registry.end() && it->second.object == &object) impl_->registry.erase(it);
}

// Records an edit of an object; one that has left the context is ignored. An object whose
// insertion or deletion is still to be announced is not listed as updated as well.
void Context::noteChanged(ManagedObject& object) {
  if (object.context_.lock().get() != this) return;
  ObjectPtr self = object.shared_from_this();
  impl_->changed[object.sequence_] = self;
  if (!object.inserted_) object.updated_ = true;
  if (!impl_->pendingInserted.contains(object) && !impl_->pendingDeleted.contains(object))
    impl_->pendingUpdated.add(self);
  schedulePendingChanges();
}

bool Context::ensureMembers(ManagedObject& object, const Relationship& relationship) {
  auto& members = object.toMany_[relationship.name];
  if (members.loaded) return true;
  SqlStore* store = impl_->store();
  // Such an object has no row in this store to read members from, so the set counts as read with
  // what it holds.
  if (object.id_.isTemporaryID() || !store || object.id_.storeIdentifier() != store->identifier()) {
    members.loaded = true;
    return true;
  }
  auto rows = store->members(*object.entity_, relationship, object.id_.primaryKey());
  if (!rows) return false;  // left unread: nothing may change a set that could not be read
  members.ids.clear();
  for (std::int64_t pk : *rows)
    members.ids.push_back(ObjectID::permanent(store->identifier(), relationship.destination, pk));
  members.committed = members.ids;
  members.loaded = true;
  return true;
}

// Null when the relationship has no inverse, or when the model or the destination entity cannot be
// found; callers then change one side only.
const Relationship* Context::inverseOf(const Relationship& relationship) const {
  if (relationship.inverse.empty() || !impl_->model()) return nullptr;
  const Entity* destination = impl_->model()->entityNamed(relationship.destination);
  return destination ? destination->relationshipNamed(relationship.inverse) : nullptr;
}

// Sets one side only, without touching the inverse; linkBack and unlinkBack build on this, so
// linking two sides does not go round in circles. A null target is kept as a missing entry.
// Setting the same target again gives no change and no key notification.
void Context::primitiveSetToOne(ManagedObject& object, const Relationship& relationship, const ObjectID& target) {
  auto it = object.toOne_.find(relationship.name);
  const ObjectID current = it == object.toOne_.end() ? ObjectID() : it->second;
  if (current == target) return;
  object.willChangeValueForKey(relationship.name);
  if (target.isNull()) object.toOne_.erase(relationship.name);
  else object.toOne_[relationship.name] = target;
  noteChanged(object);
  object.didChangeValueForKey(relationship.name);
}

void Context::primitiveAdd(ManagedObject& object, const Relationship& relationship, const ObjectID& target) {
  if (!ensureMembers(object, relationship)) return;
  auto& ids = object.toMany_[relationship.name].ids;
  if (std::find(ids.begin(), ids.end(), target) != ids.end()) return;
  object.willChangeValueForKey(relationship.name);
  ids.push_back(target);
  noteChanged(object);
  object.didChangeValueForKey(relationship.name);
}

void Context::primitiveRemove(ManagedObject& object, const Relationship& relationship, const ObjectID& target) {
  if (!ensureMembers(object, relationship)) return;
  auto& ids = object.toMany_[relationship.name].ids;
  auto it = std::find(ids.begin(), ids.end(), target);
  if (it == ids.end()) return;
  object.willChangeValueForKey(relationship.name);
  ids.erase(it);
  noteChanged(object);
  object.didChangeValueForKey(relationship.name);
}

// `target` now belongs to `object` through `relationship`: its inverse points back, taken from
// whatever it pointed to before when the inverse holds one object.
void Context::linkBack(ManagedObject& target, const Relationship& inverse, ManagedObject& object,
                       const Relationship& relationship) {
  // Say T's parent is A, and B adds T to its children: A's children lose T first, then T's parent
  // becomes B. Where the forward relationship holds one object, the previous holder's reference is
  // cleared instead. A to-many inverse just gains `object`, as it can hold several.
  if (inverse.toMany) {
    primitiveAdd(target, inverse, object.id_);
    return;
  }
  auto it = target.toOne_.find(inverse.name);
  if (it != target.toOne_.end() && it->second != object.id_) {
    if (auto previous = objectWithID(it->second)) {
      if (relationship.toMany) primitiveRemove(*previous, relationship, target.id_);
      else primitiveSetToOne(*previous, relationship, ObjectID());
    }
  }
  primitiveSetToOne(target, inverse, object.id_);
}

// A to-one inverse is cleared only while it still points to `object`, so a link that has since
// moved to another object stays.
void Context::unlinkBack(ManagedObject& target, const Relationship& inverse, ManagedObject& object) {
  if (inverse.toMany) {
    primitiveRemove(target, inverse, object.id_);
    return;
  }
  auto it = target.toOne_.find(inverse.name);
  if (it != target.toOne_.end() && it->second == object.id_) primitiveSetToOne(target, inverse, ObjectID());
}

// Takes the steps in order: the former target lets go of `object`, `object` takes the new target,
// and the new target points back. `target` may be null, which clears the relationship. The current
// id is copied, as the map entry it comes from changes on the way.
bool Context::setToOne(ManagedObject& object, const Relationship& relationship, ManagedObject* target) {
  auto keep = shared_from_this();
  auto it = object.toOne_.find(relationship.name);
  const ObjectID current = it == object.toOne_.end() ? ObjectID() : it->second;
  const ObjectID wanted = target ? target->id_ : ObjectID();
  if (current == wanted) return true;
  const Relationship* inverse = inverseOf(relationship);
  if (inverse && !current.isNull())
    if (auto previous = objectWithID(current)) unlinkBack(*previous, *inverse, object);
  primitiveSetToOne(object, relationship, wanted);
  if (inverse && target) linkBack(*target, *inverse, object, relationship);
  return true;
}

// False means that the stored members could not be read, and nothing has changed; a member already
// there is a success without a change. Otherwise both sides are set, the object's own first.
bool Context::addMember(ManagedObject& object, const Relationship& relationship, ManagedObject& target) {
  auto keep = shared_from_this();
  if (!ensureMembers(object, relationship)) return false;
  const auto& ids = object.toMany_[relationship.name].ids;
  if (std::find(ids.begin(), ids.end(), target.id_) != ids.end()) return true;
  primitiveAdd(object, relationship, target.id_);
  if (const Relationship* inverse = inverseOf(relationship)) linkBack(target, *inverse, object, relationship);
  return true;
}

// The counterpart of addMember with the same results: false only for an unreadable set, true when
// the target was not a member.
bool Context::removeMember(ManagedObject& object, const Relationship& relationship, ManagedObject& target) {
  auto keep = shared_from_this();
  if (!ensureMembers(object, relationship)) return false;
  const auto& ids = object.toMany_[relationship.name].ids;
  if (std::find(ids.begin(), ids.end(), target.id_) == ids.end()) return true;
  primitiveRemove(object, relationship, target.id_);
  if (const Relationship* inverse = inverseOf(relationship)) unlinkBack(target, *inverse, object);
  return true;
}

}  // namespace platform::data
