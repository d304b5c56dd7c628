/*
 * Builds the object store's model from a JSON description. Each entity is added with the factory
 * of its class, then its attributes, indexes and relationships, and the finished model is
 * validated as a whole. The first thing that can't be understood ends the load with an
 * invalidModel error naming the file and the reason, so a caller gets either a complete, read-only
 * model or an error. Missing optional sections are passed over.
 */
#include "store/StoreModelFile.h"

#include <functional>
#include <map>
#include <string>

#include "messages/records/MessageDataModel.h"
#include "platform/core/Home.h"
#include "platform/core/Json.h"
#include "store/NewRemoteEntityItemModel.h"
#include "store/NewRemoteEntityModel.h"
#include "store/User.h"

namespace vorn {

namespace {

using platform::data::AttributeType;
using platform::data::DeleteRule;
using platform::data::Error;
using platform::data::ErrorCode;
using platform::data::Model;

// Maps the class names a model file may use to functions that create an empty object. A new class
// has to be entered here before a model can name it, or load() refuses the whole file.
const std::map<std::string, platform::data::ObjectFactory>& objectClasses() {
  static const std::map<std::string, platform::data::ObjectFactory> classes = {
      {"MessageDataModel",
       [] { return std::shared_ptr<platform::data::ManagedObject>(std::make_shared<MessageDataModel>()); }},
      {"NewRemoteEntityModel",
       [] { return std::shared_ptr<platform::data::ManagedObject>(std::make_shared<NewRemoteEntityModel>()); }},
      {"NewRemoteEntityItemModel",
       [] { return std::shared_ptr<platform::data::ManagedObject>(std::make_shared<NewRemoteEntityItemModel>()); }},
      {"User", [] { return std::shared_ptr<platform::data::ManagedObject>(std::make_shared<User>()); }},
  };
  return classes;
}

// Returns none for an unknown name instead of falling back to a type, so that load() can refuse
// the model and name the attribute.
std::optional<AttributeType> attributeType(const std::string& name) {
  static const std::map<std::string, AttributeType> types = {
      {"integer", AttributeType::integer}, {"real", AttributeType::real}, {"boolean", AttributeType::boolean},
      {"text", AttributeType::text},       {"date", AttributeType::date}, {"binary", AttributeType::binary},
      {"json", AttributeType::json}};
  auto it = types.find(name);
  if (it == types.end()) return std::nullopt;
  return it->second;
}

// Readings that never throw on a wrong type.
std::string textOf(const platform::Json& object, const char* key) {
  // A missing key and a value that isn't text both give an empty string, so callers can't tell
  // them apart.
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}
bool flagOf(const platform::Json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_boolean() && it->get<bool>();
}

Error invalid(const std::filesystem::path& path, const std::string& why) {
  return Error{ErrorCode::invalidModel, "the model " + path.filename().string() + " " + why};
}

}  // namespace

platform::data::Result<std::shared_ptr<const Model>> StoreModelFile::load(const std::filesystem::path& path) {
  std::string text;
  // The empty path is tested first, so a model file that wasn't found gives this error without an
  // attempt to read.
  if (path.empty() || !platform::readFile(path, text)) return invalid(path, "cannot be read");
  const auto json = platform::parseJson(text);
  if (!json || !json->is_object() || !json->contains("entities") || !(*json)["entities"].is_array()) {
    return invalid(path, "is not a model");
  }
  auto model = std::make_shared<Model>();
  for (const auto& description : (*json)["entities"]) {
    if (!description.is_object() || !description.contains("name") || !description["name"].is_string()) {
      return invalid(path, "has an entity without a name");
    }
    auto& entity = model->addEntity(description["name"].get<std::string>());
    const std::string className = textOf(description, "class");
    auto factory = objectClasses().find(className);
    // An entity without a "class" arrives here with an empty name and is refused like one with an
    // unknown class.
    if (factory == objectClasses().end()) return invalid(path, "names an unknown class \"" + className + "\"");
    entity.objectClass(factory->second);
    if (auto attributes = description.find("attributes"); attributes != description.end() && attributes->is_object()) {
      for (const auto& [name, type] : attributes->items()) {
        // A type that isn't text, such as a number, is treated as an unknown type, which also
        // avoids a throw from get().
        auto parsed = type.is_string() ? attributeType(type.get<std::string>()) : std::nullopt;
        if (!parsed) return invalid(path, "gives \"" + name + "\" an unknown type");
        entity.attribute(name, *parsed);
      }
    }
    if (auto indexes = description.find("indexes"); indexes != description.end() && indexes->is_array()) {
      // A name, or the names of an index over several attributes.
      for (const auto& index : *indexes) {
        std::vector<std::string> names;
        if (index.is_string()) names.push_back(index.get<std::string>());
        if (index.is_array())
          for (const auto& name : index)
            if (name.is_string()) names.push_back(name.get<std::string>());
        // Comparing the counts catches entries that were skipped for not being text: ["id", 3]
        // collects one name from two entries and is refused. An empty list, or an index that is
        // neither text nor a list, fails for having no names.
        if (names.empty() || (index.is_array() && names.size() != index.size()))
          return invalid(path, "has an index that is not a name or a list of names");
        entity.indexed(std::move(names));
      }
    }
    if (auto relationships = description.find("relationships");
        relationships != description.end() && relationships->is_array()) {
      for (const auto& relationship : *relationships) {
        if (!relationship.is_object()) return invalid(path, "has a relationship that is not described");
        const std::string name = textOf(relationship, "name");
        const std::string destination = textOf(relationship, "destination");
        const std::string inverse = textOf(relationship, "inverse");
        // Cascade has to be asked for by its exact name. A missing or different rule becomes
        // nullify, so a misspelt "cascade" is accepted without an error.
        const DeleteRule rule =
            textOf(relationship, "deleteRule") == "cascade" ? DeleteRule::cascade : DeleteRule::nullify;
        // Without a "toMany" that is the boolean true, the relationship is to one object.
        if (flagOf(relationship, "toMany"))
          entity.toMany(name, destination, inverse, rule);
        else
          entity.toOne(name, destination, inverse, rule);
      }
    }
  }
  // Validation waits until all entities are added, since a relationship refers to its destination
  // by name and that entity may be described later in the file.
  if (auto error = model->validate()) return *error;
  return std::shared_ptr<const Model>(std::move(model));
}

}  // namespace vorn
