#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Value.h"
#include "platform/data/Error.h"

namespace platform::data {

class ManagedObject;

// How an attribute is stored and compared. Values travel as `Value`: integers, reals and
// Booleans as numbers and bools, texts as strings, dates as seconds since 1970, binary data as
// a JSON binary value, and `json` as any JSON value (kept as JSON text in the file).
enum class AttributeType { integer, real, boolean, text, date, binary, json };

// What deleting an object does to the objects a relationship reaches: `nullify` only clears
// their way back (their inverse), `cascade` deletes them too.
enum class DeleteRule { nullify, cascade };

struct Attribute {
  std::string name;
  AttributeType type = AttributeType::text;
};

struct Relationship {
  std::string name;
  std::string destination;  // entity name
  bool toMany = false;      // an unordered set of objects; otherwise at most one object
  std::string inverse;      // the destination's relationship back, "" when there is none
  DeleteRule deleteRule = DeleteRule::nullify;
};

using ObjectFactory = std::function<std::shared_ptr<ManagedObject>()>;

// One kind of stored object, described in code:
//
//   model->addEntity("NewRemoteEntityModel")
//       .objectClass<NewRemoteEntityModel>()
//       .attribute("pushid", AttributeType::text)
//       .attribute("pushtime", AttributeType::date)
//       .toMany("list", "NewRemoteEntityItemModel", "newRemoteEntityModel", DeleteRule::cascade);
class Entity {
 public:
  explicit Entity(std::string name) : name_(std::move(name)) {}

  Entity& attribute(std::string name, AttributeType type);
  Entity& toOne(std::string name, std::string destination, std::string inverse = {},
                DeleteRule rule = DeleteRule::nullify);
  Entity& toMany(std::string name, std::string destination, std::string inverse = {},
                 DeleteRule rule = DeleteRule::nullify);
  // Fetches that compare the attribute find its objects through an index instead of reading
  // every row. Not part of the stored shape: a store gains or loses indexes as the model says.
  Entity& indexed(std::string attributeName);
  // One index over several attributes in this order: a fetch that compares the first and sorts
  // by the next reads only the rows it returns.
  Entity& indexed(std::vector<std::string> attributeNames);
  // The class whose instances the entity's objects are (ManagedObject itself when not given).
  Entity& objectClass(ObjectFactory factory);
  template <class T>
  Entity& objectClass() {
    return objectClass([] { return std::shared_ptr<ManagedObject>(std::make_shared<T>()); });
  }

  const std::string& name() const { return name_; }
  const std::vector<Attribute>& attributes() const { return attributes_; }
  const std::vector<Relationship>& relationships() const { return relationships_; }
  const std::vector<std::vector<std::string>>& indexes() const { return indexed_; }
  const Attribute* attributeNamed(const std::string& name) const;
  const Relationship* relationshipNamed(const std::string& name) const;

  // A new, empty instance of the entity's class.
  std::shared_ptr<ManagedObject> makeObject() const;

 private:
  std::string name_;
  std::vector<Attribute> attributes_;
  std::vector<Relationship> relationships_;
  std::vector<std::vector<std::string>> indexed_;
  ObjectFactory factory_;
};

// The entities of one store. Build it, then share it as `std::shared_ptr<const Model>`: a
// coordinator checks it when its store is added and it does not change afterwards.
class Model {
 public:
  // The entity of that name, created when new. The reference stays valid as entities are added.
  Entity& addEntity(const std::string& name);

  const Entity* entityNamed(const std::string& name) const;
  std::vector<const Entity*> entities() const;

  // Names are letters, digits and '_' (starting with a letter), unique without regard to case
  // (they name tables and columns); relationships lead to entities of the model and inverses
  // name each other.
  std::optional<Error> validate() const;
  // The stored shape of the model as canonical text: a store file keeps it and refuses to open
  // with a model of another shape.
  std::string fingerprint() const;

 private:
  std::vector<std::unique_ptr<Entity>> entities_;
};

// The value as an attribute of that type holds it, or nil when it cannot hold it. Numbers,
// Booleans and texts convert into each other the way the platform reads them (a text into a
// number by its leading digits, a number into a text by its description); JSON null is nil.
Value coerceAttributeValue(AttributeType type, const Value& value);
// Orders two values already held by an attribute of that type; nil comes before anything.
int compareAttributeValues(AttributeType type, const Value& a, const Value& b);
const char* attributeTypeName(AttributeType type);

}  // namespace platform::data
