#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <httplib.h>

namespace vorn::test {

// A small HTTP server on 127.0.0.1 for client tests:
//   POST /echo             -> text/json {"body": raw body, "params": {...}, "contentType": ...}
//   GET  /echo             -> text/json {"params": {...}, "accept": ..., "contentType": ...}
//   POST /status/<code>    -> that code, text/json "{}"
//   POST /typed?type=T     -> 200, content type T, body {"a":1}
//   POST /hold             -> waits until release() (or the server stops), then text/json "{}"
//   POST /big?size=N       -> 200, text/json, N bytes
//   GET  /redirect?to=URL  -> 302 to URL
class LoopbackServer {
 public:
  LoopbackServer();
  ~LoopbackServer();

  std::string url(const std::string& path) const;
  void stop();
  // Lets every held request (and any later one) answer.
  void release();
  int heldArrived() const { return arrived_; }
  int heldAnswered() const { return answered_; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable released_;
  bool open_ = false;
  bool stopped_ = false;
  std::atomic<int> arrived_{0};
  std::atomic<int> answered_{0};
};

}  // namespace vorn::test
