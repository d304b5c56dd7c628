/*
 * Serves canned replies from a background thread on a port picked by the system. The constructor
 * registers the handlers, binds, starts the thread and returns only once the server is running, so
 * url() works at once. Requests to /hold wait on a condition variable that both release() and
 * stop() signal, and two atomic counters let a test follow them from its own thread.
 */
#include "LoopbackServer.h"

#include <algorithm>
#include <csignal>

#include <nlohmann/json.hpp>

namespace vorn::test {

LoopbackServer::LoopbackServer() {
  // The server writes to connections that a timed-out client has closed.
  std::signal(SIGPIPE, SIG_IGN);
  server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
    nlohmann::json params = nlohmann::json::object();
    for (const auto& [name, value] : req.params) params[name] = value;
    nlohmann::json reply = {{"body", req.body}, {"params", params}, {"contentType", req.get_header_value("Content-Type")}};
    res.set_content(reply.dump(), "text/json");
  });
  server_.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
    nlohmann::json params = nlohmann::json::object();
    for (const auto& [name, value] : req.params) params[name] = value;
    nlohmann::json reply = {{"params", params},
                            {"accept", req.get_header_value("Accept")},
                            {"contentType", req.get_header_value("Content-Type")}};
    res.set_content(reply.dump(), "text/json");
  });
  server_.Post(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    res.status = std::stoi(req.matches[1]);
    res.set_content("{}", "text/json");
  });
  server_.Post("/typed", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(R"({"a":1})", req.get_param_value("type").c_str());
  });
  server_.Post("/hold", [this](const httplib::Request&, httplib::Response& res) {
    // Counted before the wait, so a test can tell that the request is here while its reply is
    // still held back.
    ++arrived_;
    {
      std::unique_lock lock(mutex_);
      // The predicate is tested before sleeping, so a request that comes after release() does not
      // wait at all.
      released_.wait(lock, [this] { return open_ || stopped_; });
    }
    res.set_content("{}", "text/json");
    // Rises once the reply is set, before the library has written it to the connection.
    ++answered_;
  });
  // With chunked=1 the reply does not declare its length: its bytes tell it as they come.
  server_.Post("/big", [](const httplib::Request& req, httplib::Response& res) {
    std::string body(std::stoul(req.get_param_value("size")), 'x');
    if (req.get_param_value("chunked") != "1") {
      res.set_content(body, "text/json");
      return;
    }
    // The body is captured by value because the provider is called after this handler has
    // returned. For 1001 bytes it writes 400, 400 and 201, and ends the reply on the next call.
    res.set_chunked_content_provider("text/json", [body](std::size_t offset, httplib::DataSink& sink) {
      if (offset < body.size()) {
        sink.write(body.data() + offset, std::min<std::size_t>(400, body.size() - offset));
      } else {
        sink.done();
      }
      return true;
    });
  });
  server_.Get("/redirect", [](const httplib::Request& req, httplib::Response& res) {
    res.set_redirect(req.get_param_value("to"));
  });
  // Each connection closes after one request, so no idle one holds up a stop.
  server_.set_keep_alive_max_count(1);
  // Bound before the thread starts, so port_ is set before anyone can read it.
  port_ = server_.bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  while (!server_.is_running()) std::this_thread::yield();
}

LoopbackServer::~LoopbackServer() { stop(); }

std::string LoopbackServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackServer::stop() {
  {
    std::lock_guard lock(mutex_);
    // A second call returns here: a test, TearDown() and the destructor may all call stop(), but
    // the thread is joined once.
    if (stopped_) return;
    stopped_ = true;
  }
  // Held handlers are woken first, because the join below waits for the server to finish with
  // them.
  released_.notify_all();
  server_.stop();
  if (thread_.joinable()) thread_.join();
}

void LoopbackServer::release() {
  {
    std::lock_guard lock(mutex_);
    // The gate is never closed again.
    open_ = true;
  }
  released_.notify_all();
}

}  // namespace vorn::test
