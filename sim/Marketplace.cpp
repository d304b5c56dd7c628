// The marketplace's start and stop: the deployment's settings, TLS, the listeners and the
// addresses. The rest of the class is in the other Marketplace*.cpp (see MarketplaceImpl.h).
#include "sim/Marketplace.h"

#include <sys/socket.h>

#include <csignal>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <httplib.h>

#include "sim/MarketplaceImpl.h"
#include "sim/methods/StandardMethods.h"
#include "sim/methods/TimeTexts.h"

namespace vorn::sim {

namespace {

// Comes to 1,048,576 bytes; httplib answers a longer body with 413 before a handler sees it.
constexpr std::size_t kMaxRequestBody = 1024 * 1024;
constexpr int kServerThreads = 16;
// Beside the state file: the TLS files of a marketplace that keeps its state.
constexpr const char* kCertificateFolder = "marketplace-tls";

using marketplace_detail::realNow;
using marketplace_detail::Settings;

// Returns the settings, or none with `error` filled; start() stops on the latter. All five
// required texts must be there, while the service paths have fallbacks.
std::optional<Settings> readSettings(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions switched off, malformed text gives a discarded value instead of throwing.
  auto json = nlohmann::json::parse(text.str(), nullptr, false);
  // A file that could not be opened leaves `in` failed, and an empty one gives an empty text that
  // the parser discards. Valid JSON that is not an object, such as an array, is turned away here
  // too, because the lookups below go by key.
  if (!in || json.is_discarded() || !json.is_object()) {
    error = "cannot read " + file.string() + " as JSON";
    return std::nullopt;
  }
  // A missing key, a value that is not a string and a parent that is not an object all give none,
  // so callers need not check that a section exists.
  auto textAt = [&](const nlohmann::json& object, const char* key) -> std::optional<std::string> {
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
  };
  // The conditional makes a temporary copy, which the const reference keeps alive until the
  // function returns. A missing section becomes a null value, in which textAt finds nothing.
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
  // Only "http" turns TLS off; a missing or unknown scheme counts as https.
  settings.scheme = scheme == "http" ? "http" : "https";
  std::string rest_of = schemeEnd == std::string::npos ? *base : base->substr(schemeEnd + 3);
  auto slash = rest_of.find('/');
  std::string authority = slash == std::string::npos ? rest_of : rest_of.substr(0, slash);
  settings.basePath = slash == std::string::npos ? "/" : rest_of.substr(slash);
  // The closing slash is needed because restAddress() and its siblings append their paths directly
  // to the base address.
  if (settings.basePath.empty() || settings.basePath.back() != '/') settings.basePath += '/';
  auto colon = authority.rfind(':');
  const int defaultPort = settings.scheme == "http" ? 80 : 443;
  // atoi gives 0 for an authority such as "host:", and a start() with a negative port then takes
  // any free port.
  settings.port = colon == std::string::npos ? defaultPort : std::atoi(authority.c_str() + colon + 1);
  settings.restPath = *rest;
  settings.requestPath = *request;
  settings.accessPath = *access;
  settings.signingKey = *key;
  const nlohmann::json& outside = json.contains("outside") ? json["outside"] : nlohmann::json();
  // The services beside the marketplace, each under a path of its own ("/im/").
  auto servicePath = [&](const char* key, const char* fallback) {
    // Gives the path a slash at both ends, so that the GET route can compare it as a prefix:
    // "chat" becomes "/chat/". An empty text becomes "/", and testing for it first keeps front()
    // and back() off an empty string.
    std::string path = textAt(outside, key).value_or(fallback);
    if (path.empty() || path.front() != '/') path.insert(0, "/");
    if (path.back() != '/') path += '/';
    return path;
  };
  settings.chatPath = servicePath("imServicePath", "/im/");
  settings.feedbackPath = servicePath("feedbackServicePath", "/feedback/");
  return settings;
}

}  // namespace

Marketplace::Marketplace() : Marketplace(Options{}) {}

// impl_ has to exist before registerStandardMethods() receives the object, since registerMethod()
// stores the handlers in it. Empty paths are replaced by the build's defaults here, so start()
// reads them as they are.
Marketplace::Marketplace(Options options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
  if (impl_->options.dataDir.empty()) impl_->options.dataDir = VORN_SIM_DATA_DIR;
  if (impl_->options.deployFile.empty()) impl_->options.deployFile = std::filesystem::path(VORN_RESOURCES_DIR) / "deploy.json";
  registerStandardMethods(*this);
}

// The listener threads work on impl_, so they are joined before it is destroyed; destroying a
// thread that is still joinable would end the process.
Marketplace::~Marketplace() { stop(); }

std::optional<std::string> Marketplace::start(int port) {
  Impl& d = *impl_;
  // A second start() leaves the running server as it is, whatever port it names.
  if (d.running) return baseAddress();
  // Keeps the reason for lastError() and gives the empty result, so that each failing step can
  // return in one statement.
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
  // One moment serves both the loading of the state and the clock below, so the two agree.
  const double start = d.options.clockStart.value_or(realNow());
  {
    std::lock_guard lock(d.stateMutex);
    if (!d.loadState(start, error)) return fail(error);
  }
  d.clockOffset = 0;
  if (d.options.manualClock) {
    d.manualBase = start;
  } else if (d.options.clockStart) {
    // With a clockStart of 1,000 and a real time of 5,000 the offset is -4,000: real time plus
    // offset reads 1,000 now and runs on from there.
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
    // A relative folder is resolved now, so that a later change of the current directory does not
    // alter its meaning. If that fails, the folder stays as given.
    if (auto absolute = std::filesystem::absolute(folder, ec); !ec) folder = absolute;
    auto files = certificatesIn(folder, error);
    if (!files) return fail(error);
    d.tls = *files;
    d.server = std::make_unique<httplib::SSLServer>(d.tls.certificate.c_str(), d.tls.key.c_str());
  } else {
    d.server = std::make_unique<httplib::Server>();
  }
  // An SSLServer that could not load its certificate or key is invalid, and would not listen
  // later.
  if (!d.server->is_valid()) return fail("cannot serve " + d.settings.scheme + " with " + d.tls.certificate.string());

  // Writing to a connection the client has already closed must not end the process.
  std::signal(SIGPIPE, SIG_IGN);
  // httplib calls this when it starts listening and deletes the queue itself, hence the plain new.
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
  // A service whose change the state file could not keep answers with a server error
  // (Impl::answerUnkept); the endpoints see to it themselves, in their log.
  d.server->Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
    Impl::takeUnkept();
    if (req.path == "/alipay/notify") {
      impl_->serveAlipayNotice(req, res);
    } else {
      impl_->serve(req, res);
    }
    Impl::answerUnkept(res);
  });
  d.server->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    Impl::takeUnkept();
    // rfind with position 0 is a test for a prefix. The first match wins, so the deployment's chat
    // path is compared after "/sms/" and "/captcha/" but before "/images/".
    if (req.path.rfind("/sms/", 0) == 0) {
      impl_->serveSmsInbox(req, res);
    } else if (req.path.rfind("/captcha/", 0) == 0) {
      impl_->serveCaptchaText(req, res);
    } else if (req.path.rfind(impl_->settings.chatPath, 0) == 0) {
      impl_->serveChat(req, res);
    } else if (req.path.rfind("/images/", 0) == 0) {
      impl_->servePicture(req, res);
    } else {
      impl_->serveWebPage(req, res);
    }
    Impl::answerUnkept(res);
  });

  // Binding happens before the listener thread exists, so a taken port is reported to the caller
  // and the actual port is known at once.
  int bound = port == 0 ? d.server->bind_to_any_port("127.0.0.1") : (d.server->bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound <= 0) return fail("cannot listen on 127.0.0.1:" + std::to_string(port));
  d.port = bound;
  {
    // While `stopping` is set, holdNext() releases its gates at once; it is cleared before the
    // first request can be accepted.
    std::lock_guard lock(d.mutex);
    d.stopping = false;
  }
  // The failures above leave `used` alone, so a start that found its port taken can be tried again
  // on the same object.
  d.used = true;
  d.listenerDone = false;
  // listen_after_bind() blocks until the server stops or fails, and listenerDone is set either
  // way, which keeps the wait below from running forever.
  d.listener = std::thread([&d] {
    d.server->listen_after_bind();
    d.listenerDone = true;
  });
  // stop() only reaches a server that has entered its accept loop.
  while (!d.server->is_running() && !d.listenerDone) std::this_thread::yield();
  // The thread is joined here because `running` is still false, and stop() would return without
  // joining it.
  if (d.listenerDone) {
    d.listener.join();
    return fail("cannot serve on 127.0.0.1:" + std::to_string(bound));
  }
  // Set before the pictures are started: if they fail, the stop() below does its work only when it
  // finds `running` true.
  d.running = true;
  if (d.settings.scheme != "https" || d.servePicturesPlain(error)) return baseAddress();
  stop();
  return fail(error);
}

