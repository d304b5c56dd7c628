#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/Error.h"
#include "platform/data/FetchRequest.h"
#include "platform/data/ManagedObject.h"
#include "platform/data/ObjectID.h"
#include "platform/data/StoreCoordinator.h"

namespace platform::data {

// Posted on the default notification centre with the context as object. userInfo holds the
// objects' ids ("x-vorn-data://..." texts) under "inserted", "updated" and "deleted".
// Objects did change: the context's changes since the last announcement (made on the next turn
// of the run loop after a change, before a save, or on processPendingChanges()).
inline constexpr const char* kContextObjectsDidChangeNotification = "DataContextObjectsDidChangeNotification";
// Did save: what a save wrote (inserted objects under their permanent ids).
inline constexpr const char* kContextDidSaveNotification = "DataContextDidSaveNotification";

struct ObjectChanges {
  std::vector<std::shared_ptr<ManagedObject>> inserted;
  std::vector<std::shared_ptr<ManagedObject>> updated;
  std::vector<std::shared_ptr<ManagedObject>> deleted;

  bool empty() const { return inserted.empty() && updated.empty() && deleted.empty(); }
};

// A scratch pad of objects over a store, of the main-queue kind: all its work runs on the main
// run loop. Objects are inserted, changed and deleted here and reach the store only when the
// context saves; its fetches see its own unsaved changes merged with the store, while another
// context on the same coordinator sees only what was saved. Every object of the store appears
// at most once in a context.
class Context : public std::enable_shared_from_this<Context> {
 public:
  using ChangeObserver = std::function<void(Context& context, const ObjectChanges& changes)>;

  static std::shared_ptr<Context> create(std::shared_ptr<StoreCoordinator> coordinator = nullptr);
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  void setCoordinator(std::shared_ptr<StoreCoordinator> coordinator);
  const std::shared_ptr<StoreCoordinator>& coordinator() const;

  // A new object of the entity (an instance of the entity's class), unsaved, with a temporary
  // id. Null when there is no coordinator or the model has no such entity.
  std::shared_ptr<ManagedObject> insertNewObject(const std::string& entityName);
  // Marks the object deleted (an unsaved one simply leaves the context). Its relationships'
  // inverses let go of it, and cascading relationships delete what they reach.
  void deleteObject(const std::shared_ptr<ManagedObject>& object);

  // The objects the request asks for, including this context's unsaved inserts and changes and
  // leaving out its unsaved deletes. Fails without a store, for an unknown entity, or for a
  // predicate or sort key the entity cannot answer.
  Result<std::vector<std::shared_ptr<ManagedObject>>> fetch(const FetchRequest& request);
  // The matches of the request in order, as rows and sort values read from the store alone,
  // without making objects (see objectsWithPrimaryKeys). Nothing when the context holds unsaved
  // changes of the entity: only fetch() merges those. Fails as fetch() does.
  Result<std::optional<StoredMatches>> fetchMatches(const FetchRequest& request);
  // The objects of those stored rows of the entity, in that order, read together: the context's
  // own where it has them, as objectWithID gives them. Null for a row that is gone.
  std::vector<std::shared_ptr<ManagedObject>> objectsWithPrimaryKeys(const std::string& entityName,
                                                                     const std::vector<std::int64_t>& primaryKeys);
  // The object with that id: the context's own, or read from the store. Null when gone.
  std::shared_ptr<ManagedObject> objectWithID(const ObjectID& id);

  // Writes every unsaved change to the store in one transaction. On failure nothing is written
  // and the changes stay in the context, unsaved, with their error returned.
  std::optional<Error> save();
  bool hasChanges() const;
  std::vector<std::shared_ptr<ManagedObject>> insertedObjects() const;
  std::vector<std::shared_ptr<ManagedObject>> updatedObjects() const;
  std::vector<std::shared_ptr<ManagedObject>> deletedObjects() const;
  // Throws away every unsaved change: new objects leave, changed ones take their saved values
  // back, deleted ones return.
  void rollback();

  // Announces the changes made since the last announcement (observers, then the notification).
  void processPendingChanges();

  // Runs the block on a later turn of the main run loop (the context stays alive till then).
  void perform(std::function<void()> block);
  // Runs the block now.
  void performAndWait(const std::function<void()>& block);

  // Hears every announcement of changes, before the notification is posted.
  void addChangeObserver(const void* owner, ChangeObserver observer);
  void removeChangeObserver(const void* owner);

 private:
  friend class ManagedObject;
  struct Impl;
  Context();

  // For ManagedObject: an object going away leaves the registry; change tracking and relationships.
  void forget(const ManagedObject& object);
  void noteChanged(ManagedObject& object);
  bool ensureMembers(ManagedObject& object, const Relationship& relationship);
  bool setToOne(ManagedObject& object, const Relationship& relationship, ManagedObject* target);
  bool addMember(ManagedObject& object, const Relationship& relationship, ManagedObject& target);
  bool removeMember(ManagedObject& object, const Relationship& relationship, ManagedObject& target);
  void primitiveSetToOne(ManagedObject& object, const Relationship& relationship, const ObjectID& target);
  void primitiveAdd(ManagedObject& object, const Relationship& relationship, const ObjectID& target);
  void primitiveRemove(ManagedObject& object, const Relationship& relationship, const ObjectID& target);
  void linkBack(ManagedObject& target, const Relationship& inverse, ManagedObject& object, const Relationship& relationship);
  void unlinkBack(ManagedObject& target, const Relationship& inverse, ManagedObject& object);
  const Relationship* inverseOf(const Relationship& relationship) const;
  void schedulePendingChanges();

  std::unique_ptr<Impl> impl_;
};

// insertNewObject("MessageDataModel", context), as the app's classes:
//   auto message = insertNewObject<MessageDataModel>("MessageDataModel", context);
// Null when the entity is unknown or its class is not T.
template <class T = ManagedObject>
std::shared_ptr<T> insertNewObject(const std::string& entityName, const std::shared_ptr<Context>& context) {
  if (!context) return nullptr;
  auto object = context->insertNewObject(entityName);
  auto typed = std::dynamic_pointer_cast<T>(object);
  if (object && !typed) context->deleteObject(object);
  return typed;
}

}  // namespace platform::data
