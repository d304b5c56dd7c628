/*
 * Builds the description of a store's entities, checks it, and converts and orders values by
 * attribute type. The building methods append what they are given without checks and return the
 * entity so that calls can be chained. Bad names, duplicates and links that do not match are found
 * by validate, so it has to run before the model is relied on. coerceAttributeValue brings a value
 * into the form its attribute type keeps, and compareAttributeValues expects both sides to be in
 * that form already.
 */
#include "platform/data/Model.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/data/ManagedObject.h"

namespace platform::data {

namespace {

bool isValidName(const std::string& name) {
  // The cast matters because the character functions are undefined for negative values, which a
  // plain char can hold. "a1_" passes, while "_a" and "1a" do not.
  if (name.empty() || !std::isalpha(static_cast<unsigned char>(name[0]))) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Gives the form in which validate looks for duplicates, so "Title" and "title" collide.
std::string folded(const std::string& name) {
  std::string out = name;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

Error invalid(std::string message) { return Error{ErrorCode::invalidModel, std::move(message)}; }

std::vector<std::uint8_t> bytesOf(const nlohmann::json& j) {
  if (j.is_binary()) return std::vector<std::uint8_t>(j.get_binary().begin(), j.get_binary().end());
  return {};
}

}  // namespace

Entity& Entity::attribute(std::string name, AttributeType type) {
  attributes_.push_back(Attribute{std::move(name), type});
  return *this;
}

Entity& Entity::toOne(std::string name, std::string destination, std::string inverse, DeleteRule rule) {
  relationships_.push_back(Relationship{std::move(name), std::move(destination), false, std::move(inverse), rule});
  return *this;
}

Entity& Entity::toMany(std::string name, std::string destination, std::string inverse, DeleteRule rule) {
  relationships_.push_back(Relationship{std::move(name), std::move(destination), true, std::move(inverse), rule});
  return *this;
}

Entity& Entity::indexed(std::string attributeName) { return indexed(std::vector<std::string>{std::move(attributeName)}); }

Entity& Entity::indexed(std::vector<std::string> attributeNames) {
  // Kept as given and looked up only in validate, so an index may be declared before its
  // attributes.
  indexed_.push_back(std::move(attributeNames));
  return *this;
}

Entity& Entity::objectClass(ObjectFactory factory) {
  factory_ = std::move(factory);
  return *this;
}

const Attribute* Entity::attributeNamed(const std::string& name) const {
  // The result points into the vector, so it holds only until another attribute is added to the
  // entity.
  for (const auto& a : attributes_)
    if (a.name == name) return &a;
  return nullptr;
}

const Relationship* Entity::relationshipNamed(const std::string& name) const {
  for (const auto& r : relationships_)
    if (r.name == name) return &r;
  return nullptr;
}

std::shared_ptr<ManagedObject> Entity::makeObject() const {
  // A missing factory and one that returns null both end in a plain ManagedObject. The new object
  // has no entity or context yet.
  std::shared_ptr<ManagedObject> object = factory_ ? factory_() : nullptr;
  return object ? object : std::make_shared<ManagedObject>();
}

Entity& Model::addEntity(const std::string& name) {
  // An existing entity is returned as it is, so further calls on it extend it. The match is exact:
  // names that differ only in case become two entities here and fail in validate.
  for (auto& e : entities_)
    if (e->name() == name) return *e;
  // Each entity has its own allocation, so references handed out earlier survive when the vector
  // grows.
  entities_.push_back(std::make_unique<Entity>(name));
  return *entities_.back();
}

const Entity* Model::entityNamed(const std::string& name) const {
  for (const auto& e : entities_)
    if (e->name() == name) return e.get();
  return nullptr;
}

std::vector<const Entity*> Model::entities() const {
  std::vector<const Entity*> out;
  for (const auto& e : entities_) out.push_back(e.get());
  return out;
}

std::optional<Error> Model::validate() const {
  std::set<std::string> entityNames;
  for (const auto& e : entities_) {
    if (!isValidName(e->name())) return invalid("the entity name \"" + e->name() + "\" is not a plain name");
    if (!entityNames.insert(folded(e->name())).second)
      return invalid("the entity name \"" + e->name() + "\" is used twice");
    // One set serves attributes and relationships together, so an attribute and a relationship of
    // the same entity cannot share a name either.
    std::set<std::string> keys;
    auto addKey = [&](const std::string& key) -> std::optional<Error> {
      if (!isValidName(key)) return invalid("the key \"" + key + "\" of " + e->name() + " is not a plain name");
      if (!keys.insert(folded(key)).second) return invalid("the key \"" + key + "\" of " + e->name() + " is used twice");
      return std::nullopt;
    };
    for (const auto& a : e->attributes())
      if (auto err = addKey(a.name)) return err;
    for (const auto& index : e->indexes()) {
      if (index.empty()) return invalid("an index of " + e->name() + " names no attribute");
      for (const auto& name : index)
        if (!e->attributeNamed(name)) return invalid("the index \"" + name + "\" of " + e->name() + " names no attribute");
    }
    for (const auto& r : e->relationships()) {
      if (auto err = addKey(r.name)) return err;
      const Entity* destination = entityNamed(r.destination);
      if (!destination)
        return invalid(e->name() + "." + r.name + " leads to the unknown entity \"" + r.destination + "\"");
      // A relationship without an inverse is allowed; the check below is for those that name one.
      if (r.inverse.empty()) continue;
      const Relationship* back = destination->relationshipNamed(r.inverse);
      // Both sides must agree. If A.items leads to B with the inverse "owner", then B.owner must
      // lead to A with the inverse "items".
      if (!back || back->destination != e->name() || back->inverse != r.name)
        return invalid(e->name() + "." + r.name + " and " + r.destination + "." + r.inverse +
                       " are not each other's inverse");
    }
  }
  return std::nullopt;
}

std::string Model::fingerprint() const {
  // JSON objects keep their keys sorted, so the order in which entities and attributes were
  // declared does not alter the text.
  nlohmann::json model = nlohmann::json::object();
  for (const auto& e : entities_) {
    nlohmann::json entity;
    entity["attributes"] = nlohmann::json::object();
    entity["relationships"] = nlohmann::json::object();
    for (const auto& a : e->attributes()) entity["attributes"][a.name] = attributeTypeName(a.type);
    // Inverses and delete rules are left out, as are indexes and object classes, so changing those
    // leaves the fingerprint as it was.
    for (const auto& r : e->relationships())
      entity["relationships"][r.name] = {{"destination", r.destination}, {"toMany", r.toMany}};
    model[e->name()] = std::move(entity);
  }
  return model.dump();
}

const char* attributeTypeName(AttributeType type) {
  switch (type) {
    case AttributeType::integer: return "integer";
    case AttributeType::real: return "real";
    case AttributeType::boolean: return "boolean";
    case AttributeType::text: return "text";
    case AttributeType::date: return "date";
    case AttributeType::binary: return "binary";
    case AttributeType::json: return "json";
  }
  return "?";
}

Value coerceAttributeValue(AttributeType type, const Value& value) {
  if (value.isNilOrNull()) return Value();
  // Read as a Value: a reply's value is taken where it lies.
  const bool scalar = value.isNumber() || value.isBool() || value.isString();
  switch (type) {
    case AttributeType::integer:
      if (!scalar) return Value();
      // NaN has no integer to become, so it is turned away before the conversion.
      if (value.isNumber() && !value.isInteger() && std::isnan(value.doubleValue())) return Value();
      return Value(value.intValue());
    case AttributeType::real: {
      if (!scalar) return Value();
      const double d = value.doubleValue();
      // NaN is neither less nor greater than a number, so compareAttributeValues would call it
      // equal to everything; it is not let in.
      return std::isnan(d) ? Value() : Value(d);
    }
    case AttributeType::boolean:
      if (!scalar) return Value();
      return Value(value.boolValue());
    case AttributeType::text:
      if (!scalar) return Value();
      return Value(value.stringValue());
    case AttributeType::date: {
      // Only a number of seconds is accepted; even a text made of digits gives nil.
      if (!value.isNumber()) return Value();
      const double d = value.doubleValue();
      return std::isnan(d) ? Value() : Value(d);
    }
    case AttributeType::binary:
      // A text is taken as its raw bytes: "ab" becomes the two bytes 0x61 and 0x62.
      if (auto s = value.stringView())
        return Value(nlohmann::json::binary(std::vector<std::uint8_t>(s->begin(), s->end())));
      // These kinds have no byte form. Ruling them out first means json() is asked only of what is
      // left.
      if (scalar || value.isArray() || value.isObject()) return Value();
      return value.json().is_binary() ? value : Value();  // only a value built in code holds bytes
    case AttributeType::json:
      return value;
  }
  return Value();
}

int compareAttributeValues(AttributeType type, const Value& a, const Value& b) {
  const bool aNil = a.isNilOrNull(), bNil = b.isNilOrNull();
  // Settled before the types are looked at: nil against 3 gives -1, 3 against nil gives 1, and two
  // nils give 0.
  if (aNil || bNil) return aNil == bNil ? 0 : (aNil ? -1 : 1);
  // Needs nothing but "<", so the same code orders numbers, texts and byte vectors.
  auto order = [](const auto& x, const auto& y) { return x < y ? -1 : (y < x ? 1 : 0); };
  switch (type) {
    case AttributeType::integer:
    case AttributeType::boolean:
      return order(a.intValue(), b.intValue());
    case AttributeType::real:
    case AttributeType::date:
      return order(a.doubleValue(), b.doubleValue());
    case AttributeType::text:
      // Plain byte order with no regard to language or case, so "B" comes before "a".
      return order(a.stringValue(), b.stringValue());
    case AttributeType::binary:
      // Compared byte by byte as unsigned values; when one is the beginning of the other, the
      // shorter comes first.
      return order(bytesOf(a.json()), bytesOf(b.json()));
    case AttributeType::json:
      // JSON values of mixed kinds are ordered by their text. Keys are written sorted, so two
      // objects with the same entries compare equal however they were built.
      return order(a.json().dump(), b.json().dump());
  }
  return 0;
}

}  // namespace platform::data
