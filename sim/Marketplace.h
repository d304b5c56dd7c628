#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/Hold.h"
#include "sim/LongTexts.h"

namespace vorn::sim {

class MarketplaceState;
struct Call;
struct Reply;
using Handler = std::function<Reply(Call&)>;

// A fault switched on for a method (rest.do, by exact method name), for an endpoint
// ("request.do", "access.do") or for every request ("*"; a method's or endpoint's own fault
// wins). Faults act before the signature is looked at.
struct Fault {
  std::optional<int> status;               // reply with this Status, BizResult null, no handler run
  std::optional<int> httpStatus;           // reply with this HTTP code (body: Status 3), no handler run
  std::optional<std::string> contentType;  // send the reply with this content type
  std::optional<std::string> body;         // send this text as the body, no handler run
  // A JSON object whose keys join a forced Status's envelope beside Status and BizResult
  // ("{\"FeedBackResult\": -2}"); ignored with `body` or without `status`.
  std::string topLevel;
  bool dropConnection = false;             // close the connection without any response
  // Send this Location header; with an httpStatus of 3xx the reply is a redirect to it.
  std::optional<std::string> location;
  int times = -1;                          // how many requests it hits; -1 until cleared
};

// One request as the marketplace received it.
struct RequestRecord {
  std::string endpoint;                           // "rest.do", "request.do" or "access.do"
  std::string method;                             // rest.do's "method" field
  std::string version;                            // rest.do's "vers" field
  std::map<std::string, std::string> parameters;  // every form field as decoded
  bool signatureOk = false;                       // the signature was checked and held
  bool faulted = false;                           // a fault decided the answer
  std::optional<int> status;                      // the envelope Status sent, if any
  int httpStatus = 0;                             // the HTTP code sent, 0 when dropped or not yet answered
};

// The local marketplace: the server side of the app's protocol on 127.0.0.1, served by
// threads of its own. Every public call is thread-safe; handlers run one at a time.
//
// Endpoints, under the path of the deployment's base address (resources/deploy.json):
// "request.do" and "access.do" hand out a request token, then an access token with its
// secret, valid for kAccessTokenLifetime seconds of the marketplace's clock and kept with the
// state (a later run on the same state file honours them); "rest.do" checks the signature and
// dispatches by exact method name and version to a registered handler.
// Replies are {"Status": ..., "BizResult": ...} with content type "text/json". Beside them,
// GET /images/NAME serves the pictures of the data folder's images/ (advertisement pictures);
// an https marketplace serves them over plain http too, on a port of their own, for the home
// layout, whose pictures the app fetches only from http addresses.
class Marketplace {
 public:
  static constexpr double kRequestTokenLifetime = 300;
  static constexpr double kAccessTokenLifetime = 600;

  struct Options {
    Options() = default;
    Options(std::filesystem::path data, std::filesystem::path deploy = {})
        : dataDir(std::move(data)), deployFile(std::move(deploy)) {}

    std::filesystem::path dataDir;     // empty: the seeded data in sim/data
    std::filesystem::path deployFile;  // empty: resources/deploy.json
    // A SQLite file that keeps the state between runs: read at start when it holds one (the
    // seed is then only the fallback of collections it lacks), written after every change.
    // Empty: the state lives until the server stops.
    std::filesystem::path stateFile;
    // Where an https marketplace keeps its certificate authority and server certificate, made
    // at its first start and reused afterwards. Empty: the folder "marketplace-tls" beside the
    // state file; without one, a folder made once for the process.
    std::filesystem::path certificateFolder;
    // The moment (seconds since 1970) the marketplace's clock starts at; the seeded times are
    // moved to lie the same way around it as around seed::kSeedMoment (sim/SeedTimes.h), their
    // texts showing the same wall times in any zone. None: the real time, the seeded times as
    // written.
    std::optional<double> clockStart;
    // The time zone of every time text it writes and reads (sim/methods/TimeTexts.h), that of
    // the app's clock: a tz database name, or empty for the host's (TZ, else the machine's).
    std::string timeZone;
    // The clock stands still but for setClock() and advanceClock() (a program keeps it with
    // the app's clock); otherwise it runs with real time.
    bool manualClock = false;
    // Seconds added to the clock by another process that moves it (vorn, running the app on a
    // clock of its own), read at each look at the clock; none when null.
    const std::atomic<double>* sharedClockOffset = nullptr;
    // The free texts it serves lengthened by the rule of sim/LongTexts.h: those of the seed when
    // the state is made from it (a state file that goes on keeps the texts it was made with), and
    // the handlers' own words in every reply.
    LongTexts longTexts = LongTexts::None;
  };

