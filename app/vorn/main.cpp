// vorn: starts the app on this machine and runs commands against it.
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/core/Date.h"
#include "platform/core/Home.h"
#include "platform/core/Reset.h"
#include "vorn/AppHost.h"
#include "vorn/Interpreter.h"
#include "vorn/LocalMarketplace.h"
#include "vorn/Options.h"

int main(int argc, char** argv) {
  using namespace vorn::cli;
  Options options;
  std::string error;
  if (!parseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::cerr << "error: " << error << "\n" << usage();
    return 2;
  }
  if (options.help) {
    std::cout << usage();
    return 0;
  }

  std::ifstream script;
  if (options.script) {
    script.open(*options.script);
    if (!script) {
      std::cerr << "error: cannot read the script " << *options.script << "\n";
      return 2;
    }
  }

  platform::Home::setRoot(options.home);
  if (options.clock == ClockMode::Jump) {
    platform::setClock(std::make_shared<platform::ManualClock>(platform::RealClock().now()));
  }

  AppConfig config;
  config.home = platform::Home::root().string();
  config.serverBaseURL = options.server;
  config.screenWidth = options.width;
  if (config.serverBaseURL.empty()) {
    config.serverBaseURL = startLocalMarketplace(config.home, error);
    if (config.serverBaseURL.empty()) {
      std::cerr << "error: " << error << "\n";
      return 1;
    }
  }

  auto app = makeApp();
  if (!app->start(config, error)) {
    std::cerr << "error: the app did not start: " << error << "\n";
    stopLocalMarketplace();
    return 1;
  }
  Interpreter interpreter(*app, options.clock, std::cout, std::cerr);
  // The marketplace started here keeps the app's time, so that `wait` moves both (a day included).
  if (options.server.empty()) interpreter.onTimePassed = advanceLocalMarketplace;
  interpreter.settle();
  if (options.commands) {
    interpreter.runLine(*options.commands);
  } else if (options.script) {
    interpreter.runStream(script);
  } else {
    interpreter.runStream(std::cin, isatty(STDIN_FILENO) != 0);
  }
  app->terminate();
  interpreter.settle();
  app.reset();
  // The app's objects go in order, newest first, before static destruction could take a
  // singleton away under another that still uses it.
  platform::resetAll();
  stopLocalMarketplace();
  return interpreter.exitStatus();
}
