#include "platform/outside/InstantMessaging.h"
#include "platform/outside/ServiceAddress.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <set>
#include <string_view>
#include <utility>

#include "platform/core/Date.h"
#include "platform/core/Delays.h"
#include "platform/core/DeploySettings.h"
#include "platform/core/Home.h"
#include "platform/core/Json.h"
#include "platform/core/Numbers.h"
#include "platform/core/Reset.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Text.h"
#include "platform/core/URL.h"
#include "platform/crypto/Crypto.h"
#include "platform/http/HttpClient.h"
#include "platform/http/PictureTransfers.h"
#include "platform/http/JsonReply.h"

namespace platform::outside {

namespace {

struct InstalledMessaging {
  std::shared_ptr<InstantMessaging> client;
};

constexpr const char* kDefaultImServicePath = "/im/";

std::string freshToken() {
  static const char digits[] = "0123456789abcdef";
  std::random_device device;
  std::mt19937 generator(device());
  std::uniform_int_distribution<int> nibble(0, 15);
  std::string token;
  for (int i = 0; i < 32; ++i) token.push_back(digits[nibble(generator)]);
  return token;
}

long long nowMilliseconds() { return static_cast<long long>(std::floor(Date::now().seconds * 1000.0)); }

// Only letters, digits, '-' and '_' reach a file name, so nothing the service sends can leave
// the pictures' folder.
std::string fileNameOf(const std::string& text) {
  std::string name;
  for (char c : text) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    name.push_back(ok ? c : '_');
  }
  return name.substr(0, 96);
}

std::filesystem::path picturesFolder() { return Home::caches() / "IMFiles"; }

// Where the device keeps the picture at a service address: the last part of its path.
std::filesystem::path localFileFor(const std::string& remotePath, bool thumbnail) {
  std::string path = remotePath;
  if (auto url = URL::URLWithString(remotePath)) path = url->path();
  auto slash = path.find_last_of('/');
  std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  if (thumbnail && last == "thumbnail") {
    // ".../files/ID/thumbnail"
    std::string before = path.substr(0, slash);
    auto previous = before.find_last_of('/');
    last = (previous == std::string::npos ? before : before.substr(previous + 1)) + "-thumbnail";
  }
  return picturesFolder() / fileNameOf(last);
}

bool writePicture(const std::filesystem::path& file, const std::string& bytes) { return writeFileAtomically(file, bytes); }

IMMessageBodyType bodyTypeOf(const std::string& name) {
  if (name == "text") return IMMessageBodyType::Text;
  if (name == "image") return IMMessageBodyType::Image;
  if (name == "video") return IMMessageBodyType::Video;
  if (name == "location") return IMMessageBodyType::Location;
  if (name == "voice") return IMMessageBodyType::Voice;
  return IMMessageBodyType::File;
}

const char* bodyTypeName(IMMessageBodyType type) {
  switch (type) {
    case IMMessageBodyType::Text: return "text";
    case IMMessageBodyType::Image: return "image";
    case IMMessageBodyType::Video: return "video";
    case IMMessageBodyType::Location: return "location";
    case IMMessageBodyType::Voice: return "voice";
    case IMMessageBodyType::File: return "file";
  }
  return "file";
}

// The service's address of a file as the client fetches it: its paths are relative to its host.
std::string absoluteAddress(const std::string& path) {
  if (path.empty() || path.find("://") != std::string::npos) return path;
  return originOf(LocalInstantMessaging::serviceAddress()) + (path.front() == '/' ? path : "/" + path);
}

// The service's answers are read where they lie (a Value of the reply), never copied.
void fillPicture(IMChatImage& picture, const Value& item, const char* urlKey, const char* widthKey,
                 const char* heightKey, bool thumbnail) {
  if (auto url = item[urlKey].string()) picture.remotePath = absoluteAddress(*url);
  if (const Value width = item[widthKey]; width.isNumber()) picture.width = width.doubleValue();
  if (const Value height = item[heightKey]; height.isNumber()) picture.height = height.doubleValue();
  if (!picture.remotePath.empty() && picture.localPath.empty()) {
    auto file = localFileFor(picture.remotePath, thumbnail);
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) picture.localPath = file.string();
  }
}

