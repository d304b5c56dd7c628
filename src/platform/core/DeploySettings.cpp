/*
 * Answers lookups by dotted path in the JSON settings read from the bundle when the object is
 * made, with overrides taking precedence. The other readers go through value(), so overrides reach
 * them too. The mutex is there for the overrides, which can change at any time.
 */
#include "platform/core/DeploySettings.h"

#include <nlohmann/json.hpp>

#include "platform/core/Bundle.h"
#include "platform/core/Json.h"
#include "platform/core/Reset.h"

namespace platform {

std::shared_ptr<DeploySettings> DeploySettings::shared() { return sharedInstance<DeploySettings>(); }

DeploySettings::DeploySettings() : settings_(nlohmann::json::object()) {
  auto bytes = Bundle::main()->contentsOfResource("deploy", "json");
  // Without a readable JSON object the settings stay empty and `loaded_` is not set.
  if (!bytes) return;
  auto j = parseJson(*bytes);
  if (!j || !j->is_object()) return;
  settings_ = Value(std::move(*j));
  loaded_ = true;
}

Value DeploySettings::value(const std::string& path) const {
  std::lock_guard lock(mutex_);
  // Overrides match the whole path: one for "a" does not change "a.b".
  if (auto it = overrides_.find(path); it != overrides_.end()) return it->second;
  const nlohmann::json* node = &settings_.json();
  std::size_t start = 0;
  // Goes down one level per part: "a.b" finds a, then b inside it. A part that is absent, or a
  // parent that is no object, gives nil.
  while (start <= path.size()) {
    const std::size_t dot = path.find('.', start);
    const std::string key = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (!node->is_object()) return Value();
    auto it = node->find(key);
    if (it == node->end()) return Value();
    node = &*it;
    if (dot == std::string::npos) return Value(*node);
    start = dot + 1;
  }
  return Value();
}

std::string DeploySettings::string(const std::string& path) const { return value(path).stringValue(); }

// An override holding nil makes a setting count as absent even if the file has it.
bool DeploySettings::contains(const std::string& path) const { return !value(path).isNil(); }

void DeploySettings::setOverride(const std::string& path, const Value& value) {
  std::lock_guard lock(mutex_);
  overrides_[path] = value;
}

void DeploySettings::removeOverride(const std::string& path) {
  std::lock_guard lock(mutex_);
  overrides_.erase(path);
}

void DeploySettings::clearOverrides() {
  std::lock_guard lock(mutex_);
  overrides_.clear();
}

}  // namespace platform
