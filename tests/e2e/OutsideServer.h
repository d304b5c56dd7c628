#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <httplib.h>

namespace vorn::test {

// A server other than the marketplace, on 127.0.0.1 over plain http, as the app meets a stalled
// one on the network: it takes every connection and answers no POST, and of its pictures
// (GET /drip.png, /drip-NAME.png) it sends the head and the first bytes, the rest never coming; any
// other GET is a 404 at once (so that vorn, asking whether a server answers, finds that it does). Until it stops.
class OutsideServer {
 public:
  OutsideServer();
  ~OutsideServer();
  OutsideServer(const OutsideServer&) = delete;
  OutsideServer& operator=(const OutsideServer&) = delete;

  // "http://127.0.0.1:PORT" followed by the path.
  std::string url(const std::string& path) const;

 private:
  // Waits until the server stops.
  void stall();

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable stopping_;
  bool stopped_ = false;
};

}  // namespace vorn::test
