#pragma once

#include <map>
#include <mutex>
#include <string>

#include "sim/Hold.h"

namespace vorn::sim {

class Marketplace;

// The marketplace's holds as a program that runs it beside the app (vorn) asks for them: a line
// of words in, a line out. vorn-sim answers them on its control file (--control-fd); a test that
// runs the marketplace in-process hands them over directly.
//   hold KEY COUNT|every          holds the next COUNT requests of KEY, or every one until let go
//                                 -> "ok", or "error TEXT"
//   let-go KEY reply|drop|status N|http N
//                                 lets every request held for KEY go that way (those that came
//                                 first first) and waits until each is answered; later requests
//                                 pass -> "ok N" (N: the requests it held), or "error TEXT"
//   let-go KEY #P reply|drop|status N|http N
//                                 lets the request that came P-th (from 1) go alone and waits
//                                 until it is answered -> "ok", or "ok over" when the hold holds
//                                 nothing more and takes no more, or "error TEXT"
//   stop KEY                      the hold takes no more requests (later ones pass); those it
//                                 holds wait on -> "ok N P ..." (N: the requests it took; P: the
//                                 places of those still held, in the order they came), or
//                                 "error TEXT"
//   held                          -> "ports P ...": the client ports of the requests held now
// KEY is a rest.do method name (exact), "request.do", "access.do" or a service's path
// ("/feedback/post"), which takes no envelope Status. One hold a key at a time, until it holds
// nothing more. Thread-safe.
class HoldControl {
 public:
  explicit HoldControl(Marketplace& marketplace) : marketplace_(marketplace) {}

  std::string answer(const std::string& line);

 private:
  std::string hold(const std::string& key, const std::string& count);
  std::string letGo(const std::string& key, const std::string& place, const std::string& way, const std::string& code);
  std::string stop(const std::string& key);

  Marketplace& marketplace_;
  std::mutex mutex_;
  std::map<std::string, Hold> holds_;
};

}  // namespace vorn::sim
