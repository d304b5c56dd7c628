/*
 * Keeps the marketplace's state in memory: JSON collections by name, login tokens, and request and
 * access grants. Collections start out as shared read-only JSON and are copied into this state at
 * the first collection() call, so several states can start from one parsed seed. Callers edit the
 * returned JSON in place; the touched names and changed flags tell whoever saves what to look at.
 * A journal attached around a request records values before and after it, from which takeBack()
 * undoes the request. The state takes no lock of its own: callers serialise access, as StateHold
 * does.
 */
#include "sim/MarketplaceState.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <utility>

#include <openssl/rand.h>

#include "sim/Method.h"

namespace vorn::sim {

// Null when the token logs nobody in; otherwise it points into the live users collection, so
// writing through it changes the state.
nlohmann::json* Call::user() const { return state.userForToken(token); }

std::string Call::ownWords(std::string_view words) const { return longtexts::lengthened(words, longTexts); }

namespace {

// A seed file parsed once per process while it stays as it was: the tests start a marketplace for
// almost every case, and reading the offers again each time was most of their start.
std::shared_ptr<const nlohmann::json> parsedSeedFile(const std::filesystem::path& path) {
  struct Parsed {
    std::filesystem::file_time_type modified;
    std::uintmax_t size = 0;
    std::shared_ptr<const nlohmann::json> json;
  };
  // The cache is shared by every state in the process, hence its own lock. It is held through the
  // parsing too, so a second thread wanting the same file waits and then finds it cached.
  static std::mutex mutex;
  static std::map<std::string, Parsed> parsed;
  std::error_code ec;
  const auto modified = std::filesystem::last_write_time(path, ec);
  const auto size = ec ? 0 : std::filesystem::file_size(path, ec);
  std::lock_guard lock(mutex);
  // Without a time and size there is nothing to compare, so the cache is neither consulted here
  // nor filled below.
  if (!ec) {
    const auto it = parsed.find(path.string());
    if (it != parsed.end() && it->second.modified == modified && it->second.size == size) return it->second.json;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  auto json = nlohmann::json::parse(text.str(), nullptr, false);
  if (!in || json.is_discarded()) return nullptr;
  auto shared = std::make_shared<const nlohmann::json>(std::move(json));
  if (!ec) parsed[path.string()] = Parsed{modified, size, shared};
  return shared;
}

}  // namespace

bool MarketplaceState::load(const std::filesystem::path& folder, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    error = "no data folder at " + folder.string();
    return false;
  }
  // Gathered aside and handed to share() at the end, so a failed load leaves the present
  // collections as they were.
  Frozen loaded;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    auto json = parsedSeedFile(entry.path());
    if (!json) {
      error = "cannot read " + entry.path().string() + " as JSON";
      return false;
    }
    // The file name without its extension names the collection: users.json becomes "users".
    loaded[entry.path().stem().string()] = std::move(json);
  }
  if (ec) {
    error = "cannot list " + folder.string() + ": " + ec.message();
    return false;
  }
  share(loaded, folder);
  return true;
}

// Moves this state's own copies into shared ones that another state can be given through share().
// References obtained earlier from collection() are invalid afterwards; the next call makes a
// fresh copy.
MarketplaceState::Frozen MarketplaceState::freeze() {
  for (auto& [name, value] : collections_) shared_[name] = std::make_shared<const nlohmann::json>(std::move(value));
  collections_.clear();
  return shared_;
}

void MarketplaceState::share(const Frozen& collections, const std::filesystem::path& folder) {
  collections_.clear();
  shared_ = collections;
  folder_ = folder;
}

// A name lives in either shared_ or collections_, not both: the first access copies the shared
// value and drops the shared entry. An unknown name becomes an empty array. Since the caller may
// write through the reference, even a plain read marks the name touched.
nlohmann::json& MarketplaceState::collection(const std::string& name) {
  touched_.insert(name);
  auto it = collections_.find(name);
  if (it == collections_.end()) {
    const auto frozen = shared_.find(name);
    it = collections_.emplace(name, frozen == shared_.end() ? nlohmann::json::array() : *frozen->second).first;
    if (frozen != shared_.end()) shared_.erase(frozen);
  }
  // Copied before the caller can write, and once per journal, so a later access keeps the earliest
  // value.
  if (journal_ && !journal_->collections.count(name)) journal_->collections[name].before = it->second;
  return it->second;
}

