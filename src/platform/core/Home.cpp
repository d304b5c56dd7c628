#include "platform/core/Home.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cerrno>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <dirent.h>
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

constexpr mode_t kPrivateFolder = 0700;
constexpr mode_t kPrivateFile = 0600;
constexpr mode_t kOthersBits = 0077;

// A folder of the home's layout: made private, and made private again when an earlier build
// left it open to others.
std::filesystem::path ensure(const std::filesystem::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    if ((st.st_mode & kOthersBits) != 0) ::chmod(p.c_str(), st.st_mode & kPrivateFolder);
    return p;
  }
  createPrivateFolders(p);
  return p;
}
}  // namespace

void Home::setRoot(const std::filesystem::path& root) {
  std::lock_guard lock(gHomeMutex);
  rootSlot() = std::filesystem::absolute(root);
}

std::filesystem::path Home::root() {
  std::lock_guard lock(gHomeMutex);
  createPrivateFolders(rootSlot());
  return rootSlot();
}

std::filesystem::path Home::rootPath() {
  std::lock_guard lock(gHomeMutex);
  return rootSlot();
}

std::filesystem::path Home::documents() { return ensure(root() / "Documents"); }
std::filesystem::path Home::library() { return ensure(root() / "Library"); }
std::filesystem::path Home::caches() { return ensure(library() / "Caches"); }
std::filesystem::path Home::preferences() { return ensure(library() / "Preferences"); }
std::filesystem::path Home::tmp() { return ensure(root() / "tmp"); }

bool createPrivateFolders(const std::filesystem::path& folder) {
  std::error_code ec;
  if (folder.empty() || std::filesystem::is_directory(folder, ec)) return !folder.empty();
  // "a/b/" names the folder "a/b".
  if (!folder.has_filename() && folder.has_parent_path() && folder.parent_path() != folder)
    return createPrivateFolders(folder.parent_path());
  const auto parent = folder.parent_path();
  if (!parent.empty() && parent != folder && !createPrivateFolders(parent)) return false;
  if (::mkdir(folder.c_str(), kPrivateFolder) == 0) {
    ::chmod(folder.c_str(), kPrivateFolder);  // the umask may have taken the owner's bits too
    return true;
  }
  return errno == EEXIST && std::filesystem::is_directory(folder, ec);
}

bool makePrivateFile(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, kPrivateFile);
  if (fd >= 0) {
    const bool ok = ::fchmod(fd, kPrivateFile) == 0;
    return ::close(fd) == 0 && ok;
  }
  if (errno != EEXIST) return false;
  fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (ok && (st.st_mode & kOthersBits) != 0) ok = ::fchmod(fd, st.st_mode & 0700) == 0;
  return ::close(fd) == 0 && ok;
}

