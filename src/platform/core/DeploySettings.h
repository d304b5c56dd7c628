#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/Value.h"

namespace platform {

// The deployment values of resources/deploy.json (server address and paths, signing key,
// outside services' keys, fixed cipher keys), read once from the main bundle. Values are
// looked up by dotted path ("server.baseAddress", "outside.weChatAppId"). Tests may override
// single values; resetAll() drops the overrides. These are secrets: nothing here prints them,
// and callers must not either. Thread-safe: the local marketplace reads it from its own threads.
class DeploySettings {
 public:
  static std::shared_ptr<DeploySettings> shared();

  DeploySettings();

  // The text at the path ("" when missing; a number or bool as its description).
  std::string string(const std::string& path) const;
  // The value at the path (nil when missing).
  Value value(const std::string& path) const;
  bool contains(const std::string& path) const;

  // Replaces the value at the path for this process (tests).
  void setOverride(const std::string& path, const Value& value);
  void removeOverride(const std::string& path);
  void clearOverrides();

  // False when deploy.json was missing or not a JSON object.
  bool loaded() const { return loaded_; }

 private:
  mutable std::mutex mutex_;
  Value settings_;
  std::map<std::string, Value> overrides_;
  bool loaded_ = false;
};

}  // namespace platform
