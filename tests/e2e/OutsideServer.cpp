#include "OutsideServer.h"

#include <csignal>
#include <cstddef>
#include <string>

namespace vorn::test {

namespace {

// What the picture declares it is, and the part of it that comes: a PNG's signature and the start
// of its header.
constexpr std::size_t kPictureLength = 48 * 1024;
const std::string kPictureStart("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x40", 20);

}  // namespace

OutsideServer::OutsideServer() {
  // The server writes to connections that a client gave up.
  std::signal(SIGPIPE, SIG_IGN);
  server_.Post(".*", [this](const httplib::Request&, httplib::Response& res) {
    stall();
    res.status = 503;
  });
  server_.Get(R"(/drip[-a-z]*\.png)", [this](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(kPictureLength, "image/png", [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
      if (offset == 0) return sink.write(kPictureStart.data(), kPictureStart.size());
      stall();
      return false;
    });
  });
  // A connection each request: nothing idles on one when the server stops.
  server_.set_keep_alive_max_count(1);
  port_ = server_.bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  while (!server_.is_running()) std::this_thread::yield();
}

OutsideServer::~OutsideServer() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  stopping_.notify_all();
  server_.stop();
  if (thread_.joinable()) thread_.join();
}

std::string OutsideServer::url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

void OutsideServer::stall() {
  std::unique_lock lock(mutex_);
  stopping_.wait(lock, [this] { return stopped_; });
}

}  // namespace vorn::test
