#include "sim/Marketplace.h"

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "sim/Certificates.h"
#include "sim/HoldGate.h"
#include "sim/MarketplaceState.h"
#include "sim/Method.h"
#include "sim/SeedTimes.h"
#include "sim/Signature.h"
#include "sim/StateFile.h"
#include "sim/methods/ChatService.h"
#include "sim/methods/PaymentMethods.h"
#include "sim/methods/FeedbackService.h"
#include "sim/methods/StandardMethods.h"
#include "sim/methods/WebMethods.h"
#include "sim/methods/TimeTexts.h"

namespace vorn::sim {

namespace {

constexpr const char* kContentType = "text/json";
constexpr std::size_t kMaxRequestBody = 1024 * 1024;
constexpr int kServerThreads = 16;
// Beside the state file: the TLS files of a marketplace that keeps its state.
constexpr const char* kCertificateFolder = "marketplace-tls";

// The fixed values every signed request carries.
constexpr const char* kAppId = "mVorn";
constexpr const char* kFormat = "json";
constexpr const char* kAuthVers = "1.0";
constexpr const char* kSignMethod = "md5";

using Fields = std::map<std::string, std::string>;

struct Settings {
  std::string scheme;    // "https", or "http" when the deployment's base address says so
  std::string basePath;  // "/openapi/"
  std::string chatPath;  // "/im/": the messaging service's
  std::string feedbackPath;  // "/feedback/": the feedback service's
  int port = 0;          // of the deployment's base address
  std::string restPath, requestPath, accessPath;
  std::string signingKey;
};

std::optional<Settings> readSettings(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  auto json = nlohmann::json::parse(text.str(), nullptr, false);
  if (!in || json.is_discarded() || !json.is_object()) {
    error = "cannot read " + file.string() + " as JSON";
    return std::nullopt;
  }
  auto textAt = [&](const nlohmann::json& object, const char* key) -> std::optional<std::string> {
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
  };
  const nlohmann::json& server = json.contains("server") ? json["server"] : nlohmann::json();
  auto base = textAt(server, "baseAddress");
  auto rest = textAt(server, "restPath");
  auto request = textAt(server, "requestPath");
  auto access = textAt(server, "accessPath");
  auto key = textAt(json, "signingKey");
  if (!base || !rest || !request || !access || !key) {
    error = file.string() + " lacks server.baseAddress, its paths or signingKey";
    return std::nullopt;
  }
  // "https://host:port/path/": the scheme, path and port matter here; the host is always loopback.
  Settings settings;
  auto schemeEnd = base->find("://");
  std::string scheme = schemeEnd == std::string::npos ? "" : base->substr(0, schemeEnd);
  for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  settings.scheme = scheme == "http" ? "http" : "https";
  std::string rest_of = schemeEnd == std::string::npos ? *base : base->substr(schemeEnd + 3);
  auto slash = rest_of.find('/');
  std::string authority = slash == std::string::npos ? rest_of : rest_of.substr(0, slash);
  settings.basePath = slash == std::string::npos ? "/" : rest_of.substr(slash);
  if (settings.basePath.empty() || settings.basePath.back() != '/') settings.basePath += '/';
  auto colon = authority.rfind(':');
  const int defaultPort = settings.scheme == "http" ? 80 : 443;
  settings.port = colon == std::string::npos ? defaultPort : std::atoi(authority.c_str() + colon + 1);
  settings.restPath = *rest;
  settings.requestPath = *request;
  settings.accessPath = *access;
  settings.signingKey = *key;
  const nlohmann::json& outside = json.contains("outside") ? json["outside"] : nlohmann::json();
  // The services beside the marketplace, each under a path of its own ("/im/").
  auto servicePath = [&](const char* key, const char* fallback) {
    std::string path = textAt(outside, key).value_or(fallback);
    if (path.empty() || path.front() != '/') path.insert(0, "/");
    if (path.back() != '/') path += '/';
    return path;
  };
  settings.chatPath = servicePath("imServicePath", "/im/");
  settings.feedbackPath = servicePath("feedbackServicePath", "/feedback/");
  return settings;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> formDecode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%') {
      if (i + 2 >= text.size()) return std::nullopt;
      int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out.push_back(static_cast<char>(hi * 16 + lo));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// An URL-encoded form body; none when a field repeats or an escape is broken.
std::optional<Fields> parseForm(std::string_view body) {
  Fields fields;
  while (!body.empty()) {
    auto amp = body.find('&');
    std::string_view pair = body.substr(0, amp);
    body = amp == std::string_view::npos ? std::string_view() : body.substr(amp + 1);
    if (pair.empty()) continue;
    auto eq = pair.find('=');
    auto name = formDecode(pair.substr(0, eq));
    auto value = formDecode(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
    if (!name || !value) return std::nullopt;
    if (!fields.emplace(std::move(*name), std::move(*value)).second) return std::nullopt;
  }
  return fields;
}

// Seed data writes a number too long for 64 bits (a long card number) as {"$number": "DIGITS"},
// since the JSON library here would turn the literal into a double; replies send it as the bare
// literal the real server sends. Each such object becomes a marked text first, then its digits.
constexpr const char* kRawNumberMark = "\x01raw-number:";

bool markRawNumbers(nlohmann::json& value) {
  bool marked = false;
  if (value.is_object() && value.size() == 1 && value.contains("$number") && value["$number"].is_string()) {
    const std::string digits = value["$number"];
    const std::size_t start = !digits.empty() && digits[0] == '-' ? 1 : 0;
    if (digits.size() > start && digits.find_first_not_of("0123456789", start) == std::string::npos) {
      value = kRawNumberMark + digits;
      return true;
    }
  }
  if (value.is_structured())
    for (auto& child : value) marked = markRawNumbers(child) || marked;
  return marked;
}

std::string jsonText(nlohmann::json value) {
  const bool marked = markRawNumbers(value);
  std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (!marked) return text;
  const std::string quotedMark = "\"\\u0001raw-number:";
  for (std::size_t at = text.find(quotedMark); at != std::string::npos; at = text.find(quotedMark, at)) {
    const std::size_t digits = at + quotedMark.size();
    const std::size_t close = text.find('"', digits);
    if (close == std::string::npos) break;
    const std::string literal = text.substr(digits, close - digits);
    const std::size_t start = !literal.empty() && literal[0] == '-' ? 1 : 0;
    if (literal.size() <= start || literal.find_first_not_of("0123456789", start) != std::string::npos) {
      at = close;  // a text that only looks marked (sent by a client): left as it is
      continue;
    }
    text = text.substr(0, at) + literal + text.substr(close + 1);
  }
  return text;
}

std::string envelope(int status, const nlohmann::json& bizResult, const nlohmann::json& topLevel = nullptr) {
  nlohmann::json reply = nlohmann::json::object();
  if (topLevel.is_object()) reply = topLevel;
  reply["Status"] = status;
  reply["BizResult"] = bizResult;
  return jsonText(std::move(reply));
}

double realNow() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

// Closes the server's side of the request's connection at once, so the client gets no
// response at all. httplib keeps the socket to itself: find the connection's inode by its two
// ports in the kernel's table, then the descriptor that names that inode. Only names are read,
// so the descriptors of other threads are never touched; ours stays open while we run.
void shutDownConnection(const httplib::Request& req) {
  std::string inode;
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream in(table);
    std::string line;
    std::getline(in, line);  // the heading
    while (inode.empty() && std::getline(in, line)) {
      std::istringstream row(line);
      std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, node;
      row >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> node;
      auto portOf = [](const std::string& address) {
        auto colon = address.rfind(':');
        return colon == std::string::npos ? -1 : static_cast<int>(std::strtol(address.c_str() + colon + 1, nullptr, 16));
      };
      // Closed connections linger with inode 0.
      if (portOf(local) == req.local_port && portOf(remote) == req.remote_port && node != "0") inode = node;
    }
    if (!inode.empty()) break;
  }
  if (inode.empty()) return;
  const std::string wanted = "socket:[" + inode + "]";
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
    std::error_code linkError;
    auto target = std::filesystem::read_symlink(entry.path(), linkError);
    if (!linkError && target.string() == wanted) {
      ::shutdown(std::atoi(entry.path().filename().c_str()), SHUT_RDWR);
      return;
    }
  }
}

// The host and port the client addressed, as its Host header names them.
std::string hostOf(const httplib::Request& req, int port) {
  std::string host = req.get_header_value("Host");
  return host.empty() ? "127.0.0.1:" + std::to_string(port) : host;
}

// A picture's file name: letters, digits, '-', '_' and '.', not starting with '.' and with no
// "..", so that no name reaches outside the pictures' folder; the type by its extension.
std::optional<std::string> pictureType(const std::string& name) {
  if (name.empty() || name.size() > 64 || name.front() == '.') return std::nullopt;
  for (char c : name) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
    if (!ok) return std::nullopt;
  }
  if (name.find("..") != std::string::npos) return std::nullopt;
  auto dot = name.rfind('.');
  std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (extension == "png") return std::string("image/png");
  if (extension == "jpg" || extension == "jpeg") return std::string("image/jpeg");
  if (extension == "gif") return std::string("image/gif");
  return std::nullopt;
}

struct Grant {
  std::string secret;
  double expires = 0;
};

struct Outcome {
  int status = status::kOk;
  nlohmann::json bizResult;
  nlohmann::json topLevel;
  bool signatureOk = false;
  bool verified = false;  // dispatch may go ahead
};

}  // namespace

