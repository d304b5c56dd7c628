// What settling makes of the replies a hold keeps back.
#include "vorn/Interpreter.h"

#include <algorithm>

#include "vorn/AppHost.h"
#include "vorn/ReplyHolds.h"

namespace vorn::cli {

bool Interpreter::transfersOnTheirWay() const {
  if (!app_.busy()) return false;
  const auto held = holds_ ? holds_->heldPorts() : std::vector<int>();
  if (held.empty()) return true;
  // A transfer not yet connected, or whose request the marketplace has not (yet) taken into a
  // hold, is on its way: its reply, or its arrival in the hold, is awaited.
  const auto ports = app_.transferPorts();
  return std::any_of(ports.begin(), ports.end(),
                     [&held](int port) { return port == 0 || std::find(held.begin(), held.end(), port) == held.end(); });
}

}  // namespace vorn::cli
