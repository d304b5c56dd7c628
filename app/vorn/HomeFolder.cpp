#include "vorn/HomeFolder.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/core/Home.h"
#include "vorn/EarlierOrigins.h"
#include "vorn/HomeClock.h"
#include "vorn/LocalMarketplace.h"

namespace vorn::cli {

namespace {

constexpr const char* kLockName = "vorn.lock";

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
  if (name == kLockName || name == EarlierOrigins::file(home).filename().string() ||
      name == HomeClock::file(home).filename().string())
    return true;
  // The state file and SQLite's files beside it.
  const std::string state = marketplaceStateFile(home).filename().string();
  return name == state || name == state + "-journal" || name == state + "-wal" || name == state + "-shm";
}

// Whether a file can be made and written in the folder.
bool writable(const std::filesystem::path& folder) {
  const auto probe = folder / (".vorn-write-check-" + std::to_string(::getpid()));
  bool ok = false;
  {
    std::ofstream out(probe, std::ios::binary);
    out << "vorn";
    out.flush();
    ok = static_cast<bool>(out);
  }
  std::error_code ec;
  std::filesystem::remove(probe, ec);
  return ok;
}

// The folder made if it is not there yet; false, with the reason, when it cannot be (`called`:
// how the message names it).
bool makeFolder(const std::filesystem::path& folder, const std::string& called, std::string& error) {
  // The user's alone (0700), whatever the umask.
  if (!platform::createPrivateFolders(folder) || !std::filesystem::is_directory(folder)) {
    const int why = errno;
    std::error_code ec;
    const bool taken = std::filesystem::exists(folder, ec) && !std::filesystem::is_directory(folder, ec);
    error = called + " cannot be made: " + (taken || why == 0 ? std::string("something else has that name") : std::string(std::strerror(why)));
    return false;
  }
  return true;
}

}  // namespace

std::filesystem::path HomeFolder::lockFile(const std::filesystem::path& home) { return home / kLockName; }

bool HomeFolder::lock(const std::filesystem::path& home, std::string& error) {
  if (!makeFolder(home, "the home folder " + home.string(), error)) return false;
  const auto file = lockFile(home);
  // Kept open (and so locked) until the process ends; not handed to the marketplace it starts.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "the home folder " + home.string() + " cannot be written: " + std::strerror(errno);
    return false;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int why = errno;
    std::string holder;
    char buffer[32] = {};
    if (::pread(fd, buffer, sizeof buffer - 1, 0) > 0) holder = buffer;
    while (!holder.empty() && (holder.back() == '\n' || holder.back() == ' ')) holder.pop_back();
    ::close(fd);
    if (why != EWOULDBLOCK) {
      error = "cannot lock the home folder " + home.string() + ": " + std::strerror(why);
      return false;
    }
    error = "the home folder " + home.string() + " is in use by another run of vorn" +
            (holder.empty() ? std::string() : " (process " + holder + ")") +
            "; wait for it to end, or give another --home";
    return false;
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
    // The lock holds all the same; only the message of a second run lacks the process.
  }
  return true;
}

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
    // The lock stays: this run holds it.
    if (entry.path().filename() != kLockName) entries.push_back(entry.path());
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
  if (!makeFolder(home, "the home folder " + home.string(), error)) return false;
  if (!writable(home)) {
    error = "the home folder " + home.string() + " cannot be written";
    return false;
  }
  // The app stores everything in these; one it cannot make would lose what it stores.
  for (const char* sub : {"Documents", "Library/Caches", "Library/Preferences", "tmp"}) {
    const auto folder = home / sub;
    const std::string called = "the home folder's " + std::string(sub) + " (" + folder.string() + ")";
    if (!makeFolder(folder, called, error)) return false;
    if (!writable(folder)) {
      error = called + " cannot be written";
      return false;
    }
  }
  return true;
}

}  // namespace vorn::cli