struct Marketplace::Impl {
  Options options;
  Settings settings;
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
  std::vector<std::shared_ptr<HoldGate>> holds;  // in the order they were made
  std::vector<RequestRecord> log;
  std::size_t logBase = 0;  // records cleared so far: a record's number less this is its index
  std::map<std::string, Grant> requestTokens;
  std::map<std::string, Grant> accessTokens;
  std::atomic<double> clockOffset{0};
  std::atomic<double> manualBase{0};  // the manual clock's reading, before the offset
  bool stopping = false;  // holds made now let their replies go at once

  std::mutex stateMutex;  // handlers run one at a time
  MarketplaceState state;
  StateFile stateFile;      // under stateMutex
  bool persistent = false;  // the state is kept in stateFile
  bool saveFailed = false;

  // The manual or real clock, plus what advanceClock() added and what another process that
  // moves the clock (vorn) added.
  double now() const {
    return (options.manualClock ? manualBase.load() : realNow()) + clockOffset.load() +
           (options.sharedClockOffset ? options.sharedClockOffset->load() : 0);
  }
  // Loads the seed and, with a state file, what it keeps (stateMutex held).
  bool loadState(std::string& error);
  bool stateFileFailed(std::string& error);
  // Writes what changed to the state file, if any (stateMutex held).
  void keepState();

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
  // A fault switched on for a service's exact path: true when it decided the answer.
  // `held` keeps a hold's request for the time it is served.
  bool serviceFaulted(const httplib::Request& req, httplib::Response& res, HeldRequest& held);
  void serveSmsInbox(const httplib::Request& req, httplib::Response& res);
  void serveAlipayNotice(const httplib::Request& req, httplib::Response& res);
  void serveWebPage(const httplib::Request& req, httplib::Response& res);
  // The fault of the key, else (when `anyRequest`) the one of "*".
  std::optional<Fault> takeFault(const std::string& key, bool anyRequest = true);
  // Waits while a hold of the key keeps the request back.
  HeldRequest holdBack(const std::string& key);
  void finishRecord(std::size_t number, std::optional<int> status, int httpStatus, bool faulted);
};

