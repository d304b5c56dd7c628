#pragma once

// What the sources of Marketplace share: its state (Marketplace::Impl) and the few helpers more
// than one of them uses. Only Marketplace*.cpp include it. Which source holds what:
// - Marketplace.cpp: the deployment's settings, starting and stopping (TLS, the listeners, the
//   plain picture server), the addresses;
// - MarketplaceServing.cpp: one request to the three endpoints, from the form to the envelope;
// - MarketplaceServices.cpp: what is served beside them (chat, feedback, pictures, the site,
//   Alipay's notice, the SMS inbox, the login captcha's picture and text);
// - MarketplaceDispatch.cpp: the signature checks, the token exchange and the handlers;
// - MarketplaceFaults.cpp: faults, holds and the request log;
// - MarketplaceStateKeeping.cpp: the clock, the seeded state and the state file.

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "sim/Certificates.h"
#include "sim/HoldGate.h"
#include "sim/Marketplace.h"
#include "sim/MarketplaceState.h"
#include "sim/SeedTimes.h"
#include "sim/Method.h"
#include "sim/StateFile.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace vorn::sim {

namespace marketplace_detail {

using Fields = std::map<std::string, std::string>;

// What the marketplace serves, as the deployment file names it.
struct Settings {
  std::string scheme;    // "https", or "http" when the deployment's base address says so
  std::string basePath;  // "/openapi/"
  std::string chatPath;  // "/im/": the messaging service's
  std::string feedbackPath;  // "/feedback/": the feedback service's
  int port = 0;          // of the deployment's base address
  std::string restPath, requestPath, accessPath;
  std::string signingKey;
};

// What the checks and the handler made of one endpoint request.
struct Outcome {
  int status = status::kOk;
  nlohmann::json bizResult;
  nlohmann::json topLevel;
  bool signatureOk = false;
  bool verified = false;  // dispatch may go ahead
};

// The real time, seconds since 1970.
double realNow();
// The host and port the client addressed, as its Host header names them.
std::string hostOf(const httplib::Request& req, int port);
// Closes the server's side of the request's connection at once: the client gets no response.
void shutDownConnection(const httplib::Request& req);

}  // namespace marketplace_detail

struct Marketplace::Impl {
  using Fields = marketplace_detail::Fields;
  using Outcome = marketplace_detail::Outcome;

  Options options;
  marketplace_detail::Settings settings;
  std::unique_ptr<httplib::Server> server;  // an httplib::SSLServer for https
  TlsFiles tls;                             // empty for plain http
  // Beside an https server: its pictures over plain http, on a port of their own.
  std::unique_ptr<httplib::Server> pictures;
  std::thread picturesListener;
  std::atomic<bool> picturesDone{false};
  int picturesPort = 0;
  std::thread listener;
  std::atomic<bool> running{false};
  std::atomic<bool> listenerDone{false};
  bool used = false;
  int port = 0;

  mutable std::mutex mutex;  // everything below but the state
  std::string lastError;
  bool stateDamaged = false;  // start() failed on a damaged state file, now set aside
  std::map<std::pair<std::string, std::string>, Handler> handlers;
  std::map<std::string, Fault> faults;
  std::map<std::string, std::shared_ptr<const std::string>> servedPictures;  // by name
  std::vector<std::shared_ptr<HoldGate>> holds;  // in the order they were made
  std::vector<RequestRecord> log;
  std::size_t logBase = 0;  // records cleared so far: a record's number less this is its index
  std::atomic<double> clockOffset{0};
  std::atomic<double> manualBase{0};  // the manual clock's reading, before the offset
  bool stopping = false;  // holds made now let their replies go at once

  std::mutex stateMutex;  // handlers run one at a time; taken through StateHold
  // With the tokens the exchange handed out: a token granted in one run holds in the next.
  MarketplaceState state;
  StateFile stateFile;      // under stateMutex
  bool persistent = false;  // the state is kept in stateFile
  bool saveFailed = false;

