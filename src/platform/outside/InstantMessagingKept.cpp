#include "platform/outside/InstantMessaging.h"
#include "platform/outside/InstantMessagingInternal.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <filesystem>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/core/DiskFault.h"
#include "platform/core/Home.h"
#include "platform/core/Json.h"

namespace platform::outside {

using namespace messaging;

namespace {

// Where the client keeps the messages of an account that the service has not taken: one file an
// account, in the app's library (not its caches, which the system may empty).
std::filesystem::path keptFileOf(const std::string& account) {
  return LocalInstantMessaging::keptFolder() / (fileNameOf(account) + ".json");
}

// A message as the device keeps it: as it goes to the service, its pictures by where the device
// holds them rather than by their bytes.
Json keptJson(const IMMessage& message) {
  Json json = messageJson(message);
  std::size_t index = 0;
  for (const auto& body : message.messageBodies) {
    if (!body) continue;
    Json& item = json["bodies"][index++];
    item.erase("data");
    if (body->type == IMMessageBodyType::Image) item["localPath"] = body->image.localPath;
  }
  return json;
}

// A kept message read back; none for anything that is not one. Its pictures are where the device
// holds them, while they are there.
std::shared_ptr<IMMessage> keptMessageFrom(const Value& item) {
  auto message = messageFrom(item);
  if (!message) return nullptr;
  std::size_t index = 0;
  item["bodies"].forEachElement([&](const Value& part) {
    if (!part.isObject() || index >= message->messageBodies.size()) return;
    auto& body = *message->messageBodies[index++];
    const std::string local = textAt(part, "localPath");
    // A file the disk would not tell of is still the message's: only one gone for certain is not.
    std::error_code ec;
    const auto type = std::filesystem::status(local, ec).type();
    const bool gone = type == std::filesystem::file_type::not_found || (!ec && type != std::filesystem::file_type::regular);
    if (body.type == IMMessageBodyType::Image && !local.empty() && !gone)
      body.image.localPath = body.thumbnail.localPath = local;
  });
  return message;
}

// The account's kept messages as the file holds them; none when the disk refused the read, or
// would not tell of the file, or something else stands in its place (it stays as it is, to be
// read again later): only a file surely absent holds no message. A file that reads but holds no
// list is set aside (never written over), and none are kept then.
std::optional<std::vector<Json>> readKept(const std::string& account) {
  const auto file = keptFileOf(account);
  std::error_code ec;
  const auto type = std::filesystem::status(file, ec).type();
  if (type == std::filesystem::file_type::not_found) return std::vector<Json>();
  if (ec || type != std::filesystem::file_type::regular) return std::nullopt;
  std::string bytes;
  if (!readFile(file, bytes)) return std::nullopt;
  std::optional<Json> parsed = parseJson(bytes);
  if (!parsed || !parsed->is_object() || !(*parsed)["messages"].is_array()) {
    setAsideUnreadable(file);
    return std::vector<Json>();
  }
  std::vector<Json> kept;
  for (auto& entry : (*parsed)["messages"])
    if (entry.is_object()) kept.push_back(std::move(entry));
  return kept;
}

// Writes the account's kept messages (none: the file goes); what the disk refused (none when it
// took them). A write that fails leaves the file as it was.
DiskFault writeKept(const std::string& account, const std::vector<Json>& kept) {
  const auto file = keptFileOf(account);
  if (kept.empty()) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return DiskFault::none;
  }
  errno = 0;
  if (writeFileAtomically(file, jsonText(Json{{"messages", kept}}))) return DiskFault::none;
  // A write refused for no fault of the disk's still leaves the message unkept.
  const DiskFault fault = diskFaultOfErrno(errno);
  return fault == DiskFault::none ? DiskFault::failing : fault;
}

std::string keptIdOf(const Json& entry) { return entry.value("id", ""); }

// The names of the pictures' files a kept message is sent again from.
void addPicturesOf(const Json& entry, std::set<std::string>& names) {
  const auto bodies = entry.find("bodies");
  if (bodies == entry.end() || !bodies->is_array()) return;
  for (const auto& body : *bodies) {
    const auto local = body.is_object() ? body.find("localPath") : body.end();
    if (local == body.end() || !local->is_string() || local->get_ref<const std::string&>().empty()) continue;
    names.insert(std::filesystem::path(local->get<std::string>()).filename().string());
  }
}

}  // namespace

namespace messaging {

std::optional<std::set<std::string>> keptPictureFiles() {
  std::set<std::string> names;
  const auto folder = LocalInstantMessaging::keptFolder();
  std::error_code ec;
  if (!std::filesystem::exists(folder, ec)) return ec ? std::nullopt : std::optional(names);
  std::vector<std::string> accounts;
  for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (LocalInstantMessaging::isKeptFileName(name)) accounts.push_back(name.substr(0, name.size() - 5));
  }
  if (ec) return std::nullopt;
  for (const auto& account : accounts) {
    const auto kept = readKept(account);
    if (!kept) return std::nullopt;
    for (const auto& entry : *kept) addPicturesOf(entry, names);
  }
  return names;
}

}  // namespace messaging

