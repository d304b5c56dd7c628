/*
 * Records what the app asks of the system in plain members, and plays the system's answers back to
 * it. A notification goes either to the waiting list or straight to the presented one. Token
 * answers pass through the main run loop, so a callback never runs inside the call that delivers
 * them. URL checks reduce the address to its lowercase scheme and look that up in the openable
 * set.
 */
#include "platform/core/Application.h"

#include "platform/core/Reset.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Text.h"

namespace platform {

std::shared_ptr<Application> Application::shared() { return sharedInstance<Application>(); }

Application::Application() : openableSchemes_{"http", "https"} {}

void Application::scheduleLocalNotification(const LocalNotification& n) {
  // One due now (or past) is shown at once, as the system does; later ones wait in the list.
  if (!n.fireDate || *n.fireDate <= Date::now()) presented_.push_back(n);
  else scheduled_.push_back(n);
}

void Application::presentLocalNotificationNow(const LocalNotification& n) { presented_.push_back(n); }

void Application::cancelAllLocalNotifications() { scheduled_.clear(); }

void Application::registerForRemoteNotifications(int types) {
  registered_ = true;
  types_ = types;
  ++registrations_;
}

void Application::setRemoteNotificationCallbacks(TokenCallback didRegister, TokenFailure didFail) {
  // Held by shared pointer so that an answer already posted keeps its callback alive when another
  // replaces it; an empty function becomes null.
  didRegister_ = didRegister ? std::make_shared<TokenCallback>(std::move(didRegister)) : nullptr;
  didFail_ = didFail ? std::make_shared<TokenFailure>(std::move(didFail)) : nullptr;
}

void Application::deliverDeviceToken(const std::string& tokenBytes) {
  // With no callback set the token is dropped, not kept for a later one.
  auto cb = didRegister_;
  if (!cb) return;
  RunLoop::main().post([cb, tokenBytes] { (*cb)(tokenBytes); });
}

void Application::failRemoteNotificationRegistration(const std::string& reason) {
  auto cb = didFail_;
  if (!cb) return;
  RunLoop::main().post([cb, reason] { (*cb)(reason); });
}

namespace {
std::string schemeOf(const std::string& url) {
  const auto colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return "";
  const std::string scheme = url.substr(0, colon);
  for (char c : scheme) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
                    c == '-' || c == '.';
    if (!ok) return "";
  }
  return text::lowercaseAscii(scheme);
}
}  // namespace

bool Application::canOpenURL(const std::string& url) const {
  const auto scheme = schemeOf(url);
  return !scheme.empty() && openableSchemes_.count(scheme) > 0;
}

bool Application::openURL(const std::string& url) {
  opened_.push_back(url);
  return canOpenURL(url);
}

void Application::addOpenableScheme(const std::string& scheme) { openableSchemes_.insert(text::lowercaseAscii(scheme)); }

std::string dataDescription(const std::string& bytes) {
  static const char kHex[] = "0123456789abcdef";
  std::string out = "<";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0 && i % 4 == 0) out += ' ';
    // Unsigned first: where char is signed, a byte such as 0xAB would be negative and index before
    // kHex.
    const auto b = static_cast<unsigned char>(bytes[i]);
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  out += '>';
  return out;
}

}  // namespace platform
