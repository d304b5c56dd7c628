// vorn: starts the app on this machine and runs commands against it.
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "platform/core/Date.h"
#include "platform/core/Home.h"
#include "platform/core/Json.h"
#include "platform/core/Reset.h"
#include "platform/core/TimeZone.h"
#include "platform/http/HttpClient.h"
#include "platform/outside/ServiceAddress.h"
#include "vorn/AppHost.h"
#include "vorn/EarlierOrigins.h"
#include "vorn/HomeClock.h"
#include "vorn/HomeFolder.h"
#include "vorn/Interpreter.h"
#include "vorn/LocalMarketplace.h"
#include "vorn/Options.h"
#include "vorn/ReplyHolds.h"
#include "vorn/ServerCheck.h"

namespace {

using namespace vorn::cli;

constexpr double kServerCheckTimeout = 5;

// The real clock, started at another moment (--clock real with --now).
class ShiftedClock : public platform::Clock {
 public:
  explicit ShiftedClock(double start) : shift_(start - platform::RealClock().now()) {}
  double now() const override { return platform::RealClock().now() + shift_; }

 private:
  double shift_;
};

int failWith(int status, const std::string& message) {
  std::cerr << Interpreter::printable("error: " + message) << "\n";
  return status;
}

// No app: what `help` needs, which starts nothing.
class NoApp : public AppHost {
 public:
  bool start(const AppConfig&, std::string&) override { return true; }
  bool openURL(const std::string&, std::string&) override { return false; }
  bool receiveRemoteNotification(const platform::Value&, std::string&) override { return false; }
  void becomeActive() override {}
  void enterBackground() override {}
  void terminate() override {}
};

// Whether every command of the line is `help`: it is answered without starting the app.
bool onlyHelp(const std::string& line) {
  const auto commands = Interpreter::splitCommands(line);
  return !commands.empty() && std::all_of(commands.begin(), commands.end(), [](const std::string& command) {
    return Interpreter::firstWord(command).first == "help";
  });
}

// The monotonic clock's reading, as text of nanoseconds, for a program that times the start.
bool writeStartMark(const std::string& file, std::string& error) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const long long nanoseconds = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
  std::ofstream out(file, std::ios::trunc);
  out << nanoseconds << "\n";
  out.close();
  if (out) return true;
  error = "cannot write the start mark to " + file;
  return false;
}

