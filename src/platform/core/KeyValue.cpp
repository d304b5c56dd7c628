#include "platform/core/KeyValue.h"

#include <nlohmann/json.hpp>

namespace platform {
namespace kvc {

void assign(Value& dst, const nlohmann::json& v) { dst = Value(v); }
void assign(std::string& dst, const nlohmann::json& v) { dst = Value(v).stringValue(); }
void assign(int& dst, const nlohmann::json& v) { dst = static_cast<int>(Value(v).intValue()); }
void assign(long& dst, const nlohmann::json& v) { dst = static_cast<long>(Value(v).intValue()); }
void assign(long long& dst, const nlohmann::json& v) { dst = Value(v).intValue(); }
void assign(double& dst, const nlohmann::json& v) { dst = Value(v).doubleValue(); }
void assign(bool& dst, const nlohmann::json& v) { dst = Value(v).boolValue(); }
void assign(std::optional<std::string>& dst, const nlohmann::json& v) {
  if (v.is_null()) dst.reset();
  else dst = Value(v).stringValue();
}
void assign(std::optional<int>& dst, const nlohmann::json& v) {
  if (v.is_null()) dst.reset();
  else dst = static_cast<int>(Value(v).intValue());
}
void assign(std::optional<long long>& dst, const nlohmann::json& v) {
  if (v.is_null()) dst.reset();
  else dst = Value(v).intValue();
}
void assign(std::optional<double>& dst, const nlohmann::json& v) {
  if (v.is_null()) dst.reset();
  else dst = Value(v).doubleValue();
}
void assign(std::optional<bool>& dst, const nlohmann::json& v) {
  if (v.is_null()) dst.reset();
  else dst = Value(v).boolValue();
}
void assign(std::optional<Date>& dst, const nlohmann::json& v) {
  if (v.is_number()) dst = Date{v.get<double>()};
  else dst.reset();
}
void assign(std::vector<std::string>& dst, const nlohmann::json& v) {
  dst.clear();
  if (!v.is_array()) return;
  for (const auto& e : v) dst.push_back(Value(e).stringValue());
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

const PropertyTable::Property* PropertyTable::find(const std::string& name) const {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : &list_[it->second];
}

std::vector<std::string> PropertyTable::names() const {
  std::vector<std::string> out;
  for (const auto& p : list_) out.push_back(p.name);
  return out;
}

void PropertyTable::addProperty(Property p) {
  auto it = index_.find(p.name);
  if (it != index_.end()) {
    list_[it->second] = std::move(p);  // a subclass redeclares a property
    return;
  }
  index_[p.name] = list_.size();
  list_.push_back(std::move(p));
}

void PropertyTable::inheritFrom(const PropertyTable& base) {
  for (const auto& p : base.list_) addProperty(p);
}

void KeyValueCoding::setValueForKey(const nlohmann::json& value, const std::string& key) {
  if (const auto* p = propertyTable().find(key)) p->set(this, value);
  else setValueForUndefinedKey(value, key);
}

void KeyValueCoding::setValuesForKeysWithDictionary(const nlohmann::json& dict) {
  if (!dict.is_object()) return;
  for (auto it = dict.begin(); it != dict.end(); ++it) setValueForKey(it.value(), it.key());
}

void KeyValueCoding::setValuesForKeysWithDictionary(const Value& dict) { setValuesForKeysWithDictionary(dict.json()); }

Value KeyValueCoding::valueForKey(const std::string& key) const {
  const auto* p = propertyTable().find(key);
  if (!p) return Value();
  nlohmann::json out;
  if (!p->get(this, out)) return Value();
  return Value(std::move(out));
}

nlohmann::json KeyValueCoding::toDictionary() const {
  nlohmann::json dict = nlohmann::json::object();
  for (const auto& p : propertyTable().properties()) {
    nlohmann::json out;
    if (p.get(this, out)) dict[p.name] = std::move(out);
  }
  return dict;
}

Value KeyValueCoding::dictionaryValue() const { return Value(toDictionary()); }

}  // namespace platform
