#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vorn::cli {

// How time passes for the app.
enum class ClockMode {
  // The app's clock stands still between commands and `wait N` moves it N seconds at once
  // (timers fire in order, each at its own time, and I/O in flight is let finish on the way),
  // so `wait 180` takes no three minutes. The default.
  Jump,
  // The real clock: time passes as it does, `wait N` waits N real seconds.
  Real,
};

struct Options {
  std::string home = "vorn-home";
  std::string server;
  int width = 320;
  ClockMode clock = ClockMode::Jump;
  std::optional<std::string> commands;  // -c
  std::optional<std::string> script;    // --script
  bool help = false;
};

// Parses the arguments after the program name; false, with the reason, on a bad one.
bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error);
std::string usage();

}  // namespace vorn::cli