std::string textAt(const Value& item, const char* key) { return item[key].string().value_or(std::string()); }

// A message as the service sends it; none for anything that is not one.
std::shared_ptr<IMMessage> messageFrom(const Value& item) {
  if (!item.isObject()) return nullptr;
  auto message = std::make_shared<IMMessage>();
  message->messageId = textAt(item, "id");
  message->from = text::lowercaseAscii(textAt(item, "from"));
  message->to = text::lowercaseAscii(textAt(item, "to"));
  if (message->messageId.empty() || message->from.empty() || message->to.empty()) return nullptr;
  if (const Value timestamp = item["timestamp"]; timestamp.isInteger()) {
    message->timestamp = timestamp.intValue();
  } else if (timestamp.isNumber()) {
    message->timestamp = platform::clampedWholeNumber(timestamp.doubleValue());
  }
  if (const Value ext = item["ext"]; ext.isObject()) message->ext = ext;
  if (const Value encrypted = item["encrypted"]; encrypted.isBool()) message->requireEncryption = encrypted.boolValue();
  if (const Value read = item["read"]; read.isBool()) message->isRead = read.boolValue();
  message->deliveryState = IMDeliveryState::Delivered;
  item["bodies"].forEachElement([&](const Value& part) {
    if (!part.isObject()) return;
    auto body = std::make_shared<IMMessageBody>();
    body->type = bodyTypeOf(textAt(part, "type"));
    body->text = textAt(part, "text");
    body->displayName = textAt(part, "displayName");
    if (body->type == IMMessageBodyType::Image) {
      fillPicture(body->image, part, "url", "width", "height", false);
      fillPicture(body->thumbnail, part, "thumbnailUrl", "thumbnailWidth", "thumbnailHeight", true);
    }
    message->messageBodies.push_back(std::move(body));
  });
  return message;
}

// A message as the client hands it to the service, pictures still to be sent included.
Json messageJson(const IMMessage& message) {
  Json bodies = Json::array();
  for (const auto& body : message.messageBodies) {
    if (!body) continue;
    Json item{{"type", bodyTypeName(body->type)}};
    if (body->type == IMMessageBodyType::Text) item["text"] = body->text;
    if (body->type == IMMessageBodyType::Image) {
      item["displayName"] = body->displayName;
      item["width"] = body->image.width;
      item["height"] = body->image.height;
      item["thumbnailWidth"] = body->thumbnail.width;
      item["thumbnailHeight"] = body->thumbnail.height;
      if (!body->pendingBytes().empty()) item["data"] = crypto::base64Encode(body->pendingBytes());
    }
    bodies.push_back(std::move(item));
  }
  Json json{{"id", message.messageId}, {"from", message.from},     {"to", message.to},
            {"timestamp", message.timestamp}, {"bodies", bodies}, {"encrypted", message.requireEncryption}};
  json["ext"] = message.ext.isObject() ? message.ext.json() : Json::object();
  return json;
}

// The ids of messages, as a request tells them.
Json idsJson(const std::set<std::string>& ids) {
  Json list = Json::array();
  for (const auto& id : ids) list.push_back(id);
  return list;
}

// ---- the messages the device keeps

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
    std::error_code ec;
    if (body.type == IMMessageBodyType::Image && !local.empty() && std::filesystem::is_regular_file(local, ec))
      body.image.localPath = body.thumbnail.localPath = local;
  });
  return message;
}

// The account's kept messages as the file holds them. A file that cannot be read, or holds no
// list, is set aside (never written over), and none are kept then.
std::vector<Json> readKept(const std::string& account) {
  const auto file = keptFileOf(account);
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return {};
  std::string bytes;
  std::optional<Json> parsed;
  if (readFile(file, bytes)) parsed = parseJson(bytes);
  if (!parsed || !parsed->is_object() || !(*parsed)["messages"].is_array()) {
    setAsideUnreadable(file);
    return {};
  }
  std::vector<Json> kept;
  for (auto& entry : (*parsed)["messages"])
    if (entry.is_object()) kept.push_back(std::move(entry));
  return kept;
}

