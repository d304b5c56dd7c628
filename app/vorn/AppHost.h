#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Value.h"

namespace vorn::cli {

// What the app is started with.
struct AppConfig {
  std::string home;           // the app's home folder
  std::string serverBaseURL;  // the marketplace's address; empty when none is known
  int screenWidth = 0;        // 320, 375 or 414 points; 0 leaves the screen as it is
  // A remote notification the app is launched from (the user tapped it while the app was not
  // running); none for a plain launch.
  std::optional<platform::Value> launchNotification = std::nullopt;
  // The PEM file of the certificate authority that signed the marketplace's certificate (the
  // local marketplace's own); empty: the deployment's, else the system's.
  std::string certificateAuthorities = {};
  // Another origin of the same server (its pictures'), shown relative as the base address is.
  std::string picturesOrigin = {};
  // Origins the same marketplace had in earlier runs on the home, each with the one of this run
  // that stands for it: addresses the app keeps from those runs show and load as this run's.
  std::vector<std::pair<std::string, std::string>> earlierOrigins = {};
};

// The app as `vorn` runs it: started once, then told of the outside events the commands
// stand for. makeApp() gives the real app: its application delegate's launch against the
// marketplace at serverBaseURL.
class AppHost {
 public:
  virtual ~AppHost() = default;

  // Launches the app: makes the window and shows the first screen. False, with the reason,
  // when it cannot start.
  virtual bool start(const AppConfig& config, std::string& error) = 0;
  // An opened URL (`vorn open URL`); false, with the reason, when the app refuses it.
  virtual bool openURL(const std::string& url, std::string& error) = 0;
  // A remote notification's payload (`vorn push JSON`).
  virtual bool receiveRemoteNotification(const platform::Value& payload, std::string& error) = 0;
  // The app becomes active again after `enterBackground` (foreground, then active); when it is
  // active already, after a short interruption.
  virtual void becomeActive() = 0;
  // The app resigns active and goes to the background.
  virtual void enterBackground() = 0;
  // The process ends (`quit` or the end of the commands).
  virtual void terminate() = 0;
  // Whether the app waits for outside I/O (requests in flight): `vorn` lets it finish after
  // each command and while time passes.
  virtual bool busy() const { return false; }
  // Whether work of the app's runs off its run loop (a photo made smaller before it is sent):
  // `vorn` waits for it as for a reply on its way, which no hold keeps back.
  virtual bool working() const { return false; }
  // One transfer in flight.
  struct Transfer {
    std::uint64_t id = 0;
    std::string url;
    std::string text;  // "POST http://…", for telling what the app waits for
    // The local port of its connection (0 while it has none), by which the marketplace vorn runs
    // tells whether it holds it back.
    int port = 0;
    // When the app gives it up, on the app's manual clock; +inf when the app's clock does not end
    // it (it ends itself when its time is up).
    double timesOutAt = std::numeric_limits<double>::infinity();
  };
  // The I/O in flight, oldest first.
  virtual std::vector<Transfer> transfersInFlight() const { return {}; }
  // Their texts ("POST http://…") and their ports.
  virtual std::vector<std::string> transfers() const {
    std::vector<std::string> texts;
    for (const auto& transfer : transfersInFlight()) texts.push_back(transfer.text);
    return texts;
  }
  virtual std::vector<int> transferPorts() const {
    std::vector<int> ports;
    for (const auto& transfer : transfersInFlight()) ports.push_back(transfer.port);
    return ports;
  }
};

std::unique_ptr<AppHost> makeApp();

}  // namespace vorn::cli
