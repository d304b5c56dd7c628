#include "vorn/HomeFolder.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include <unistd.h>

#include "platform/core/Home.h"
#include "vorn/LocalMarketplace.h"

namespace vorn::cli {

namespace {

// A damaged state file the marketplace set aside (with SQLite's files beside it): kept for the
// user, also by a fresh start.
bool keptAside(const std::filesystem::path& entry, const std::filesystem::path& home) {
  const std::string prefix = marketplaceStateFile(home).filename().string() + ".unreadable-";
  return entry.filename().string().rfind(prefix, 0) == 0;
}

bool madeByVorn(const std::filesystem::path& entry, const std::filesystem::path& home) {
  static const std::array<const char*, 4> kFolders = {"Documents", "Library", "tmp", "Applications"};
  const std::string name = entry.filename().string();
  for (const char* folder : kFolders)
    if (name == folder) return true;
  if (name == marketplaceCertificateFolder(home).filename().string()) return true;
  // The state file and SQLite's files beside it.
  const std::string state = marketplaceStateFile(home).filename().string();
  return name == state || name == state + "-journal" || name == state + "-wal" || name == state + "-shm";
}

}  // namespace

bool HomeFolder::empty(const std::filesystem::path& home, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::exists(home, ec)) return true;
  if (!std::filesystem::is_directory(home, ec)) {
    error = home.string() + " is not a folder";
    return false;
  }
  std::vector<std::filesystem::path> entries;
  for (const auto& entry : std::filesystem::directory_iterator(home, ec)) {
    if (keptAside(entry.path(), home)) continue;
    if (!madeByVorn(entry.path(), home)) {
      error = "--fresh empties only a home folder of vorn, and " + home.string() + " holds " +
              entry.path().filename().string() + ", which vorn does not make (remove it by hand, or give another --home)";
      return false;
    }
    entries.push_back(entry.path());
  }
  if (ec) {
    error = "cannot read the folder " + home.string() + ": " + ec.message();
    return false;
  }
  for (const auto& entry : entries) {
    std::filesystem::remove_all(entry, ec);
    if (ec) {
      error = "cannot remove " + entry.string() + ": " + ec.message();
      return false;
    }
  }
  return true;
}

bool HomeFolder::makeWritable(const std::filesystem::path& home, std::string& error) {
  std::error_code ec;
  if (!platform::createPrivateFolders(home)) {
    const bool taken = std::filesystem::exists(home, ec);
    error = "the home folder " + home.string() + " cannot be made: " +
            (taken ? std::string("something else has that name") : std::string(std::strerror(errno)));
    return false;
  }
  const auto probe = home / (".vorn-write-check-" + std::to_string(::getpid()));
  {
    std::ofstream out(probe, std::ios::binary);
    out << "vorn";
    out.flush();
    if (!out) {
      std::filesystem::remove(probe, ec);
      error = "the home folder " + home.string() + " cannot be written";
      return false;
    }
  }
  std::filesystem::remove(probe, ec);
  return true;
}

}  // namespace vorn::cli
