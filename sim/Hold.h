#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace vorn::sim {

struct HoldGate;

// How a held request is let go: with the reply its handler made as it came; with its connection
// closed and no reply (what it asked is done, its reply lost on the way); or refused, what it
// did taken back, with an envelope Status (BizResult null) or an HTTP code.
struct LetGo {
  enum class Way { Reply, Drop, Status, HttpStatus };
  Way way = Way::Reply;
  int code = 0;  // the Status or the HTTP code
};

// Replies the marketplace keeps back until the test lets them go (Marketplace::holdNext): a
// request of the held key is received, logged and answered as it comes, as the marketplace
// answers any request then; its reply waits on the server until it is let go (or the Hold goes),
// as a reply slow on its way back. Requests held together and let go together leave in the order
// they came; one let go alone (letGoOne) leaves when it is let go, so that replies may come back
// in any order. Let go otherwise than with its reply, a request refused has what it did when it
// came taken back (MarketplaceState::takeBack), as though the marketplace had refused it then;
// one dropped stays done. A test waits for waiting() on the app's run loop, looks at what the app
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
  // Requests waiting on it now, answered as they came.
  std::size_t waiting() const;
  // Requests it let go whose reply the marketplace has made (and handed to the connection, or
  // dropped the connection): after that the app has the reply, or never will.
  std::size_t answered() const;
  // Sends every held reply; later requests of the key pass at once. Idempotent: the first way
  // a request is let go holds.
  void release();
  // Lets every held request go as `how` says; later requests of the key pass at once.
  void letGo(LetGo how);
  // Once let go: blocks until every request it held is answered, for at most `seconds` of real
  // time; false when some is not by then.
  bool awaitAnswers(double seconds) const;
  // Takes no more requests: later requests of the key pass, those held wait on.
  void stop();
  // The places (from 0, in the order they came) of the requests held and not let go.
  std::vector<std::size_t> heldPlaces() const;
  // Lets the request in `place` go alone as `how` says; false, with the reason, when none came
  // in that place or it was let go already.
  bool letGoOne(std::size_t place, LetGo how, std::string& why);
  // Blocks until the request in `place` is answered, for at most `seconds` of real time.
  bool awaitAnswer(std::size_t place, double seconds) const;
  // It holds nothing and takes no more.
  bool over() const;

 private:
  std::shared_ptr<HoldGate> gate_;
};

}  // namespace vorn::sim