// ---- the messages the device keeps

std::filesystem::path LocalInstantMessaging::keptFolder() { return Home::library() / "IMMessages"; }

bool LocalInstantMessaging::isKeptFileName(std::string_view name) {
  constexpr std::string_view kSuffix = ".json";
  if (name.size() <= kSuffix.size() || !name.ends_with(kSuffix)) return false;
  name.remove_suffix(kSuffix.size());
  return fileNameOf(std::string(name)) == name;
}

DiskFault LocalInstantMessaging::keep(const IMMessage& message) {
  if (message.from.empty() || message.messageId.empty()) return DiskFault::none;
  auto& unkept = unkept_[message.from];
  unkept[message.messageId] = Value(keptJson(message));
  auto kept = readKept(message.from);
  // A file the disk would not read is not written over: it may hold others.
  if (!kept) return DiskFault::failing;
  const bool onDisk = std::any_of(kept->begin(), kept->end(),
                                  [&](const Json& entry) { return keptIdOf(entry) == message.messageId; });
  // What this run could not keep before goes with it, now that the disk may have room.
  std::erase_if(*kept, [&](const Json& entry) { return unkept.count(keptIdOf(entry)) > 0; });
  for (const auto& [id, entry] : unkept) kept->push_back(entry.json());
  const DiskFault fault = writeKept(message.from, *kept);
  if (fault == DiskFault::none) {
    unkept_.erase(message.from);
    return DiskFault::none;
  }
  // Its copy of before still stands for it (the file keeps no delivery state).
  return onDisk ? DiskFault::none : fault;
}

std::optional<std::set<std::string>> LocalInstantMessaging::picturesToSend() const {
  auto names = keptPictureFiles();
  if (!names) return std::nullopt;
  for (const auto& [account, messages] : unkept_) {
    for (const auto& [id, entry] : messages) addPicturesOf(entry.json(), *names);
  }
  // And those the worker is writing as they came, kept once they are written.
  for (const auto& writing : writing_) {
    for (const auto& picture : writing.originals->pictures) names->insert(picture.file.filename().string());
  }
  return names;
}

void LocalInstantMessaging::forget(const std::string& account, const std::string& messageId) {
  if (account.empty()) return;
  if (auto unkept = unkept_.find(account); unkept != unkept_.end()) {
    unkept->second.erase(messageId);
    if (unkept->second.empty()) unkept_.erase(unkept);
  }
  auto kept = readKept(account);
  if (!kept) return;
  const auto before = kept->size();
  std::erase_if(*kept, [&](const Json& entry) { return keptIdOf(entry) == messageId; });
  if (kept->size() != before) writeKept(account, *kept);
}

void LocalInstantMessaging::addKept(const std::string& chatter, long long beforeTimestamp, std::size_t count,
                                    std::vector<std::shared_ptr<IMMessage>>& messages) {
  if (!isLoggedIn()) return;
  std::set<std::string> listed;
  for (const auto& message : messages) listed.insert(message->messageId);
  bool added = false;
  // What the file holds, and what this run could not write there (the newer copy).
  std::map<std::string, Value> kept;
  for (auto& entry : readKept(username_).value_or(std::vector<Json>())) {
    std::string id = keptIdOf(entry);
    kept.emplace(std::move(id), Value(std::move(entry)));
  }
  if (auto unkept = unkept_.find(username_); unkept != unkept_.end())
    for (const auto& [id, entry] : unkept->second) kept[id] = entry;
  for (const auto& [id, entry] : kept) {
    auto message = keptMessageFrom(entry);
    if (!message || message->from != username_ || message->to != chatter || message->timestamp >= beforeTimestamp) continue;
    // The service took it after all (the answer to its send was lost): the service's copy is it.
    if (listed.count(message->messageId)) {
      forget(username_, message->messageId);
      continue;
    }
    // Not on its way now: it failed, or its run ended before the answer.
    message->deliveryState = sending_.count(message->messageId) ? IMDeliveryState::Delivering : IMDeliveryState::Failure;
    messages.push_back(std::move(message));
    added = true;
  }
  if (!added) return;
  std::stable_sort(messages.begin(), messages.end(),
                   [](const auto& a, const auto& b) { return a->timestamp < b->timestamp; });
  // The newest of them, as a page of the history is.
  if (messages.size() > count) messages.erase(messages.begin(), messages.end() - static_cast<std::ptrdiff_t>(count));
}

}  // namespace platform::outside
