#include "platform/core/Keychain.h"

#include <nlohmann/json.hpp>

#include "platform/core/Home.h"
#include "platform/core/Text.h"

namespace platform {

namespace {
constexpr int kOwnerOnly = 0600;

nlohmann::json load() {
  std::string bytes;
  if (!readFile(Keychain::storePath(), bytes)) return nlohmann::json::object();
  auto j = nlohmann::json::parse(bytes, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return nlohmann::json::object();
  return j;
}

bool store(const nlohmann::json& items) {
  const auto dir = Keychain::storePath().parent_path();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace, ec);
  return writeFileAtomically(Keychain::storePath(),
                             items.dump(1, '\t', false, nlohmann::json::error_handler_t::replace), kOwnerOnly);
}
}  // namespace

std::filesystem::path Keychain::storePath() { return Home::library() / "Keychain" / "keychain.json"; }

std::string Keychain::get(const std::string& identifier) {
  const auto items = load();
  auto it = items.find(text::sanitizeUtf8(identifier));
  if (it == items.end() || !it->is_string()) return "";
  return it->get<std::string>();
}

bool Keychain::save(const std::string& identifier, const std::string& value) {
  auto items = load();
  items[text::sanitizeUtf8(identifier)] = text::sanitizeUtf8(value);
  return store(items);
}

bool Keychain::remove(const std::string& identifier) {
  auto items = load();
  if (items.erase(text::sanitizeUtf8(identifier)) == 0) return true;
  return store(items);
}

}  // namespace platform