Marketplace::Marketplace() : Marketplace(Options{}) {}

Marketplace::Marketplace(Options options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
  if (impl_->options.dataDir.empty()) impl_->options.dataDir = VORN_SIM_DATA_DIR;
  if (impl_->options.deployFile.empty()) impl_->options.deployFile = std::filesystem::path(VORN_RESOURCES_DIR) / "deploy.json";
  registerStandardMethods(*this);
}

Marketplace::~Marketplace() { stop(); }

std::optional<std::string> Marketplace::start(int port) {
  Impl& d = *impl_;
  if (d.running) return baseAddress();
  auto fail = [&](std::string error) -> std::optional<std::string> {
    std::lock_guard lock(d.mutex);
    d.lastError = std::move(error);
    return std::nullopt;
  };
  // httplib's server cannot listen twice.
  if (d.used) return fail("this marketplace has already served; make a new one");
  std::string error;
  auto settings = readSettings(d.options.deployFile, error);
  if (!settings) return fail(error);
  // The seeded texts are dated in the zone the methods write.
  if (!times::setTimeZone(d.options.timeZone)) return fail("\"" + d.options.timeZone + "\" is not a known time zone");
  {
    std::lock_guard lock(d.stateMutex);
    if (!d.loadState(error)) return fail(error);
  }
  const double start = d.options.clockStart.value_or(realNow());
  d.clockOffset = 0;
  if (d.options.manualClock) {
    d.manualBase = start;
  } else if (d.options.clockStart) {
    d.clockOffset = start - realNow();
  }
  d.settings = *settings;
  if (port < 0) port = d.settings.port;

  if (d.settings.scheme == "https") {
    std::filesystem::path folder = d.options.certificateFolder;
    if (folder.empty() && !d.options.stateFile.empty()) folder = d.options.stateFile.parent_path() / kCertificateFolder;
    if (folder.empty()) folder = processCertificateFolder();
    if (folder.empty()) return fail("no folder for the TLS certificate");
    std::error_code ec;
    if (auto absolute = std::filesystem::absolute(folder, ec); !ec) folder = absolute;
    auto files = certificatesIn(folder, error);
    if (!files) return fail(error);
    d.tls = *files;
    d.server = std::make_unique<httplib::SSLServer>(d.tls.certificate.c_str(), d.tls.key.c_str());
  } else {
    d.server = std::make_unique<httplib::Server>();
  }
  if (!d.server->is_valid()) return fail("cannot serve " + d.settings.scheme + " with " + d.tls.certificate.string());

  // Writing to a connection the client has already closed must not end the process.
  std::signal(SIGPIPE, SIG_IGN);
  d.server->new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
  d.server->set_payload_max_length(kMaxRequestBody);
  // One request per connection: nothing idles on a connection when the server stops.
  d.server->set_keep_alive_max_count(1);
  // Address reuse for a quick restart, but not port sharing: a second marketplace on a taken
  // port must fail rather than split the requests with the first.
  d.server->set_socket_options([](int sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  d.server->Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
    if (req.path == "/alipay/notify") {
      impl_->serveAlipayNotice(req, res);
    } else {
      impl_->serve(req, res);
    }
  });
  d.server->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    if (req.path.rfind("/sms/", 0) == 0) {
      impl_->serveSmsInbox(req, res);
    } else if (req.path.rfind(impl_->settings.chatPath, 0) == 0) {
      impl_->serveChat(req, res);
    } else if (req.path.rfind("/images/", 0) == 0) {
      impl_->servePicture(req, res);
    } else {
      impl_->serveWebPage(req, res);
    }
  });

  int bound = port == 0 ? d.server->bind_to_any_port("127.0.0.1") : (d.server->bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound <= 0) return fail("cannot listen on 127.0.0.1:" + std::to_string(port));
  d.port = bound;
  {
    std::lock_guard lock(d.mutex);
    d.stopping = false;
  }
  d.used = true;
  d.listenerDone = false;
  d.listener = std::thread([&d] {
    d.server->listen_after_bind();
    d.listenerDone = true;
  });
  // stop() only reaches a server that has entered its accept loop.
  while (!d.server->is_running() && !d.listenerDone) std::this_thread::yield();
  if (d.listenerDone) {
    d.listener.join();
    return fail("cannot serve on 127.0.0.1:" + std::to_string(bound));
  }
  d.running = true;
  if (d.settings.scheme != "https" || d.servePicturesPlain(error)) return baseAddress();
  stop();
  return fail(error);
}

