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

// The exit status of vorn.
enum ExitStatus : int {
  kExitOk = 0,
  kExitCommandFailed = 1,  // a command failed (or an `expect` did not hold)
  kExitUsage = 2,          // bad arguments, an unreadable script
  kExitAppFailed = 3,      // the app or the marketplace failed: no start, no home, no answer
};

struct Options {
  std::string home = "vorn-home";
  std::optional<std::string> server;  // --server: none starts the local marketplace
  std::optional<std::string> certificateAuthorities;  // --ca: the authority to trust for --server
  int width = 320;
  ClockMode clock = ClockMode::Jump;
  std::optional<double> now;            // --now: the start of the app's clock, seconds since 1970
  std::optional<std::string> pushJson;  // --push: the app starts from this notification
  bool fresh = false;
  bool keepGoing = false;
  bool atOnce = false;  // --at-once: each command returns right after its own work
  std::optional<std::string> commands;  // -c
  std::optional<std::string> script;    // --script
  std::optional<std::string> startMark;  // --start-mark: where the moment the first screen stood goes
  std::optional<std::string> longTexts;  // --long-texts: "little" or "very", for the local marketplace
  bool help = false;
  bool version = false;
};

// Parses the arguments after the program name; false, with the reason, on a bad one.
bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error);
// "YYYY-MM-DD HH:MM:SS" (or "YYYY-MM-DDTHH:MM:SS") in the device's time zone, as seconds since
// 1970; none when the text is no such moment.
std::optional<double> parseMoment(const std::string& text);
// The moment as parseMoment reads it: "YYYY-MM-DD HH:MM:SS" in the device's time zone (the
// fraction of a second dropped).
std::string momentText(double secondsSince1970);
// The options part of `vorn --help`.
std::string usage();
std::string versionText();

}  // namespace vorn::cli
