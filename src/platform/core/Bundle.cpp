#include "platform/core/Bundle.h"

#include <cstdlib>
#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/core/Home.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Reset.h"

#ifndef VORN_RESOURCES_DIR
#define VORN_RESOURCES_DIR "resources"
#endif

namespace platform {

namespace {
struct MainSlot {
  std::mutex mutex;
  std::shared_ptr<Bundle> bundle;
  std::filesystem::path overridePath;
  bool resetRegistered = false;
};

MainSlot& slot() {
  static MainSlot s;
  return s;
}

// Called with the slot locked. resetAll() drops both the bundle and a test's override.
void registerResetLocked(MainSlot& s) {
  if (s.resetRegistered) return;
  s.resetRegistered = true;
  registerReset([] {
    std::shared_ptr<Bundle> dropped;
    std::lock_guard lock(slot().mutex);
    dropped.swap(slot().bundle);
    slot().overridePath.clear();
    slot().resetRegistered = false;
  });
}

std::filesystem::path defaultRootLocked(const MainSlot& s) {
  if (!s.overridePath.empty()) return s.overridePath;
  if (const char* env = std::getenv("VORN_RESOURCES"); env && *env) return std::filesystem::absolute(env);
  return std::filesystem::path(VORN_RESOURCES_DIR);
}
}  // namespace

std::shared_ptr<Bundle> Bundle::main() {
  auto& s = slot();
  std::lock_guard lock(s.mutex);
  if (!s.bundle) {
    s.bundle = std::make_shared<Bundle>(defaultRootLocked(s));
    registerResetLocked(s);
  }
  return s.bundle;
}

void Bundle::setResourcesPath(const std::filesystem::path& path) {
  std::shared_ptr<Bundle> dropped;
  auto& s = slot();
  std::lock_guard lock(s.mutex);
  s.overridePath = path.empty() ? path : std::filesystem::absolute(path);
  dropped.swap(s.bundle);  // the next main() reads the new place
  registerResetLocked(s);
}

Bundle::Bundle(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<std::filesystem::path> Bundle::pathForResource(const std::string& name, const std::string& type) const {
  if (name.empty()) return std::nullopt;
  auto path = root_ / (type.empty() ? name : name + "." + type);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  return path;
}

std::optional<std::string> Bundle::contentsOfResource(const std::string& name, const std::string& type) const {
  auto path = pathForResource(name, type);
  std::string bytes;
  if (!path || !readFile(*path, bytes)) return std::nullopt;
  return bytes;
}

const Value& Bundle::infoDictionary() const {
  if (!info_) {
    Value info = PropertyList::read(root_ / "Info.plist");
    info_ = info.isObject() ? std::move(info) : Value(nlohmann::json::object());
  }
  return *info_;
}

Value Bundle::objectForInfoDictionaryKey(const std::string& key) const { return infoDictionary()[key]; }

std::string Bundle::bundleIdentifier() const { return objectForInfoDictionaryKey("CFBundleIdentifier").stringValue(); }

std::string Bundle::shortVersionString() const {
  return objectForInfoDictionaryKey("CFBundleShortVersionString").stringValue();
}

std::string Bundle::bundleVersion() const { return objectForInfoDictionaryKey("CFBundleVersion").stringValue(); }

}  // namespace platform
