#include "platform/outside/InstantMessaging.h"
#include "platform/outside/InstantMessagingInternal.h"

#include <cmath>
#include <random>

#include "platform/core/Date.h"
#include "platform/core/Home.h"
#include "platform/core/Json.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Text.h"

namespace platform::outside {

namespace {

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

}  // namespace

using namespace messaging;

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
    if (message->refusal.empty()) message->refusal = reducePicture(*body);
    if (!message->refusal.empty()) continue;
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
  if (message->refusal.empty()) keep(*message);
  RunLoop::main().post([message, prepared] {
    if (prepared) prepared(message, std::nullopt);
  });

  std::weak_ptr<LocalInstantMessaging> weak = weak_from_this();
  auto finish = [weak, message, completion](int statusCode, const Value& body) {
    auto self = weak.lock();
    if (!self) return;
    self->sendAnswered(message, statusCode, body, completion);
  };
  if (!message->refusal.empty()) {
    // Nothing the service would take: sent again, it fails as it did.
    RunLoop::main().post([finish] { finish(0, Value()); });
    return;
  }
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
    // The service refused the message as it is (400, 413): sending it again changes nothing.
    if (message->refusal.empty() && (statusCode == 400 || statusCode == 413))
      message->refusal = MessagingAnswers::error(statusCode, body);
    error = message->refusal.empty() ? MessagingAnswers::error(statusCode, body) : message->refusal;
    // A message that can never be sent is nothing for a later run to send.
    if (message->refusal.empty()) {
      if (const DiskFault fault = keep(*message); fault != DiskFault::none) {
        for (const auto& delegate : liveDelegates()) delegate->didFailToKeepMessage(message, fault);
      }
    } else {
      forget(message->from, message->messageId);
    }
  }
  if (completion) completion(message, error);
  for (const auto& delegate : liveDelegates()) delegate->didSendMessage(message, error);
}

}  // namespace platform::outside
