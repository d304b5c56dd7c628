#pragma once

#include <filesystem>
#include <string>

namespace vorn::cli {

// The app's home folder as vorn prepares it before the app starts.
class HomeFolder {
 public:
  // Empties the folder for a fresh start: what the app stores and the local marketplace's state.
  // It removes only what vorn and the app make there (Documents, Library, tmp, Applications,
  // the marketplace's state file and TLS folder), so a folder given by mistake is refused, not
  // emptied: false, with the reason, then. A damaged state file the marketplace set aside is kept.
  static bool empty(const std::filesystem::path& home, std::string& error);
  // Makes the folder when it is missing and checks that files can be written in it; false, with
  // the reason, otherwise.
  static bool makeWritable(const std::filesystem::path& home, std::string& error);
};

}  // namespace vorn::cli