  Marketplace();
  explicit Marketplace(Options options);
  ~Marketplace();  // stops
  Marketplace(const Marketplace&) = delete;
  Marketplace& operator=(const Marketplace&) = delete;

  // Loads the seeded data and the deployment values, listens on 127.0.0.1:`port` (0: any free
  // port; negative: the port of the deployment's base address) and returns the base address
  // with the actual port ("https://127.0.0.1:PORT/openapi/"), or none with lastError(). It
  // serves the scheme of the deployment's base address: https with its own certificate (see
  // certificateAuthorities()), plain http only where the deployment names http.
  std::optional<std::string> start(int port = 0);
  // Stops listening, ends waiting faults and waits for running requests. Idempotent.
  void stop();
  bool isRunning() const;
  std::string lastError() const;
  // start() failed because the state file was damaged (or another program's); it is set aside
  // now, so that the next start makes a new state.
  bool stateFileDamaged() const;

  int port() const;
  std::string baseAddress() const;
  std::string restAddress() const;
  std::string requestAddress() const;
  std::string accessAddress() const;
  // The PEM file of the authority that signed the certificate it serves, for its clients to
  // trust; empty before start() and for plain http.
  std::filesystem::path certificateAuthorities() const;
  // The origin its pictures are served from when it is not the base address's (an https
  // marketplace's plain-http pictures, "http://127.0.0.1:PORT"); empty otherwise.
  std::string picturesOrigin() const;

  // Serves these bytes for GET /images/NAME (on either port) in place of the data folder's
  // picture of that name, whatever their size: a server that sends its originals for the
  // thumbnails, or a hostile one. The requests share the bytes.
  void servePicture(const std::string& name, std::shared_ptr<const std::string> bytes);

  // Adds or replaces the handler of a method name (exact, case included) and version.
  void registerMethod(const std::string& name, const std::string& version, Handler handler);
  bool hasMethod(const std::string& name, const std::string& version) const;
  // Whether a handler of that method name is registered, in any version.
  bool knowsMethod(const std::string& name) const;

  void setFault(const std::string& key, Fault fault);
  void clearFault(const std::string& key);
  void clearFaults();

  static constexpr int kEveryRequest = -1;
  // Keeps back the replies of the next `count` requests of a key (kEveryRequest: every one
  // until released) until the Hold is released or goes: a rest.do method name (exact),
  // "request.do", "access.do", or a service's exact path ("/feedback/post"). A held request
  // is in the request log at once; its fault, if any, is the one switched on when it arrived.
  // Holds act beside faults (a hold let go otherwise than with a reply decides over the fault),
  // and stop() lets every held reply go.
  Hold holdNext(const std::string& key, int count = 1);
  // The client ports of the connections whose requests a hold keeps back now (not yet let go),
  // by which a client tells its held requests from those on their way.
  std::vector<int> heldConnections() const;

  std::vector<RequestRecord> requestLog() const;
  std::size_t requestCount() const;
  void clearRequestLog();

  // The marketplace's clock: real time (or, with a manual clock, the time it was set to) plus
  // what advanceClock() added.
  double now() const;
  void advanceClock(double seconds);
  // Sets the clock to that moment (a manual clock stays there).
  void setClock(double secondsSince1970);
  // Every request and access token becomes unknown at once (the next rest.do gets Status 63).
  void expireAccessTokens();

  // Runs fn with the state, between handlers (and keeps what it changed in the state file).
  void withState(const std::function<void(MarketplaceState&)>& fn);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vorn::sim