// Writes the account's kept messages (none: the file goes). A write that fails leaves the file as
// it was: the message is still the screen's in this run.
void writeKept(const std::string& account, const std::vector<Json>& kept) {
  const auto file = keptFileOf(account);
  if (kept.empty()) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return;
  }
  writeFileAtomically(file, jsonText(Json{{"messages", kept}}));
}

}  // namespace

// ---- the service's answers

MessagingAnswers::Login MessagingAnswers::login(const Value& body) {
  Login login;
  login.token = body["token"].stringValue();
  body["conversations"].forEachElement([&](const Value& item) {
    if (!item.isObject()) return;
    const std::string chatter = text::lowercaseAscii(textAt(item, "chatter"));
    if (chatter.empty()) return;
    Conversation summary;
    summary.latest = messageFrom(item["latest"]);
    if (const Value unread = item["unread"]; unread.isInteger()) summary.unread = static_cast<int>(unread.intValue());
    login.conversations[chatter] = summary;
  });
  login.offline = messages(body["offline"]);
  return login;
}

std::vector<std::shared_ptr<IMMessage>> MessagingAnswers::messages(const Value& list) {
  std::vector<std::shared_ptr<IMMessage>> messages;
  list.forEachElement([&](const Value& item) {
    if (auto message = messageFrom(item)) messages.push_back(std::move(message));
  });
  return messages;
}

void MessagingAnswers::sent(const Value& body, IMMessage& message) {
  const Value answered = body["bodies"];
  if (!answered.isArray()) return;
  for (std::size_t i = 0; i < answered.count() && i < message.messageBodies.size(); ++i) {
    auto& sent = message.messageBodies[i];
    const Value part = answered[i];
    if (!sent || sent->type != IMMessageBodyType::Image || !part.isObject()) continue;
    sent->image.remotePath = absoluteAddress(textAt(part, "url"));
    sent->thumbnail.remotePath = absoluteAddress(textAt(part, "thumbnailUrl"));
    sent->pendingBytes_.clear();
  }
}

std::string MessagingAnswers::error(int statusCode, const Value& body) {
  if (auto text = body["error"].string(); text && !text->empty()) return *text;
  if (statusCode == 0) return "the messaging service cannot be reached";
  return "the messaging service answered HTTP " + std::to_string(statusCode);
}

// ---- bodies and messages

std::shared_ptr<IMMessageBody> IMMessageBody::textBody(std::string text) {
  auto body = std::make_shared<IMMessageBody>();
  body->type = IMMessageBodyType::Text;
  body->text = std::move(text);
  return body;
}

std::shared_ptr<IMMessageBody> IMMessageBody::imageBody(std::string bytes, double width, double height,
                                                        std::string displayName) {
  auto body = std::make_shared<IMMessageBody>();
  body->type = IMMessageBodyType::Image;
  body->displayName = std::move(displayName);
  body->image.width = width;
  body->image.height = height;
  // The thumbnail keeps the picture's proportions inside a square of kThumbnailSide.
  double scale = 1.0;
  const double side = LocalInstantMessaging::kThumbnailSide;
  if (width > side || height > side) scale = std::min(side / std::max(width, 1.0), side / std::max(height, 1.0));
  body->thumbnail.width = std::round(width * scale);
  body->thumbnail.height = std::round(height * scale);
  body->pendingBytes_ = std::move(bytes);
  return body;
}

std::shared_ptr<IMMessage> IMMessage::messageTo(const std::string& receiver, std::shared_ptr<IMMessageBody> body) {
  auto message = std::make_shared<IMMessage>();
  message->to = receiver;
  if (body) message->messageBodies.push_back(std::move(body));
  return message;
}

// ---- the installed client

std::shared_ptr<InstantMessaging> InstantMessaging::shared() {
  auto installed = sharedInstance<InstalledMessaging>();
  if (!installed->client) installed->client = std::make_shared<LocalInstantMessaging>();
  return installed->client;
}

void InstantMessaging::install(std::shared_ptr<InstantMessaging> client) {
  sharedInstance<InstalledMessaging>()->client = std::move(client);
}

std::shared_ptr<LocalInstantMessaging> LocalInstantMessaging::installed() {
  return std::dynamic_pointer_cast<LocalInstantMessaging>(InstantMessaging::shared());
}

