#pragma once

#include <algorithm>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class Value;
}  // namespace platform

namespace vorn {

// An amount of money, held exactly as a whole number of 1/10000 yuan (the finest unit the
// marketplace uses; 100 units are one fen). It is read from a reply's text or JSON number by
// its decimal digits, never through a binary fraction, and turned into text only at the end.
// Digits past the fourth decimal are dropped. Amounts of ±10^14 yuan and beyond are not amounts:
// a reader refuses them, and what is made or computed stops at ±kLimitUnits, so that no
// arithmetic of the type ever leaves the 64 bits it is held in. Plain value; any thread.
class Money {
 public:
  static constexpr std::int64_t kUnitsPerFen = 100;
  static constexpr std::int64_t kUnitsPerYuan = 10000;
  static constexpr std::int64_t kLimitUnits = 100'000'000'000'000 * kUnitsPerYuan;  // 10^14 yuan

  constexpr Money() = default;
  // A count the code holds; one beyond the range stops at its end.
  static constexpr Money fromUnits(std::int64_t units) { return Money(std::clamp(units, -kLimitUnits, kLimitUnits)); }
  static constexpr Money fromFen(std::int64_t fen) {
    return Money(std::clamp(fen, -kLimitUnits / kUnitsPerFen, kLimitUnits / kUnitsPerFen) * kUnitsPerFen);
  }

  // A decimal text: "12.34", "-0.5", "7", " 1.23456 " (1.2345), "1.5e2"; none for anything
  // else ("", "12abc", "0x10", "1.2.3") and for amounts out of range.
  static std::optional<Money> parse(std::string_view text);
  // A reply's value: a text as parse() reads it, a JSON number by its shortest decimal form
  // (0.69 is 0.69, not the binary fraction near it); none for nil, null, flags and containers.
  static std::optional<Money> fromValue(const platform::Value& value);
  // A reply's count of units (prices the server counts in 1/10000 yuan), read as fromValue reads
  // yuan and cut to whole units; none where fromValue gives none.
  static std::optional<Money> fromUnitsValue(const platform::Value& value);

  constexpr std::int64_t units() const { return units_; }
  bool isZero() const { return units_ == 0; }
  bool hasPartOfFen() const { return units_ % kUnitsPerFen != 0; }

  // Raised to the next whole fen when a part of a fen remains (away from zero).
  Money roundedUpToFen() const;
  // The whole fen, a part of a fen cut off (toward zero).
  Money truncatedToFen() const;
  // The nearest whole fen, half a fen away from zero (as "%.2f" shows a price).
  Money roundedToFen() const;

  // "1234.50", "-0.05": the yuan with two decimals, a part of a fen cut off. Callers that mean
  // to raise or cut decide so first.
  std::string text() const;

  // The amount `count` times; saturates at the range's end rather than wrapping.
  Money times(std::int64_t count) const;
  // `millionths` millionths of the amount (a rate: 50000 is 5 %), cut to whole units.
  Money share(std::int64_t millionths) const;

  Money operator+(Money other) const;
  Money operator-(Money other) const;
  Money operator-() const { return Money(-units_); }
  Money& operator+=(Money other) { return *this = *this + other; }
  Money& operator-=(Money other) { return *this = *this - other; }
  auto operator<=>(const Money&) const = default;

 private:
  constexpr explicit Money(std::int64_t units) : units_(units) {}
  std::int64_t units_ = 0;
};

// A rate applied to an amount (an insurance fee's share of the goods amount), held exactly in
// millionths: 0.05 and 5 % are both 50000. Plain value; any thread.
class Rate {
 public:
  constexpr Rate() = default;
  static constexpr Rate fromMillionths(std::int64_t millionths) { return Rate(millionths); }
  // A fraction ("0.05", 0.012) or a number of per cent ("5", 1.5), read by its decimal digits
  // as Money reads amounts; none when the value is no number.
  static std::optional<Rate> fraction(const platform::Value& value);
  static std::optional<Rate> percent(const platform::Value& value);

  constexpr std::int64_t millionths() const { return millionths_; }
  bool isZero() const { return millionths_ == 0; }
  auto operator<=>(const Rate&) const = default;

 private:
  constexpr explicit Rate(std::int64_t millionths) : millionths_(millionths) {}
  std::int64_t millionths_ = 0;
};

}  // namespace vorn
