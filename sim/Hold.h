#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace vorn::sim {

struct HoldGate;

// How a held request is let go: answered by its handler as any other; done by its handler, then
// its connection closed with no reply (a reply lost on the way); or refused without its handler,
// with an envelope Status (BizResult null) or an HTTP code.
struct LetGo {
  enum class Way { Reply, Drop, Status, HttpStatus };
  Way way = Way::Reply;
  int code = 0;  // the Status or the HTTP code
};

// Replies the marketplace keeps back until the test lets them go (Marketplace::holdNext): a
// request of the held key is received, logged and waits on the server; its reply is made and
// sent when release() is called or the Hold goes, the requests held done one after the other in
// the order they came. A test waits for arrived() on the app's run loop, looks at what the app
// shows while the reply is on its way, then lets it go: nothing depends on how fast the machine
// is. Movable, not copyable.
class Hold {
 public:
  Hold() = default;
  explicit Hold(std::shared_ptr<HoldGate> gate);
  ~Hold();  // releases
  Hold(Hold&& other) noexcept = default;
  Hold& operator=(Hold&& other) noexcept;
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;

  // Requests it has held so far (waiting or let go).
  std::size_t arrived() const;
  // Requests waiting on it now.
  std::size_t waiting() const;
  // Requests it let go whose reply the marketplace has made (and handed to the connection, or
  // dropped the connection): after that the app has the reply, or never will.
  std::size_t answered() const;
  // Sends every held reply; later requests of the key pass at once. Idempotent: the first way
  // it is let go holds.
  void release();
  // Lets every held request go as `how` says; later requests of the key pass at once.
  void letGo(LetGo how);
  // Once let go: blocks until every request it held is answered, for at most `seconds` of real
  // time; false when some is not by then.
  bool awaitAnswers(double seconds) const;

 private:
  std::shared_ptr<HoldGate> gate_;
};

}  // namespace vorn::sim
