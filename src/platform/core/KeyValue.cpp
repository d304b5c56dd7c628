/*
 * Fills C++ records from JSON dictionaries and exports them back, through a table of named
 * properties that each class supplies. Incoming values reach a field through its property's
 * setter, which for plain members calls the assign overload for the field's type; the way out runs
 * through the getter and toJson, whose false result means there is nothing to export. The table
 * holds its properties in a list in declaration order, plus an index from name to list position,
 * and the two must stay in step.
 */
#include "platform/core/KeyValue.h"

#include <nlohmann/json.hpp>

namespace platform {
namespace kvc {

void assign(Value& dst, const Value& v) { dst = v; }
void assign(std::string& dst, const Value& v) { dst = v.stringValue(); }
void assign(int& dst, const Value& v) { dst = static_cast<int>(v.intValue()); }
void assign(long& dst, const Value& v) { dst = static_cast<long>(v.intValue()); }
void assign(long long& dst, const Value& v) { dst = v.intValue(); }
void assign(double& dst, const Value& v) { dst = v.doubleValue(); }
void assign(bool& dst, const Value& v) { dst = v.boolValue(); }
// Nil and JSON null both empty the optional, so a null in a later dictionary clears what an
// earlier one set.
void assign(std::optional<std::string>& dst, const Value& v) {
  if (v.isNilOrNull()) dst.reset();
  else dst = v.stringValue();
}
void assign(std::optional<int>& dst, const Value& v) {
  if (v.isNilOrNull()) dst.reset();
  else dst = static_cast<int>(v.intValue());
}
void assign(std::optional<long long>& dst, const Value& v) {
  if (v.isNilOrNull()) dst.reset();
  else dst = v.intValue();
}
void assign(std::optional<double>& dst, const Value& v) {
  if (v.isNilOrNull()) dst.reset();
  else dst = v.doubleValue();
}
void assign(std::optional<bool>& dst, const Value& v) {
  if (v.isNilOrNull()) dst.reset();
  else dst = v.boolValue();
}
void assign(std::optional<Date>& dst, const Value& v) {
  // Stricter than the optional numbers above: anything but a number, a text of digits included,
  // clears the date.
  if (v.isNumber()) dst = Date{v.doubleValue()};
  else dst.reset();
}
void assign(std::vector<std::string>& dst, const Value& v) {
  // Cleared before the type check, so a value that is not an array leaves an empty list, not the
  // old one.
  dst.clear();
  if (!v.isArray()) return;
  const std::size_t count = v.count();
  dst.reserve(count);
  for (std::size_t i = 0; i < count; ++i) dst.push_back(v[i].stringValue());
}

bool toJson(const Value& src, nlohmann::json& out) {
  if (src.isNil()) return false;
  out = src.json();
  return true;
}
bool toJson(const std::string& src, nlohmann::json& out) { out = src; return true; }
bool toJson(int src, nlohmann::json& out) { out = src; return true; }
bool toJson(long src, nlohmann::json& out) { out = src; return true; }
bool toJson(long long src, nlohmann::json& out) { out = src; return true; }
bool toJson(double src, nlohmann::json& out) { out = src; return true; }
bool toJson(bool src, nlohmann::json& out) { out = src; return true; }
template <class T>
static bool optionalToJson(const std::optional<T>& src, nlohmann::json& out) {
  // An empty optional returns before out is touched; callers must go by the result, not by out.
  if (!src) return false;
  out = *src;
  return true;
}
bool toJson(const std::optional<std::string>& src, nlohmann::json& out) { return optionalToJson(src, out); }
bool toJson(const std::optional<int>& src, nlohmann::json& out) { return optionalToJson(src, out); }
bool toJson(const std::optional<long long>& src, nlohmann::json& out) { return optionalToJson(src, out); }
bool toJson(const std::optional<double>& src, nlohmann::json& out) { return optionalToJson(src, out); }
bool toJson(const std::optional<bool>& src, nlohmann::json& out) { return optionalToJson(src, out); }
bool toJson(const std::optional<Date>& src, nlohmann::json& out) {
  if (!src) return false;
  out = src->seconds;
  return true;
}
bool toJson(const std::vector<std::string>& src, nlohmann::json& out) {
  out = src;
  return true;
}

}  // namespace kvc

const PropertyTable::Property* PropertyTable::find(std::string_view name) const {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : &list_[it->second];
}

std::vector<std::string> PropertyTable::names() const {
  std::vector<std::string> out;
  for (const auto& p : list_) out.push_back(p.name);
  return out;
}

// A known name is replaced in its old slot, so the index stays right and the order holds: after Id
// and Name, adding Id again rewrites slot 0 and names() still gives Id, Name.
void PropertyTable::addProperty(Property p) {
  auto it = index_.find(p.name);
  if (it != index_.end()) {
    list_[it->second] = std::move(p);  // a subclass redeclares a property
    return;
  }
  // The size before the push is the new entry's position, and the name must be read before p is
  // moved from.
  index_[p.name] = list_.size();
  list_.push_back(std::move(p));
}

// Entries of the base replace those of the same name already here, so inherit before adding a
// class's own properties.
void PropertyTable::inheritFrom(const PropertyTable& base) {
  for (const auto& p : base.list_) addProperty(p);
}

void KeyValueCoding::setValueForKey(const nlohmann::json& value, const std::string& key) {
  if (const auto* p = propertyTable().find(key)) p->set(this, Value(value));
  else setValueForUndefinedKey(value, key);
}

void KeyValueCoding::setValueForKey(const Value& value, const std::string& key) {
  if (const auto* p = propertyTable().find(key)) p->set(this, value);
  else setValueForUndefinedKey(value, key);
}

void KeyValueCoding::setValuesForKeysWithDictionary(const nlohmann::json& dict) {
  if (!dict.is_object()) return;
  setValuesForKeysWithDictionary(Value(dict));
}

void KeyValueCoding::setValuesForKeysWithDictionary(const Value& dict) {
  const PropertyTable& table = propertyTable();
  // Both keep their keys in order: one walk along both instead of a search per key.
  auto property = table.index_.begin();
  const auto end = table.index_.end();
  // With properties A, C, D and keys B, C: B moves the walk to C and is undefined, then C matches.
  // The walk never goes back, so both sides must use the same byte order.
  dict.forEachEntry([&](const std::string& key, const Value& value) {
    while (property != end && std::string_view(property->first) < std::string_view(key)) ++property;
    if (property != end && property->first == key) table.list_[property->second].set(this, value);
    else setValueForUndefinedKey(value, key);
  });
}

Value KeyValueCoding::valueForKey(const std::string& key) const {
  const auto* p = propertyTable().find(key);
  if (!p) return Value();
  nlohmann::json out;
  if (!p->get(this, out)) return Value();
  return Value(std::move(out));
}

nlohmann::json KeyValueCoding::toDictionary() const {
  // Starts as an object so that a record with nothing to export gives {} and not null.
  nlohmann::json dict = nlohmann::json::object();
  for (const auto& p : propertyTable().properties()) {
    nlohmann::json out;
    if (p.get(this, out)) dict[p.name] = std::move(out);
  }
  return dict;
}

Value KeyValueCoding::dictionaryValue() const { return Value(toDictionary()); }

}  // namespace platform
