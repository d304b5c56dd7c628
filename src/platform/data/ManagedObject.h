#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Date.h"
#include "platform/core/Value.h"
#include "platform/data/ObjectID.h"

namespace platform::data {

class Context;
class Entity;
class Model;

// One object of an entity, living in one context. Attributes are read and set by key; a key the
// entity does not define goes to setValueForUndefinedKey, which ignores it unless a subclass
// says otherwise. Relationships are read and changed through the object methods below, which
// keep the inverse side in step. Main run loop only.
//
// An app class derives from it, is named in the entity (`Entity::objectClass<T>()`), and adds
// typed accessors over the keyed ones:
//
//   class MessageDataModel : public platform::data::ManagedObject {
//    public:
//     std::optional<std::string> iD() const { return textForKey("iD"); }
//     void setIsRead(bool read) { setValueForKey(read, "isRead"); }
//   };
class ManagedObject : public std::enable_shared_from_this<ManagedObject> {
 public:
  using ValueObserver = std::function<void(ManagedObject& object, const std::string& key)>;

  ManagedObject() = default;
  virtual ~ManagedObject();
  ManagedObject(const ManagedObject&) = delete;
  ManagedObject& operator=(const ManagedObject&) = delete;

  // Null only for an object no context has made.
  const Entity* entity() const { return entity_; }
  std::string entityName() const;
  const ObjectID& objectID() const { return id_; }
  // The context the object lives in; null once it was deleted and saved, or the context is gone.
  std::shared_ptr<Context> managedObjectContext() const { return context_.lock(); }

  // Inserted: new in its context, not saved yet. Updated: changed since it was last saved or
  // fetched. Deleted: deleted in its context, not saved yet.
  bool isInserted() const { return inserted_; }
  bool isUpdated() const { return updated_; }
  bool isDeleted() const { return deleted_; }
  bool hasChanges() const { return inserted_ || updated_ || deleted_; }

  // --- Attributes ---
  // The attribute's value; nil when it holds none or the key is not an attribute.
  Value valueForKey(const std::string& key) const;
  // Sets an attribute, converted to its type (a value it cannot hold makes it nil). Setting the
  // value it already holds changes nothing.
  void setValueForKey(const Value& value, const std::string& key);
  // Sets every key of a dictionary (anything that is not a dictionary is ignored).
  void setValuesForKeysWithDictionary(const Value& dictionary);
  void setDateForKey(std::optional<Date> date, const std::string& key);

  std::optional<long long> integerForKey(const std::string& key) const;
  std::optional<double> doubleForKey(const std::string& key) const;
  std::optional<bool> boolForKey(const std::string& key) const;
  std::optional<std::string> textForKey(const std::string& key) const;
  std::optional<Date> dateForKey(const std::string& key) const;
  std::optional<std::string> bytesForKey(const std::string& key) const;
  // Every attribute that holds a value, by name.
  Value dictionaryValue() const;

  // --- Relationships ---
  // The object of a to-one relationship, or null.
  std::shared_ptr<ManagedObject> objectForKey(const std::string& key) const;
  template <class T>
  std::shared_ptr<T> objectForKeyAs(const std::string& key) const {
    return std::dynamic_pointer_cast<T>(objectForKey(key));
  }
  // Points a to-one relationship at an object of its context (null clears it). False when the
  // key is not a to-one relationship or the object cannot go there (another entity or context).
  bool setObjectForKey(const std::shared_ptr<ManagedObject>& object, const std::string& key);
  // The members of a to-many relationship, in the order they were added (the set has no order).
  std::vector<std::shared_ptr<ManagedObject>> objectsForKey(const std::string& key) const;
  // Adds to / removes from a to-many relationship; nothing when already in / not in the set.
  bool addObject(const std::shared_ptr<ManagedObject>& object, const std::string& key);
  bool removeObject(const std::shared_ptr<ManagedObject>& object, const std::string& key);

  // --- Change notification ---
  // Every change of a key (attribute or relationship) is wrapped in these; calls may nest, and
  // the observers of the key hear of it once, when the outermost pair ends.
  void willChangeValueForKey(const std::string& key);
  void didChangeValueForKey(const std::string& key);
  void addValueObserver(const void* owner, const std::string& key, ValueObserver observer);
  void removeValueObserver(const void* owner);

 protected:
  // A key the entity does not define: ignored.
  virtual void setValueForUndefinedKey(const Value& value, const std::string& key) {}

 private:
  friend class Context;

  struct Members {
    bool loaded = false;  // read from the store (or new); until then `ids` is empty
    std::vector<ObjectID> ids;
    std::vector<ObjectID> committed;
  };
  struct Observer {
    const void* owner;
    std::string key;
    ValueObserver fn;
  };

  std::weak_ptr<Context> context_;
  std::shared_ptr<const Model> model_;  // keeps entity_ alive
  const Entity* entity_ = nullptr;
  ObjectID id_;
  std::uint64_t sequence_ = 0;  // registration order in the context
  bool inserted_ = false;
  bool updated_ = false;
  bool deleted_ = false;
  // Attribute values and to-one targets: current, and as last saved or fetched.
  std::map<std::string, Value> values_;
  std::map<std::string, Value> committedValues_;
  std::map<std::string, ObjectID> toOne_;
  std::map<std::string, ObjectID> committedToOne_;
  mutable std::map<std::string, Members> toMany_;
  std::vector<Observer> observers_;
  std::map<std::string, int> changeDepth_;
};

}  // namespace platform::data