constexpr const char* kGreeting =
    "vorn: the app runs. Type a command and Enter: show prints the screen, tap NAME taps what show\n"
    "names, help lists every command; quit (or Ctrl-D) ends.\n";

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::string error;
  if (!parseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::cerr << Interpreter::printable("error: " + error) << "\n(vorn --help tells the arguments)\n";
    return kExitUsage;
  }
  if (options.version) {
    std::cout << versionText();
    return kExitOk;
  }
  if (options.help) {
    auto commands = makeApp();  // registers every command
    std::cout << usage() << "\nCommands (vorn -c \"help COMMAND\" tells more):\n" << Interpreter::commandList() << "\n"
              << Interpreter::quoting();
    return kExitOk;
  }

  if (options.commands && onlyHelp(*options.commands)) {
    auto commands = makeApp();  // registers every command; starts nothing
    NoApp none;
    Interpreter interpreter(none, options.clock, std::cout, std::cerr);
    interpreter.runLine(*options.commands);
    return interpreter.exitStatus();
  }
  // Read whole and checked before anything starts: a script (or a -c line) that cannot run is
  // said at once, before its first command.
  // Replies are held on the marketplace vorn starts alone: against --server, the commands of holds
  // do not check.
  ReplyHolds::setOffered(!options.server);
  std::vector<Interpreter::ScriptCommand> script;
  if (options.script) {
    makeApp();  // registers every command, so that the check knows them
    if (!Interpreter::loadScript(*options.script, script, error)) return failWith(kExitUsage, error);
  }
  if (options.commands) {
    makeApp();
    if (!Interpreter::checkLine(*options.commands, error)) return failWith(kExitUsage, error);
  }
  AppConfig config;
  if (options.pushJson) {
    auto payload = platform::parseJson(*options.pushJson);
    if (!payload || !payload->is_object()) return failWith(kExitUsage, "--push needs a JSON object, not " + *options.pushJson);
    config.launchNotification = platform::Value(std::move(*payload));
  }

  const std::filesystem::path home = std::filesystem::absolute(options.home);
  if (!HomeFolder::lock(home, error)) return failWith(kExitAppFailed, error);
  if (options.fresh && !HomeFolder::empty(home, error)) {
    std::error_code ignored;
    std::filesystem::remove(HomeFolder::lockFile(home), ignored);  // leave a folder that is not vorn's as it was
    return failWith(kExitUsage, error);
  }
  if (!HomeFolder::makeWritable(home, error)) return failWith(kExitAppFailed, error);
  platform::Home::setRoot(home);
  // A run killed while it wrote one of vorn's own files left its temporary beside it; the home is
  // locked now, so no run of vorn writes there but this one, which has written nothing yet.
  const platform::WrittenFolder vornFiles{home, [](std::string_view name) {
                                            return name == HomeClock::file({}).filename().string() ||
                                                   name == EarlierOrigins::file({}).filename().string();
                                          }};
  platform::removeLeftoverTemporaries({&vornFiles, 1});

  const double start = options.now.value_or(platform::RealClock().now());
  // The home keeps what its last run left at that run's time (a login, orders dated around it):
  // far from it, the app meets it as a phone would after a long time, or before it was made.
  if (auto gap = HomeClock::gapLine(HomeClock::lastRun(home), start)) std::cerr << *gap << "\n";
  if (options.clock == ClockMode::Jump) {
    platform::setClock(std::make_shared<platform::ManualClock>(start));
  } else if (options.now) {
    platform::setClock(std::make_shared<ShiftedClock>(start));
  }

  config.home = platform::Home::root().string();
  config.screenWidth = options.width;
  // The marketplace is asked whether it answers while the app starts, not before: the app meets
  // an unreachable server as a phone without network would, and is told of it before any command.
  std::optional<MarketplaceCheck> check;
  if (options.server) {
    config.certificateAuthorities = options.certificateAuthorities.value_or("");
    check.emplace(*options.server, config.certificateAuthorities, kServerCheckTimeout);
    config.serverBaseURL = *options.server;
  } else {
    LocalMarketplaceOptions local;
    local.stateFile = marketplaceStateFile(home);
    local.certificateFolder = marketplaceCertificateFolder(home);
    local.clockStart = start;
    local.timeZone = platform::TimeZone::defaultTimeZone().name();
    local.manualClock = options.clock == ClockMode::Jump;
    local.longTexts = options.longTexts.value_or("");
    config.serverBaseURL = startLocalMarketplace(local, config.certificateAuthorities, error);
    if (config.serverBaseURL.empty()) return failWith(kExitAppFailed, error);
    config.picturesOrigin = localMarketplacePicturesOrigin();
    config.earlierOrigins =
        EarlierOrigins::takeOver(home, platform::outside::originOf(config.serverBaseURL), config.picturesOrigin);
    // The marketplace's clock stands where the app's stands whenever the app asks it something,
    // so that what it dates (orders, messages) is the same on every run of a script.
    if (local.manualClock) {
      platform::http::HttpClient::shared()->setBeforeSend(
          [](const platform::http::HttpRequest&) { setLocalMarketplaceClock(platform::clock().now()); });
    }
  }

  auto app = makeApp();
  if (!app->start(config, error)) {
    stopLocalMarketplace();
    return failWith(kExitAppFailed, "the app did not start: " + error);
  }
  // Ends a run before its commands. The app's requests are abandoned, not awaited: to a server
  // that does not answer they could take their whole time-out.
  auto endStarted = [&app](const std::string& why) {
    app->terminate();
    app.reset();
    platform::resetAll();
    stopLocalMarketplace();
    return failWith(kExitAppFailed, why);
  };
  if (options.startMark && !writeStartMark(*options.startMark, error)) return endStarted(error);
  if (check && !check->answered(error)) return endStarted(error);
  // Only a run that runs is the home's last: one that could not start left nothing dated by its clock.
  HomeClock::mark(home, start);
  Interpreter interpreter(*app, options.clock, std::cout, std::cerr);
  interpreter.setKeepGoing(options.keepGoing);
  interpreter.setAtOnce(options.atOnce);
  // The marketplace started here keeps the app's time, so that `wait` moves both (a day included).
  if (!options.server && options.clock == ClockMode::Jump) interpreter.onTimePassed = advanceLocalMarketplace;
  // The marketplace started here keeps replies back when told (hold, release, drop, refuse), and
  // its replies come: only another server's are left to the app's time-outs when they do not.
  if (!options.server) {
    interpreter.setReplyHolds(std::make_shared<ReplyHolds>(askLocalMarketplace));
    interpreter.setOwnOrigins({platform::outside::originOf(config.serverBaseURL), config.picturesOrigin});
  }
  int status = kExitOk;
  if (!interpreter.settle()) {
    status = failWith(kExitAppFailed, "the app did not become idle after its launch: " + interpreter.busyWith());
  } else if (options.commands) {
    interpreter.noteArrivedAlert();
    interpreter.runLine(*options.commands);
  } else if (options.script) {
    interpreter.noteArrivedAlert();
    interpreter.runScript(script);
  } else {
    const bool person = isatty(STDIN_FILENO) != 0;
    if (person) std::cerr << kGreeting;
    interpreter.noteArrivedAlert();
    interpreter.runStream(std::cin, person);
  }
  interpreter.noteHeldAtTheEnd();
  app->terminate();
  interpreter.awaitIdle();
  HomeClock::mark(home, platform::clock().now());
  app.reset();
  // The app's objects go in order, newest first, before static destruction could take a
  // singleton away under another that still uses it.
  platform::resetAll();
  stopLocalMarketplace();
  return status != kExitOk ? status : interpreter.exitStatus();
}
