/*
 * Lets a script play the customer-service side of the chat and fill the phone's album. An agent
 * message is posted as JSON to the local messaging service, the reply is awaited on the run loop,
 * and the app's client is then made to sync so the message shows without a further step. A photo
 * goes straight from disk into the photo library.
 */
#include "vorn/ChatCommands.h"

#include <cmath>
#include <filesystem>

#include "chat/ChatManager.h"
#include "platform/core/Date.h"
#include "platform/core/Home.h"
#include "platform/core/Json.h"
#include "platform/http/HttpClient.h"
#include "platform/http/JsonReply.h"
#include "platform/outside/InstantMessaging.h"
#include "platform/ui/Image.h"
#include "platform/ui/PhotoLibrary.h"
#include "vorn/Interpreter.h"

namespace vorn::cli {

namespace {

constexpr const char* kDeskAgent = "tester";

// Runs before the handler, so agentCommand may rely on a first word of say or image with something
// after it. A bare "agent say" is refused here.
bool agentForm(const Interpreter::Call& call, std::string& error) {
  if (call.words.size() >= 2 && (call.words[0] == "say" || call.words[0] == "image")) return true;
  error = "usage: agent say TEXT | agent image NAME";
  return false;
}

// Needs a logged-in chat user, since that name is the addressee. Fails with the service's own
// reason when it gives one.
bool agentCommand(Interpreter& interpreter, const Interpreter::Call& call, std::string& error) {
  auto chat = ChatManager::shareManager();
  if (chat->chatUserName.empty()) {
    error = "nobody is logged in to the chat";
    return false;
  }
  const std::string agent = chat->customerChater.empty() ? kDeskAgent : chat->customerChater;
  // What follows the kind word, as typed (one quoted word unquoted).
  std::string content = call.rest.substr(call.words[0].size());
  // When only blanks are left the search gives npos, and the min turns that into the length, so
  // substr yields an empty text instead of throwing.
  content = content.substr(std::min(content.find_first_not_of(" \t"), content.size()));
  std::vector<std::string> words;
  // Unquotes only when the whole text is one quoted word: "good day" in quotes becomes good day,
  // while two quoted words in a row are sent with their quotes as typed.
  if (!content.empty() && (content.front() == '"' || content.front() == '\'') &&
      Interpreter::splitWords(content, words) && words.size() == 1)
    content = words.front();

  // Stamped on the app's clock, so that a script shows the same rows on every run.
  platform::Json request{{"from", agent},
                         {"to", chat->chatUserName},
                         {"time", static_cast<long long>(std::floor(platform::Date::now().seconds * 1000))}};
  // The key tells the service what kind of message it is: a text, or the name of one of its
  // images.
  request[call.words[0] == "say" ? "text" : "image"] = content;
  platform::http::HttpRequest post;
  post.method = platform::http::HttpRequest::Method::Post;
  post.url = platform::outside::LocalInstantMessaging::serviceAddress() + "agent/send";
  post.headers = {{"Content-Type", "application/json"}};
  post.body = platform::jsonText(request);
  // Stays empty until the reply's callback fills it, which tells "no answer" apart from a refusal
  // with a status.
  std::optional<platform::http::HttpResponse> answer;
  platform::http::HttpClient::shared()->send(std::move(post),
                                             [&answer](const platform::http::HttpResponse& response) { answer = response; });
  // The reply is delivered through the run loop, so without this wait the check below would find
  // no answer yet.
  interpreter.awaitIdle();
  // The reason starts as the HTTP status, or "no answer", and gives way to the string under
  // "error" when the body is JSON that has one.
  if (!answer || !answer->isSuccessStatus()) {
    std::string reason = answer ? "HTTP " + std::to_string(answer->statusCode) : "no answer";
    if (answer)
      if (auto body = platform::http::parseJson(answer->body))
        if (auto text = (*body)["error"].string()) reason = *text;
    error = "the messaging service refused the message: " + reason;
    return false;
  }
  if (auto messaging = platform::outside::LocalInstantMessaging::installed()) messaging->syncNow();
  return true;
}

// Reading and decoding are separate steps so that a missing file and a file of another format get
// different messages.
bool photoCommand(Interpreter& interpreter, const Interpreter::Call& call, std::string& error) {
  const std::filesystem::path file = interpreter.file(call.words[0]);
  std::string bytes;
  if (!platform::readFile(file, bytes)) {
    error = "cannot read " + file.string();
    return false;
  }
  auto image = ui::Image::imageWithData(bytes, 1.0, file.filename().string());
  if (!image) {
    error = file.string() + " is no PNG, JPEG or GIF picture";
    return false;
  }
  ui::PhotoLibrary::addPhoto(image);
  return true;
}

}  // namespace

void registerChatCommands() {
  Interpreter::registerCommand("agent", agentCommand,
                               {"agent say TEXT | agent image NAME",
                                "The chat's customer-service agent sends the logged-in user a text, or a picture of the\n"
                                "marketplace's images (sim/data/images), as the messaging service delivers it."},
                               false, agentForm);
  Interpreter::registerCommand("photo", photoCommand,
                               {"photo FILE", "Puts a picture file into the phone's photo album, for the photo picker (in a script,\n"
                                "relative to its folder)."},
                               false, Interpreter::exactly(1, "photo FILE"));
}

}  // namespace vorn::cli