// ---- conversations

class LocalInstantMessaging::Conversation : public IMConversation {
 public:
  Conversation(std::weak_ptr<LocalInstantMessaging> client, std::string chatter)
      : client_(std::move(client)), chatter_(std::move(chatter)) {}

  const std::string& chatter() const override { return chatter_; }

  void loadMessagesBefore(long long beforeTimestamp, int count, std::function<void(Messages)> done) override {
    auto client = client_.lock();
    if (!client || !client->isLoggedIn() || count <= 0) {
      RunLoop::main().post([done] {
        if (done) done({});
      });
      return;
    }
    const auto session = client->session_;
    std::weak_ptr<LocalInstantMessaging> weak = client;
    client->post("history",
                 Json{{"token", client->token_}, {"chatter", chatter_}, {"before", beforeTimestamp}, {"count", count}},
                 [weak, session, done, chatter = chatter_, beforeTimestamp, count](int statusCode, const Value& body) {
                   auto self = weak.lock();
                   Messages messages;
                   if (self && self->session_ == session) {
                     if (statusCode == 200) messages = MessagingAnswers::messages(body["messages"]);
                     // What the device keeps unsent is part of the history, whether the service
                     // answered or not.
                     self->addKept(chatter, beforeTimestamp, static_cast<std::size_t>(count), messages);
                   }
                   if (done) done(std::move(messages));
                 });
  }

  std::shared_ptr<IMMessage> latestMessage() const override {
    auto client = client_.lock();
    if (!client) return nullptr;
    auto it = client->summaries_.find(chatter_);
    return it == client->summaries_.end() ? nullptr : it->second.latest;
  }

  int unreadMessagesCount() const override {
    auto client = client_.lock();
    if (!client) return 0;
    auto it = client->summaries_.find(chatter_);
    return it == client->summaries_.end() ? 0 : it->second.unread;
  }

  void markAllMessagesAsRead() override {
    auto client = client_.lock();
    if (!client) return;
    if (auto it = client->summaries_.find(chatter_); it != client->summaries_.end()) {
      it->second.unread = 0;
      if (it->second.latest) it->second.latest->isRead = true;
    }
    if (client->isLoggedIn()) client->post("read", Json{{"token", client->token_}, {"chatter", chatter_}}, nullptr);
  }

 private:
  std::weak_ptr<LocalInstantMessaging> client_;
  std::string chatter_;
};

// ---- the local client

LocalInstantMessaging::LocalInstantMessaging() = default;

LocalInstantMessaging::~LocalInstantMessaging() {
  if (loginTask_) loginTask_->cancel();
  if (syncTask_) syncTask_->cancel();
  if (syncTimer_) syncTimer_->invalidate();
}

std::string LocalInstantMessaging::serviceAddress() {
  return serviceAddressBesideServer("outside.imServicePath", kDefaultImServicePath);
}

std::size_t LocalInstantMessaging::count(const std::string& name) const {
  return static_cast<std::size_t>(
      std::count_if(calls_.begin(), calls_.end(), [&](const Call& call) { return call.name == name; }));
}

std::vector<std::string> LocalInstantMessaging::callNames() const {
  std::vector<std::string> names;
  for (const auto& call : calls_) names.push_back(call.name);
  return names;
}

void LocalInstantMessaging::registerSDKWithAppKey(const std::string& appKey, const std::string& apnsCertName) {
  record("registerSDK");
  appKey_ = appKey;
  apnsCertName_ = apnsCertName;
}

void LocalInstantMessaging::dropDelegate(const IMChatManagerDelegate* delegate) {
  std::erase_if(delegates_, [delegate](const std::weak_ptr<IMChatManagerDelegate>& held) {
    auto alive = held.lock();
    return !alive || alive.get() == delegate;
  });
}

void LocalInstantMessaging::addDelegate(const std::shared_ptr<IMChatManagerDelegate>& delegate) {
  record("addDelegate");
  if (!delegate) return;
  // A delegate is held once, however often it is added.
  dropDelegate(delegate.get());
  delegates_.push_back(delegate);
}

