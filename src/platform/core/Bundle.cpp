/*
 * Serves the app's resource files from one root folder, with the property list and the strings
 * tables parsed when first asked for and then kept in the bundle. The shared bundle lives in a
 * slot that main() fills and that setResourcesPath() or a reset empties, so the next main() picks
 * the root again. The slot has a mutex, but the caches inside a bundle have none. Lookups go
 * through pathForResource() and contentsOfResource(), except that of Info.plist, which is read
 * straight from the root.
 */
#include "platform/core/Bundle.h"

#include <cctype>
#include <cstdlib>
#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/core/Home.h"
#include "platform/core/PropertyList.h"
#include "platform/core/Reset.h"
#include "platform/core/Text.h"

#ifndef VORN_RESOURCES_DIR
#define VORN_RESOURCES_DIR "resources"
#endif

namespace platform {

namespace {
// What main(), setResourcesPath() and the reset callback share; its fields are read and written
// with `mutex` held.
struct MainSlot {
  std::mutex mutex;
  std::shared_ptr<Bundle> bundle;
  std::filesystem::path overridePath;
  bool resetRegistered = false;
};

MainSlot& slot() {
  static MainSlot s;
  return s;
}

// Called with the slot locked. resetAll() drops both the bundle and a test's override.
void registerResetLocked(MainSlot& s) {
  // One registration is enough until the callback runs; it clears the flag, so the next main() or
  // setResourcesPath() registers again.
  if (s.resetRegistered) return;
  s.resetRegistered = true;
  registerReset([] {
    // Declared before the lock, so it is destroyed after the unlock: if this was the last owner,
    // the bundle is freed with the mutex no longer held.
    std::shared_ptr<Bundle> dropped;
    std::lock_guard lock(slot().mutex);
    dropped.swap(slot().bundle);
    slot().overridePath.clear();
    slot().resetRegistered = false;
  });
}

// Reads the platform's text strings format. Stops at the first malformed entry, keeping what
// came before it.
class StringsParser {
 public:
  explicit StringsParser(const std::string& s) : s_(s) {}

  // An entry is stored only once its semicolon is seen, so a cut-off last entry is dropped. An
  // entry without "=" stands for itself: the text a = "x"; b; gives a the value x and b the value
  // b. A repeated key keeps its last value.
  std::map<std::string, std::string> parse() {
    std::map<std::string, std::string> out;
    for (;;) {
      skipSpaceAndComments();
      if (i_ >= s_.size()) break;
      std::string key, value;
      if (!token(key)) break;
      skipSpaceAndComments();
      if (i_ < s_.size() && s_[i_] == '=') {
        ++i_;
        skipSpaceAndComments();
        if (!token(value)) break;
        skipSpaceAndComments();
      } else {
        value = key;
      }
      if (i_ >= s_.size() || s_[i_] != ';') break;
      ++i_;
      out[key] = value;
    }
    return out;
  }

 private:
  void skipSpaceAndComments() {
    while (i_ < s_.size()) {
      const char c = s_[i_];
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        ++i_;
      } else if (s_.compare(i_, 2, "/*") == 0) {
        // An unclosed comment runs to the end of the text, which then ends the parse normally.
        const auto end = s_.find("*/", i_ + 2);
        i_ = end == std::string::npos ? s_.size() : end + 2;
      } else if (s_.compare(i_, 2, "//") == 0) {
        const auto end = s_.find('\n', i_);
        i_ = end == std::string::npos ? s_.size() : end + 1;
      } else {
        break;
      }
    }
  }

  // Reads a bare word or a quoted string at the current position, leaving the position just after
  // it. False means no usable token: the end of the text, a character no bare word may hold, or a
  // quoted string that is not closed.
  bool token(std::string& out) {
    if (i_ >= s_.size()) return false;
    if (s_[i_] != '"') {
      const std::size_t start = i_;
      while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_' || s_[i_] == '.' ||
                                s_[i_] == '$' || s_[i_] == ':' || s_[i_] == '/' || s_[i_] == '-'))
        ++i_;
      out = s_.substr(start, i_ - start);
      return !out.empty();
    }
    ++i_;
    while (i_ < s_.size() && s_[i_] != '"') {
      char c = s_[i_++];
      if (c != '\\') {
        out += c;
        continue;
      }
      if (i_ >= s_.size()) return false;
      c = s_[i_++];
      switch (c) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'U':
        case 'u': {
          if (i_ + 4 > s_.size()) return false;
          const std::u16string unit(1, static_cast<char16_t>(std::strtoul(s_.substr(i_, 4).c_str(), nullptr, 16)));
          out += text::fromUtf16(unit);
          i_ += 4;
          break;
        }
        default: out += c;  // \" \\ and anything else: the character itself
      }
    }
    if (i_ >= s_.size()) return false;
    ++i_;  // closing quote
    return true;
  }

  // A reference, not a copy: the text must outlive the parser. The map parse() returns holds its
  // own strings.
  const std::string& s_;
  std::size_t i_ = 0;
};

