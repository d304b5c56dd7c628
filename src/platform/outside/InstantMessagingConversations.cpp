#include "platform/outside/InstantMessaging.h"
#include "platform/outside/InstantMessagingInternal.h"

#include <utility>

#include "platform/core/Delays.h"
#include "platform/core/Json.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Text.h"
#include "platform/http/HttpClient.h"

namespace platform::outside {

using namespace messaging;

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

}  // namespace platform::outside
