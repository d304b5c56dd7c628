#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Date.h"
#include "platform/core/Value.h"

namespace platform {

// Conversions between a property's C++ type and the JSON value key-value coding hands it.
// A `Value` property keeps the JSON value as it came; typed properties convert the way the
// platform unboxes a value into a scalar or text property (numbers from texts by their
// leading digits, a number into a text property by its description). Declared here, defined
// in KeyValue.cpp, so that headers need only json_fwd. Values come in as views of the
// dictionary being read: a `Value` property shares it, nothing is copied.
namespace kvc {
void assign(Value& dst, const Value& v);
void assign(std::string& dst, const Value& v);
void assign(int& dst, const Value& v);
void assign(long& dst, const Value& v);
void assign(long long& dst, const Value& v);
void assign(double& dst, const Value& v);
void assign(bool& dst, const Value& v);
void assign(std::optional<std::string>& dst, const Value& v);
void assign(std::optional<int>& dst, const Value& v);
void assign(std::optional<long long>& dst, const Value& v);
void assign(std::optional<double>& dst, const Value& v);
void assign(std::optional<bool>& dst, const Value& v);
void assign(std::optional<Date>& dst, const Value& v);  // seconds since 1970
void assign(std::vector<std::string>& dst, const Value& v);

// Each returns false when the value is "nil" (left out of an exported dictionary).
bool toJson(const Value& src, nlohmann::json& out);
bool toJson(const std::string& src, nlohmann::json& out);
bool toJson(int src, nlohmann::json& out);
bool toJson(long src, nlohmann::json& out);
bool toJson(long long src, nlohmann::json& out);
bool toJson(double src, nlohmann::json& out);
bool toJson(bool src, nlohmann::json& out);
bool toJson(const std::optional<std::string>& src, nlohmann::json& out);
bool toJson(const std::optional<int>& src, nlohmann::json& out);
bool toJson(const std::optional<long long>& src, nlohmann::json& out);
bool toJson(const std::optional<double>& src, nlohmann::json& out);
bool toJson(const std::optional<bool>& src, nlohmann::json& out);
bool toJson(const std::optional<Date>& src, nlohmann::json& out);
bool toJson(const std::vector<std::string>& src, nlohmann::json& out);
}  // namespace kvc

class KeyValueCoding;

// One class's properties by name, in declaration order. Built once per class:
//
//   const PropertyTable& DataGameAreaModel::propertyTable() const {
//     static const auto table = PropertyTable::of<DataGameAreaModel>()
//         .inherit(BaseDataModel::staticPropertyTable())
//         .add("Id", &DataGameAreaModel::Id)
//         .add("Name", &DataGameAreaModel::Name);
//     return table;
//   }
class PropertyTable {
 public:
  using Setter = std::function<void(KeyValueCoding* self, const Value& value)>;
  using Getter = std::function<bool(const KeyValueCoding* self, nlohmann::json& out)>;
  struct Property {
    std::string name;
    Setter set;
    Getter get;
  };

  template <class T>
  struct Builder;
  template <class T>
  static Builder<T> of() { return Builder<T>{}; }

  const Property* find(std::string_view name) const;
  const std::vector<Property>& properties() const { return list_; }
  std::vector<std::string> names() const;

  void addProperty(Property p);
  void inheritFrom(const PropertyTable& base);

 private:
  friend class KeyValueCoding;
  std::vector<Property> list_;
  std::map<std::string, std::size_t, std::less<>> index_;  // in key order, as dictionaries keep theirs
};

template <class T>
struct PropertyTable::Builder {
  PropertyTable table;

  template <class M, class C>
  Builder&& add(const std::string& name, M C::*member) && {
    static_assert(std::is_base_of_v<C, T>, "member of another class");
    table.addProperty(Property{
        name,
        [member](KeyValueCoding* self, const Value& v) { kvc::assign(static_cast<T*>(self)->*member, v); },
        [member](const KeyValueCoding* self, nlohmann::json& out) { return kvc::toJson(static_cast<const T*>(self)->*member, out); }});
    return std::move(*this);
  }
  // A property with its own conversion (for a nested record, a date with a format, ...).
  Builder&& add(const std::string& name, std::function<void(T&, const Value&)> set,
                std::function<bool(const T&, nlohmann::json&)> get) && {
    table.addProperty(Property{
        name, [set](KeyValueCoding* self, const Value& v) { set(*static_cast<T*>(self), v); },
        [get](const KeyValueCoding* self, nlohmann::json& out) { return get ? get(*static_cast<const T*>(self), out) : false; }});
    return std::move(*this);
  }
  Builder&& inherit(const PropertyTable& base) && {
    table.inheritFrom(base);
    return std::move(*this);
  }
  operator PropertyTable() && { return std::move(table); }  // NOLINT
};

// Key-value coding over a property table: the base of every record filled from a dictionary.
class KeyValueCoding {
 public:
  virtual ~KeyValueCoding() = default;

  // Sets one key; a key without a property goes to setValueForUndefinedKey.
  void setValueForKey(const nlohmann::json& value, const std::string& key);
  void setValueForKey(const Value& value, const std::string& key);
  // Sets every key of a dictionary (anything else is ignored). A Value dictionary is read in
  // place; a JSON one is copied once.
  void setValuesForKeysWithDictionary(const nlohmann::json& dict);
  void setValuesForKeysWithDictionary(const Value& dict);
  // The property's value (nil when there is no such property or it holds nothing).
  Value valueForKey(const std::string& key) const;
  // Every property that holds a value, by name.
  nlohmann::json toDictionary() const;
  Value dictionaryValue() const;

  virtual const PropertyTable& propertyTable() const = 0;

 protected:
  // The platform's default refuses unknown keys; records ignore them.
  virtual void setValueForUndefinedKey(const Value& value, const std::string& key) {}
};

}  // namespace platform
