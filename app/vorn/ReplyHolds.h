#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorn::cli {

// The replies vorn keeps back on the marketplace it runs beside the app (`hold`, `release`,
// `drop`, `refuse`). Each question goes to the marketplace's holds as a line and comes back as one
// (sim/HoldControl.h): through vorn-sim's control socket, or handed over directly to a marketplace
// run in-process. Main thread only.
class ReplyHolds {
 public:
  using Ask = std::function<std::string(const std::string& line)>;
  explicit ReplyHolds(Ask ask) : ask_(std::move(ask)) {}

  // Holds the next COUNT requests of the key, or "every" one until let go; false, with the
  // marketplace's reason, when it does not.
  bool hold(const std::string& key, const std::string& count, std::string& error);
  // Lets the requests held for the key go, as `way` says ("reply", "drop", "status 3",
  // "http 500"), once each is answered: how many there were; none, with the reason, when the
  // key is not held or the marketplace refuses.
  std::optional<int> letGo(const std::string& key, const std::string& way, std::string& error);
  // The client ports of the requests held now; none, without asking, while nothing is held.
  std::vector<int> heldPorts() const;

 private:
  Ask ask_;
  std::set<std::string> held_;  // the keys held, until let go
};

// Adds the commands `hold`, `release`, `drop` and `refuse`.
void registerHoldCommands();

}  // namespace vorn::cli
