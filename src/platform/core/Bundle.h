#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Value.h"

namespace platform {

// The app's main bundle: the resources/ folder. Its place is, in order of precedence, the one
// given to setResourcesPath(), the environment variable VORN_RESOURCES, or the folder the
// build was made from. Info.plist in it gives the bundle's identity and version.
// Main thread only.
class Bundle {
 public:
  static std::shared_ptr<Bundle> main();
  // Moves the main bundle (tests, a packaged install); an empty path goes back to the default.
  static void setResourcesPath(const std::filesystem::path& path);

  explicit Bundle(std::filesystem::path root);

  const std::filesystem::path& bundlePath() const { return root_; }
  const std::filesystem::path& resourcePath() const { return root_; }
  // The resource file "name.type" (or "name" when type is empty); none when it is not there.
  std::optional<std::filesystem::path> pathForResource(const std::string& name, const std::string& type) const;
  // The resource's bytes; none when it is missing or unreadable.
  std::optional<std::string> contentsOfResource(const std::string& name, const std::string& type) const;

  // Info.plist as a dictionary (an empty dictionary when it is missing or unreadable).
  const Value& infoDictionary() const;
  Value objectForInfoDictionaryKey(const std::string& key) const;
  std::string bundleIdentifier() const;   // CFBundleIdentifier
  std::string shortVersionString() const;  // CFBundleShortVersionString
  std::string bundleVersion() const;       // CFBundleVersion

  // The text for `key` in the strings table "<table>.strings" ("Localizable" when empty): the
  // platform's text format ("key" = "value"; with /* */ and // comments) or a property list
  // dictionary. A key the table lacks gives `value`, or the key itself when value is empty.
  std::string localizedString(const std::string& key, const std::string& value = "",
                              const std::string& table = "") const;

 private:
  std::filesystem::path root_;
  mutable std::optional<Value> info_;
  mutable std::map<std::string, std::map<std::string, std::string>> tables_;
};

}  // namespace platform