// Starts a second, plain server on a free port that answers only picture requests. On failure it
// leaves its parts in place, and start() calls stop() to take them down.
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

// `pictures` is made only for an https marketplace; otherwise the caller's origin comes back
// unchanged, which is why picturesOrigin() passes an empty one.
std::string Marketplace::Impl::pictureOrigin(const std::string& origin) const {
  return pictures ? "http://127.0.0.1:" + std::to_string(picturesPort) : origin;
}

void Marketplace::stop() {
  Impl& d = *impl_;
  // The exchange lets one caller do the shutdown. Another calling meanwhile returns at once,
  // perhaps before the threads have ended.
  if (!d.running.exchange(false)) return;
  {
    // Setting the flag and releasing the gates under one lock leaves no gap: holdNext() either
    // added its gate before this or sees the flag. The gates must open before the join below,
    // which waits for the requests still being served.
    std::lock_guard lock(d.mutex);
    d.stopping = true;
    for (auto& gate : d.holds) gate->release();
    d.holds.clear();
  }
  if (d.server) d.server->stop();
  if (d.listener.joinable()) d.listener.join();
  // Put back to the host's zone only after the join, when none of this server's requests can still
  // be writing times.
  times::setTimeZone("");
  if (d.pictures) d.pictures->stop();
  // Not joinable for plain http, or when the pictures' port could not be bound.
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

}  // namespace vorn::sim
