#include "platform/http/HttpClient.h"

#include <curl/curl.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <limits>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Date.h"
#include "platform/core/DeploySettings.h"
#include "platform/core/Reset.h"
#include "platform/core/RunLoop.h"
#include "platform/http/RedirectLocation.h"
#include "platform/http/TlsTrust.h"

namespace platform::http {

namespace {

// The transfer ended before a byte of the request could reach the server. A time-out is not among
// them: it may have come after the request was sent.
bool failedBeforeSending(CURLcode result) {
  switch (result) {
    case CURLE_FAILED_INIT:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
      return true;
    default:
      return false;
  }
}

void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

long timeoutMillis(double seconds) {
  if (!(seconds > 0)) seconds = HttpClient::kDefaultTimeout;
  return std::max(1L, std::lround(seconds * 1000));
}

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

}  // namespace

std::string HttpResponse::mimeType() const {
  std::string_view type = contentType;
  if (auto semi = type.find(';'); semi != std::string_view::npos) type = type.substr(0, semi);
  while (!type.empty() && (type.front() == ' ' || type.front() == '\t')) type.remove_prefix(1);
  while (!type.empty() && (type.back() == ' ' || type.back() == '\t')) type.remove_suffix(1);
  return std::string(type);
}

std::string percentEncode(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (unsigned char c : text) {
    if (isUnreserved(c)) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  return out;
}

std::string formEncode(const FormFields& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    if (!out.empty()) out.push_back('&');
    out += percentEncode(name);
    out.push_back('=');
    out += percentEncode(value);
  }
  return out;
}

// The worker thread and its libcurl multi handle. Tasks reach it through a queue; results
// leave it only as posts to the main run loop.
class HttpWorker {
 public:
  HttpWorker();
  ~HttpWorker();

  // `realTimeout`: the transfer itself ends at the request's time-out (the app's clock is the real
  // one); otherwise the app's clock ends it (HttpTask::timeOut).
  // `timesOutAt`: when the app's manual clock ends it (+inf when the transfer ends itself).
  void start(const std::shared_ptr<HttpTask>& task, HttpRequest request, bool realTimeout, double timesOutAt);
  void cancel(std::uint64_t id);
  std::size_t runningCount() const { return running_; }
  std::vector<HttpClient::Running> running() const;
  std::uint64_t nextId() { return ++lastId_; }
  // Main thread: every task handed out, so that dropping the client abandons those not ended.
  void issued(const std::shared_ptr<HttpTask>& task);

 private:
  struct Transfer {
    std::shared_ptr<HttpTask> task;
    HttpRequest request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    std::string location;  // the raw Location header of the last response head
    bool realTimeout = true;
    bool connected = false;  // its local port is known
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
  };

  void run();
  void wake();
  struct Incoming {
    std::shared_ptr<HttpTask> task;
    HttpRequest request;
    bool realTimeout = true;
  };

  void begin(Incoming incoming);
  // Notes the local port of each transfer that has connected since the last look.
  void notePorts();
  void finish(Transfer* transfer, CURLcode result);
  void drop(std::uint64_t id);
  static std::size_t onData(char* data, std::size_t size, std::size_t count, void* user);
  static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user);

  TlsTrust trust_;  // worker thread only; outlives every easy handle
  CURLM* multi_ = nullptr;
  // Wakes the worker from its poll: an eventfd wakes it sooner than libcurl's own socket pair
  // (about 50 µs a request here); -1 falls back to that pair.
  int wakeFd_ = -1;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<Incoming> incoming_;
  std::vector<std::uint64_t> cancels_;
  std::map<std::uint64_t, HttpClient::Running> described_;  // of each counted transfer
  bool stopping_ = false;
  // Worker thread only:
  std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers_;
  std::atomic<std::size_t> running_{0};
  std::atomic<std::uint64_t> lastId_{0};
  std::vector<std::weak_ptr<HttpTask>> issued_;
};

HttpWorker::HttpWorker() {
  globalInit();
  multi_ = curl_multi_init();
  wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  thread_ = std::thread([this] { run(); });
}

