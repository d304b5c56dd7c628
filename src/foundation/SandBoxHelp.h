#pragma once

#include <filesystem>

namespace vorn {

// The app's folders under its home folder.
class SandBoxHelp {
 public:
  static std::filesystem::path homePath();
  static std::filesystem::path appPath();      // the user's applications folder: <home>/Applications
  static std::filesystem::path docPath();      // Documents
  static std::filesystem::path libPrefPath();  // Library/Preference
  static std::filesystem::path libCachePath(); // Library/Caches
  static std::filesystem::path tmpPath();      // tmp
  // When nothing exists at the path: creates it as a folder, with missing parents, and says
  // whether that worked. When something exists there: false.
  static bool hasLive(const std::filesystem::path& path);
};

}  // namespace vorn
