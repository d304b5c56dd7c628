#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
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
  // "http 500"), one after the other in the order they came, `taken` run once each is answered
  // (the app takes its reply in before the next leaves, so that a run repeats): how many the hold
  // took; none, with the reason, when the key is not held, the marketplace refuses or `taken`
  // fails. Later requests of the key pass.
  std::optional<int> letGo(const std::string& key, const std::string& way, const std::function<bool()>& taken,
                           std::string& error);
  // Lets the request of the key that came `place`-th (from 1) go alone, as `way` says, once it is
  // answered; false, with the reason, when none came in that place, it is let go already or the
  // key is not held. The hold goes on holding until its count is taken and all are let go.
  bool letGoOne(const std::string& key, int place, const std::string& way, std::string& error);
  // The client ports of the requests held now; none, without asking, while nothing is held.
  std::vector<int> heldPorts() const;
  // Ends every hold, as the run ends (later requests pass; those held wait on until the marketplace
  // ends): the keys whose requests were still held, with how many.
  std::vector<std::pair<std::string, std::size_t>> endHolds();

  // Whether this run holds replies at all: a run against --server does not, and the commands of
  // holds then fail their check, before anything runs. Set before the checks; true unless set.
  static void setOffered(bool offered);

 private:
  Ask ask_;
  std::set<std::string> held_;  // the keys held, until let go
};

// Adds the commands `hold`, `release`, `drop` and `refuse`.
void registerHoldCommands();

}  // namespace vorn::cli
