#pragma once

#include <filesystem>
#include <string>

namespace vorn::cli {

// The app's home folder as vorn prepares it before the app starts.
class HomeFolder {
 public:
  // The file whose lock says that a run of vorn uses the home folder.
  static std::filesystem::path lockFile(const std::filesystem::path& home);
  // Takes the home folder for this run, making it when it is missing: one run at a time, since
  // two apps and two local marketplaces on one state file would lose each other's changes. The
  // lock holds until the process ends (however it ends). False, with the reason (naming the run
  // that holds it), when another run has it or the folder cannot be made.
  static bool lock(const std::filesystem::path& home, std::string& error);
  // Empties the folder for a fresh start: what the app stores and the local marketplace's state.
  // It removes only what vorn and the app make there (Documents, Library, tmp, Applications,
  // the marketplace's state file, TLS folder and earlier origins, the last run's clock), so a
  // folder given by mistake is refused, not emptied: false, with the reason, then. A damaged state
  // file the marketplace set aside is kept.
  static bool empty(const std::filesystem::path& home, std::string& error);
  // Makes the folder and the phone's folders in it (Documents, Library/Caches,
  // Library/Preferences, tmp) when they are missing, and checks that files can be written in
  // each; false, with the reason, otherwise.
  static bool makeWritable(const std::filesystem::path& home, std::string& error);
};

}  // namespace vorn::cli
