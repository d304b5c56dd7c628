/*
 * Types into a field the codes a user would read elsewhere: one sent by SMS, or one drawn in a
 * captcha picture. Both commands fetch a JSON page from the marketplace, wait until the
 * interpreter is idle, and hand one text of that page to the driver to type. The captcha command
 * first has to find its picture among the views on the screen, since the picture's address holds
 * the number that names the page. Each step that fails leaves its reason in the error, and the
 * steps after it do not run.
 */
#include "vorn/SmsCommand.h"

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/DeploySettings.h"
#include "platform/core/Json.h"
#include "platform/drive/Driver.h"
#include "platform/http/HttpClient.h"
#include "platform/outside/ServiceAddress.h"
#include "platform/ui/CurrentScreen.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/OnScreen.h"
#include "vorn/Interpreter.h"

namespace vorn::cli {

namespace {

// Empty text is refused too, so a number with nothing before or after its dash does not pass.
bool digitsOnly(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Read from the settings at each call, because the app's start puts the address of the run's
// marketplace there.
std::string marketplaceOrigin() {
  return platform::outside::originOf(platform::DeploySettings::shared()->string("server.baseAddress"));
}

// A page of the marketplace's own beside its protocol (/sms/PHONE, /captcha/NUMBER), read as JSON:
// none when it has no such page (the error says `missing`) or did not answer.
std::optional<platform::Json> marketplacePage(Interpreter& interpreter, const std::string& path, const std::string& what,
                                              const std::string& missing, std::string& error) {
  const std::string origin = marketplaceOrigin();
  if (origin.empty()) {
    error = "no marketplace address is known";
    return std::nullopt;
  }
  // Shared with the callback, which keeps its own hold: a reply that comes after this function has
  // returned still writes into a living object.
  auto response = std::make_shared<std::optional<platform::http::HttpResponse>>();
  platform::http::HttpRequest request;
  request.url = origin + path;
  request.timeout = 10;
  platform::http::HttpClient::shared()->send(request, [response](const platform::http::HttpResponse& r) { *response = r; });
  interpreter.awaitIdle();
  // Two cases count as no answer: the callback has not run by the time the wait ends, or it ran
  // with a response that was not received.
  if (!*response || !(*response)->received()) {
    error = "the marketplace did not answer for " + what;
    return std::nullopt;
  }
  auto body = platform::parseJson((*response)->body);
  // Any answer but a 200 with a JSON object is told as the page missing, a server error included.
  if ((*response)->statusCode != 200 || !body || !body->is_object()) {
    error = missing;
    return std::nullopt;
  }
  return body;
}

// Types the text of the page's key into the field, as a finger does.
bool typeFrom(Interpreter& interpreter, const std::string& field, const platform::Json& page, const char* key,
              const std::string& missing, std::string& error) {
  // A page without the key, or with something other than text there, gets the same message as no
  // page at all.
  auto it = page.find(key);
  if (it == page.end() || !it->is_string()) {
    error = missing;
    return false;
  }
  const auto typed = ui::Driver::type(field, it->get<std::string>(), interpreter.typingPace());
  // The note is passed on even when the typing failed; the error comes beside it.
  if (!typed.note.empty()) interpreter.note(typed.note);
  if (!typed) error = typed.error;
  return typed.ok;
}

// The number of a marketplace's captcha picture by its address (ORIGIN/images/captcha-NUMBER.png,
// NUMBER the marketplace's stamp of its state and a count: "1768471200-3").
std::optional<std::string> captchaNumber(const std::string& url, const std::string& origin) {
  const std::string prefix = origin + "/images/captcha-", suffix = ".png";
  // The address must be longer than its fixed parts together, which leaves at least one character
  // for the number and keeps the subtraction below from wrapping round.
  if (origin.empty() || url.size() <= prefix.size() + suffix.size() || url.rfind(prefix, 0) != 0 || !url.ends_with(suffix))
    return std::nullopt;
  std::string number = url.substr(prefix.size(), url.size() - prefix.size() - suffix.size());
  const auto dash = number.find('-');
  // Split at the first dash: "1768471200-3" gives "1768471200" and "3" and passes, while "1-2-3"
  // leaves "2-3" after the dash and is refused.
  if (dash == std::string::npos || !digitsOnly(number.substr(0, dash)) || !digitsOnly(number.substr(dash + 1)))
    return std::nullopt;
  return number;
}

// Walks the tree depth first and gathers every match rather than stopping at the first, so that
// the caller can tell one picture from several.
void collectCaptchaPictures(const std::shared_ptr<ui::View>& view, const std::string& origin,
                            std::vector<std::shared_ptr<ui::ImageView>>& found) {
  // A view that does not show ends the walk for all that is in it.
  if (!view || !view->isVisibleOnScreen()) return;
  if (auto picture = std::dynamic_pointer_cast<ui::ImageView>(view);
      picture && captchaNumber(picture->imageURL(), origin) && ui::onScreenRect(*picture))
    found.push_back(picture);
  for (const auto& subview : view->subviews()) collectCaptchaPictures(subview, origin, found);
}

// The captcha picture a user sees on the screen now: its number; none, with the reason, when none
// shows, several do or it has not arrived. What lies over it lies over its field too (the row they
// share, the screen): typing refuses it there, saying what covers it.
std::optional<std::string> captchaOnScreen(std::string& error) {
  const std::string origin = marketplaceOrigin();
  const auto screen = ui::CurrentScreen::capture();
  std::vector<std::shared_ptr<ui::ImageView>> found;
  // What lies over the screen is searched as well as the screen itself, so a captcha in either is
  // found.
  for (const auto* views : {&screen.screenViews, &screen.overViews})
    for (const auto& view : *views) collectCaptchaPictures(view, origin, found);
  if (found.empty()) {
    error = "no captcha picture shows on the screen";
    return std::nullopt;
  }
  if (found.size() > 1) {
    error = "several captcha pictures show on the screen";
    return std::nullopt;
  }
  const auto& picture = found.front();
  // The address is known before the picture is. Without this test the command would type what a
  // user could not read yet.
  if (!picture->image()) {
    error = "the captcha picture has not arrived";
    return std::nullopt;
  }
  // The address passed this same test, with the same origin, when the picture was collected.
  return captchaNumber(picture->imageURL(), origin);
}

}  // namespace

void registerSmsCommand() {
  Interpreter::registerCommand("sms", [](Interpreter& interpreter, const Interpreter::Call& call, std::string& error) {
    // Both words are taken without a look at their count: the form check below demands exactly
    // two.
    const std::string missing = "no SMS was sent to " + call.words[1];
    const auto inbox = marketplacePage(interpreter, "/sms/" + call.words[1], "the SMS of " + call.words[1], missing, error);
    // Without a page the error is already set and nothing is typed. The same message serves for a
    // page that lacks the code.
    return inbox && typeFrom(interpreter, call.words[0], *inbox, "Code", missing, error);
  }, {"sms NAME PHONE",
      "Types into the text field NAME the newest code the marketplace sent by SMS to PHONE, whatever\n"
      "sent it (a login, a registration, the trade password, a payment, ...), as the user reads it off\n"
      "the phone (the marketplace shows it at /sms/PHONE)."},
  false, [](const Interpreter::Call& call, std::string& error) {
    // The phone goes into the page's path as it stands, so spaces, a plus sign or a slash are
    // refused here.
    if (call.words.size() == 2 && digitsOnly(call.words[1])) return true;
    error = "usage: sms NAME PHONE (PHONE: the digits of the number the code was sent to)";
    return false;
  }, Interpreter::touchesFieldOfFirstWord());
}

void registerCaptchaCommand() {
  Interpreter::registerCommand("captcha", [](Interpreter& interpreter, const Interpreter::Call& call, std::string& error) {
    // The screen is read before the page is asked for, so with no picture, or several, no request
    // goes out.
    const auto number = captchaOnScreen(error);
    if (!number) return false;
    const std::string missing = "the marketplace has no captcha " + *number + " (its login token was used or lapsed)";
    const auto page = marketplacePage(interpreter, "/captcha/" + *number, "the captcha " + *number, missing, error);
    return page && typeFrom(interpreter, call.words[0], *page, "Captcha", missing, error);
  }, {"captcha NAME",
      "Types into the text field NAME the captcha whose picture shows on the screen (the login's, after\n"
      "wrong passwords), as the user reads it off the picture (the marketplace serves the picture at\n"
      "/images/captcha-NUMBER.png and what it reads at /captcha/NUMBER)."},
  false, Interpreter::exactly(1, "captcha NAME"), Interpreter::touchesFieldOfFirstWord());
}

}  // namespace vorn::cli
