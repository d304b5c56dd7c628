// What settling makes of the replies from outside that do not come: the app's own time-outs end
// them, as they end them on the phone.
#include "vorn/Interpreter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <sstream>

#include "platform/core/Date.h"
#include "platform/core/RunLoop.h"
#include "platform/outside/ServiceAddress.h"
#include "vorn/InterpreterInternal.h"
#include "vorn/ReplyHolds.h"

namespace vorn::cli {

namespace {

bool heldBack(const AppHost::Transfer& transfer, const std::vector<int>& held) {
  return transfer.port != 0 && std::find(held.begin(), held.end(), transfer.port) != held.end();
}

// "20", "17.5"
std::string secondsText(double seconds) {
  std::ostringstream text;
  text << std::round(seconds * 1000) / 1000;
  return text.str();
}

}  // namespace

double Interpreter::firstHeldTimeOut(const std::vector<AppHost::Transfer>& transfers) const {
  double first = std::numeric_limits<double>::infinity();
  const auto held = holds_ ? holds_->heldPorts() : std::vector<int>();
  for (const auto& transfer : transfers)
    if (heldBack(transfer, held)) first = std::min(first, transfer.timesOutAt);
  return first;
}

bool Interpreter::leaveToTimeOuts(std::set<std::uint64_t>& left) {
  if (clock_ != ClockMode::Jump || !platform::manualClock()) return false;
  auto& loop = platform::RunLoop::main();
  const double now = platform::clock().now();
  // The app has work of its own to do first.
  if (loop.pendingTaskCount() > 0 || loop.nextTimerDeadline() <= now) return false;
  const auto transfers = app_.transfersInFlight();
  const double real = interpreter::realNow();
  std::map<std::uint64_t, double> seen;
  for (const auto& transfer : transfers) {
    auto since = awaitedSince_.find(transfer.id);
    seen[transfer.id] = since == awaitedSince_.end() ? real : since->second;
  }
  awaitedSince_ = std::move(seen);  // those that ended are forgotten

  const auto held = holds_ ? holds_->heldPorts() : std::vector<int>();
  double heldFirst = std::numeric_limits<double>::infinity();
  std::vector<const AppHost::Transfer*> waiting;
  for (const auto& transfer : transfers) {
    if (leftToTimeOut_.contains(transfer.id)) continue;
    if (heldBack(transfer, held)) {
      heldFirst = std::min(heldFirst, transfer.timesOutAt);
      continue;
    }
    // A reply of vorn's own marketplace comes; one from outside is awaited for the grace.
    const std::string origin = platform::outside::originOf(transfer.url);
    if (std::find(ownOrigins_.begin(), ownOrigins_.end(), origin) != ownOrigins_.end()) return false;
    if (!(transfer.timesOutAt > now) || !std::isfinite(transfer.timesOutAt)) return false;
    if (real - awaitedSince_[transfer.id] < replyGrace_) return false;
    waiting.push_back(&transfer);
  }
  if (waiting.empty()) return false;
  // A held reply is let go by a command, never timed out by the wait for another.
  const auto last = std::max_element(waiting.begin(), waiting.end(), [](const auto* a, const auto* b) {
    return a->timesOutAt < b->timesOutAt;
  });
  if (!((*last)->timesOutAt < heldFirst)) return false;
  for (const auto* transfer : waiting) {
    leftToTimeOut_.insert(transfer->id);
    left.insert(transfer->id);
    // While `wait` lets its time pass, the time-out falls due only if the clock gets there.
    const std::string after = secondsText(transfer->timesOutAt - now) + " s";
    err_ << printable("vorn: no reply to " + transfer->text + " within " + secondsText(replyGrace_) + " s: " +
                      (passingTime_ ? "left to the app's time-out, " + after + " on"
                                    : "the app's clock moves on " + after + " to its time-out"))
         << "\n";
  }
  err_.flush();
  return true;
}

std::optional<double> Interpreter::nextLeftTimeOut(const std::set<std::uint64_t>& among) {
  if (among.empty()) return std::nullopt;
  const auto transfers = app_.transfersInFlight();
  std::erase_if(leftToTimeOut_, [&transfers](std::uint64_t id) {
    return std::none_of(transfers.begin(), transfers.end(), [id](const AppHost::Transfer& t) { return t.id == id; });
  });
  const double now = platform::clock().now();
  double next = std::numeric_limits<double>::infinity();
  for (const auto& transfer : transfers)
    if (among.contains(transfer.id) && transfer.timesOutAt > now) next = std::min(next, transfer.timesOutAt);
  if (!std::isfinite(next) || !(next < firstHeldTimeOut(transfers))) return std::nullopt;
  return next;
}

}  // namespace vorn::cli