void LocalInstantMessaging::removeDelegate(const IMChatManagerDelegate* delegate) {
  record("removeDelegate");
  dropDelegate(delegate);
}

std::size_t LocalInstantMessaging::delegateCount() const {
  return static_cast<std::size_t>(
      std::count_if(delegates_.begin(), delegates_.end(), [](const auto& held) { return !held.expired(); }));
}

std::vector<std::shared_ptr<IMChatManagerDelegate>> LocalInstantMessaging::liveDelegates() const {
  std::vector<std::shared_ptr<IMChatManagerDelegate>> live;
  for (const auto& held : delegates_)
    if (auto delegate = held.lock()) live.push_back(std::move(delegate));
  return live;
}

void LocalInstantMessaging::applicationDidFinishLaunchingWithOptions(const Value&) {
  record("applicationDidFinishLaunchingWithOptions");
}

void LocalInstantMessaging::didRegisterForRemoteNotificationsWithDeviceToken(const std::string& tokenBytes) {
  record("didRegisterForRemoteNotificationsWithDeviceToken");
  deviceToken_ = tokenBytes;
}

void LocalInstantMessaging::didFailToRegisterForRemoteNotificationsWithError(const std::string&) {
  record("didFailToRegisterForRemoteNotificationsWithError");
}

void LocalInstantMessaging::didReceiveRemoteNotification(const Value& payload) {
  record("didReceiveRemoteNotification");
  received_.push_back(payload);
}

void LocalInstantMessaging::didReceiveLocalNotification(const Value&) { record("didReceiveLocalNotification"); }

std::shared_ptr<http::HttpTask> LocalInstantMessaging::post(const std::string& path, const Value& body,
                                                            std::function<void(int, const Value&)> done) {
  http::HttpRequest request;
  request.method = http::HttpRequest::Method::Post;
  request.url = serviceAddress() + path;
  request.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
  request.body = jsonText(body.json());
  request.timeout = kRequestTimeout;
  // The body carries the account's password, the session token or the user's text, for the
  // service alone: a redirect is not followed but fails the request with its status.
  request.followRedirects = false;
  return http::HttpClient::shared()->send(std::move(request), [done](const http::HttpResponse& response) {
    if (!done) return;
    Value decoded;
    if (auto parsed = http::parseJson(response.body)) decoded = *parsed;
    done(response.statusCode, decoded);
  });
}

// ---- the account

void LocalInstantMessaging::asyncLoginWithUsername(const std::string& username, const std::string& password,
                                                   Completion completion) {
  record("login", username);
  // A login replaces whatever session or login was there.
  abandonLogin("another login replaced this one");
  if (isLoggedIn()) endSession();
  ++session_;
  if (auto error = std::exchange(nextLoginError_, std::nullopt)) {
    RunLoop::main().post([completion, error] {
      if (completion) completion(error);
    });
    return;
  }
  loginCompletion_ = std::move(completion);
  std::weak_ptr<LocalInstantMessaging> weak = weak_from_this();
  const auto session = session_;
  loginTask_ = post("login", Json{{"username", username}, {"password", password}},
                    [weak, session, username](int statusCode, const Value& body) {
                      auto self = weak.lock();
                      if (!self) return;
                      if (self->session_ != session) {
                        // Abandoned on its way: the session the service made for it must not stay.
                        const std::string token = MessagingAnswers::login(body).token;
                        if (statusCode == 200 && !token.empty()) self->post("logout", Json{{"token", token}}, nullptr);
                        return;
                      }
                      self->loginTask_.reset();
                      self->loginAnswered(statusCode, body, username, std::exchange(self->loginCompletion_, nullptr));
                    });
}

void LocalInstantMessaging::loginAnswered(int statusCode, const Value& body, const std::string& username,
                                          Completion completion) {
  auto answer = MessagingAnswers::login(body);
  if (statusCode != 200 || answer.token.empty()) {
    if (completion) completion(MessagingAnswers::error(statusCode, body));
    return;
  }
  username_ = text::lowercaseAscii(username);
  token_ = answer.token;
  summaries_ = std::move(answer.conversations);
  // What waited on the service is handed over before the login reports its end (the service's
  // unread counts hold them already).
  const auto& offline = answer.offline;
  for (const auto& message : offline) {
    noteMessage(message, false);
    unacknowledged_.insert(message->messageId);
  }
  if (!offline.empty())
    for (const auto& delegate : liveDelegates()) delegate->didReceiveOfflineMessages(offline);
  // The service hands them over until it hears that the client has them: it hears at once.
  if (offline.empty()) {
    scheduleSync();
  } else {
    sync();
  }
  if (completion) completion(std::nullopt);
}

