#pragma once

#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace vorn::sim {

// The marketplace's data for one run: the seeded collections (one per JSON file of the data
// folder: "users", "games", "offers", "orders", "messages", "news", ...) and the login
// tokens handed out. Changes live until the server stops; the files are never written.
class MarketplaceState {
 public:
  // Reads every "*.json" file of `folder` as the collection named after the file.
  // False, with the reason in `error`, when the folder or a file cannot be read or parsed.
  bool load(const std::filesystem::path& folder, std::string& error);
  // The folder the collections were read from (its images/ hold the marketplace's pictures).
  const std::filesystem::path& dataFolder() const { return folder_; }

  // The named collection; an empty array is made when there is none.
  nlohmann::json& collection(const std::string& name);
  bool hasCollection(const std::string& name) const { return collections_.count(name) > 0; }

  // Users are objects of the "users" collection with at least "UserID", "UserName",
  // "Password" and "Phone" (texts).
  nlohmann::json* userById(const std::string& userId);
  nlohmann::json* userByName(const std::string& userName);
  nlohmann::json* userByPhone(const std::string& phone);
  // Orders are objects of the "orders" collection, keyed by "OrderId" (compared as text, so
  // an id stored as a number is found by its digits); nullptr when there is none.
  nlohmann::json* orderById(const std::string& orderId);

  // Hands out a new login token for the user; earlier tokens of the user stay valid.
  std::string logIn(const std::string& userId);
  // The user a login token belongs to, or nullptr (unknown, logged out, empty).
  nlohmann::json* userForToken(const std::string& token);
  void logOut(const std::string& token);

  // A fresh random token of 32 hex digits.
  static std::string newToken();

 private:
  nlohmann::json* findUser(const char* key, const std::string& value);

  std::filesystem::path folder_;
  std::map<std::string, nlohmann::json> collections_;
  std::map<std::string, std::string> loginTokens_;  // token -> user id
};

}  // namespace vorn::sim
