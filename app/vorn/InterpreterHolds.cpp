// What settling makes of the replies a hold keeps back, and what the end of a run says of them.
#include "vorn/Interpreter.h"

#include <algorithm>
#include <string>

#include "vorn/AppHost.h"
#include "vorn/ReplyHolds.h"

namespace vorn::cli {

bool Interpreter::transfersOnTheirWay() const {
  if (!app_.busy()) return false;
  const auto held = holds_ ? holds_->heldPorts() : std::vector<int>();
  if (held.empty() && leftToTimeOut_.empty()) return true;
  // A transfer not yet connected, or whose request the marketplace has not (yet) taken into a
  // hold, is on its way: its reply, or its arrival in the hold, is awaited.
  const auto transfers = app_.transfersInFlight();
  return std::any_of(transfers.begin(), transfers.end(), [&](const AppHost::Transfer& transfer) {
    return !leftToTimeOut_.contains(transfer.id) &&
           (transfer.port == 0 || std::find(held.begin(), held.end(), transfer.port) == held.end());
  });
}

void Interpreter::noteHeldAtTheEnd() {
  if (!holds_) return;
  for (const auto& [key, count] : holds_->endHolds()) {
    const std::string replies = count == 1 ? "a reply" : std::to_string(count) + " replies";
    note("the run ends with " + replies + " of " + key + " still held (release, drop or refuse lets " +
         (count == 1 ? "it" : "them") + " go): the app never gets " + (count == 1 ? "it" : "them"));
  }
}

}  // namespace vorn::cli
