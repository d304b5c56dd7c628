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
  // Nothing the service would take (refused before) is made again: sent again, it fails as it did.
  const Making making = message->refusal.empty() ? makePictures(message) : Making();
  if (isLoggedIn()) noteMessage(message, false);
  // Kept on the device until the service has it: a send that fails, or a run that ends before the
  // answer, leaves it for the next run, to be shown with its mark and sent again; one whose
  // pictures are being made, with them as they came (kept again once they are made).
  sending_.insert(message->messageId);
  if (message->refusal.empty() && making.onDevice) keep(*message);
  RunLoop::main().post([message, prepared] {
    if (prepared) prepared(message, std::nullopt);
  });
  outgoing_.push_back(Outgoing{message, std::move(completion), session_, !making.started, making.failure});
  sendNext();
}

void LocalInstantMessaging::sendNext() {
  std::weak_ptr<LocalInstantMessaging> weak = weak_from_this();
  while (!sendOnItsWay_ && !outgoing_.empty() && outgoing_.front().ready) {
    Outgoing next = std::move(outgoing_.front());
    outgoing_.pop_front();
    auto finish = [weak, message = next.message, completion = std::move(next.completion)](int statusCode,
                                                                                           const Value& body) {
      if (auto self = weak.lock()) self->sendAnswered(message, statusCode, body, completion);
    };
    if (!next.message->refusal.empty()) {
      RunLoop::main().post([finish] { finish(0, Value()); });
    } else if (!next.failure.empty()) {
      RunLoop::main().post([finish, failure = next.failure] { finish(0, Json{{"error", failure}}); });
    } else if (!isLoggedIn() || next.session != session_) {
      // Sent by an account no longer logged in: never in another's name.
      RunLoop::main().post([finish] { finish(401, Json{{"error", "not logged in"}}); });
    } else {
      sendOnItsWay_ = true;
      post("send", Json{{"token", token_}, {"message", messageJson(*next.message)}},
           [weak, finish](int statusCode, const Value& body) {
             auto self = weak.lock();
             if (!self) return;
             self->sendOnItsWay_ = false;
             finish(statusCode, body);
             self->sendNext();
           });
    }
  }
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