void LocalInstantMessaging::asyncLogoffWithUnbindDeviceToken(bool unbindDeviceToken, Completion completion) {
  record("logoff", "", unbindDeviceToken);
  abandonLogin("logged off before the login completed");
  if (isLoggedIn())
    post("logout",
         Json{{"token", token_}, {"unbindDeviceToken", unbindDeviceToken}, {"received", idsJson(unacknowledged_)}},
         nullptr);
  endSession();
  RunLoop::main().post([completion] {
    if (completion) completion(std::nullopt);
  });
}

void LocalInstantMessaging::abandonLogin(const std::string& reason) {
  // The request goes on (its answer logs the session it made off again); its caller learns now.
  loginTask_.reset();
  if (auto abandoned = std::exchange(loginCompletion_, nullptr))
    RunLoop::main().post([abandoned, reason] { abandoned(reason); });
}

void LocalInstantMessaging::endSession() {
  ++session_;
  username_.clear();
  token_.clear();
  summaries_.clear();
  unacknowledged_.clear();
  if (syncTask_) syncTask_->cancel();
  syncTask_.reset();
  syncAgain_ = false;
  if (syncTimer_) syncTimer_->invalidate();
  syncTimer_.reset();
}

void LocalInstantMessaging::asyncUpdatePushOptions(const PushOptions& options) {
  record("updatePushOptions");
  pushOptions_ = options;
}

// ---- new messages

void LocalInstantMessaging::scheduleSync() {
  if (syncTimer_) syncTimer_->invalidate();
  std::weak_ptr<LocalInstantMessaging> weak = weak_from_this();
  syncTimer_ = RunLoop::main().post_delayed(kSyncInterval, [weak] {
    if (auto self = weak.lock()) self->sync();
  });
  Delays::setBackground(syncTimer_);  // a poll: nobody waits for it
}

void LocalInstantMessaging::syncNow() { sync(); }

void LocalInstantMessaging::sync() {
  if (!isLoggedIn()) return;
  if (syncTask_) {
    syncAgain_ = true;
    return;
  }
  if (syncTimer_) syncTimer_->invalidate();
  syncTimer_.reset();
  std::weak_ptr<LocalInstantMessaging> weak = weak_from_this();
  const auto session = session_;
  // The asking tells the service what the client has been handed: until it hears so, the service
  // hands a message over again, so that one whose answer is lost on the way (timed out, or the
  // connection dropped after the service read the request) still comes.
  const Json request{{"token", token_}, {"received", idsJson(unacknowledged_)}};
  syncTask_ = post("sync", request, [weak, session, acknowledged = unacknowledged_](int statusCode, const Value& body) {
    auto self = weak.lock();
    if (!self || self->session_ != session) return;
    self->syncTask_.reset();
    if (statusCode == 401) {
      // The service no longer knows the session (another login took the account).
      self->endSession();
      return;
    }
    if (statusCode == 200) {
      for (const auto& id : acknowledged) self->unacknowledged_.erase(id);
      // What came is acknowledged at once, by asking again.
      if (self->syncAnswered(body)) self->syncAgain_ = true;
    }
    if (self->session_ != session) return;
    if (std::exchange(self->syncAgain_, false)) {
      self->sync();
    } else {
      self->scheduleSync();
    }
  });
}

bool LocalInstantMessaging::syncAnswered(const Value& body) {
  const auto session = session_;
  bool handed = false;
  for (const auto& message : MessagingAnswers::messages(body["messages"])) {
    // Handed over before, its acknowledgement not yet heard by the service: reported once.
    if (!unacknowledged_.insert(message->messageId).second) continue;
    handed = true;
    noteMessage(message, true);
    for (const auto& delegate : liveDelegates()) {
      delegate->didReceiveMessage(message);
      if (session_ != session) return false;  // a delegate logged off
    }
  }
  return handed;
}