bool Marketplace::Impl::servePicturesPlain(std::string& error) {
  pictures = std::make_unique<httplib::Server>();
  pictures->new_task_queue = [] { return new httplib::ThreadPool(2); };
  pictures->set_keep_alive_max_count(1);
  pictures->Get("/images/.*", [this](const httplib::Request& req, httplib::Response& res) { servePicture(req, res); });
  picturesPort = pictures->bind_to_any_port("127.0.0.1");
  if (picturesPort <= 0) {
    error = "cannot listen for the pictures on 127.0.0.1";
    return false;
  }
  picturesListener = std::thread([this] {
    pictures->listen_after_bind();
    picturesDone = true;
  });
  while (!pictures->is_running() && !picturesDone) std::this_thread::yield();
  if (picturesDone) {
    error = "cannot serve the pictures on 127.0.0.1:" + std::to_string(picturesPort);
    return false;
  }
  return true;
}

std::string Marketplace::Impl::pictureOrigin(const std::string& origin) const {
  return pictures ? "http://127.0.0.1:" + std::to_string(picturesPort) : origin;
}

void Marketplace::stop() {
  Impl& d = *impl_;
  if (!d.running.exchange(false)) return;
  {
    std::lock_guard lock(d.mutex);
    d.stopping = true;
    for (auto& gate : d.holds) gate->release();
    d.holds.clear();
  }
  if (d.server) d.server->stop();
  if (d.listener.joinable()) d.listener.join();
  times::setTimeZone("");
  if (d.pictures) d.pictures->stop();
  if (d.picturesListener.joinable()) d.picturesListener.join();
}

bool Marketplace::isRunning() const { return impl_->running; }

std::string Marketplace::lastError() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->lastError;
}

bool Marketplace::stateFileDamaged() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->stateDamaged;
}

int Marketplace::port() const { return impl_->port; }