// Attaches a journal, or with null closes the attached one. A request may hold the state several
// times with one journal: "before" stays from the first hold, while "after" is overwritten at the
// end of each.
void MarketplaceState::keepJournal(Journal* journal) {
  const auto tokensNow = [this] { return Journal::Tokens{loginTokens_, requestGrants_, accessGrants_}; };
  if (journal) {
    if (!journal->tokensBefore) journal->tokensBefore = tokensNow();
  } else if (journal_) {
    for (auto& [name, values] : journal_->collections) values.after = collections_[name];
    journal_->tokensAfter = tokensNow();
  }
  journal_ = journal;
}

namespace {

bool sameGrant(const MarketplaceState::Grant& one, const MarketplaceState::Grant& other) {
  return one.secret == other.secret && one.expires == other.expires;
}
bool sameGrant(const std::string& one, const std::string& other) { return one == other; }

// Undoes in `current` what turned `before` into `after`: keys added go, keys taken or changed get
// their earlier value back. Whether anything changed.
template <class Map>
bool takeBackKeys(Map& current, const Map& before, const Map& after) {
  // With before {a}, after {a, b} and current {a, b, c}, b is erased and c, added since by someone
  // else, stays.
  bool changed = false;
  for (const auto& [key, value] : after)
    if (!before.count(key)) changed = current.erase(key) > 0 || changed;
  for (const auto& [key, value] : before) {
    const auto it = after.find(key);
    if (it != after.end() && sameGrant(it->second, value)) continue;
    current.insert_or_assign(key, value);
    changed = true;
  }
  return changed;
}

}  // namespace

void MarketplaceState::takeBack(const Journal& journal) {
  for (const auto& [name, values] : journal.collections) {
    // Collections that were merely read are skipped before collection() would mark them touched.
    if (values.before == values.after) continue;
    auto& current = collection(name);
    // Nobody changed it since, so the earlier value can go back whole.
    if (current == values.after) {
      current = values.before;
      continue;
    }
    try {
      // Others changed it since, so just this request's difference is reversed. If it turned [A]
      // into [A, B] and the list is now [A, B, C], the patch removes index 1 and leaves [A, C].
      // patch() works on a copy, so an exception leaves the current value intact.
      current = current.patch(nlohmann::json::diff(values.after, values.before));
    } catch (const nlohmann::json::exception&) {
      // Later changes moved what the request changed: what it did stays.
    }
  }
  // Unset when the journal was never attached, in which case there are no token values to compare.
  if (!journal.tokensBefore) return;
  const auto& before = *journal.tokensBefore;
  const auto& after = journal.tokensAfter;
  if (takeBackKeys(loginTokens_, before.logins, after.logins)) loginsChanged_ = true;
  if (takeBackKeys(requestGrants_, before.requests, after.requests)) grantsChanged_ = true;
  if (takeBackKeys(accessGrants_, before.accesses, after.accesses)) grantsChanged_ = true;
}

