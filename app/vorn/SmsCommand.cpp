#include "vorn/SmsCommand.h"

#include <memory>
#include <optional>

#include "platform/core/DeploySettings.h"
#include "platform/core/Json.h"
#include "platform/drive/Driver.h"
#include "platform/http/HttpClient.h"
#include "platform/outside/ServiceAddress.h"
#include "vorn/Interpreter.h"

namespace vorn::cli {

namespace {

bool digitsOnly(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

void registerSmsCommand() {
  Interpreter::registerCommand("sms", [](Interpreter& interpreter, const Interpreter::Call& call, std::string& error) {
    const std::string origin = platform::outside::originOf(platform::DeploySettings::shared()->string("server.baseAddress"));
    if (origin.empty()) {
      error = "no marketplace address is known";
      return false;
    }
    auto response = std::make_shared<std::optional<platform::http::HttpResponse>>();
    platform::http::HttpRequest request;
    request.url = origin + "/sms/" + call.words[1];
    request.timeout = 10;
    platform::http::HttpClient::shared()->send(request, [response](const platform::http::HttpResponse& r) { *response = r; });
    interpreter.awaitIdle();
    if (!*response || !(*response)->received()) {
      error = "the marketplace did not answer for the SMS of " + call.words[1];
      return false;
    }
    const auto body = platform::parseJson((*response)->body);
    if ((*response)->statusCode != 200 || !body || !body->is_object() || !(*body)["Code"].is_string()) {
      error = "no SMS was sent to " + call.words[1];
      return false;
    }
    const auto typed = ui::Driver::type(call.words[0], (*body)["Code"].get<std::string>(), interpreter.typingPace());
    if (!typed.note.empty()) interpreter.note(typed.note);
    if (!typed) error = typed.error;
    return typed.ok;
  }, {"sms NAME PHONE",
      "Types into the text field NAME the newest code the marketplace sent by SMS to PHONE, as the\n"
      "user reads it off the phone (the marketplace shows it at /sms/PHONE)."},
  false, [](const Interpreter::Call& call, std::string& error) {
    if (call.words.size() == 2 && digitsOnly(call.words[1])) return true;
    error = "usage: sms NAME PHONE (PHONE: the digits of the number the code was sent to)";
    return false;
  }, Interpreter::touchesFirstWord());
}

}  // namespace vorn::cli
