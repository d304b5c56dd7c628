/*
 * Turns the messaging service's JSON answers into message objects, and messages and id lists back
 * into JSON for requests. Login answers, message lists and the latest message of a conversation
 * all pass through messageFrom, which drops entries it cannot identify, so one bad entry does not
 * spoil the rest. For outgoing messages the order matters: messageJson builds the request with the
 * picture bytes still pending, then MessagingAnswers::sent writes the service's addresses into the
 * same message and lets those bytes go. Nothing here keeps state between calls.
 */
#include "platform/outside/InstantMessaging.h"
#include "platform/outside/InstantMessagingInternal.h"
#include "platform/outside/ServiceAddress.h"

#include <set>
#include <string>

#include "platform/core/Json.h"
#include "platform/core/Numbers.h"
#include "platform/core/Text.h"
#include "platform/crypto/Crypto.h"

namespace platform::outside {

using namespace messaging;

namespace {

// A name not listed here, an empty one included, becomes File, so a body of an unfamiliar type is
// kept and not lost.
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
  // Reached only by a value outside the enumerators; it falls back to the same type as bodyTypeOf.
  return "file";
}

// The service's address of a file as the client fetches it: its paths are relative to its host.
std::string absoluteAddress(const std::string& path) {
  // An empty path stays empty and does not become the bare host, because fillPicture takes an
  // empty remotePath to mean there is no picture.
  if (path.empty() || path.find("://") != std::string::npos) return path;
  // The slash is added only where it is missing: "a/b.png" and "/a/b.png" both end as the origin
  // followed by "/a/b.png".
  return originOf(LocalInstantMessaging::serviceAddress()) + (path.front() == '/' ? path : "/" + path);
}

// The service's answers are read where they lie (a Value of the reply), never copied.
void fillPicture(IMChatImage& picture, const Value& item, const char* urlKey, const char* widthKey,
                 const char* heightKey, bool thumbnail) {
  if (auto url = item[urlKey].string()) picture.remotePath = absoluteAddress(*url);
  if (const Value width = item[widthKey]; width.isNumber()) picture.width = width.doubleValue();
  if (const Value height = item[heightKey]; height.isNumber()) picture.height = height.doubleValue();
  // localPath is set only if the file is already on disk. The error_code overload keeps a failed
  // lookup from throwing; it then counts as no file.
  if (!picture.remotePath.empty() && picture.localPath.empty()) {
    auto file = localFileFor(picture.remotePath, thumbnail);
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
      picture.localPath = file.string();
      usedPicture(file);
    }
  }
}

}  // namespace

namespace messaging {

std::string textAt(const Value& item, const char* key) { return item[key].string().value_or(std::string()); }

// Gives null unless the item is an object with an id, a sender and a receiver. Names are
// lowercased, as the account's own username is at login, so the two compare equal whatever case
// the service sends.
std::shared_ptr<IMMessage> messageFrom(const Value& item) {
  if (!item.isObject()) return nullptr;
  auto message = std::make_shared<IMMessage>();
  message->messageId = textAt(item, "id");
  message->from = text::lowercaseAscii(textAt(item, "from"));
  message->to = text::lowercaseAscii(textAt(item, "to"));
  if (message->messageId.empty() || message->from.empty() || message->to.empty()) return nullptr;
  // Whole numbers are taken as they are, since a detour through double would lose precision above
  // 2^53. Only other numbers go through the clamp.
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
    // A malformed body is left out, but the message itself stays, possibly with no bodies at all.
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
      // JSON strings cannot hold raw bytes, hence base64, which makes 4 characters of every 3
      // bytes. Without pending bytes the key is left out altogether.
      if (!body->pendingBytes().empty()) item["data"] = crypto::base64Encode(body->pendingBytes());
    }
    bodies.push_back(std::move(item));
  }
  Json json{{"id", message.messageId}, {"from", message.from},     {"to", message.to},
            {"timestamp", message.timestamp}, {"bodies", bodies}, {"encrypted", message.requireEncryption}};
  // The request has an object under "ext" even when the message carries none.
  json["ext"] = message.ext.isObject() ? message.ext.json() : Json::object();
  return json;
}

Json idsJson(const std::set<std::string>& ids) {
  // Starting from an array makes an empty set come out as an empty list, not as null.
  Json list = Json::array();
  for (const auto& id : ids) list.push_back(id);
  return list;
}

}  // namespace messaging

// ---- the service's answers

MessagingAnswers::Login MessagingAnswers::login(const Value& body) {
  // The status code is not looked at here; loginAnswered checks it and treats an empty token as a
  // failed login too.
  Login login;
  login.token = body["token"].stringValue();
  body["conversations"].forEachElement([&](const Value& item) {
    if (!item.isObject()) return;
    const std::string chatter = text::lowercaseAscii(textAt(item, "chatter"));
    if (chatter.empty()) return;
    Conversation summary;
    summary.latest = messageFrom(item["latest"]);
    if (const Value unread = item["unread"]; unread.isInteger()) summary.unread = static_cast<int>(unread.intValue());
    // Keyed by the lowercased name, so entries for "Ann" and "ann" share one place and the later
    // one wins. The latest message may be null.
    login.conversations[chatter] = summary;
  });
  login.offline = messages(body["offline"]);
  return login;
}

// Unreadable items are skipped, so the list holds no null pointers; loginAnswered relies on this
// when it reads each messageId unchecked.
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
  // Bodies are paired with the answer by position, up to the shorter list: with three bodies and
  // two answers, the third keeps its pending bytes.
  for (std::size_t i = 0; i < answered.count() && i < message.messageBodies.size(); ++i) {
    auto& sent = message.messageBodies[i];
    const Value part = answered[i];
    if (!sent || sent->type != IMMessageBodyType::Image || !part.isObject()) continue;
    sent->image.remotePath = absoluteAddress(textAt(part, "url"));
    sent->thumbnail.remotePath = absoluteAddress(textAt(part, "thumbnailUrl"));
    sent->pendingBytes_.reset();
  }
}

// The service's own words come first, then status 0 as no connection, then the bare code. A 200
// login without token or error text therefore reads "the messaging service answered HTTP 200".
std::string MessagingAnswers::error(int statusCode, const Value& body) {
  if (auto text = body["error"].string(); text && !text->empty()) return *text;
  if (statusCode == 0) return "the messaging service cannot be reached";
  return "the messaging service answered HTTP " + std::to_string(statusCode);
}

}  // namespace platform::outside