std::string Marketplace::baseAddress() const {
  return impl_->settings.scheme + "://127.0.0.1:" + std::to_string(impl_->port) + impl_->settings.basePath;
}
std::string Marketplace::restAddress() const { return baseAddress() + impl_->settings.restPath; }
std::string Marketplace::requestAddress() const { return baseAddress() + impl_->settings.requestPath; }
std::string Marketplace::accessAddress() const { return baseAddress() + impl_->settings.accessPath; }
std::filesystem::path Marketplace::certificateAuthorities() const { return impl_->tls.authority; }

std::string Marketplace::picturesOrigin() const { return impl_->pictureOrigin(""); }

void Marketplace::registerMethod(const std::string& name, const std::string& version, Handler handler) {
  std::lock_guard lock(impl_->mutex);
  impl_->handlers[{name, version}] = std::move(handler);
}

bool Marketplace::hasMethod(const std::string& name, const std::string& version) const {
  std::lock_guard lock(impl_->mutex);
  return impl_->handlers.count({name, version}) > 0;
}

void Marketplace::setFault(const std::string& key, Fault fault) {
  std::lock_guard lock(impl_->mutex);
  impl_->faults[key] = std::move(fault);
}

void Marketplace::clearFault(const std::string& key) {
  std::lock_guard lock(impl_->mutex);
  impl_->faults.erase(key);
}

Hold Marketplace::holdNext(const std::string& key, int count) {
  auto gate = std::make_shared<HoldGate>(key, count);
  std::lock_guard lock(impl_->mutex);
  if (impl_->stopping) gate->release();
  else impl_->holds.push_back(gate);
  return Hold(gate);
}

void Marketplace::clearFaults() {
  std::lock_guard lock(impl_->mutex);
  impl_->faults.clear();
}

std::vector<RequestRecord> Marketplace::requestLog() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->log;
}

std::size_t Marketplace::requestCount() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->log.size();
}

void Marketplace::clearRequestLog() {
  std::lock_guard lock(impl_->mutex);
  impl_->logBase += impl_->log.size();
  impl_->log.clear();
}

double Marketplace::now() const { return impl_->now(); }

void Marketplace::advanceClock(double seconds) {
  impl_->clockOffset.fetch_add(seconds);
}

void Marketplace::setClock(double secondsSince1970) {
  if (impl_->options.manualClock) {
    impl_->manualBase = secondsSince1970 - impl_->clockOffset.load();
  } else {
    impl_->clockOffset = secondsSince1970 - realNow();
  }
}

void Marketplace::expireAccessTokens() {
  std::lock_guard lock(impl_->mutex);
  impl_->requestTokens.clear();
  impl_->accessTokens.clear();
}

void Marketplace::withState(const std::function<void(MarketplaceState&)>& fn) {
  std::lock_guard lock(impl_->stateMutex);
  fn(impl_->state);
  impl_->keepState();
}

bool Marketplace::Impl::loadState(std::string& error) {
  if (!state.load(options.dataDir, error)) return false;
  seed::Shift shift;
  if (options.clockStart) shift = seed::shiftTo(*options.clockStart, times::offsetAt(*options.clockStart));
  bool continuing = false;
  if (!options.stateFile.empty()) {
    if (!stateFile.open(options.stateFile, error)) return stateFileFailed(error);
    continuing = stateFile.holdsState();
  }
  // A state goes on as it was first dated; seeded collections it lacks join it dated alike.
  if (continuing) shift = stateFile.seedShift().value_or(shift);
  for (const auto& name : state.collectionNames()) seed::shiftTimes(state.collection(name), shift);
  state.takeTouched();
  if (options.stateFile.empty()) return true;
  if (continuing ? !stateFile.restore(state, error) : !stateFile.saveAll(state, shift, error))
    return stateFileFailed(error);
  persistent = true;
  return true;
}

bool Marketplace::Impl::stateFileFailed(std::string& error) {
  // A damaged file is kept, out of the way, as the app keeps its own database: the next start
  // makes a new state instead of failing on the same file again.
  if (!stateFile.damaged()) return false;
  {
    std::lock_guard lock(mutex);
    stateDamaged = true;
  }
  if (auto aside = stateFile.setAside()) error += ": set aside as " + aside->filename().string();
  return false;
}

void Marketplace::Impl::keepState() {
  if (!persistent) return;
  std::string error;
  if (stateFile.saveChanges(state, error)) return;
  std::lock_guard lock(mutex);
  lastError = error;
  if (!saveFailed) std::fprintf(stderr, "vorn-sim: %s\n", error.c_str());
  saveFailed = true;
}

