#pragma once

#include <filesystem>
#include <optional>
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
// Moves a file the app cannot use (damaged, or made by something else) out of the way, with the
// journal and logs a database keeps beside it, as "<name>.unreadable-<seconds of the app's
// clock>" (then "-1", "-2"… when that name is taken), so that a fresh one can start in its place
// and nothing of the old one is deleted.
// Anything but a plain file is left alone. Where it went, or none when it was not moved.
std::optional<std::filesystem::path> setAsideUnreadable(const std::filesystem::path& file);
// The file's bytes, or nothing when it cannot be read.
bool readFile(const std::filesystem::path& path, std::string& bytes);

}  // namespace platform
