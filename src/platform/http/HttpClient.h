#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {
class Timer;
}

namespace platform::http {

// Form fields or query parameters: name -> value, sent in name order.
using FormFields = std::map<std::string, std::string>;
using Headers = std::vector<std::pair<std::string, std::string>>;

// What one transfer ended with. `statusCode` is 0 when no response arrived (refused, reset,
// timed out, cancelled by the transport, reply too large); `errorText` then says why.
struct HttpResponse {
  int statusCode = 0;
  std::string contentType;  // the Content-Type header as sent, "" when none
  std::string body;
  std::string errorText;
  // The Location header of a reply that was not followed (see HttpRequest::followRedirects),
  // made absolute against the request's address; an address with a scheme of its own is kept
  // exactly as sent (an app's link, say). "" when the reply has none.
  std::string location;
  // The request certainly never reached the server: the connection was refused, the name not
  // resolved, TLS failed before anything was sent. False whenever it may have been (a time-out, a
  // connection cut after sending, any status).
  bool neverSent = false;

  bool received() const { return statusCode != 0; }
  bool isSuccessStatus() const { return statusCode >= 200 && statusCode < 300; }
  // The content type without parameters and surrounding spaces ("text/json; charset=utf-8"
  // -> "text/json"); the case is kept.
  std::string mimeType() const;
};

using ResponseCallback = std::function<void(const HttpResponse&)>;

struct HttpRequest {
  enum class Method { Get, Post };
  Method method = Method::Get;
  std::string url;
  Headers headers;
  std::string body;
  // Seconds for the whole attempt, connection included; not positive means kDefaultTimeout. They
  // pass on the app's clock (platform::clock()): on a manual clock, as it is moved, however long
  // the reply takes in real time.
  double timeout = 20;
  // Redirects are followed by the transfer (up to 5, never from https to http); false ends the
  // transfer with the redirect reply itself and its `location`, for a caller that follows them
  // itself (a web view) or not at all (the server's requests, whose fields go nowhere else).
  bool followRedirects = true;
  // A PEM file of the certificate authorities to trust instead of the system's, for a server
  // with a certificate of its own; "" for the one the deployment names
  // ("server.certificateAuthorities", such as the local marketplace's), else the system's.
  std::string certificateAuthorities;
  // A reply larger than this fails without a response as soon as it is known to be (by its
  // declared length, or by its bytes as they come); 0, or more than HttpClient::kMaxBodySize, is
  // that. A reply within a bound set here is given the room it declares at once (a lying server
  // makes it hold that much, no more than the bound).
  std::size_t maxBodySize = 0;
};

class HttpWorker;

// One running transfer. Its callback runs once on the main run loop, unless cancel() comes
// first. Dropping the handle does not stop the transfer. Main thread only.
class HttpTask {
 public:
  // Stops the transfer; the callback is dropped at once and never runs. Harmless after the
  // callback ran.
  void cancel();
  bool isCancelled() const { return cancelled_; }
  // The callback has run.
  bool isFinished() const { return finished_; }

 private:
  friend class HttpClient;
  friend class HttpWorker;
  void deliver(const HttpResponse& response);
  // The time-out fell due on the app's clock: the transfer stops and ends without a response.
  void timeOut(double seconds);

  ResponseCallback callback_;
  std::shared_ptr<Timer> timeout_;  // on a manual clock: the run loop's timer of the time-out
  std::weak_ptr<HttpWorker> worker_;
  std::uint64_t id_ = 0;
  std::atomic<bool> cancelled_{false};
  bool finished_ = false;
};

using HttpTaskHandle = std::shared_ptr<HttpTask>;

// The platform's HTTP client: transfers run on one worker thread (libcurl), results are
// posted to the main run loop. Each transfer uses a fresh connection, so an attempt never
// inherits the fate of an earlier one. Call from the main thread.
class HttpClient {
 public:
  static constexpr double kDefaultTimeout = 20;
  // Replies larger than this fail without a response (a request may set a smaller bound).
  static constexpr std::size_t kMaxBodySize = 32 * 1024 * 1024;
  // The bound a request's reply is held to.
  static std::size_t bodyLimitOf(const HttpRequest& request);

  // The shared client, dropped (its transfers abandoned, no callbacks) by platform::resetAll().
  static std::shared_ptr<HttpClient> shared();

  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  HttpTaskHandle send(HttpRequest request, ResponseCallback done);

  // POST of `fields` as an URL-encoded form body (UTF-8).
  HttpTaskHandle postForm(const std::string& url, const FormFields& fields, double timeout, ResponseCallback done);
  // That POST as a request, for a caller that sets more of it before send().
  static HttpRequest formPost(const std::string& url, const FormFields& fields, double timeout);

  // GET with `query` appended to the address, asking for and declaring JSON
  // ("Accept" and "Content-Type" both "application/json").
  HttpTaskHandle getJson(const std::string& url, const FormFields& query, double timeout, ResponseCallback done);

  // Transfers started and not yet ended or cancelled on the worker. A transfer stops counting
  // only once its result is waiting on the run loop.
  std::size_t runningCount() const;
  // One of those transfers.
  struct Running {
    std::uint64_t id = 0;  // its own, for as long as the client lives
    std::string url;
    std::string text;   // "POST http://host/path"
    int localPort = 0;  // of its connection; 0 while it has none
    // When its time-out (HttpRequest::timeout) falls due on the app's manual clock, the run
    // loop's timer ending it; +inf under another clock, where the transfer ends itself.
    double timesOutAt = std::numeric_limits<double>::infinity();
  };
  // Those transfers, oldest first, but those cancelled (or timed out) whose worker has yet to let
  // them go. A program that runs a server beside the app tells by the ports which transfers that
  // server holds.
  std::vector<Running> running() const;
  // Their texts and their local ports, oldest first.
  std::vector<std::string> runningTransfers() const;
  std::vector<int> runningLocalPorts() const;

  // Called on the main thread with each request just before it is handed to the worker (a
  // program that runs a server beside the app keeps that server's clock with the app's).
  void setBeforeSend(std::function<void(const HttpRequest&)> observer) { beforeSend_ = std::move(observer); }

 private:
  std::shared_ptr<HttpWorker> worker_;
  std::function<void(const HttpRequest&)> beforeSend_;
};

// Percent-encoding of one name or value: every byte except A-Z a-z 0-9 - . _ ~ becomes %XX
// (upper-case hex), so "&", "=", "+", spaces and UTF-8 bytes all travel safely.
std::string percentEncode(std::string_view text);
// name=value pairs joined with "&", both sides percent-encoded.
std::string formEncode(const FormFields& fields);

}  // namespace platform::http
