/*
 * Converts yuan to whole fen and back. Text is parsed digit by digit in integers, so no binary
 * fraction can shift a price by a fen. Input that cannot be converted gives 0, which a caller
 * cannot tell from a real zero.
 */
#include "order/place/records/OrderMoney.h"

#include <cmath>
#include <string_view>

namespace vorn::ordermoney {

namespace {

// More digits than this cannot be a price (and would overflow the count of fen).
constexpr std::size_t kMaxWholeDigits = 13;

}  // namespace

// "12.345" gives whole 12, cents 34 and roundUp, hence 1235; "-0.5" gives -50.
std::int64_t fenOfYuanText(const std::string& text) {
  std::size_t begin = text.find_first_not_of(" \t");
  std::size_t end = text.find_last_not_of(" \t");
  if (begin == std::string::npos) return 0;
  std::string_view number(text.data() + begin, end - begin + 1);
  bool negative = false;
  if (number.front() == '-' || number.front() == '+') {
    negative = number.front() == '-';
    number.remove_prefix(1);
  }
  std::int64_t whole = 0;
  std::size_t i = 0;
  for (; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i) {
    // Leading zeros count as digits too.
    if (i >= kMaxWholeDigits) return 0;
    whole = whole * 10 + (number[i] - '0');
  }
  const std::size_t wholeDigits = i;
  std::int64_t cents = 0;
  std::size_t fractionDigits = 0;
  bool roundUp = false;
  if (i < number.size() && number[i] == '.') {
    for (++i; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i, ++fractionDigits) {
      if (fractionDigits < 2) cents = cents * 10 + (number[i] - '0');
      // The third decimal alone decides the rounding; later ones are only checked to be digits.
      if (fractionDigits == 2) roundUp = number[i] >= '5';
    }
    if (fractionDigits == 1) cents *= 10;
  }
  // Refuses leftovers and missing digits: "1,200", "12a" and "." give 0, while "12." and ".5"
  // pass.
  if (i != number.size() || (wholeDigits == 0 && fractionDigits == 0)) return 0;
  const std::int64_t fen = whole * 100 + cents + (roundUp ? 1 : 0);
  return negative ? -fen : fen;
}

std::int64_t fenOfYuan(double yuan) {
  // Keeps llround within the range of int64: 1e13 yuan is 1e15 fen.
  if (!std::isfinite(yuan) || std::fabs(yuan) > 1e13) return 0;
  return static_cast<std::int64_t>(std::llround(yuan * 100));
}

std::string yuanText(std::int64_t fen) {
  const bool negative = fen < 0;
  // Adding 1 before negating keeps the smallest int64 from overflowing; -305 becomes 304, then
  // 305.
  const std::uint64_t magnitude = negative ? static_cast<std::uint64_t>(-(fen + 1)) + 1 : static_cast<std::uint64_t>(fen);
  std::string cents = std::to_string(magnitude % 100);
  if (cents.size() == 1) cents = "0" + cents;
  return (negative ? "-" : "") + std::to_string(magnitude / 100) + "." + cents;
}

}  // namespace vorn::ordermoney