HttpWorker::~HttpWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake();
  thread_.join();
  for (auto& [id, transfer] : transfers_) {
    curl_multi_remove_handle(multi_, transfer->easy);
    curl_easy_cleanup(transfer->easy);
    curl_slist_free_all(transfer->headers);
  }
  transfers_.clear();  // tasks are dropped here, on the thread that drops the client
  incoming_.clear();
  curl_multi_cleanup(multi_);
  if (wakeFd_ >= 0) ::close(wakeFd_);
  // A task not ended keeps its callback no more: what the callback holds (often the object
  // that holds the task) is let go instead of kept alive by its own transfer.
  std::vector<ResponseCallback> abandoned;
  for (const auto& weak : issued_) {
    auto task = weak.lock();
    if (!task || task->finished_ || task->cancelled_) continue;
    task->cancelled_ = true;
    abandoned.push_back(std::exchange(task->callback_, nullptr));
  }
}

void HttpWorker::issued(const std::shared_ptr<HttpTask>& task) {
  std::erase_if(issued_, [](const std::weak_ptr<HttpTask>& weak) {
    auto live = weak.lock();
    return !live || live->finished_ || live->cancelled_;
  });
  issued_.push_back(task);
}

std::vector<HttpClient::Running> HttpWorker::running() const {
  std::lock_guard lock(mutex_);
  std::vector<HttpClient::Running> out;
  for (const auto& [id, described] : described_) out.push_back(described);
  return out;
}

void HttpWorker::start(const std::shared_ptr<HttpTask>& task, HttpRequest request, bool realTimeout,
                       double timesOutAt) {
  {
    std::lock_guard lock(mutex_);
    described_[task->id_] = {task->id_, request.url,
                             (request.method == HttpRequest::Method::Post ? "POST " : "GET ") + request.url, 0,
                             timesOutAt};
    incoming_.push_back({task, std::move(request), realTimeout});
  }
  ++running_;
  wake();
}

void HttpWorker::cancel(std::uint64_t id) {
  {
    std::lock_guard lock(mutex_);
    cancels_.push_back(id);
    // No longer running for whoever asks, though the worker has yet to let it go.
    described_.erase(id);
  }
  wake();
}

std::size_t HttpWorker::onData(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  std::size_t n = size * count;
  const std::size_t limit = HttpClient::bodyLimitOf(transfer->request);
  if (transfer->body.size() + n > limit) {
    transfer->tooLarge = true;
    return 0;  // makes libcurl stop with a write error
  }
  // A reply within a bound its request set gets the room it declares at once: grown piece by
  // piece, a body of megabytes would hold its old room beside its new one at each step.
  curl_off_t declared = -1;
  if (transfer->body.empty() && transfer->request.maxBodySize > 0 &&
      curl_easy_getinfo(transfer->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared) == CURLE_OK && declared > 0 &&
      static_cast<std::uint64_t>(declared) <= limit)
    transfer->body.reserve(static_cast<std::size_t>(declared));
  transfer->body.append(data, n);
  return n;
}

std::size_t HttpWorker::onHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  readLocationHeader(std::string_view(data, n), transfer->location);
  return n;
}

void HttpWorker::run() {
  for (;;) {
    std::vector<Incoming> incoming;
    std::vector<std::uint64_t> cancels;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      incoming.swap(incoming_);
      cancels.swap(cancels_);
    }
    for (auto& next : incoming) {
      if (next.task->isCancelled()) {
        {
          std::lock_guard lock(mutex_);
          described_.erase(next.task->id_);
        }
        --running_;
        continue;
      }
      begin(std::move(next));
    }
    for (auto id : cancels) drop(id);

    int stillRunning = 0;
    curl_multi_perform(multi_, &stillRunning);
    notePorts();
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* transfer = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &transfer);
      if (transfer) finish(transfer, msg->data.result);
    }
    curl_waitfd woken{wakeFd_, CURL_WAIT_POLLIN, 0};
    curl_multi_poll(multi_, wakeFd_ >= 0 ? &woken : nullptr, wakeFd_ >= 0 ? 1 : 0, 1000, nullptr);
    // Emptied before the queue is read at the top of the loop, so that no wake-up is lost.
    if (woken.revents) {
      std::uint64_t count = 0;
      [[maybe_unused]] const auto drained = ::read(wakeFd_, &count, sizeof count);
    }
  }
}

void HttpWorker::wake() {
  if (wakeFd_ < 0) {
    curl_multi_wakeup(multi_);
    return;
  }
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto written = ::write(wakeFd_, &one, sizeof one);
}

