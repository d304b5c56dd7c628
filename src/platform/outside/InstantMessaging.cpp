/*
 * Builds message bodies and messages, holds the installed client, and covers the local client's
 * registration, delegates, life-cycle hooks and HTTP posting. The hooks chiefly record that they
 * were called and keep what they were handed. Delegates are stored as weak pointers, so each
 * reader of the list has to allow for ones that have died. post() is the way to the service: it
 * sends JSON and hands back the status with the decoded body.
 */
#include "platform/outside/InstantMessaging.h"
#include "platform/outside/InstantMessagingInternal.h"
#include "platform/outside/ServiceAddress.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Json.h"
#include "platform/core/Reset.h"
#include "platform/core/RunLoop.h"
#include "platform/http/HttpClient.h"
#include "platform/http/JsonReply.h"

namespace platform::outside {

namespace {

struct InstalledMessaging {
  std::shared_ptr<InstantMessaging> client;
};

constexpr const char* kDefaultImServicePath = "/im/";

}  // namespace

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
  messaging::sizePicture(*body, width, height);
  // Without bytes the pointer stays null, which pendingBytes() reports as an empty string.
  if (!bytes.empty()) body->pendingBytes_ = std::make_shared<const std::string>(std::move(bytes));
  return body;
}

std::shared_ptr<IMMessageBody> IMMessageBody::sharedImageBody(std::shared_ptr<const std::string> bytes, double width,
                                                              double height, std::string displayName) {
  // Passes no bytes to imageBody(), so that it only sets the type, name and sizes; the shared
  // pointer is then attached without copying the picture.
  auto body = imageBody(std::string(), width, height, std::move(displayName));
  if (bytes && !bytes->empty()) body->pendingBytes_ = std::move(bytes);
  return body;
}

// Returns a reference, so the empty case needs a string that outlives the call. A reference to
// real bytes lasts only while something still holds them.
const std::string& IMMessageBody::pendingBytes() const {
  static const std::string kNone;
  return pendingBytes_ ? *pendingBytes_ : kNone;
}

// A null body gives a message with no bodies rather than a null entry in the list. The id, sender
// and time stamp keep their empty defaults here.
std::shared_ptr<IMMessage> IMMessage::messageTo(const std::string& receiver, std::shared_ptr<IMMessageBody> body) {
  auto message = std::make_shared<IMMessage>();
  message->to = receiver;
  if (body) message->messageBodies.push_back(std::move(body));
  return message;
}

// ---- the installed client

std::shared_ptr<InstantMessaging> InstantMessaging::shared() {
  auto installed = sharedInstance<InstalledMessaging>();
  // Made on first use, and again after install() was given null.
  if (!installed->client) installed->client = std::make_shared<LocalInstantMessaging>();
  return installed->client;
}

void InstantMessaging::install(std::shared_ptr<InstantMessaging> client) {
  sharedInstance<InstalledMessaging>()->client = std::move(client);
}

// Goes through shared(), so asking may itself create the default client.
std::shared_ptr<LocalInstantMessaging> LocalInstantMessaging::installed() {
  return std::dynamic_pointer_cast<LocalInstantMessaging>(InstantMessaging::shared());
}

// ---- the local client

LocalInstantMessaging::LocalInstantMessaging() = default;

LocalInstantMessaging::~LocalInstantMessaging() {
  // Comes first, while all the members are still there. The last owner is already gone, so nothing
  // called from this destructor may use shared_from_this().
  finishWritingOriginals();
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
  // Records the name of the call alone; the key goes into its own member and stays out of calls_.
  record("registerSDK");
  appKey_ = appKey;
  apnsCertName_ = apnsCertName;
}

// Removes the given delegate and sweeps out those that have died. The pointer is only compared,
// not followed, so null is allowed and just does the sweep.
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
  // Adding a delegate again moves it to the end, since its earlier entry has just been dropped.
  delegates_.push_back(delegate);
}

void LocalInstantMessaging::removeDelegate(const IMChatManagerDelegate* delegate) {
  record("removeDelegate");
  // Also works from a delegate's own destructor: its weak pointer no longer locks by then, so the
  // entry goes as a dead one.
  dropDelegate(delegate);
}

// Counts only the living, because dead entries stay in the list until the next add or remove.
std::size_t LocalInstantMessaging::delegateCount() const {
  return static_cast<std::size_t>(
      std::count_if(delegates_.begin(), delegates_.end(), [](const auto& held) { return !held.expired(); }));
}

// Gives strong pointers in a separate list, in the order added. A caller can go through it while a
// delegate adds or removes others, and none on it dies midway.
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
  // The error text is not kept; only the call is recorded.
  record("didFailToRegisterForRemoteNotificationsWithError");
}

void LocalInstantMessaging::didReceiveRemoteNotification(const Value& payload) {
  record("didReceiveRemoteNotification");
  received_.push_back(payload);
}

void LocalInstantMessaging::didReceiveLocalNotification(const Value&) { record("didReceiveLocalNotification"); }

// The response handler holds `done` but not the client, so a `done` that uses the client must make
// sure itself that it still exists.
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
    // A body that does not parse leaves `decoded` at its default, and `done` still runs with the
    // status. Callers therefore have to check the body's shape as well as the status.
    if (auto parsed = http::parseJson(response.body)) decoded = *parsed;
    done(response.statusCode, decoded);
  });
}

}  // namespace platform::outside
