#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vorn::sim {

class MarketplaceState;

// The instant-messaging service the customer-service chat runs on, as the local marketplace
// serves it beside its own methods (under the deployment's "outside.imServicePath", "/im/"):
// accounts whose password the chat-account method issued, one session per account, one-to-one
// messages with text or picture bodies and an extension dictionary, kept with whether the
// receiver's client has acknowledged them (until then every login and sync hands them over) and
// read them. The agents of `chat.json` speak through a control call (or the hooks below), as a
// customer-service desk would. Its data lives in the state's collection "chatservice", made from
// the seed `chat.json` on first use. Callers hold the marketplace's state lock.
namespace chat {

// What the service answers: JSON, or the bytes of a picture.
struct Answer {
  int httpStatus = 200;
  nlohmann::json body = nlohmann::json::object();
  std::optional<std::string> bytes;
  std::string contentType = "application/json";
};

// One request: the service's prefix ("/im/"), the HTTP method, the path below the prefix
// ("login", "send", "files/ID"), the POST body (JSON text) and the Authorization header of a
// file request.
Answer serve(MarketplaceState& state, const std::string& prefix, const std::string& method, const std::string& path,
             const std::string& body, const std::string& authorization, double now);

// The password of a chat account, made the first time the account is asked for.
std::string credentialFor(MarketplaceState& state, const std::string& account);
// The agent the chat-account method hands out to a user who asks ("tester").
std::string defaultAgent(MarketplaceState& state);
bool isAgent(MarketplaceState& state, const std::string& account);

// An agent's message to an account, waiting for the account's client; its id. `timestamp` in
// milliseconds (none: the marketplace's clock `now`). Text, or a picture's bytes (PNG).
std::string say(MarketplaceState& state, const std::string& agent, const std::string& to, const std::string& text,
                std::optional<long long> timestamp, double now, const nlohmann::json& ext = nlohmann::json::object());
std::string sendPicture(MarketplaceState& state, const std::string& agent, const std::string& to,
                        const std::string& pngBytes, std::optional<long long> timestamp, double now);

// The stored messages between two accounts, oldest first, as the service keeps them.
std::vector<nlohmann::json> messagesBetween(MarketplaceState& state, const std::string& a, const std::string& b);
// Whether the account has a session now.
bool isLoggedIn(MarketplaceState& state, const std::string& account);

}  // namespace chat
}  // namespace vorn::sim
