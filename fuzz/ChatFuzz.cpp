// What the messaging service answers, read as the chat client reads it: a login with its
// conversations and waiting messages, a page of messages, a send's answer and a refusal.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include <unistd.h>

#include "platform/core/Home.h"
#include "platform/http/JsonReply.h"
#include "platform/outside/InstantMessaging.h"

namespace {

using platform::outside::IMMessage;
using platform::outside::IMMessageBody;
using platform::outside::MessagingAnswers;

// What the chat screens read of a message.
std::size_t read(const std::shared_ptr<IMMessage>& message) {
  if (!message) return 0;
  std::size_t seen = message->messageId.size() + message->from.size() + message->to.size() +
                     message->ext.description().size() + static_cast<std::size_t>(message->timestamp & 1);
  for (const auto& body : message->messageBodies) {
    if (!body) continue;
    seen += body->text.size() + body->displayName.size() + body->image.remotePath.size() +
            body->thumbnail.localPath.size() + static_cast<std::size_t>(body->image.width + body->thumbnail.height);
  }
  return seen;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Pictures already on the device are looked for in the caches folder: a folder of the target's own.
  platform::Home::setRoot(std::filesystem::temp_directory_path() / ("vorn-fuzz-chat-" + std::to_string(::getpid())));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::Value body;
  if (auto parsed = platform::http::parseJson(std::string_view(reinterpret_cast<const char*>(data), size)))
    body = *parsed;
  auto login = MessagingAnswers::login(body);
  std::size_t seen = login.token.size();
  for (const auto& [chatter, conversation] : login.conversations) seen += chatter.size() + read(conversation.latest);
  for (const auto& message : login.offline) seen += read(message);
  for (const auto& message : MessagingAnswers::messages(body["messages"])) seen += read(message);
  for (const auto& message : MessagingAnswers::messages(body)) seen += read(message);

  auto sent = IMMessage::messageTo("tester", IMMessageBody::imageBody("\x89PNG", 640, 480, "image.png"));
  sent->messageBodies.push_back(IMMessageBody::textBody("你好"));
  sent->messageBodies.push_back(nullptr);
  MessagingAnswers::sent(body, *sent);
  seen += read(sent);
  seen += MessagingAnswers::error(200, body).size() + MessagingAnswers::error(0, body).size();
  (void)seen;
  return 0;
}
