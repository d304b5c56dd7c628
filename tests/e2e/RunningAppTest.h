#pragma once

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Json.h"
#include "platform/core/Reset.h"
#include "platform/outside/ServiceAddress.h"
#include "sim/HoldControl.h"
#include "sim/Marketplace.h"
#include "support/AppTest.h"
#include "support/LocalMarketplace.h"
#include "ScreenText.h"
#include "vorn/AppHost.h"
#include "vorn/Interpreter.h"
#include "vorn/ReplyHolds.h"

namespace vorn::test {

// The local marketplace on a free loopback port, and the app run against it by the vorn
// program's interpreter, as `vorn --server BASE` runs it.
class RunningAppTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // On the app's clock, as vorn runs it: what the marketplace dates (the time left to pay) is
    // the same on every run, however long the machine takes.
    sim::Marketplace::Options options;
    options.clockStart = clock().now();
    options.manualClock = true;
    ASSERT_TRUE(startMarketplace(marketplace, base, std::move(options)));
  }
  void TearDown() override {
    if (app) quit();
    holds_.reset();
    marketplace.reset();
    AppTest::TearDown();
  }

  // Starts the app in the same home as the launches before. Settled, as vorn starts it: the
  // launch's short delays (the advertisement's stay) waited out; else only idle, the clock unmoved.
  void launch(int width = 320, bool settled = true) {
    app = cli::makeApp();
    std::string error;
    ASSERT_TRUE(app->start({.home = home().string(),
                            .serverBaseURL = base,
                            .screenWidth = width,
                            .certificateAuthorities = marketplace->certificateAuthorities().string(),
                            .picturesOrigin = marketplace->picturesOrigin()},
                           error))
        << error;
    interpreter = std::make_unique<cli::Interpreter>(*app, cli::ClockMode::Jump, out, bothInOut ? out : err);
    // The marketplace keeps the app's time, as the one vorn starts in-process does.
    interpreter->onTimePassed = [this](double seconds) { marketplace->advanceClock(seconds); };
    // And holds replies when told, as vorn's asks vorn-sim's.
    interpreter->setReplyHolds(
        std::make_shared<cli::ReplyHolds>([this](const std::string& line) { return holdControl().answer(line); }));
    // Its replies come, however long the machine takes: only other servers' are left to time-outs.
    interpreter->setOwnOrigins({platform::outside::originOf(marketplace->baseAddress()), marketplace->picturesOrigin()});
    interpreter->setReplyGrace(replyGrace);
    if (settled) interpreter->settle();
    else interpreter->awaitIdle();
  }
  // Ends the process: the app is told, then every object of it goes.
  void quit() {
    app->terminate();
    interpreter->settle();
    interpreter.reset();
    app.reset();
    platform::resetAll();
  }
  // Launches the app and runs a script of tests/e2e/scripts, which must end well; the screens
  // its `show`s printed.
  std::vector<std::string> runScript(const std::string& name) {
    launch();
    return screens(scriptOutput(name));
  }
  // Runs vorn commands; what they printed.
  std::string run(const std::string& line) {
    out.str("");
    EXPECT_TRUE(interpreter->runLine(line)) << err.str();
    return out.str();
  }
  // Runs vorn commands as a pass walks a road, going on after a failure; whether they all ran.
  // What they printed is added to `out`; on a failure, `failure` tells the line, the error and
  // what the commands printed.
  bool attempt(const std::string& line, std::string& failure) {
    err.str("");
    const std::size_t printed = out.str().size();
    const bool ok = interpreter->runLine(line);
    if (!ok) failure = "«" + line + "»: " + err.str() + out.str().substr(printed);
    return ok;
  }
  // Runs a script of the scripts folder to its end in the running app; what it printed.
  std::string scriptOutput(const std::string& name) {
    const auto path = std::filesystem::path(VORN_SCRIPTS) / "scripts" / name;
    std::vector<cli::Interpreter::ScriptCommand> script;
    std::string error;
    EXPECT_TRUE(cli::Interpreter::loadScript(path, script, error)) << error;
    out.str("");
    err.str("");
    interpreter->runScript(script);
    EXPECT_EQ(interpreter->exitStatus(), 0) << err.str();
    return out.str();
  }

  // The parameters the marketplace received for a method, in order.
  std::vector<platform::Json> sent(const std::string& method) const { return receivedParameters(*marketplace, method); }

  // The holds of the marketplace running now.
  sim::HoldControl& holdControl() {
    if (!holds_ || heldOn_ != marketplace.get()) {
      holds_ = std::make_unique<sim::HoldControl>(*marketplace);
      heldOn_ = marketplace.get();
    }
    return *holds_;
  }

  std::unique_ptr<sim::Marketplace> marketplace;
  std::string base;  // what the app is started against: the marketplace's base address, unless a test says otherwise
  // Real seconds a reply from another server than the marketplace is awaited before it is left to
  // the app's time-out (cli::Interpreter::setReplyGrace).
  double replyGrace = cli::Interpreter::kDefaultReplyGrace;
  std::unique_ptr<cli::AppHost> app;
  std::unique_ptr<cli::Interpreter> interpreter;
  std::ostringstream out;
  std::ostringstream err;
  // vorn's notes and errors go into `out` too, where they fall among what the commands print, as a
  // terminal shows both streams (for the launches after it is set).
  bool bothInOut = false;

 private:
  std::unique_ptr<sim::HoldControl> holds_;
  const sim::Marketplace* heldOn_ = nullptr;
};

}  // namespace vorn::test