void HttpWorker::notePorts() {
  for (auto& [id, transfer] : transfers_) {
    if (transfer->connected) continue;
    long port = 0;
    if (curl_easy_getinfo(transfer->easy, CURLINFO_LOCAL_PORT, &port) != CURLE_OK || port <= 0) continue;
    transfer->connected = true;
    std::lock_guard lock(mutex_);
    if (auto it = described_.find(id); it != described_.end()) it->second.localPort = static_cast<int>(port);
  }
}

void HttpWorker::begin(Incoming incoming) {
  auto transfer = std::make_unique<Transfer>();
  transfer->task = std::move(incoming.task);
  transfer->request = std::move(incoming.request);
  transfer->realTimeout = incoming.realTimeout;
  CURL* easy = curl_easy_init();
  transfer->easy = easy;
  const HttpRequest& r = transfer->request;

  curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect never weakens the scheme: what was asked for over TLS is not fetched without it.
  const bool secure = r.url.size() >= 8 && std::equal(r.url.begin(), r.url.begin() + 8, "https://", [](char a, char b) {
                        return std::tolower(static_cast<unsigned char>(a)) == b;
                      });
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
  if (!r.certificateAuthorities.empty()) trust_.apply(easy, r.certificateAuthorities);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, r.followRedirects ? 1L : 0L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  // A loopback server is never reached through a proxy.
  curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
  // Every attempt on a new connection: a retry must not ride on a connection the server
  // has just dropped, and libcurl must not silently resend on one.
  curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
  curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
  // On a manual clock the app's clock ends the attempt (HttpTask::timeOut), never real time: a
  // slow machine, or a reply a test holds back, times out only as that clock says.
  const long timeout = transfer->realTimeout ? timeoutMillis(r.timeout) : 0;
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeout);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeout);
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(HttpClient::bodyLimitOf(r)));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpWorker::onData);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpWorker::onHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());

  if (r.method == HttpRequest::Method::Post) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
    // No "Expect: 100-continue" round trip for larger forms.
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");
  } else {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  }
  for (const auto& [name, value] : r.headers) {
    std::string line = name + ": " + value;
    transfer->headers = curl_slist_append(transfer->headers, line.c_str());
  }
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

  std::uint64_t id = transfer->task->id_;
  if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
    finish(transfer.release(), CURLE_FAILED_INIT);
    return;
  }
  transfers_.emplace(id, std::move(transfer));
}

void HttpWorker::finish(Transfer* raw, CURLcode result) {
  std::unique_ptr<Transfer> owned;
  bool added = false;
  if (auto it = transfers_.find(raw->task->id_); it != transfers_.end() && it->second.get() == raw) {
    owned = std::move(it->second);
    transfers_.erase(it);
    added = true;
  } else {
    owned.reset(raw);  // never added to the multi handle
  }
  HttpResponse response;
  if (result == CURLE_OK) {
    long code = 0;
    curl_easy_getinfo(owned->easy, CURLINFO_RESPONSE_CODE, &code);
    char* type = nullptr;
    curl_easy_getinfo(owned->easy, CURLINFO_CONTENT_TYPE, &type);
    response.statusCode = static_cast<int>(code);
    if (type) response.contentType = type;
    response.body = std::move(owned->body);
    if (!owned->request.followRedirects && code >= 300 && code < 400 && !owned->location.empty())
      response.location = absoluteLocation(owned->request.url, owned->location);
  } else if (owned->tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    response.errorText = "reply larger than " + std::to_string(HttpClient::bodyLimitOf(owned->request)) + " bytes";
  } else {
    response.errorText = owned->errorBuffer[0] ? owned->errorBuffer : curl_easy_strerror(result);
    response.neverSent = failedBeforeSending(result);
  }
  // The task travels to the main loop with the result, so its callback is only ever touched
  // (and destroyed) there. It goes before the handle is freed: the app need not wait for that.
  const std::uint64_t id = owned->task->id_;
  RunLoop::main().post([task = std::move(owned->task), response = std::move(response)] { task->deliver(response); });
  {
    std::lock_guard lock(mutex_);
    described_.erase(id);
  }
  --running_;  // after the post: a transfer that no longer counts has its result waiting
  if (added) curl_multi_remove_handle(multi_, owned->easy);
  curl_easy_cleanup(owned->easy);
  curl_slist_free_all(owned->headers);
}

