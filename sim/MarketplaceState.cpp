#include "sim/MarketplaceState.h"

#include <fstream>
#include <sstream>

#include <openssl/rand.h>

#include "sim/Method.h"

namespace vorn::sim {

nlohmann::json* Call::user() const { return state.userForToken(token); }

bool MarketplaceState::load(const std::filesystem::path& folder, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    error = "no data folder at " + folder.string();
    return false;
  }
  std::map<std::string, nlohmann::json> loaded;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (!in || json.is_discarded()) {
      error = "cannot read " + entry.path().string() + " as JSON";
      return false;
    }
    loaded[entry.path().stem().string()] = std::move(json);
  }
  if (ec) {
    error = "cannot list " + folder.string() + ": " + ec.message();
    return false;
  }
  collections_ = std::move(loaded);
  folder_ = folder;
  return true;
}

nlohmann::json& MarketplaceState::collection(const std::string& name) {
  auto it = collections_.find(name);
  if (it == collections_.end()) it = collections_.emplace(name, nlohmann::json::array()).first;
  return it->second;
}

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

std::string MarketplaceState::logIn(const std::string& userId) {
  std::string token = newToken();
  loginTokens_[token] = userId;
  return token;
}

nlohmann::json* MarketplaceState::orderById(const std::string& orderId) {
  if (orderId.empty()) return nullptr;
  auto& orders = collection("orders");
  if (!orders.is_array()) return nullptr;
  for (auto& order : orders) {
    if (!order.is_object() || !order.contains("OrderId")) continue;
    const auto& id = order["OrderId"];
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

void MarketplaceState::logOut(const std::string& token) { loginTokens_.erase(token); }

std::string MarketplaceState::newToken() {
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) {
    // Tokens only need to be unpredictable to other clients; fall back on the system source.
    std::ifstream random("/dev/urandom", std::ios::binary);
    random.read(reinterpret_cast<char*>(bytes), sizeof bytes);
  }
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out.push_back(hex[b >> 4]);
    out.push_back(hex[b & 15]);
  }
  return out;
}

}  // namespace vorn::sim
