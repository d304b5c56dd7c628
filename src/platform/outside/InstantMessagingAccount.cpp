#include "platform/outside/InstantMessaging.h"
#include "platform/outside/InstantMessagingInternal.h"

#include <utility>

#include "platform/core/Json.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Text.h"
#include "platform/http/HttpClient.h"

namespace platform::outside {

using namespace messaging;

// ---- the account

void LocalInstantMessaging::asyncLoginWithUsername(const std::string& username, const std::string& password,
                                                   Completion completion) {
  record("login", username);
  // A login replaces whatever session or login was there.
  abandonLogin("another login replaced this one");
  if (isLoggedIn()) endSession();
  ++session_;
  if (auto error = std::exchange(nextLoginError_, std::nullopt)) {
    RunLoop::main().post([completion, error] {
      if (completion) completion(error);
    });
    return;
  }
  loginCompletion_ = std::move(completion);
  std::weak_ptr<LocalInstantMessaging> weak = weak_from_this();
  const auto session = session_;
  loginTask_ = post("login", Json{{"username", username}, {"password", password}},
                    [weak, session, username](int statusCode, const Value& body) {
                      auto self = weak.lock();
                      if (!self) return;
                      if (self->session_ != session) {
                        // Abandoned on its way: the session the service made for it must not stay.
                        const std::string token = MessagingAnswers::login(body).token;
                        if (statusCode == 200 && !token.empty()) self->post("logout", Json{{"token", token}}, nullptr);
                        return;
                      }
                      self->loginTask_.reset();
                      self->loginAnswered(statusCode, body, username, std::exchange(self->loginCompletion_, nullptr));
                    });
}

void LocalInstantMessaging::loginAnswered(int statusCode, const Value& body, const std::string& username,
                                          Completion completion) {
  auto answer = MessagingAnswers::login(body);
  if (statusCode != 200 || answer.token.empty()) {
    if (completion) completion(MessagingAnswers::error(statusCode, body));
    return;
  }
  username_ = text::lowercaseAscii(username);
  token_ = answer.token;
  summaries_ = std::move(answer.conversations);
  // What waited on the service is handed over before the login reports its end (the service's
  // unread counts hold them already).
  const auto& offline = answer.offline;
  for (const auto& message : offline) {
    noteMessage(message, false);
    unacknowledged_.insert(message->messageId);
  }
  if (!offline.empty())
    for (const auto& delegate : liveDelegates()) delegate->didReceiveOfflineMessages(offline);
  // The service hands them over until it hears that the client has them: it hears at once.
  if (offline.empty()) {
    scheduleSync();
  } else {
    sync();
  }
  if (completion) completion(std::nullopt);
}

void LocalInstantMessaging::asyncLogoffWithUnbindDeviceToken(bool unbindDeviceToken, Completion completion) {
  record("logoff", "", unbindDeviceToken);
  abandonLogin("logged off before the login completed");
  if (isLoggedIn())
    post("logout",
         Json{{"token", token_}, {"unbindDeviceToken", unbindDeviceToken}, {"received", idsJson(unacknowledged_)}},
         nullptr);
  endSession();
  RunLoop::main().post([completion] {
    if (completion) completion(std::nullopt);
  });
}

void LocalInstantMessaging::abandonLogin(const std::string& reason) {
  // The request goes on (its answer logs the session it made off again); its caller learns now.
  loginTask_.reset();
  if (auto abandoned = std::exchange(loginCompletion_, nullptr))
    RunLoop::main().post([abandoned, reason] { abandoned(reason); });
}

void LocalInstantMessaging::endSession() {
  ++session_;
  username_.clear();
  token_.clear();
  summaries_.clear();
  unacknowledged_.clear();
  if (syncTask_) syncTask_->cancel();
  syncTask_.reset();
  syncAgain_ = false;
  if (syncTimer_) syncTimer_->invalidate();
  syncTimer_.reset();
}

void LocalInstantMessaging::asyncUpdatePushOptions(const PushOptions& options) {
  record("updatePushOptions");
  pushOptions_ = options;
}

}  // namespace platform::outside
