/*
 * Holds one request at a time: each way of beginning first drops the previous wait, and an
 * accepted answer ends its own, so the same answer sent twice is refused the second time.
 */
#include "foundation/OutsideAnswerWait.h"

#include "platform/crypto/Crypto.h"

namespace vorn {

namespace {

constexpr std::size_t kStateBytes = 16;

std::string hex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 0x0f]);
  }
  return out;
}

}  // namespace

std::optional<std::string> OutsideAnswerWait::beginWithState() {
  end();
  const auto bytes = platform::crypto::randomBytes(kStateBytes);
  // The earlier wait is already gone here, so a failure leaves nothing waiting.
  if (!bytes) return std::nullopt;
  state_ = hex(*bytes);
  waiting_ = true;
  return state_;
}

void OutsideAnswerWait::beginExpecting(std::string expected) {
  end();
  if (expected.empty()) return;
  state_ = std::move(expected);
  waiting_ = true;
}

void OutsideAnswerWait::begin() {
  end();
  waiting_ = true;
}

bool OutsideAnswerWait::accept(std::string_view state) {
  if (!waiting_) return false;
  // Without a stored state the text is not looked at.
  if (state_ && state != *state_) return false;
  end();
  return true;
}

void OutsideAnswerWait::end() {
  waiting_ = false;
  state_.reset();
}

}  // namespace vorn