std::string LocalInstantMessaging::chatterOf(const IMMessage& message) const {
  return message.from == username_ ? message.to : message.from;
}

void LocalInstantMessaging::noteMessage(const std::shared_ptr<IMMessage>& message, bool incoming) {
  auto& summary = summaries_[chatterOf(*message)];
  if (!summary.latest || summary.latest->timestamp <= message->timestamp) summary.latest = message;
  if (incoming && !message->isRead) ++summary.unread;
}

std::shared_ptr<IMConversation> LocalInstantMessaging::conversationForChatter(const std::string& chatter) {
  const std::string key = text::lowercaseAscii(chatter);
  if (auto held = conversations_[key].lock()) return held;
  auto conversation = std::make_shared<Conversation>(weak_from_this(), key);
  conversations_[key] = conversation;
  return conversation;
}

// ---- sending

void LocalInstantMessaging::asyncSendMessage(const std::shared_ptr<IMMessage>& message, MessageCompletion prepared,
                                             MessageCompletion completion) {
  if (!message) return;
  record("send", message->to);
  if (message->messageId.empty()) message->messageId = freshToken();
  message->to = text::lowercaseAscii(message->to);
  if (message->from.empty() || isLoggedIn()) message->from = username_;
  if (message->timestamp == 0) message->timestamp = nowMilliseconds();
  message->deliveryState = IMDeliveryState::Delivering;
  for (const auto& body : message->messageBodies) {
    // A kept picture that the service never took is sent again from where the device holds it.
    if (body && body->type == IMMessageBodyType::Image && body->pendingBytes_.empty() &&
        body->image.remotePath.empty() && !body->image.localPath.empty())
      readFile(body->image.localPath, body->pendingBytes_);
    if (!body || body->type != IMMessageBodyType::Image || body->pendingBytes().empty()) continue;
    if (body->image.localPath.empty()) {
      const auto file = picturesFolder() / fileNameOf(message->messageId + "-" + body->displayName);
      if (writePicture(file, body->pendingBytes())) {
        body->image.localPath = file.string();
        body->thumbnail.localPath = file.string();
      }
    }
  }
  if (isLoggedIn()) noteMessage(message, false);
  // Kept on the device until the service has it: a send that fails, or a run that ends before the
  // answer, leaves it for the next run, to be shown with its mark and sent again.
  sending_.insert(message->messageId);
  keep(*message);
  RunLoop::main().post([message, prepared] {
    if (prepared) prepared(message, std::nullopt);
  });

  std::weak_ptr<LocalInstantMessaging> weak = weak_from_this();
  auto finish = [weak, message, completion](int statusCode, const Value& body) {
    auto self = weak.lock();
    if (!self) return;
    self->sendAnswered(message, statusCode, body, completion);
  };
  if (!isLoggedIn()) {
    RunLoop::main().post([finish] { finish(401, Json{{"error", "not logged in"}}); });
    return;
  }
  post("send", Json{{"token", token_}, {"message", messageJson(*message)}}, finish);
}

void LocalInstantMessaging::sendAnswered(const std::shared_ptr<IMMessage>& message, int statusCode, const Value& body,
                                         const MessageCompletion& completion) {
  std::optional<std::string> error;
  sending_.erase(message->messageId);
  if (statusCode == 200) {
    message->deliveryState = IMDeliveryState::Delivered;
    MessagingAnswers::sent(body, *message);
    forget(message->from, message->messageId);
  } else {
    message->deliveryState = IMDeliveryState::Failure;
    error = MessagingAnswers::error(statusCode, body);
    keep(*message);
  }
  if (completion) completion(message, error);
  for (const auto& delegate : liveDelegates()) delegate->didSendMessage(message, error);
}

// ---- the messages the device keeps

std::filesystem::path LocalInstantMessaging::keptFolder() { return Home::library() / "IMMessages"; }