std::filesystem::path defaultRootLocked(const MainSlot& s) {
  if (!s.overridePath.empty()) return s.overridePath;
  // An empty variable counts as unset. A relative path is made absolute here, so a later change of
  // the working directory does not move the root.
  if (const char* env = std::getenv("VORN_RESOURCES"); env && *env) return std::filesystem::absolute(env);
  return std::filesystem::path(VORN_RESOURCES_DIR);
}
}  // namespace

std::shared_ptr<Bundle> Bundle::main() {
  auto& s = slot();
  std::lock_guard lock(s.mutex);
  if (!s.bundle) {
    s.bundle = std::make_shared<Bundle>(defaultRootLocked(s));
    registerResetLocked(s);
  }
  return s.bundle;
}

void Bundle::setResourcesPath(const std::filesystem::path& path) {
  // Outlives the lock, as in the reset callback, so the old bundle is let go after the unlock.
  // Callers still holding that bundle keep it alive with its old root.
  std::shared_ptr<Bundle> dropped;
  auto& s = slot();
  std::lock_guard lock(s.mutex);
  // An empty path must stay empty, since defaultRootLocked() takes that to mean no override.
  s.overridePath = path.empty() ? path : std::filesystem::absolute(path);
  dropped.swap(s.bundle);  // the next main() reads the new place
  registerResetLocked(s);
}

Bundle::Bundle(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<std::filesystem::path> Bundle::pathForResource(const std::string& name, const std::string& type) const {
  if (name.empty()) return std::nullopt;
  auto path = root_ / (type.empty() ? name : name + "." + type);
  // With an error code the check does not throw on a file system error; such a file counts as
  // absent, and so does a folder of that name.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  return path;
}

std::optional<std::string> Bundle::contentsOfResource(const std::string& name, const std::string& type) const {
  auto path = pathForResource(name, type);
  std::string bytes;
  if (!path || !readFile(*path, bytes)) return std::nullopt;
  return bytes;
}

const Value& Bundle::infoDictionary() const {
  // The empty dictionary is kept too, so an Info.plist that appears later is not noticed by this
  // bundle.
  if (!info_) {
    Value info = PropertyList::read(root_ / "Info.plist");
    info_ = info.isObject() ? std::move(info) : Value(nlohmann::json::object());
  }
  return *info_;
}

Value Bundle::objectForInfoDictionaryKey(const std::string& key) const { return infoDictionary()[key]; }

std::string Bundle::bundleIdentifier() const { return objectForInfoDictionaryKey("CFBundleIdentifier").stringValue(); }

std::string Bundle::shortVersionString() const {
  return objectForInfoDictionaryKey("CFBundleShortVersionString").stringValue();
}

std::string Bundle::bundleVersion() const { return objectForInfoDictionaryKey("CFBundleVersion").stringValue(); }

std::string Bundle::localizedString(const std::string& key, const std::string& value, const std::string& table) const {
  const std::string name = table.empty() ? "Localizable" : table;
  auto it = tables_.find(name);
  if (it == tables_.end()) {
    std::map<std::string, std::string> entries;
    // The property list form is tried first, and only its string values are taken; anything that
    // does not parse to a dictionary goes to the text parser.
    if (auto bytes = contentsOfResource(name, "strings")) {
      Value list = PropertyList::parse(*bytes);
      if (list.isObject()) {
        for (auto e = list.json().begin(); e != list.json().end(); ++e)
          if (e->is_string()) entries[e.key()] = e->get<std::string>();
      } else {
        entries = StringsParser(text::sanitizeUtf8(*bytes)).parse();
      }
    }
    // A table that was not found is stored as an empty one, so its file is looked for once per
    // bundle.
    it = tables_.emplace(name, std::move(entries)).first;
  }
  // A key present with an empty text returns that empty text; the fallbacks are for absent keys
  // only.
  if (auto found = it->second.find(key); found != it->second.end()) return found->second;
  return value.empty() ? key : value;
}

}  // namespace platform