std::optional<Fault> Marketplace::Impl::takeFault(const std::string& key, bool anyRequest) {
  std::lock_guard lock(mutex);
  auto it = faults.find(key);
  if (it == faults.end() && anyRequest) it = faults.find("*");
  if (it == faults.end()) return std::nullopt;
  Fault fault = it->second;
  if (it->second.times > 0 && --it->second.times == 0) faults.erase(it);
  return fault;
}

HeldRequest Marketplace::Impl::holdBack(const std::string& key) {
  std::shared_ptr<HoldGate> held;
  {
    std::lock_guard lock(mutex);
    std::erase_if(holds, [](const auto& gate) { return gate->released(); });
    for (auto& gate : holds) {
      if (gate->key == key && gate->admit()) {
        held = gate;
        break;
      }
    }
  }
  if (!held) return {};
  held->wait();
  return HeldRequest(std::move(held));
}

void Marketplace::Impl::finishRecord(std::size_t number, std::optional<int> status, int httpStatus, bool faulted) {
  std::lock_guard lock(mutex);
  if (number < logBase) return;  // the log was cleared meanwhile
  std::size_t index = number - logBase;
  log[index].status = status;
  log[index].httpStatus = httpStatus;
  log[index].faulted = faulted;
}

void Marketplace::Impl::serve(const httplib::Request& req, httplib::Response& res) {
  if (req.path.rfind(settings.chatPath, 0) == 0) {
    serveChat(req, res);
    return;
  }
  if (req.path.rfind(settings.feedbackPath, 0) == 0) {
    serveFeedback(req, res);
    return;
  }
  std::string endpoint;
  if (req.path == settings.basePath + settings.restPath) {
    endpoint = "rest.do";
  } else if (req.path == settings.basePath + settings.requestPath) {
    endpoint = "request.do";
  } else if (req.path == settings.basePath + settings.accessPath) {
    endpoint = "access.do";
  } else {
    res.status = 404;
    return;
  }

  auto fields = parseForm(req.body);
  Outcome outcome;
  if (!fields) {
    outcome.status = status::kBadField;
  } else if (endpoint == "request.do") {
    outcome = verifyRequestDo(*fields);
  } else if (endpoint == "access.do") {
    outcome = verifyAccessDo(*fields);
  } else {
    outcome = verifyRestDo(*fields, req);
  }

  RequestRecord record;
  record.endpoint = endpoint;
  if (fields) {
    record.parameters = *fields;
    if (endpoint == "rest.do") {
      if (auto it = fields->find("method"); it != fields->end()) record.method = it->second;
      if (auto it = fields->find("vers"); it != fields->end()) record.version = it->second;
    }
  }
  record.signatureOk = outcome.signatureOk;
  std::size_t number;
  {
    std::lock_guard lock(mutex);
    number = logBase + log.size();
    log.push_back(std::move(record));
  }

  const std::string key = endpoint == "rest.do" && fields && fields->count("method") ? fields->at("method") : endpoint;
  auto fault = takeFault(key);
  HeldRequest held = holdBack(key);
  if (fault && fault->dropConnection) {
    finishRecord(number, std::nullopt, 0, true);  // before the client can see the drop
    shutDownConnection(req);
    res.status = 500;
    return;
  }

  bool faulted = false;
  std::optional<int> status;
  std::string body;
  if (fault && (fault->status || fault->httpStatus || fault->body)) {
    faulted = true;
    if (fault->status) status = *fault->status;
    else if (fault->httpStatus) status = status::kServerError;
    if (fault->body) {
      body = *fault->body;
      status.reset();
    } else {
      body = envelope(*status, nullptr,
                      fault->status ? nlohmann::json::parse(fault->topLevel, nullptr, false) : nlohmann::json());
    }
  } else {
    if (outcome.verified) outcome = dispatch(endpoint, *fields, settings.scheme + "://" + hostOf(req, port));
    status = outcome.status;
    body = envelope(outcome.status, outcome.bizResult, outcome.topLevel);
  }
  res.status = fault && fault->httpStatus ? *fault->httpStatus : 200;
  if (fault && fault->contentType) faulted = true;
  res.set_content(body, fault && fault->contentType ? fault->contentType->c_str() : kContentType);
  finishRecord(number, status, res.status, faulted);
}

// The messaging service beside the marketplace (sim/methods/ChatService.h). Its traffic is not
// in the request log, and only a fault switched on for its exact path ("/im/send") touches it.
bool Marketplace::Impl::serviceFaulted(const httplib::Request& req, httplib::Response& res, HeldRequest& held) {
  auto fault = takeFault(req.path, false);
  held = holdBack(req.path);
  if (fault && fault->dropConnection) {
    shutDownConnection(req);
    res.status = 500;
    return true;
  }
  if (fault && fault->httpStatus) {
    res.status = *fault->httpStatus;
    res.set_content(R"({"error":"the service failed"})", "application/json");
    return true;
  }
  return false;
}

