#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorn::sim {

// The marketplace's data: the seeded collections (one per JSON file of the data folder:
// "users", "games", "offers", "orders", "messages", "news", ...), those the methods add, the
// login tokens handed out and the request and access tokens of the token exchange. Changes live
// until the server stops, or, with a state file (StateFile.h), in that file; the seed files are
// never written.
class MarketplaceState {
 public:
  // The two kinds of token the exchange hands out: a request token buys one access token.
  enum class TokenKind { Request, Access };
  // A token's secret and the moment (on the marketplace's clock) it lapses.
  struct Grant {
    std::string secret;
    double expires = 0;
  };

  // Reads every "*.json" file of `folder` as the collection named after the file.
  // False, with the reason in `error`, when the folder or a file cannot be read or parsed.
  bool load(const std::filesystem::path& folder, std::string& error);
  // The folder the collections were read from (its images/ hold the marketplace's pictures).
  const std::filesystem::path& dataFolder() const { return folder_; }

  // The named collection; an empty array is made when there is none. The collection counts as
  // touched (it may change) until the touched names are next taken.
  nlohmann::json& collection(const std::string& name);
  bool hasCollection(const std::string& name) const { return collections_.count(name) > 0 || shared_.count(name) > 0; }
  std::vector<std::string> collectionNames() const;
  // Puts a collection in place as it is (a stored one over the seeded one).
  void setCollection(const std::string& name, nlohmann::json value);

  // Collections that no state changes: a state made from them copies each only when it first
  // reaches it, so that a start (one per test case) copies and frees only what its requests use.
  using Frozen = std::map<std::string, std::shared_ptr<const nlohmann::json>>;
  // The collections as they stand, frozen: this state goes on from them as from a share.
  Frozen freeze();
  // Takes the frozen collections, read from `folder`, in place of those held.
  void share(const Frozen& collections, const std::filesystem::path& folder);
  // The names of the collections reached since the last call, and whether the login tokens or
  // the exchange's tokens changed; each starts afresh.
  std::set<std::string> takeTouched();
  bool takeLoginsChanged();
  bool takeGrantsChanged();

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
  // Every login token and its user id; putting them back replaces those held.
  const std::map<std::string, std::string>& loginTokens() const { return loginTokens_; }
  void setLoginTokens(std::map<std::string, std::string> tokens);

  // Hands out a token of the exchange; those of its kind lapsed by `now` go.
  void grant(TokenKind kind, const std::string& token, Grant grant, double now);
  // The grant of a token still within its life at `now`; none when it is unknown or lapsed.
  std::optional<Grant> granted(TokenKind kind, const std::string& token, double now) const;
  // Takes a token back: whether it was held (lapsed or not).
  bool takeBack(TokenKind kind, const std::string& token);
  // Every token of the exchange becomes unknown.
  void takeBackAll();
  // The tokens of a kind held now, lapsed ones included until the next grant; putting them back
  // replaces those held.
  const std::map<std::string, Grant>& grants(TokenKind kind) const;
  void setGrants(TokenKind kind, std::map<std::string, Grant> grants);

  // A fresh random token of 32 hex digits.
  static std::string newToken();

  // What the handlers of one request changed, kept so that it can be taken back (a held request
  // answered as it came, then refused as it is let go): each collection they reached, as it was
  // before the first reach and as they left it, and the tokens before and after.
  struct Journal {
    struct Values {
      nlohmann::json before, after;
    };
    struct Tokens {
      std::map<std::string, std::string> logins;
      std::map<std::string, Grant> requests, accesses;
    };
    std::map<std::string, Values> collections;
    std::optional<Tokens> tokensBefore;
    Tokens tokensAfter;
  };
  // While a journal is set, the first reach of each collection keeps its value in it (and the
  // first setting keeps the tokens); setting none notes in the one set before how the
  // collections it holds and the tokens are now.
  void keepJournal(Journal* journal);
  // Takes back what the journal's request changed. A collection nothing changed since is put back
  // as it was; one changed since has the request's own change undone over the later ones where
  // that still applies (what another request made of the change stays). Tokens the request handed
  // out go, those it took back return.
  void takeBack(const Journal& journal);

 private:
  nlohmann::json* findUser(const char* key, const std::string& value);
  std::map<std::string, Grant>& grantsOf(TokenKind kind) {
    return kind == TokenKind::Request ? requestGrants_ : accessGrants_;
  }

  std::filesystem::path folder_;
  std::map<std::string, nlohmann::json> collections_;
  Frozen shared_;  // collections not reached yet, as frozen (none is in collections_ as well)
  std::map<std::string, std::string> loginTokens_;  // token -> user id
  std::map<std::string, Grant> requestGrants_;  // token -> its secret and end
  std::map<std::string, Grant> accessGrants_;
  std::set<std::string> touched_;
  Journal* journal_ = nullptr;
  bool loginsChanged_ = false;
  bool grantsChanged_ = false;
};

}  // namespace vorn::sim