std::vector<std::string> MarketplaceState::collectionNames() const {
  std::vector<std::string> names;
  for (const auto& [name, value] : collections_) names.push_back(name);
  for (const auto& [name, value] : shared_) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

// Neither marks the name touched nor records it in a journal, unlike a change made through
// collection().
void MarketplaceState::setCollection(const std::string& name, nlohmann::json value) {
  shared_.erase(name);
  collections_[name] = std::move(value);
}

// Hands over the names and starts an empty set. They include collections that were merely read.
std::set<std::string> MarketplaceState::takeTouched() { return std::exchange(touched_, {}); }

bool MarketplaceState::takeLoginsChanged() { return std::exchange(loginsChanged_, false); }

void MarketplaceState::setLoginTokens(std::map<std::string, std::string> tokens) { loginTokens_ = std::move(tokens); }

bool MarketplaceState::takeGrantsChanged() { return std::exchange(grantsChanged_, false); }

// Expired grants are cleared out here, so the map does not grow with dead tokens. A grant expiring
// at 160 holds at 159 and is gone at 160, the same limit granted() applies.
void MarketplaceState::grant(TokenKind kind, const std::string& token, Grant grant, double now) {
  auto& grants = grantsOf(kind);
  std::erase_if(grants, [now](const auto& held) { return held.second.expires <= now; });
  grants[token] = std::move(grant);
  grantsChanged_ = true;
}

std::optional<MarketplaceState::Grant> MarketplaceState::granted(TokenKind kind, const std::string& token,
                                                                 double now) const {
  const auto& grants = kind == TokenKind::Request ? requestGrants_ : accessGrants_;
  auto it = grants.find(token);
  if (it == grants.end() || it->second.expires <= now) return std::nullopt;
  return it->second;
}

// Revokes a single token, without any journal; false when it is not held, for instance because
// grant() already cleared it out.
bool MarketplaceState::takeBack(TokenKind kind, const std::string& token) {
  if (grantsOf(kind).erase(token) == 0) return false;
  grantsChanged_ = true;
  return true;
}

void MarketplaceState::takeBackAll() {
  if (requestGrants_.empty() && accessGrants_.empty()) return;
  requestGrants_.clear();
  accessGrants_.clear();
  grantsChanged_ = true;
}

const std::map<std::string, MarketplaceState::Grant>& MarketplaceState::grants(TokenKind kind) const {
  return kind == TokenKind::Request ? requestGrants_ : accessGrants_;
}

// Like setLoginTokens(), replaces the map without raising the changed flag.
void MarketplaceState::setGrants(TokenKind kind, std::map<std::string, Grant> grants) { grantsOf(kind) = std::move(grants); }

// Returns the first match, as a pointer into the users array that adding or removing users can
// invalidate. Entries that are not objects, or whose value is not a string, are passed over.
nlohmann::json* MarketplaceState::findUser(const char* key, const std::string& value) {
  auto& users = collection("users");
  if (!users.is_array()) return nullptr;
  for (auto& user : users) {
    if (!user.is_object()) continue;
    auto it = user.find(key);
    if (it != user.end() && it->is_string() && it->get<std::string>() == value) return &user;
  }
  return nullptr;
}

nlohmann::json* MarketplaceState::userById(const std::string& userId) { return findUser("UserID", userId); }
nlohmann::json* MarketplaceState::userByName(const std::string& userName) { return findUser("UserName", userName); }
nlohmann::json* MarketplaceState::userByPhone(const std::string& phone) { return findUser("Phone", phone); }

// The user id is not checked here; userForToken() looks it up at each use and gives null if no
// such user exists. Earlier tokens of the user stay valid.
std::string MarketplaceState::logIn(const std::string& userId) {
  std::string token = newToken();
  loginTokens_[token] = userId;
  loginsChanged_ = true;
  return token;
}

nlohmann::json* MarketplaceState::orderById(const std::string& orderId) {
  if (orderId.empty()) return nullptr;
  auto& orders = collection("orders");
  if (!orders.is_array()) return nullptr;
  for (auto& order : orders) {
    if (!order.is_object() || !order.contains("OrderId")) continue;
    const auto& id = order["OrderId"];
    // Ids may be stored as text or as integers: both "123" and 123 match "123", but 123 does not
    // match "0123".
    if (id.is_string() ? id.get<std::string>() == orderId
                       : id.is_number_integer() && std::to_string(id.get<long long>()) == orderId)
      return &order;
  }
  return nullptr;
}

nlohmann::json* MarketplaceState::userForToken(const std::string& token) {
  if (token.empty()) return nullptr;
  auto it = loginTokens_.find(token);
  return it == loginTokens_.end() ? nullptr : userById(it->second);
}

void MarketplaceState::logOut(const std::string& token) {
  if (loginTokens_.erase(token) > 0) loginsChanged_ = true;
}

std::string MarketplaceState::newToken() {
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) {
    // Tokens only need to be unpredictable to other clients; fall back on the system source.
    std::ifstream random("/dev/urandom", std::ios::binary);
    random.read(reinterpret_cast<char*>(bytes), sizeof bytes);
  }
  static const char* hex = "0123456789abcdef";
  std::string out;
  // Two hex digits per byte, high half first: 0xAF gives "af", and 16 bytes give 32 characters.
  for (unsigned char b : bytes) {
    out.push_back(hex[b >> 4]);
    out.push_back(hex[b & 15]);
  }
  return out;
}

}  // namespace vorn::sim