namespace {

constexpr std::string_view kTemporaryMark = ".tmp";

// The temporary a write of process `pid` makes for `path` (see temporaryOf).
std::filesystem::path temporaryOf(const std::filesystem::path& path, long pid, unsigned number) {
  auto temp = path;
  temp += std::string(kTemporaryMark) + std::to_string(pid) + "-" + std::to_string(number);
  return temp;
}

bool allDigits(std::string_view text) {
  return !text.empty() && text.size() <= 18 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The name of the file whose write a file name is the temporary of ("<name>.tmp<pid>-<n>"), or
// none when it is no such name.
std::optional<std::string_view> temporaryTarget(std::string_view name) {
  const auto mark = name.rfind(kTemporaryMark);
  if (mark == std::string_view::npos || mark == 0) return std::nullopt;
  const std::string_view rest = name.substr(mark + kTemporaryMark.size());
  const auto dash = rest.find('-');
  if (dash == std::string_view::npos || !allDigits(rest.substr(0, dash)) || !allDigits(rest.substr(dash + 1)))
    return std::nullopt;
  return name.substr(0, mark);
}

// A name is passed over when a file has it, never more often than this: a folder that refuses
// every new file fails the write.
constexpr int kMostTemporaryNames = 4096;

}  // namespace

bool writeFileAtomically(const std::filesystem::path& path, const std::string& bytes, int mode) {
  static std::atomic<unsigned> counter{0};
  std::error_code ec;
  if (path.has_parent_path()) createPrivateFolders(path.parent_path());
  const mode_t perms = static_cast<mode_t>(mode) & 07777;
  std::filesystem::path temp;
  int fd = -1;
  for (int tries = 0; fd < 0 && tries < kMostTemporaryNames; ++tries) {
    temp = temporaryOf(path, static_cast<long>(::getpid()), counter++);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_TRUNC | O_CLOEXEC, perms & kPrivateFile);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  // The umask may only take bits away; the mode must hold exactly.
  bool ok = ::fchmod(fd, perms) == 0;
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

namespace {

// A folder opened for reading its entries, reached without following a link: from the home's root
// when it lies in the home, else from the folder above it. -1 when a step of the way is a link, is
// no folder, or climbs out.
int openFolderWithoutLinks(const std::filesystem::path& folder) {
  std::error_code ec;
  const auto wanted = std::filesystem::absolute(folder, ec).lexically_normal();
  if (ec) return -1;
  const auto root = Home::rootPath().lexically_normal();
  std::filesystem::path from = wanted.parent_path();
  std::filesystem::path way = wanted.filename();
  if (way.empty()) {  // "a/b/": the folder "a/b"
    way = from.filename();
    from = from.parent_path();
  }
  const auto inHome = wanted.lexically_relative(root);
  if (!inHome.empty() && *inHome.begin() != "..") {
    from = root;
    way = inHome;
  }
  int fd = ::open(from.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (const auto& step : way) {
    if (fd < 0) break;
    const std::string name = step.string();
    if (name.empty() || name == ".") continue;
    const int next =
        name == ".." ? -1 : ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    ::close(fd);
    fd = next;
  }
  return fd;
}

}  // namespace

std::size_t removeLeftoverTemporaries(std::span<const WrittenFolder> folders) {
  std::size_t removed = 0;
  for (const auto& written : folders) {
    const int fd = openFolderWithoutLinks(written.folder);
    if (fd < 0) continue;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
      ::close(fd);
      continue;
    }
    // The names first, then the removals: a folder changed while it is read may skip entries.
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
      const std::string_view name = entry->d_name;
      const auto target = temporaryTarget(name);
      const bool ours = (target && written.writes && written.writes(*target)) ||
                        (written.leftovers && written.leftovers(name));
      if (ours) names.emplace_back(name);
    }
    for (const auto& name : names) {
      struct stat st {};
      // Relative to the folder opened: neither a link in its place nor one on the way is followed.
      if (::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
      if (::unlinkat(::dirfd(dir), name.c_str(), 0) == 0) ++removed;
    }
    ::closedir(dir);
  }
  return removed;
}

namespace {

constexpr std::string_view kSetAsideMark = ".unreadable-";
constexpr std::string_view kTakeOverNote = "-takeover";
// What a database keeps beside its file, moved and removed with it.
constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm", "-damaged"};

// Whether a name is one setAsideUnreadable gives `file` ("<name>.unreadable-<seconds>" or
// "<seconds>-<n>"), not a journal, a log or a mark beside one.
bool isSetAsideName(const std::filesystem::path& file, std::string_view name) {
  const std::string prefix = file.filename().string() + std::string(kSetAsideMark);
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
  const std::string_view rest = name.substr(prefix.size());
  const auto dash = rest.find('-');
  return allDigits(rest.substr(0, dash)) && (dash == std::string_view::npos || allDigits(rest.substr(dash + 1)));
}

std::filesystem::path withSuffix(const std::filesystem::path& file, std::string_view suffix) {
  auto path = file;
  path += std::string(suffix);
  return path;
}

// A name for `file` set aside now that no file has.
std::filesystem::path freeSetAsideName(const std::filesystem::path& file) {
  std::error_code ec;
  const auto stamp = std::to_string(static_cast<long long>(std::floor(Date::now().timeIntervalSince1970())));
  auto aside = withSuffix(file, std::string(kSetAsideMark) + stamp);
  // An earlier file set aside in the same second keeps its place.
  for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n)
    aside = withSuffix(file, std::string(kSetAsideMark) + stamp + "-" + std::to_string(n));
  return aside;
}

bool moveAside(const std::filesystem::path& file, const std::filesystem::path& aside) {
  std::error_code ec;
  std::filesystem::rename(file, aside, ec);
  if (ec) return false;
  for (const char* companion : kCompanions) {
    const auto from = withSuffix(file, companion);
    if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, withSuffix(aside, companion), ec);
  }
  return true;
}

}  // namespace

std::optional<std::filesystem::path> setAsideUnreadable(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  const auto aside = freeSetAsideName(file);
  if (!moveAside(file, aside)) return std::nullopt;
  return aside;
}

std::optional<std::filesystem::path> setAsideForTakeOver(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  const auto aside = freeSetAsideName(file);
  // The note before the move: a start that ends between the two leaves a note of a file that was
  // never moved, which names nothing to take over.
  if (!writeFileAtomically(withSuffix(file, kTakeOverNote), aside.filename().string())) return std::nullopt;
  if (!moveAside(file, aside)) {
    removeTakeOverNote(file);
    return std::nullopt;
  }
  return aside;
}

std::optional<std::filesystem::path> notedForTakeOver(const std::filesystem::path& file) {
  std::string name;
  if (!readFile(withSuffix(file, kTakeOverNote), name)) return std::nullopt;
  if (!isSetAsideName(file, name)) {
    removeTakeOverNote(file);
    return std::nullopt;
  }
  return file.parent_path() / name;
}

void removeTakeOverNote(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::remove(withSuffix(file, kTakeOverNote), ec);
}

void removeSetAside(const std::filesystem::path& aside) {
  std::error_code ec;
  // The companions first: a journal left without its file would be nobody's.
  for (const char* companion : kCompanions) std::filesystem::remove(withSuffix(aside, companion), ec);
  std::filesystem::remove(aside, ec);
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
