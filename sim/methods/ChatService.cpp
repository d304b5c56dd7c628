/*
 * Answers the chat clients' requests and keeps passwords, sessions, messages and pictures in one
 * JSON collection. serve routes a request: login trades a password made by credentialFor for a
 * token, and that token then names the account that sends, syncs, reads or fetches pictures.
 * Messages of clients and agents alike go through store, which marks them undelivered; login and
 * sync hand them over until acknowledge sets the mark. Account names are kept in lower case, so a
 * name must pass lower before it is stored or compared. credentialFor has to run for an account
 * before its first login can succeed.
 */
#include "sim/methods/ChatService.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/crypto/Crypto.h"
#include "sim/MarketplaceState.h"

namespace vorn::sim::chat {

namespace {

// Longest side in pixels. It only shapes the figures a client is told; no smaller picture is
// stored.
constexpr double kThumbnailSide = 120;
// A larger count in a history request is cut to this: 250 gets at most 100 messages.
constexpr int kMaxHistoryPage = 100;
// Counted in bytes, not characters: 8000 ASCII letters fit, but only 4000 letters of two UTF-8
// bytes each.
constexpr std::size_t kMaxTextBytes = 8000;
constexpr std::size_t kMaxIdLength = 64;

using Json = nlohmann::json;

// Changes ASCII letters only, whatever the locale. The bytes of other UTF-8 characters pass
// through, so names that differ in the case of an accented letter stay different accounts.
std::string lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Lets callers read client JSON without checks of their own: a value that is not an object, a
// missing key and a value that is not text all give "", so callers treat "" as missing.
std::string textAt(const Json& json, const char* key) {
  if (!json.is_object()) return {};
  auto it = json.find(key);
  return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

Answer failure(int httpStatus, const std::string& error) {
  Answer answer;
  answer.httpStatus = httpStatus;
  answer.body = {{"error", error}};
  return answer;
}

Answer ok(Json body = Json::object()) {
  Answer answer;
  answer.body = std::move(body);
  return answer;
}

// The pixel size a PNG declares; none for other bytes.
std::optional<std::pair<double, double>> pngSize(const std::string& bytes) {
  static const std::string kSignature = "\x89PNG\r\n\x1a\n";
  // The header chunk follows the signature: 8 signature bytes, 4 of length and 4 of chunk name put
  // the width at 16 and the height at 20, so 24 bytes are the least that hold both.
  if (bytes.size() < 24 || bytes.compare(0, kSignature.size(), kSignature) != 0) return std::nullopt;
  // Most significant byte first: 00 00 01 E0 gives 256 + 224 = 480. Without the casts a byte such
  // as E0 would be sign-extended where char is signed.
  auto number = [&](std::size_t at) {
    return static_cast<double>((static_cast<unsigned char>(bytes[at]) << 24) |
                               (static_cast<unsigned char>(bytes[at + 1]) << 16) |
                               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]));
  };
  return std::make_pair(number(16), number(20));
}

// Shrinks to fit the square and keeps the proportions, but never enlarges: 480 by 240 has the
// ratios 0.25 and 0.5, the smaller one wins, and the result is 120 by 60. The floor of 1.0 under
// each side avoids a division by zero when only one side is 0.
std::pair<double, double> thumbnailSize(double width, double height) {
  double scale = 1.0;
  if (width > kThumbnailSide || height > kThumbnailSide)
    scale = std::min(kThumbnailSide / std::max(width, 1.0), kThumbnailSide / std::max(height, 1.0));
  return {std::round(width * scale), std::round(height * scale)};
}

// Judged by the leading bytes, not by a file name, so the type given to a client fits what is
// stored.
std::string typeOfPicture(const std::string& bytes) {
  if (pngSize(bytes)) return "image/png";
  if (bytes.size() > 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xD8)
    return "image/jpeg";
  return "application/octet-stream";
}

// The service's data: made from the seed on first use.
Json& data(MarketplaceState& state) {
  Json& service = state.collection("chatservice");
  // An object here means an earlier call has built the data. The seed is not read again, so later
  // changes to its history do not reach the service.
  if (service.is_object()) return service;
  service = {{"messages", Json::array()},
             {"credentials", Json::object()},
             {"sessions", Json::object()},
             {"files", Json::object()}};
  const Json& seed = state.collection("chat");
  if (!seed.is_object()) return service;
  if (auto history = seed.find("history"); history != seed.end() && history->is_array()) {
    // Taken by value, so the seed keeps its own form while marks and file ids are added to the
    // copy.
    for (Json message : *history) {
      if (!message.is_object()) continue;
      message["from"] = lower(textAt(message, "from"));
      message["to"] = lower(textAt(message, "to"));
      if (!message.contains("ext")) message["ext"] = Json::object();
      message["encrypted"] = false;
      // Delivered and read from the start: seeded messages appear in conversations and history,
      // but not among the offline messages or in an unread count.
      message["delivered"] = true;
      message["read"] = true;
      // A seeded picture names a file of the data folder's images/.
      for (auto& body : message["bodies"]) {
        const std::string name = textAt(body, "image");
        if (name.empty()) continue;
        std::ifstream in(state.dataFolder() / "images" / name, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string id = MarketplaceState::newToken();
        // Bytes that are not a PNG, or a file that could not be opened, give 0 by 0 here and do
        // not stop the seeding.
        const auto size = pngSize(bytes.str()).value_or(std::make_pair(0.0, 0.0));
        const auto thumb = thumbnailSize(size.first, size.second);
        // The parties decide who may fetch the picture in file. Both names are already in lower
        // case here, as session accounts are.
        service["files"][id] = {{"type", typeOfPicture(bytes.str())},
                                {"data", platform::crypto::base64Encode(bytes.str())},
                                {"parties", {message["from"], message["to"]}}};
        // Replaces the seed's body with the form that send and sendPicture store, so that
        // clientJson finds "file" and can turn it into addresses.
        body = {{"type", "image"},      {"displayName", name},           {"width", size.first},
                {"height", size.second}, {"thumbnailWidth", thumb.first}, {"thumbnailHeight", thumb.second},
                {"file", id}};
      }
      service["messages"].push_back(std::move(message));
    }
  }
  return service;
}

// The account of a session token, or "".
std::string accountOf(MarketplaceState& state, const std::string& token) {
  // A request without a token arrives here as "", which has to mean no account.
  if (token.empty()) return {};
  const Json& sessions = data(state)["sessions"];
  auto it = sessions.find(token);
  return it != sessions.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A missing or non-integer time stamp counts as 0, so such a message sorts before those with a
// positive one.
long long timestampOf(const Json& message) {
  auto it = message.find("timestamp");
  return it != message.end() && it->is_number_integer() ? it->get<long long>() : 0;
}

// A stored message as a client sees it: addresses for the pictures, without the service's own marks.
Json clientJson(const Json& message, const std::string& prefix, const std::string& viewer) {
  // Works on a copy, because the stored message must keep its "delivered" mark and file ids for
  // later requests.
  Json out = message;
  out.erase("delivered");
  // Only the receiver sees the stored mark. To the sender a message shows as read at once, which
  // says nothing about whether the other side has read it.
  out["read"] = message.value("read", false) || textAt(message, "to") != viewer;
  for (auto& body : out["bodies"]) {
    const std::string file = textAt(body, "file");
    if (file.empty()) continue;
    body.erase("file");
    // With the prefix "/im/" and the id ab12 the addresses are "/im/files/ab12" and
    // "/im/files/ab12/thumbnail", the two forms that file takes apart again.
    body["url"] = prefix + "files/" + file;
    body["thumbnailUrl"] = prefix + "files/" + file + "/thumbnail";
  }
  return out;
}

// Indexes of the stored messages that pass the test, ordered by time stamp (then by arrival).
template <class Test>
std::vector<std::size_t> select(const Json& messages, Test test) {
  std::vector<std::size_t> picked;
  for (std::size_t i = 0; i < messages.size(); ++i)
    if (test(messages[i])) picked.push_back(i);
  // Stable, so messages with equal time stamps keep their order of arrival: the stamps 5, 3, 5
  // give the indexes 1, 0, 2.
  std::stable_sort(picked.begin(), picked.end(),
                   [&](std::size_t a, std::size_t b) { return timestampOf(messages[a]) < timestampOf(messages[b]); });
  return picked;
}

// True for either direction. The names are compared exactly, so the caller passes them in lower
// case.
bool between(const Json& message, const std::string& a, const std::string& b) {
  const std::string from = textAt(message, "from"), to = textAt(message, "to");
  return (from == a && to == b) || (from == b && to == a);
}

// Completes a message and appends it. Marks set by the caller are overwritten, so a new message
// always starts undelivered and unread; "from", "to" and "timestamp" are taken as they come.
std::string store(MarketplaceState& state, Json message) {
  // An id chosen by the client is kept, since send recognises a repeated message by it. Agents'
  // messages come without one and get a fresh token.
  const std::string id = textAt(message, "id").empty() ? MarketplaceState::newToken() : textAt(message, "id");
  message["id"] = id;
  message["delivered"] = false;
  message["read"] = false;
  if (!message.contains("ext") || !message["ext"].is_object()) message["ext"] = Json::object();
  if (!message.contains("encrypted")) message["encrypted"] = false;
  data(state)["messages"].push_back(std::move(message));
  return id;
}

// Returns the id that a body stores under "file". Both names must be in lower case, because file
// compares the parties with the session's account exactly.
std::string keepPicture(MarketplaceState& state, const std::string& bytes, const std::string& from,
                        const std::string& to) {
  const std::string id = MarketplaceState::newToken();
  data(state)["files"][id] = {
      {"type", typeOfPicture(bytes)}, {"data", platform::crypto::base64Encode(bytes)}, {"parties", {from, to}}};
  return id;
}

// The messages for the account that its client has not acknowledged, by time stamp.
std::vector<std::size_t> undelivered(const Json& messages, const std::string& account) {
  // A message without the mark counts as undelivered, so a gap in the data leads to a repeat
  // rather than a loss.
  return select(messages, [&](const Json& m) { return textAt(m, "to") == account && !m.value("delivered", false); });
}

// The account's client has these messages (the ids of its request's "received"): they are
// delivered and handed over no more. Ids of other accounts' messages, and what is not an id, count
// for nothing.
void acknowledge(MarketplaceState& state, const std::string& account, const Json& request) {
  auto received = request.find("received");
  if (received == request.end() || !received->is_array()) return;
  // Gathered in a set first, so one pass over the messages is enough and repeated ids make no
  // difference.
  std::set<std::string> ids;
  for (const auto& id : *received)
    if (id.is_string() && !id.get_ref<const std::string&>().empty()) ids.insert(id.get<std::string>());
  if (ids.empty()) return;
  for (auto& m : data(state)["messages"])
    if (textAt(m, "to") == account && ids.count(textAt(m, "id"))) m["delivered"] = true;
}

// ---- the client's requests

Answer login(MarketplaceState& state, const Json& request, const std::string& prefix) {
  const std::string account = lower(textAt(request, "username"));
  const std::string password = textAt(request, "password");
  Json& service = data(state);
  auto credential = service["credentials"].find(account);
  // The test for end() must come before the comparison that reads through the iterator. An account
  // without an issued password and a wrong password get the same answer.
  if (account.empty() || password.empty() || credential == service["credentials"].end() || *credential != password)
    return failure(401, "invalid username or password");
  // One session per account: a new login ends the one before.
  for (auto it = service["sessions"].begin(); it != service["sessions"].end();) {
    if (*it == account) {
      // erase returns the element after the removed one; stepping on here as well would skip a
      // session.
      it = service["sessions"].erase(it);
    } else {
      ++it;
    }
  }
  const std::string token = MarketplaceState::newToken();
  service["sessions"][token] = account;

  Json& messages = service["messages"];
  // Handed over until the client acknowledges them: a login whose answer is lost loses none.
  Json offline = Json::array();
  for (auto i : undelivered(messages, account)) offline.push_back(clientJson(messages[i], prefix, account));
  // Keyed by the other side, with the latest message and the unread count. The pointers stay valid
  // because nothing is added to the messages before the conversations are built.
  std::map<std::string, std::pair<const Json*, int>> byChatter;
  for (auto i : select(messages, [&](const Json& m) { return textAt(m, "from") == account || textAt(m, "to") == account; })) {
    const Json& m = messages[i];
    const bool incoming = textAt(m, "to") == account;
    auto& entry = byChatter[incoming ? textAt(m, "from") : textAt(m, "to")];
    // select runs from oldest to newest, so the last assignment leaves the latest message of this
    // chatter.
    entry.first = &m;
    if (incoming && !m.value("read", false)) ++entry.second;
  }
  Json conversations = Json::array();
  // The map yields chatters by name, so the list is not ordered by the time of the latest message.
  for (const auto& [chatter, entry] : byChatter)
    conversations.push_back({{"chatter", chatter}, {"latest", clientJson(*entry.first, prefix, account)}, {"unread", entry.second}});
  return ok({{"token", token}, {"conversations", conversations}, {"offline", offline}});
}

Answer send(MarketplaceState& state, const std::string& account, const Json& request, double now,
            const std::string& prefix) {
  // The conditional yields a temporary that the reference keeps alive, so a request without
  // "message" is a null value here and is refused below.
  const Json& message = request.contains("message") ? request["message"] : Json();
  const std::string id = textAt(message, "id");
  const std::string to = lower(textAt(message, "to"));
  // The object test stands first because the later ones index by key, which only an object allows.
  if (!message.is_object() || id.empty() || id.size() > kMaxIdLength || to.empty() || !message.contains("bodies") ||
      !message["bodies"].is_array() || message["bodies"].empty())
    return failure(400, "not a message");
  Json& messages = data(state)["messages"];
  // A message sent again (its answer was lost) is kept once.
  for (const auto& kept : messages)
    if (textAt(kept, "id") == id && textAt(kept, "from") == account) {
      // Answered from the kept message, so a repeat gets the time stamp and picture addresses of
      // the first time, and its own bodies are not looked at. Sender and id are matched together,
      // so two accounts may use the same id.
      Json out = clientJson(kept, prefix, account);
      return ok({{"id", id}, {"timestamp", out["timestamp"]}, {"bodies", out["bodies"]}});
    }
  // The sender is the session's account, whatever the message says.
  Json stored{{"id", id}, {"from", account}, {"to", to}, {"bodies", Json::array()}};
  // The client's own integer time stamp, in milliseconds, wins. Otherwise the clock's seconds are
  // converted: 1700000000.5 becomes 1700000000500.
  stored["timestamp"] = message.contains("timestamp") && message["timestamp"].is_number_integer()
                            ? message["timestamp"].get<long long>()
                            : static_cast<long long>(now * 1000);
  stored["ext"] = message.contains("ext") && message["ext"].is_object() ? message["ext"] : Json::object();
  stored["encrypted"] = message.contains("encrypted") && message["encrypted"].is_boolean() && message["encrypted"].get<bool>();
  // Bodies are rebuilt key by key, so fields not named here are dropped. One bad body refuses the
  // whole message, as store runs only after the loop.
  for (const auto& body : message["bodies"]) {
    const std::string type = textAt(body, "type");
    if (type == "text") {
      const std::string text = textAt(body, "text");
      if (text.size() > kMaxTextBytes) return failure(400, "the text is too long");
      stored["bodies"].push_back({{"type", "text"}, {"text", text}});
    } else if (type == "image") {
      auto bytes = platform::crypto::base64Decode(textAt(body, "data"));
      if (!bytes || bytes->empty()) return failure(400, "the picture is missing");
      // The sizes are the client's word, with 0 for a missing one; sendPicture reads them from the
      // PNG instead.
      auto number = [&](const char* key) { return body.contains(key) && body[key].is_number() ? body[key].get<double>() : 0.0; };
      stored["bodies"].push_back({{"type", "image"},
                                  {"displayName", textAt(body, "displayName")},
                                  {"width", number("width")},
                                  {"height", number("height")},
                                  {"thumbnailWidth", number("thumbnailWidth")},
                                  {"thumbnailHeight", number("thumbnailHeight")},
                                  {"file", keepPicture(state, *bytes, account, to)}});
    } else {
      return failure(400, "a body of an unknown kind");
    }
  }
  store(state, stored);
  // store appends to the same array that messages refers to, so back() is the message just stored.
  Json out = clientJson(messages.back(), prefix, account);
  return ok({{"id", id}, {"timestamp", out["timestamp"]}, {"bodies", out["bodies"]}});
}

Answer sync(MarketplaceState& state, const std::string& account, const Json& request, const std::string& prefix) {
  // Acknowledged before the selection below, otherwise the answer would hand over again what this
  // very request confirms.
  acknowledge(state, account, request);
  Json& messages = data(state)["messages"];
  Json out = Json::array();
  for (auto i : undelivered(messages, account)) out.push_back(clientJson(messages[i], prefix, account));
  return ok({{"messages", out}});
}

Answer history(MarketplaceState& state, const std::string& account, const Json& request, const std::string& prefix) {
  const std::string chatter = lower(textAt(request, "chatter"));
  // Compared as a number of any size a client may send.
  const double before = request.contains("before") && request["before"].is_number() ? request["before"].get<double>() : 0;
  // A missing or non-integer count becomes 0, and so does a negative one; the answer is then an
  // empty list, not an error.
  const long long count = request.contains("count") && request["count"].is_number_integer()
                              ? std::clamp<long long>(request["count"].get<long long>(), 0, kMaxHistoryPage)
                              : 0;
  Json& messages = data(state)["messages"];
  // The limit is exclusive, so a client can page back by passing the time stamp of the oldest
  // message it has. Without "before" the limit is 0, which leaves out messages stamped 0 or later.
  auto picked = select(messages, [&](const Json& m) {
    return between(m, account, chatter) && static_cast<double>(timestampOf(m)) < before;
  });
  // Drops from the front, because the newest messages are the ones nearest to "before": with 5
  // picked and a count of 2, the first 3 go and the answer stays oldest first.
  if (picked.size() > static_cast<std::size_t>(count)) picked.erase(picked.begin(), picked.end() - count);
  Json out = Json::array();
  for (auto i : picked) out.push_back(clientJson(messages[i], prefix, account));
  return ok({{"messages", out}});
}

Answer markRead(MarketplaceState& state, const std::string& account, const Json& request) {
  const std::string chatter = lower(textAt(request, "chatter"));
  // One direction only: the account's own messages to the chatter are left alone. The unread count
  // of the next login comes from this mark, while "delivered" is not touched.
  for (auto& m : data(state)["messages"])
    if (textAt(m, "from") == chatter && textAt(m, "to") == account) m["read"] = true;
  return ok();
}

// The desk's control: an agent of chat.json speaks to an account.
Answer agentSend(MarketplaceState& state, const Json& request, double now) {
  const std::string from = lower(textAt(request, "from"));
  const std::string to = lower(textAt(request, "to"));
  if (!isAgent(state, from)) return failure(403, "not an agent of the desk: " + from);
  if (to.empty() || isAgent(state, to)) return failure(400, "no account to speak to");
  // Stays empty when the request names no integer time; say and sendPicture then use the clock.
  std::optional<long long> timestamp;
  if (request.contains("time") && request["time"].is_number_integer()) timestamp = request["time"].get<long long>();
  const std::string picture = textAt(request, "image");
  if (!picture.empty()) {
    // A picture of the data folder's images/: a plain file name, nothing outside it.
    if (picture.find('/') != std::string::npos || picture.find("..") != std::string::npos || picture.front() == '.')
      return failure(400, "not a picture name: " + picture);
    std::ifstream in(state.dataFolder() / "images" / picture, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // Reading through rdbuf leaves the state of the file stream alone, so !in tells of a failed
    // open. An empty file is caught by pngSize, and so is a picture of another format.
    if (!in || !pngSize(bytes.str())) return failure(404, "no such picture: " + picture);
    return ok({{"id", sendPicture(state, from, to, bytes.str(), timestamp, now)}});
  }
  const Json ext = request.contains("ext") && request["ext"].is_object() ? request["ext"] : Json::object();
  return ok({{"id", say(state, from, to, textAt(request, "text"), timestamp, now, ext)}});
}

Answer file(MarketplaceState& state, const std::string& path, const std::string& authorization) {
  static const std::string kBearer = "Bearer ";
  const std::string account =
      authorization.rfind(kBearer, 0) == 0 ? accountOf(state, authorization.substr(kBearer.size())) : std::string();
  if (account.empty()) return failure(401, "not logged in");
  // serve has already checked that the path begins with "files/". From "files/ab12/thumbnail" this
  // leaves "ab12/thumbnail", and the part after the slash is split off next.
  std::string id = path.substr(std::string("files/").size());
  if (auto slash = id.find('/'); slash != std::string::npos) {
    if (id.substr(slash + 1) != "thumbnail") return failure(404, "no such file");
    id = id.substr(0, slash);
  }
  const Json& files = data(state)["files"];
  auto it = files.find(id);
  if (it == files.end()) return failure(404, "no such file");
  const auto& parties = (*it)["parties"];
  // A valid session is not enough: the account must be the sender or the receiver of the message
  // the picture came with.
  if (std::find(parties.begin(), parties.end(), account) == parties.end()) return failure(403, "not a party of the chat");
  Answer answer;
  // The picture's address and its thumbnail address both answer these full bytes; the thumbnail
  // sizes in the message tell the client how large to draw it.
  answer.bytes = platform::crypto::base64Decode(textAt(*it, "data")).value_or("");
  answer.contentType = textAt(*it, "type");
  return answer;
}

}  // namespace

Answer serve(MarketplaceState& state, const std::string& prefix, const std::string& method, const std::string& path,
             const std::string& body, const std::string& authorization, double now) {
  if (method == "GET") {
    if (path.rfind("files/", 0) == 0) return file(state, path, authorization);
    return failure(404, "no such address");
  }
  // Parsing without exceptions: broken text gives a discarded value, which is not an object and so
  // ends in the 400 below.
  const Json request = Json::parse(body, nullptr, false);
  if (!request.is_object()) return failure(400, "not JSON");
  // Handled before the token lookup, since this is the request that creates the token.
  if (path == "login") return login(state, request, prefix);
  if (path == "agent/send") return agentSend(state, request, now);
  const std::string account = accountOf(state, textAt(request, "token"));
  // Succeeds for an unknown or ended token too, so a client can repeat a logout. A last "received"
  // list is taken only while the session still names an account.
  if (path == "logout") {
    if (!account.empty()) acknowledge(state, account, request);
    data(state)["sessions"].erase(textAt(request, "token"));
    return ok();
  }
  // Without a session, a known path answers 401, which tells the client to log in, and an unknown
  // one 404.
  if (account.empty()) {
    if (path == "send" || path == "sync" || path == "history" || path == "read") return failure(401, "not logged in");
    return failure(404, "no such address");
  }
  if (path == "send") return send(state, account, request, now, prefix);
  if (path == "sync") return sync(state, account, request, prefix);
  if (path == "history") return history(state, account, request, prefix);
  if (path == "read") return markRead(state, account, request);
  return failure(404, "no such address");
}

std::string credentialFor(MarketplaceState& state, const std::string& account) {
  Json& credentials = data(state)["credentials"];
  const std::string key = lower(account);
  // Made once and then kept, so repeated calls give the same password and do not break a client
  // that already has it. login looks it up under the same lower-case key.
  if (!credentials.contains(key)) credentials[key] = MarketplaceState::newToken();
  return credentials[key].get<std::string>();
}

std::string defaultAgent(MarketplaceState& state) {
  // A chat collection that is not an object, or has no such text, falls through to the fixed name
  // below.
  const std::string agent = textAt(state.collection("chat"), "defaultAgent");
  return agent.empty() ? "tester" : agent;
}

bool isAgent(MarketplaceState& state, const std::string& account) {
  const Json& seed = state.collection("chat");
  if (!seed.is_object() || !seed.contains("agents")) return false;
  const auto& agents = seed["agents"];
  // Only the asked name is put in lower case, so the seed has to list its agents in lower case to
  // be found.
  return std::find(agents.begin(), agents.end(), lower(account)) != agents.end();
}

std::string say(MarketplaceState& state, const std::string& agent, const std::string& to, const std::string& text,
                std::optional<long long> timestamp, double now, const nlohmann::json& ext) {
  // No id is set, so store makes one, and that is what the caller gets back. An ext that is not an
  // object is replaced by an empty one.
  Json message{{"from", lower(agent)},
               {"to", lower(to)},
               {"timestamp", timestamp.value_or(static_cast<long long>(now * 1000))},
               {"bodies", Json::array({{{"type", "text"}, {"text", text}}})},
               {"ext", ext.is_object() ? ext : Json::object()}};
  return store(state, std::move(message));
}

std::string sendPicture(MarketplaceState& state, const std::string& agent, const std::string& to,
                        const std::string& pngBytes, std::optional<long long> timestamp, double now) {
  // Bytes that are not a PNG are still sent, with all four sizes 0; agentSend checks the format
  // before it calls this.
  const auto size = pngSize(pngBytes).value_or(std::make_pair(0.0, 0.0));
  const auto thumb = thumbnailSize(size.first, size.second);
  // The picture is filed under the lower-case names first, and the body refers to it by id only.
  Json body{{"type", "image"},      {"displayName", "image.png"},    {"width", size.first},
            {"height", size.second}, {"thumbnailWidth", thumb.first}, {"thumbnailHeight", thumb.second},
            {"file", keepPicture(state, pngBytes, lower(agent), lower(to))}};
  Json message{{"from", lower(agent)},
               {"to", lower(to)},
               {"timestamp", timestamp.value_or(static_cast<long long>(now * 1000))},
               {"bodies", Json::array({body})}};
  return store(state, std::move(message));
}

std::vector<nlohmann::json> messagesBetween(MarketplaceState& state, const std::string& a, const std::string& b) {
  const Json& messages = data(state)["messages"];
  std::vector<Json> out;
  // Copies, so a caller may change them freely. They still carry the service's marks and file ids,
  // which clientJson would have replaced.
  for (auto i : select(messages, [&](const Json& m) { return between(m, lower(a), lower(b)); })) out.push_back(messages[i]);
  return out;
}

bool isLoggedIn(MarketplaceState& state, const std::string& account) {
  // Sessions are keyed by token, so the account has to be searched for among the values, which
  // login stored in lower case.
  for (const auto& [token, who] : data(state)["sessions"].items())
    if (who == lower(account)) return true;
  return false;
}

}  // namespace vorn::sim::chat
