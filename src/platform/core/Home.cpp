#include "platform/core/Home.h"

#include <atomic>
#include <cmath>
#include <cerrno>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/Date.h"

namespace platform {

namespace {
std::mutex gHomeMutex;
std::filesystem::path& rootSlot() {
  static std::filesystem::path root = std::filesystem::absolute("vorn-home");
  return root;
}

std::filesystem::path ensure(const std::filesystem::path& p) {
  std::error_code ec;
  std::filesystem::create_directories(p, ec);
  return p;
}
}  // namespace

void Home::setRoot(const std::filesystem::path& root) {
  std::lock_guard lock(gHomeMutex);
  rootSlot() = std::filesystem::absolute(root);
}

std::filesystem::path Home::root() {
  std::lock_guard lock(gHomeMutex);
  return ensure(rootSlot());
}

std::filesystem::path Home::documents() { return ensure(root() / "Documents"); }
std::filesystem::path Home::library() { return ensure(root() / "Library"); }
std::filesystem::path Home::caches() { return ensure(root() / "Library" / "Caches"); }
std::filesystem::path Home::preferences() { return ensure(root() / "Library" / "Preferences"); }
std::filesystem::path Home::tmp() { return ensure(root() / "tmp"); }

bool writeFileAtomically(const std::filesystem::path& path, const std::string& bytes, int mode) {
  static std::atomic<unsigned> counter{0};
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  auto temp = path;
  temp += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  const mode_t perms = mode < 0 ? 0666 : static_cast<mode_t>(mode);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_TRUNC | O_CLOEXEC, perms);
  if (fd < 0) return false;
  bool ok = true;
  // The umask may only take bits away; an explicit mode must hold exactly.
  if (mode >= 0 && ::fchmod(fd, perms) != 0) ok = false;
  std::size_t done = 0;
  while (ok && done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ok = false;
    else done += static_cast<std::size_t>(n);
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (ok) {
    std::filesystem::rename(temp, path, ec);
    ok = !ec;
  }
  if (!ok) std::filesystem::remove(temp, ec);
  return ok;
}

std::optional<std::filesystem::path> setAsideUnreadable(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  const auto stamp = std::to_string(static_cast<long long>(std::floor(Date::now().timeIntervalSince1970())));
  std::filesystem::path aside = file;
  aside += ".unreadable-" + stamp;
  // An earlier file set aside in the same second keeps its place.
  for (int n = 1; std::filesystem::exists(aside, ec); ++n) {
    aside = file;
    aside += ".unreadable-" + stamp + "-" + std::to_string(n);
  }
  std::filesystem::rename(file, aside, ec);
  if (ec) return std::nullopt;
  for (const char* companion : {"-journal", "-wal", "-shm"}) {
    std::filesystem::path from = file, to = aside;
    from += companion;
    to += companion;
    if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, to, ec);
  }
  return aside;
}

bool readFile(const std::filesystem::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  bytes = ss.str();
  return true;
}

}  // namespace platform
