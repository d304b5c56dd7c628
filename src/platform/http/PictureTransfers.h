#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>

namespace platform::http {

// The downloads of pictures, whoever asks for them (the picture views' remote images, the
// messaging library's pictures): at most kAtOnce run at once and each stops at kMaxBytes, so that
// however many pictures the screens ask for, and however large a server sends them, what their
// downloads hold stays within kAtOnce x kMaxBytes. With the memory cache of remote pictures
// (RemoteImages::kMemoryBytes), the painter's decoded pictures (Painter::kDecodedBytes) and the one
// decode under way (PictureDecoder::kWorkingMemory), the pictures of a run hold at most
// 48 + 32 + 32 + 96 MB, which keeps the whole run within 300 MB; a photo the user sends is read
// apart from these, one at a time and for a moment (PictureDecoder::kSending). The others wait their turn in the order they
// asked, except that one whose picture lies on the screen now goes before them. Main run loop
// only; a turn may be let go on any thread.
class PictureTransfers {
 public:
  static constexpr std::size_t kAtOnce = 3;
  // A picture from outside larger than this is refused unread (a phone camera's photo takes a
  // few megabytes).
  static constexpr std::size_t kMaxBytes = std::size_t{16} << 20;

  struct Gate;

  // A download's right to run, held from its start until its bytes are dealt with: letting it go
  // (or dropping the last hold on it) lets the next waiting one start, on a later loop turn.
  class Turn {
   public:
    explicit Turn(std::weak_ptr<Gate> gate) : gate_(std::move(gate)) {}
    ~Turn();
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    void release();

   private:
    std::weak_ptr<Gate> gate_;
    std::atomic<bool> released_{false};
  };

  using Start = std::function<void(const std::shared_ptr<Turn>& turn)>;

  // Runs `start` once a turn is free: before this returns when one is free now, else on the loop
  // turn after one is let go. `shown` is asked as turns free: a waiting download for which it
  // holds (its picture lies on the screen) goes first.
  static void wait(Start start, std::function<bool()> shown = nullptr);
  // The downloads running, and those waiting for a turn.
  static std::size_t running();
  static std::size_t waiting();
};

}  // namespace platform::http
