#include "foundation/Money.h"

#include <cstdlib>
#include <limits>

#include "platform/core/Value.h"

namespace vorn {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal text as a whole number of 10^-decimals, later digits cut off: "1.23456" with 4
// decimals is 12345. None when the text is not a decimal number or its magnitude reaches
// `limit`.
std::optional<std::int64_t> scaledDecimal(std::string_view text, int decimals, std::int64_t limit) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::string digits;   // every significant digit, in order
  long long point = 0;  // how many of them stand before the decimal point
  bool sawDigit = false;
  bool sawPoint = false;
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (isDigit(c)) {
      sawDigit = true;
      if (digits.empty() && c == '0') {
        if (sawPoint) --point;  // a leading zero after the point shifts the digits right
        continue;
      }
      if (digits.size() < 40) digits += c;  // later digits only add to the magnitude
      if (!sawPoint) ++point;
    } else if (c == '.' && !sawPoint) {
      sawPoint = true;
    } else {
      break;
    }
  }
  if (!sawDigit) return std::nullopt;
  if (i < text.size()) {
    if (text[i] != 'e' && text[i] != 'E') return std::nullopt;
    ++i;
    bool expNegative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) expNegative = text[i++] == '-';
    if (i >= text.size()) return std::nullopt;
    long long exponent = 0;
    for (; i < text.size(); ++i) {
      if (!isDigit(text[i])) return std::nullopt;
      if (exponent < 1000) exponent = exponent * 10 + (text[i] - '0');
    }
    point += expNegative ? -exponent : exponent;
  }
  // The first `point + decimals` digits make the scaled whole number.
  const long long wanted = point + decimals;
  if (wanted > 19) return digits.empty() ? std::optional<std::int64_t>(0) : std::nullopt;
  std::int64_t value = 0;
  for (long long k = 0; k < wanted; ++k) {
    const int digit = k < static_cast<long long>(digits.size()) ? digits[static_cast<std::size_t>(k)] - '0' : 0;
    // A limit near the type's end leaves no room for one more digit: checked, never wrapped.
    if (__builtin_mul_overflow(value, 10, &value) || __builtin_add_overflow(value, digit, &value) || value >= limit)
      return std::nullopt;
  }
  return negative ? -value : value;
}

// The decimal text a reply value stands for: a text as it is, a number by its shortest form.
std::optional<std::string> decimalTextOf(const platform::Value& value) {
  if (value.isString()) return value.stringValue();
  if (value.isNumber()) return value.stringValue();
  return std::nullopt;
}

std::int64_t saturated(__int128 units) {
  if (units >= Money::kLimitUnits) return Money::kLimitUnits;
  if (units <= -Money::kLimitUnits) return -Money::kLimitUnits;
  return static_cast<std::int64_t>(units);
}

}  // namespace

std::optional<Money> Money::parse(std::string_view text) {
  auto units = scaledDecimal(text, 4, kLimitUnits);
  if (!units) return std::nullopt;
  return Money(*units);
}

std::optional<Money> Money::fromValue(const platform::Value& value) {
  auto text = decimalTextOf(value);
  return text ? parse(*text) : std::nullopt;
}

std::optional<Money> Money::fromUnitsValue(const platform::Value& value) {
  auto text = decimalTextOf(value);
  if (!text) return std::nullopt;
  auto units = scaledDecimal(*text, 0, kLimitUnits);
  if (!units) return std::nullopt;
  return Money(*units);
}

Money Money::roundedUpToFen() const {
  const std::int64_t rest = units_ % kUnitsPerFen;
  if (rest == 0) return *this;
  return Money(units_ - rest + (units_ > 0 ? kUnitsPerFen : -kUnitsPerFen));
}

Money Money::truncatedToFen() const { return Money(units_ - units_ % kUnitsPerFen); }

Money Money::roundedToFen() const {
  const std::int64_t rest = units_ % kUnitsPerFen;
  if (rest >= kUnitsPerFen / 2) return Money(units_ - rest + kUnitsPerFen);
  if (rest <= -kUnitsPerFen / 2) return Money(units_ - rest - kUnitsPerFen);
  return Money(units_ - rest);
}

std::string Money::text() const {
  const std::int64_t fen = units_ / kUnitsPerFen;
  const std::int64_t magnitude = fen < 0 ? -fen : fen;
  std::string cents = std::to_string(magnitude % 100);
  if (cents.size() < 2) cents.insert(0, "0");
  return (fen < 0 ? "-" : "") + std::to_string(magnitude / 100) + "." + cents;
}

Money Money::times(std::int64_t count) const { return Money(saturated(static_cast<__int128>(units_) * count)); }

Money Money::share(std::int64_t millionths) const {
  return Money(saturated(static_cast<__int128>(units_) * millionths / 1'000'000));
}

Money Money::operator+(Money other) const { return Money(saturated(static_cast<__int128>(units_) + other.units_)); }

Money Money::operator-(Money other) const { return Money(saturated(static_cast<__int128>(units_) - other.units_)); }

std::optional<Rate> Rate::fraction(const platform::Value& value) {
  auto text = decimalTextOf(value);
  if (!text) return std::nullopt;
  auto millionths = scaledDecimal(*text, 6, std::numeric_limits<std::int64_t>::max() / 10);
  if (!millionths) return std::nullopt;
  return Rate(*millionths);
}

std::optional<Rate> Rate::percent(const platform::Value& value) {
  auto text = decimalTextOf(value);
  if (!text) return std::nullopt;
  // Millionths of a per cent are hundredths of millionths: 1.2345 % is 12345.
  auto millionthsOfPercent = scaledDecimal(*text, 6, std::numeric_limits<std::int64_t>::max() / 10);
  if (!millionthsOfPercent) return std::nullopt;
  return Rate(*millionthsOfPercent / 100);
}

}  // namespace vorn
