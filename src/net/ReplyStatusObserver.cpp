/*
 * Keeps the observer, the log-out and the logged-in user lookup in one shared record that each
 * install and each read goes through. An install replaces the earlier value. The observer is only
 * referenced weakly, so its installer must keep it alive, while the two functions are owned by the
 * record.
 */
#include "net/ReplyStatusObserver.h"

#include "platform/core/Reset.h"

namespace vorn {

namespace {

struct Installed {
  std::weak_ptr<ReplyStatusObserver> observer;
  std::function<void()> loginOut;
  std::function<std::optional<LoggedInUserHook::User>()> loggedInUser;
};

std::shared_ptr<Installed> installedHooks() { return platform::sharedInstance<Installed>(); }

}  // namespace

void ReplyStatusObserver::install(const std::shared_ptr<ReplyStatusObserver>& observer) {
  installedHooks()->observer = observer;
}

std::shared_ptr<ReplyStatusObserver> ReplyStatusObserver::installed() { return installedHooks()->observer.lock(); }

void LoginOutHook::install(std::function<void()> loginOut) { installedHooks()->loginOut = std::move(loginOut); }

void LoginOutHook::run() {
  // Runs a copy, so a log-out that installs another hook does not destroy the function being run.
  if (auto loginOut = installedHooks()->loginOut) loginOut();
}

void LoggedInUserHook::install(std::function<std::optional<User>()> current) {
  installedHooks()->loggedInUser = std::move(current);
}

std::optional<LoggedInUserHook::User> LoggedInUserHook::current() {
  auto current = installedHooks()->loggedInUser;
  return current ? current() : std::nullopt;
}

}  // namespace vorn
