#pragma once

#include <filesystem>
#include <string>

namespace platform {

// The app's home folder, laid out as the phone lays out an app's sandbox. Every folder is
// created on first use.
class Home {
 public:
  static void setRoot(const std::filesystem::path& root);
  static std::filesystem::path root();
  static std::filesystem::path documents();    // Documents/
  static std::filesystem::path library();      // Library/
  static std::filesystem::path caches();       // Library/Caches/
  static std::filesystem::path preferences();  // Library/Preferences/
  static std::filesystem::path tmp();          // tmp/
};

// Writes bytes to a file atomically (temporary file, flushed, then renamed over the file), so a
// reader sees the old or the new content, never a part. `mode` gives the new file's permission
// bits (a secret store passes 0600); by default 0666 less the umask. False on failure.
bool writeFileAtomically(const std::filesystem::path& path, const std::string& bytes, int mode = -1);
// The file's bytes, or nothing when it cannot be read.
bool readFile(const std::filesystem::path& path, std::string& bytes);

}  // namespace platform