  // The manual or real clock, plus what advanceClock() added and what another process that
  // moves the clock (vorn) added.
  double now() const {
    return (options.manualClock ? manualBase.load() : marketplace_detail::realNow()) + clockOffset.load() +
           (options.sharedClockOffset ? options.sharedClockOffset->load() : 0);
  }
  // Loads the seed, dated for a clock that starts at `start`, and, with a state file, what it
  // keeps (stateMutex held).
  bool loadState(double start, std::string& error);
  // Lengthens and dates the seed just read, or takes it as an earlier start of the process made it
  // from the same files.
  void prepareSeed(const seed::Shift& shift);
  bool stateFileFailed(std::string& error);
  // Writes what changed to the state file, if any (stateMutex held). When the file cannot take
  // it, the state goes back to what the file holds and the request of this thread is marked: it
  // answers with a server error (answerUnkept).
  void keepState();
  // Whether a change of this thread's request could not be kept since the last call; clears it.
  static bool takeUnkept();
  // When so, answers the request with a server error (HTTP 500) in place of what it made; true then.
  static bool answerUnkept(httplib::Response& res);

  // The state held for one request or hook: its lock, and on release the saving of what it
  // changed. Every service and hook reaches the state through one, so that none answers before
  // its change is kept: a later run on the same state file goes on from it.
  // A request held by a hold has what its handlers change kept in its journal (JournalScope).
  class StateHold {
   public:
    explicit StateHold(Impl& impl) : impl_(impl), lock_(impl.stateMutex) {
      if (auto* journal = threadJournal()) impl_.state.keepJournal(journal);
    }
    ~StateHold() {
      if (threadJournal()) impl_.state.keepJournal(nullptr);
      impl_.keepState();
    }
    StateHold(const StateHold&) = delete;
    StateHold& operator=(const StateHold&) = delete;

   private:
    Impl& impl_;
    std::lock_guard<std::mutex> lock_;
  };

  // The journal the state holds of this thread keep (none: they keep none).
  static MarketplaceState::Journal*& threadJournal();
  // For its lifetime, what this thread's state holds change is kept in the journal, if any.
  class JournalScope {
   public:
    explicit JournalScope(MarketplaceState::Journal* journal) { threadJournal() = journal; }
    ~JournalScope() { threadJournal() = nullptr; }
    JournalScope(const JournalScope&) = delete;
    JournalScope& operator=(const JournalScope&) = delete;
  };

  // What an endpoint request is answered with: a reply, or a connection dropped.
  struct Answer {
    bool drop = false;
    bool faulted = false;
    std::optional<int> status;  // the envelope's, when it has one
    std::string body;
    int httpStatus = 200;
    std::optional<std::string> location;
    std::optional<std::string> contentType;
  };
  // The answer to an endpoint request: the fault's, if one decides it, else the handler's.
  Answer answerOf(const std::optional<Fault>& fault, const std::string& endpoint, const std::optional<Fields>& fields,
                  Outcome outcome, const httplib::Request& req);

  void serve(const httplib::Request& req, httplib::Response& res);
  Outcome verifyRequestDo(const Fields& fields);
  Outcome verifyAccessDo(const Fields& fields);
  Outcome verifyRestDo(const Fields& fields, const httplib::Request& req);
  Outcome dispatch(const std::string& endpoint, const Fields& fields, const std::string& origin);
  std::string pictureOrigin(const std::string& origin) const;
  // The plain picture server beside an https one; false, with the reason, when it cannot listen.
  bool servePicturesPlain(std::string& error);
  void servePicture(const httplib::Request& req, httplib::Response& res);
  void serveChat(const httplib::Request& req, httplib::Response& res);
  void serveFeedback(const httplib::Request& req, httplib::Response& res);
  // A request to a service beside the endpoints: `answer` makes its reply from the state, unless
  // a fault switched on for its exact path decides (a dropped connection, or an HTTP code); a hold
  // of that path keeps the reply back, let go as it is, dropped or refused with an HTTP code.
  void serveService(const httplib::Request& req, httplib::Response& res,
                    const std::function<void(httplib::Response&)>& answer);
  void serveSmsInbox(const httplib::Request& req, httplib::Response& res);
  void serveCaptchaPicture(const std::string& number, httplib::Response& res);
  void serveCaptchaText(const httplib::Request& req, httplib::Response& res);
  void serveAlipayNotice(const httplib::Request& req, httplib::Response& res);
  void serveWebPage(const httplib::Request& req, httplib::Response& res);
  // The fault of the key, else (when `anyRequest`) the one of "*".
  std::optional<Fault> takeFault(const std::string& key, bool anyRequest = true);
  // The request, taken by a hold of the key if one takes it (to be answered, then parked).
  HeldRequest holdBack(const std::string& key);
  void finishRecord(std::size_t number, std::optional<int> status, int httpStatus, bool faulted);
};

}  // namespace vorn::sim