bool LocalInstantMessaging::isKeptFileName(std::string_view name) {
  constexpr std::string_view kSuffix = ".json";
  if (name.size() <= kSuffix.size() || !name.ends_with(kSuffix)) return false;
  name.remove_suffix(kSuffix.size());
  return fileNameOf(std::string(name)) == name;
}

void LocalInstantMessaging::keep(const IMMessage& message) {
  if (message.from.empty() || message.messageId.empty()) return;
  auto kept = readKept(message.from);
  std::erase_if(kept, [&](const Json& entry) { return entry.value("id", "") == message.messageId; });
  kept.push_back(keptJson(message));
  writeKept(message.from, kept);
}

void LocalInstantMessaging::forget(const std::string& account, const std::string& messageId) {
  if (account.empty()) return;
  auto kept = readKept(account);
  const auto before = kept.size();
  std::erase_if(kept, [&](const Json& entry) { return entry.value("id", "") == messageId; });
  if (kept.size() != before) writeKept(account, kept);
}

void LocalInstantMessaging::addKept(const std::string& chatter, long long beforeTimestamp, std::size_t count,
                                    std::vector<std::shared_ptr<IMMessage>>& messages) {
  if (!isLoggedIn()) return;
  std::set<std::string> listed;
  for (const auto& message : messages) listed.insert(message->messageId);
  bool added = false;
  for (const auto& entry : readKept(username_)) {
    auto message = keptMessageFrom(Value(entry));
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

// ---- pictures

void LocalInstantMessaging::asyncFetchMessageThumbnail(const std::shared_ptr<IMMessage>& message,
                                                       MessageCompletion completion) {
  fetchPicture(message, true, std::move(completion));
}

void LocalInstantMessaging::asyncFetchMessage(const std::shared_ptr<IMMessage>& message, MessageCompletion completion) {
  fetchPicture(message, false, std::move(completion));
}

void LocalInstantMessaging::fetchPicture(const std::shared_ptr<IMMessage>& message, bool thumbnail,
                                         MessageCompletion completion) {
  std::shared_ptr<IMMessageBody> body =
      message && !message->messageBodies.empty() ? message->messageBodies.front() : nullptr;
  const std::string remote =
      body && body->type == IMMessageBodyType::Image ? (thumbnail ? body->thumbnail : body->image).remotePath : "";
  if (remote.empty() || !isLoggedIn()) {
    RunLoop::main().post([message, completion] {
      if (completion) completion(message, std::string("no picture to fetch"));
    });
    return;
  }
  http::HttpRequest request;
  request.method = http::HttpRequest::Method::Get;
  request.url = remote;
  request.headers = {{"Accept", "application/octet-stream"}};
  // A message may name a picture anywhere, and its row fetches it unasked: the session token
  // goes only to the service's own origin (scheme, host and port), never to another host.
  const auto service = URL::URLWithString(serviceAddress());
  const auto picture = URL::URLWithString(remote);
  if (service && picture && !service->origin().empty() && picture->origin() == service->origin()) {
    request.headers.emplace_back("Authorization", "Bearer " + token_);
    // Nor does it follow the picture elsewhere: a redirect fails the fetch.
    request.followRedirects = false;
  }
  request.timeout = kRequestTimeout;
  // A server sends any size, and a conversation's rows each fetch their picture: the download
  // stops where a picture may end, and waits its turn among the app's pictures.
  request.maxBodySize = http::PictureTransfers::kMaxBytes;
  http::PictureTransfers::wait([request = std::move(request), message, body, thumbnail, remote,
                                completion](const std::shared_ptr<http::PictureTransfers::Turn>& turn) mutable {
    http::HttpClient::shared()->send(std::move(request), [message, body, thumbnail, remote, completion,
                                                          turn](const http::HttpResponse& response) {
      std::optional<std::string> error;
      const auto file = localFileFor(remote, thumbnail);
      if (!response.isSuccessStatus()) {
        error = MessagingAnswers::error(response.statusCode, Value());
      } else if (!writePicture(file, response.body)) {
        error = std::string("the picture cannot be kept on the device");
      } else {
        (thumbnail ? body->thumbnail : body->image).localPath = file.string();
      }
      turn->release();
      if (completion) completion(message, error);
    });
  });
}

}  // namespace platform::outside