void Marketplace::Impl::serveChat(const httplib::Request& req, httplib::Response& res) {
  HeldRequest held;
  if (serviceFaulted(req, res, held)) return;
  chat::Answer answer;
  {
    std::lock_guard stateLock(stateMutex);
    answer = chat::serve(state, settings.chatPath, req.method, req.path.substr(settings.chatPath.size()), req.body,
                         req.get_header_value("Authorization"), now());
    keepState();
  }
  res.status = answer.httpStatus;
  if (answer.bytes) {
    res.set_content(*answer.bytes, answer.contentType.c_str());
  } else {
    res.set_content(answer.body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), answer.contentType.c_str());
  }
}

// The feedback service beside the marketplace (sim/methods/FeedbackService.h), as the chat's:
// its traffic is not in the request log, and only a fault for its exact path touches it.
void Marketplace::Impl::serveFeedback(const httplib::Request& req, httplib::Response& res) {
  HeldRequest held;
  if (serviceFaulted(req, res, held)) return;
  feedback::Answer answer;
  {
    std::lock_guard stateLock(stateMutex);
    answer = feedback::serve(state, req.path.substr(settings.feedbackPath.size()), req.body, now());
  }
  res.status = answer.httpStatus;
  res.set_content(answer.body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
}

// GET /images/NAME: a picture of the data folder's images/ (the start-up advertisement's).
void Marketplace::Impl::servePicture(const httplib::Request& req, httplib::Response& res) {
  static const std::string kPrefix = "/images/";
  res.status = 404;
  if (req.path.rfind(kPrefix, 0) != 0) return;
  const std::string name = req.path.substr(kPrefix.size());
  auto type = pictureType(name);
  if (!type) return;
  std::ifstream in(options.dataDir / "images" / name, std::ios::binary);
  if (!in) return;
  std::stringstream bytes;
  bytes << in.rdbuf();
  res.status = 200;
  res.set_content(bytes.str(), type->c_str());
}

// The marketplace's site: its seeded pages, and the pages of the printed payment codes.
void Marketplace::Impl::serveWebPage(const httplib::Request& req, httplib::Response& res) {
  web::PageAnswer page;
  {
    std::lock_guard lock(stateMutex);
    page = web::pageAt(state, req.target.empty() ? req.path : req.target);
  }
  res.status = page.status;
  if (!page.location.empty()) res.set_header("Location", page.location);
  if (!page.html.empty()) res.set_content(page.html, "text/html; charset=utf-8");
}

// Alipay's notice that the buyer paid (the body: the signed order string the app handed to
// Alipay): the order is paid, as Alipay's server tells the marketplace's.
void Marketplace::Impl::serveAlipayNotice(const httplib::Request& req, httplib::Response& res) {
  std::string orderId;
  std::string error;
  std::lock_guard lock(stateMutex);
  if (payment::settleAlipay(state, req.body, now(), orderId, error)) {
    res.status = 200;
    res.set_content(nlohmann::json{{"orderId", orderId}}.dump(), "application/json");
  } else {
    res.status = 400;
    res.set_content(nlohmann::json{{"error", error}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                    "application/json");
  }
  keepState();
}

// What the phone of that number has received: the newest code the marketplace sent it, as the
// user reads it off the phone ({"Phone", "Code", "SentAt"}), or 404.
void Marketplace::Impl::serveSmsInbox(const httplib::Request& req, httplib::Response& res) {
  const std::string phone = req.path.substr(5);
  res.status = 404;
  std::lock_guard lock(stateMutex);
  const auto& codes = state.collection("smscodes");
  for (auto it = codes.rbegin(); it != codes.rend(); ++it) {
    if (!it->is_object() || it->value("Phone", "") != phone) continue;
    res.status = 200;
    res.set_content(it->dump(), "text/json");
    return;
  }
}

namespace {

bool hasAll(const Fields& fields, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (!fields.count(name)) return false;
  return true;
}

bool fixedValuesHold(const Fields& fields) {
  return fields.at("appid") == kAppId && fields.at("format") == kFormat && fields.at("authVers") == kAuthVers &&
         fields.at("signMethod") == kSignMethod;
}

Outcome refused(int status, bool signatureOk = false) {
  Outcome outcome;
  outcome.status = status;
  outcome.signatureOk = signatureOk;
  return outcome;
}

Outcome accepted() {
  Outcome outcome;
  outcome.signatureOk = true;
  outcome.verified = true;
  return outcome;
}

}  // namespace

Outcome Marketplace::Impl::verifyRequestDo(const Fields& fields) {
  if (!hasAll(fields, {"sign", "appid", "format", "authVers", "signMethod", "timestamp"})) return refused(status::kBadField);
  if (!signature::matches(fields.at("sign"), signature::requestDo(fields, settings.signingKey)))
    return refused(status::kBadSignature);
  if (!fixedValuesHold(fields)) return refused(status::kBadField, true);
  return accepted();
}

Outcome Marketplace::Impl::verifyAccessDo(const Fields& fields) {
  if (!hasAll(fields, {"sign", "appid", "format", "authVers", "signMethod", "timestamp", "requesttoken"}))
    return refused(status::kBadField);
  std::string secret;
  {
    std::lock_guard lock(mutex);
    auto it = requestTokens.find(fields.at("requesttoken"));
    if (it == requestTokens.end() || it->second.expires <= now()) return refused(status::kRequestTokenInvalid);
    secret = it->second.secret;
  }
  if (!signature::matches(fields.at("sign"), signature::accessDo(fields, secret, settings.signingKey)))
    return refused(status::kBadSignature);
  if (!fixedValuesHold(fields)) return refused(status::kBadField, true);
  return accepted();
}

Outcome Marketplace::Impl::verifyRestDo(const Fields& fields, const httplib::Request& req) {
  if (!hasAll(fields, {"sign", "appid", "format", "authVers", "signMethod", "timestamp", "clientip", "token", "method",
                       "fields", "paraInfo", "vers"}))
    return refused(status::kBadField);
  std::string secret;
  {
    std::lock_guard lock(mutex);
    auto token = fields.find("accessToken");
    auto it = token == fields.end() ? accessTokens.end() : accessTokens.find(token->second);
    if (it == accessTokens.end() || it->second.expires <= now()) return refused(status::kAccessTokenInvalid);
    secret = it->second.secret;
  }
  // The client signs the address it posted to.
  std::string requestLine = "POST:" + settings.scheme + "://" + hostOf(req, port) + req.target;
  if (!signature::matches(fields.at("sign"), signature::restDo(fields, requestLine, secret, settings.signingKey)))
    return refused(status::kBadSignature);
  if (!fixedValuesHold(fields)) return refused(status::kBadField, true);
  auto paraInfo = nlohmann::json::parse(fields.at("paraInfo"), nullptr, false);
  if (paraInfo.is_discarded()) return refused(status::kBadField, true);
  return accepted();
}

Outcome Marketplace::Impl::dispatch(const std::string& endpoint, const Fields& fields, const std::string& origin) {
  Outcome outcome;
  outcome.signatureOk = true;
  if (endpoint == "request.do") {
    std::string token = MarketplaceState::newToken(), secret = MarketplaceState::newToken();
    {
      std::lock_guard lock(mutex);
      requestTokens[token] = Grant{secret, now() + kRequestTokenLifetime};
    }
    outcome.bizResult = {{"RequestToken", token}, {"RequestSecret", secret}};
    return outcome;
  }
  if (endpoint == "access.do") {
    std::string token = MarketplaceState::newToken(), secret = MarketplaceState::newToken();
    {
      std::lock_guard lock(mutex);
      // A request token buys one access token.
      if (requestTokens.erase(fields.at("requesttoken")) == 0) return refused(status::kRequestTokenInvalid, true);
      accessTokens[token] = Grant{secret, now() + kAccessTokenLifetime};
    }
    outcome.bizResult = {{"AccessToken", token}, {"AccessSecret", secret}};
    return outcome;
  }

  Handler handler;
  {
    std::lock_guard lock(mutex);
    auto it = handlers.find({fields.at("method"), fields.at("vers")});
    if (it == handlers.end()) return refused(status::kUnknownMethod, true);
    handler = it->second;
  }
  std::lock_guard stateLock(stateMutex);
  Call call{fields.at("method"), fields.at("vers"), nlohmann::json::parse(fields.at("paraInfo"), nullptr, false),
            fields.at("token"), fields.at("fields"), state, now(), origin, pictureOrigin(origin)};
  try {
    Reply reply = handler(call);
    outcome.status = reply.status;
    outcome.bizResult = std::move(reply.bizResult);
    outcome.topLevel = std::move(reply.topLevel);
  } catch (...) {
    outcome.status = status::kServerError;
    outcome.bizResult = nullptr;
  }
  keepState();
  return outcome;
}

}  // namespace vorn::sim
