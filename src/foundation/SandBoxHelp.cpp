/*
 * Builds the folder paths from the platform's home without creating them; hasLive() is the one
 * method that touches the disk.
 */
#include "foundation/SandBoxHelp.h"

#include "platform/core/Home.h"

namespace vorn {

std::filesystem::path SandBoxHelp::homePath() { return platform::Home::root(); }
std::filesystem::path SandBoxHelp::appPath() { return platform::Home::root() / "Applications"; }
std::filesystem::path SandBoxHelp::docPath() { return platform::Home::documents(); }
std::filesystem::path SandBoxHelp::libPrefPath() { return platform::Home::library() / "Preference"; }
std::filesystem::path SandBoxHelp::libCachePath() { return platform::Home::library() / "Caches"; }
std::filesystem::path SandBoxHelp::tmpPath() { return platform::Home::root() / "tmp"; }

bool SandBoxHelp::hasLive(const std::filesystem::path& path) {
  std::error_code ec;
  // symlink_status does not follow a link, so a link whose target is gone still counts as
  // existing.
  if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return false;
  // A missing path may be reported as an error too.
  if (ec && ec != std::errc::no_such_file_or_directory) return false;
  return platform::createPrivateFolders(path);
}

}  // namespace vorn
