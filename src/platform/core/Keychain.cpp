#include "platform/core/Keychain.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

#include "platform/core/FileStamp.h"
#include "platform/core/Home.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/core/Text.h"
#include "platform/crypto/Crypto.h"

namespace platform {

namespace {

constexpr int kOwnerOnly = 0600;
constexpr std::size_t kKeyLength = 32;
constexpr std::string_view kMagic = "VKC1";  // the items file's format, bound to its cipher text too
constexpr const char* kKeyFile = "keychain.key";
constexpr std::string_view kKeyMakersMark = ".new-";  // "keychain.key.new-<process id>"

std::filesystem::path folder() { return Home::library() / "Keychain"; }
std::filesystem::path clearTextPath() { return folder() / "keychain.json"; }

bool makeFolder() {
  if (!createPrivateFolders(folder())) return false;
  // Private even when an earlier build made it open.
  std::error_code ec;
  std::filesystem::permissions(folder(), std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                               ec);
  return !ec;
}

std::optional<std::string> readKey() {
  std::string key;
  if (!readFile(Keychain::keyPath(), key) || key.size() != kKeyLength) return std::nullopt;
  return key;
}

// A file the items cannot be read from is moved aside and named in the log, never written over.
void setAside(const std::filesystem::path& file, const std::string& what) {
  if (auto aside = setAsideUnreadable(file)) logError(what + ": set aside as " + aside->filename().string());
}

// The device key, made when there is none yet. A file in its place that holds no key (another
// length, or unreadable: a crash between creating and writing it leaves an empty one) could
// never seal an item, so it is set aside rather than left to fail every later save. A new key is
// written whole to a temporary file and then linked into place, which fails when a key is there
// already: a second maker reads the first one's key rather than replacing it, and a crash leaves
// no half-written key.
std::optional<std::string> deviceKey() {
  if (auto key = readKey()) return key;
  if (!makeFolder()) return std::nullopt;
  const auto path = Keychain::keyPath();
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
    setAside(path, "the keychain's key is not a key");
  auto fresh = crypto::randomBytes(kKeyLength);
  if (!fresh) return std::nullopt;
  auto temp = path;
  temp += std::string(kKeyMakersMark) + std::to_string(::getpid());
  std::filesystem::remove(temp, ec);  // left by a crash of an earlier run
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kOwnerOnly);
  if (fd < 0) return std::nullopt;
  bool ok = ::fchmod(fd, kOwnerOnly) == 0;  // the umask may only take bits away
  ok = ok && ::write(fd, fresh->data(), fresh->size()) == static_cast<ssize_t>(kKeyLength) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  const bool placed = ok && ::link(temp.c_str(), path.c_str()) == 0;
  std::filesystem::remove(temp, ec);
  if (placed) return fresh;
  return ok ? readKey() : std::nullopt;
}

struct Items {
  Json items = Json::object();
  bool fromClearText = false;  // read from an earlier build's clear file, not sealed yet
};

Items load() {
  Items loaded;
  std::string bytes;
  if (readFile(Keychain::storePath(), bytes)) {
    const auto key = readKey();
    std::optional<std::string> plain;
    if (key && bytes.compare(0, kMagic.size(), kMagic) == 0)
      plain = crypto::unseal(std::string_view(bytes).substr(kMagic.size()), *key, kMagic);
    auto items = plain ? parseJson(*plain) : std::nullopt;
    if (items && items->is_object())
      loaded.items = std::move(*items);
    else
      setAside(Keychain::storePath(), "the keychain does not open under its key");
    return loaded;
  }
  if (readFile(clearTextPath(), bytes)) {
    auto items = parseJson(bytes);
    if (items && items->is_object()) {
      loaded.items = std::move(*items);
      loaded.fromClearText = true;
    } else {
      setAside(clearTextPath(), "the keychain of an earlier build cannot be read");
    }
  }
  return loaded;
}

bool store(const Items& loaded) {
  const auto key = deviceKey();
  if (!key) return false;
  auto sealed = crypto::seal(jsonText(loaded.items), *key, kMagic);
  if (!sealed) return false;
  if (!makeFolder() || !writeFileAtomically(Keychain::storePath(), std::string(kMagic) + *sealed, kOwnerOnly))
    return false;
  std::error_code ec;
  std::filesystem::remove(clearTextPath(), ec);  // sealed now: the clear copy must not stay
  return true;
}

// What the files were when the items were last read or written.
struct Snapshot {
  std::filesystem::path folder;
  FileStamp store, key, clear;  // `clear` only counts while there is no items file

  static Snapshot now() {
    Snapshot s;
    // Looked at for every item read: the folder is not made here (no call to make it per read).
    s.folder = Home::rootPath() / "Library" / "Keychain";
    s.store = FileStamp::of(s.folder / "keychain.sealed");
    s.key = FileStamp::of(s.folder / kKeyFile);
    if (!s.store.exists) s.clear = FileStamp::of(s.folder / "keychain.json");
    return s;
  }
  bool operator==(const Snapshot& o) const = default;
};

// The items as last read or written, so that a start opens the keychain once rather than at
// every call. Checked against the files at each call: a file changed under the app is read again.
struct Cache {
  std::optional<Snapshot> snapshot;
  Items items;
  std::size_t reads = 0;
  std::size_t writes = 0;
};

std::shared_ptr<Cache> cache() { return sharedInstance<Cache>(); }

// The items, read from the files only when they changed since the cache was filled.
Items& current(Cache& c) {
  Snapshot now = Snapshot::now();
  if (c.snapshot && *c.snapshot == now) return c.items;
  c.items = load();
  ++c.reads;
  c.snapshot = Snapshot::now();  // after load: it may have set a file aside
  return c.items;
}

// Writes the items and, when they reached the files, keeps them as the cache's.
bool storeAndKeep(Cache& c, Items changed) {
  if (!store(changed)) return false;
  ++c.writes;
  changed.fromClearText = false;
  c.items = std::move(changed);
  c.snapshot = Snapshot::now();
  return true;
}

}  // namespace

std::filesystem::path Keychain::storePath() { return folder() / "keychain.sealed"; }
std::filesystem::path Keychain::keyPath() { return folder() / kKeyFile; }

bool Keychain::isKeyMakersLeftover(std::string_view name) {
  const std::string prefix = kKeyFile + std::string(kKeyMakersMark);
  if (name.size() <= prefix.size() || name.size() > prefix.size() + 18 || !name.starts_with(prefix)) return false;
  return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

std::size_t Keychain::readsFromFiles() { return cache()->reads; }
std::size_t Keychain::writesToFiles() { return cache()->writes; }

std::string Keychain::get(const std::string& identifier) {
  auto c = cache();
  Items& items = current(*c);
  if (items.fromClearText) storeAndKeep(*c, items);
  auto it = c->items.items.find(text::sanitizeUtf8(identifier));
  if (it == c->items.items.end() || !it->is_string()) return "";
  return it->get<std::string>();
}

bool Keychain::save(const std::string& identifier, const std::string& value) {
  auto c = cache();
  Items changed = current(*c);
  changed.items[text::sanitizeUtf8(identifier)] = text::sanitizeUtf8(value);
  return storeAndKeep(*c, std::move(changed));
}

bool Keychain::remove(const std::string& identifier) {
  auto c = cache();
  Items changed = current(*c);
  if (changed.items.erase(text::sanitizeUtf8(identifier)) == 0 && !changed.fromClearText) return true;
  return storeAndKeep(*c, std::move(changed));
}

}  // namespace platform