void HttpWorker::drop(std::uint64_t id) {
  auto it = transfers_.find(id);
  if (it == transfers_.end()) return;
  curl_multi_remove_handle(multi_, it->second->easy);
  curl_easy_cleanup(it->second->easy);
  curl_slist_free_all(it->second->headers);
  transfers_.erase(it);
  {
    std::lock_guard lock(mutex_);
    described_.erase(id);
  }
  --running_;
}

void HttpTask::cancel() {
  if (cancelled_ || finished_) return;
  cancelled_ = true;
  if (timeout_) timeout_->invalidate();
  auto callback = std::move(callback_);
  callback_ = nullptr;
  if (auto worker = worker_.lock()) worker->cancel(id_);
}

void HttpTask::timeOut(double seconds) {
  if (cancelled_ || finished_) return;
  if (auto worker = worker_.lock()) worker->cancel(id_);
  HttpResponse response;
  response.errorText = "Operation timed out after " + std::to_string(timeoutMillis(seconds)) + " milliseconds";
  deliver(response);
}

void HttpTask::deliver(const HttpResponse& response) {
  if (cancelled_ || finished_) return;
  finished_ = true;
  if (timeout_) timeout_->invalidate();
  auto callback = std::move(callback_);
  callback_ = nullptr;
  if (callback) callback(response);
}

std::shared_ptr<HttpClient> HttpClient::shared() {
  // The run loop must outlive the client (both are function statics): make it first.
  RunLoop::main();
  return sharedInstance<HttpClient>();
}

HttpClient::HttpClient() : worker_(std::make_shared<HttpWorker>()) {}

std::size_t HttpClient::bodyLimitOf(const HttpRequest& request) {
  return request.maxBodySize > 0 && request.maxBodySize < kMaxBodySize ? request.maxBodySize : kMaxBodySize;
}

HttpClient::~HttpClient() = default;

HttpTaskHandle HttpClient::send(HttpRequest request, ResponseCallback done) {
  auto task = std::make_shared<HttpTask>();
  task->callback_ = std::move(done);
  task->worker_ = worker_;
  task->id_ = worker_->nextId();
  if (request.certificateAuthorities.empty())
    request.certificateAuthorities = DeploySettings::shared()->string("server.certificateAuthorities");
  if (beforeSend_) beforeSend_(request);
  worker_->issued(task);
  const bool manual = manualClock() != nullptr;
  double timesOutAt = std::numeric_limits<double>::infinity();
  if (manual) {
    const double seconds = request.timeout > 0 ? request.timeout : kDefaultTimeout;
    std::weak_ptr<HttpTask> weak = task;
    task->timeout_ = RunLoop::main().post_delayed(seconds, [weak, seconds] {
      if (auto running = weak.lock()) running->timeOut(seconds);
    });
    timesOutAt = task->timeout_->fireDate().seconds;
  }
  worker_->start(task, std::move(request), !manual, timesOutAt);
  return task;
}

std::vector<HttpClient::Running> HttpClient::running() const { return worker_->running(); }

std::vector<std::string> HttpClient::runningTransfers() const {
  std::vector<std::string> out;
  for (const auto& transfer : running()) out.push_back(transfer.text);
  return out;
}

std::vector<int> HttpClient::runningLocalPorts() const {
  std::vector<int> out;
  for (const auto& transfer : running()) out.push_back(transfer.localPort);
  return out;
}

HttpRequest HttpClient::formPost(const std::string& url, const FormFields& fields, double timeout) {
  HttpRequest request;
  request.method = HttpRequest::Method::Post;
  request.url = url;
  request.body = formEncode(fields);
  request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
  request.timeout = timeout;
  return request;
}

HttpTaskHandle HttpClient::postForm(const std::string& url, const FormFields& fields, double timeout,
                                    ResponseCallback done) {
  return send(formPost(url, fields, timeout), std::move(done));
}

HttpTaskHandle HttpClient::getJson(const std::string& url, const FormFields& query, double timeout,
                                   ResponseCallback done) {
  HttpRequest request;
  request.method = HttpRequest::Method::Get;
  request.url = url;
  if (!query.empty()) request.url += (url.find('?') == std::string::npos ? "?" : "&") + formEncode(query);
  request.headers.emplace_back("Accept", "application/json");
  request.headers.emplace_back("Content-Type", "application/json; charset=utf-8");
  request.timeout = timeout;
  return send(std::move(request), std::move(done));
}

std::size_t HttpClient::runningCount() const { return worker_->runningCount(); }

}  // namespace platform::http
