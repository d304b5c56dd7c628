/*
 * Pins the exact arithmetic of amounts and rates, the two-decimal price text and the filter on
 * typed digit codes. Most tests run a table of inputs and expected results through one loop, with
 * a trace that names the failing row. Amounts are whole counts of a ten-thousandth of a yuan, so a
 * fen is 100 units. What cannot be read as an amount gives an empty optional, while arithmetic
 * that would leave the range stops at its end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "foundation/DigitCode.h"
#include "foundation/Money.h"
#include "foundation/TwoDecimals.h"
#include "platform/core/Json.h"
#include "platform/core/Value.h"

namespace vorn::test {
namespace {

// Reading goes by decimal digits: "12.341" is 12 x 10000 + 3410 = 123410 units. Blanks around the
// number, a sign and a complete exponent are accepted; hex, a bare "e", a second point, booleans
// and null are not. The range ends just below 10^14 yuan on both sides, so 922337203685477.5807 is
// refused although its units would be exactly the largest 64-bit count.
TEST(MoneyTest, ReadsAmountsByTheirDecimalDigits) {
  struct Case {
    platform::Value value;
    std::optional<long long> units;  // none: not an amount
  };
  const Case cases[] = {
      {"0.69", 6900},
      {platform::Json(0.69), 6900},  // the binary fraction near 0.69 is still 0.69
      {platform::Json(1.67), 16700},
      {"1234567.89", 12345678900},
      {platform::Json(1234567.89), 12345678900},
      {"12.341", 123410},
      {"12.30001", 123000},  // the fifth decimal never counts
      {" 7 ", 70000},
      {"-0.5", -5000},
      {"1.5e2", 1500000},
      {"0.0069", 69},
      {platform::Json(100), 1000000},
      {"", std::nullopt},
      {"12abc", std::nullopt},
      {"1.2.3", std::nullopt},
      {"0x10", std::nullopt},
      {"1e", std::nullopt},
      {"100000000000000", std::nullopt},  // 10^14 yuan: out of range
      {"99999999999999.9999", 999999999999999999},
      {"-99999999999999.9999", -999999999999999999},
      // 15 whole digits with 4 decimals run past 64 bits: refused, not wrapped around.
      {"983368547758046", std::nullopt},
      {platform::Json(983368547758046), std::nullopt},
      {"-983368547758046", std::nullopt},
      {"922337203685477.5807", std::nullopt},
      {"9.83368547758046e14", std::nullopt},
      {"1e19", std::nullopt},
      {platform::Json(true), std::nullopt},
      {platform::Value::null(), std::nullopt},
      {platform::Value(), std::nullopt},
      {platform::Json::array(), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.description());
    const auto money = Money::fromValue(c.value);
    // Stops the test when only one side holds a value, because the lines below read both without a
    // further check.
    ASSERT_EQ(money.has_value(), c.units.has_value());
    if (money) {
      EXPECT_EQ(money->units(), *c.units);
    }
  }
}

// "12.345" is 123450 units, half a fen above 12.34: raised gives 12.35, cut gives 12.34 and
// nearest takes the half up to 12.35. With a minus sign, raising goes away from zero and cutting
// toward it, so "-0.051" becomes -0.06 and -0.05. An amount already whole in fen must not move.
TEST(MoneyTest, RaisesCutsAndRoundsToTheFenExactly) {
  struct Case {
    const char* amount;
    const char* raised;
    const char* cut;
    const char* nearest;
  };
  const Case cases[] = {
      {"0.69", "0.69", "0.69", "0.69"},       {"1.67", "1.67", "1.67", "1.67"},
      {"12.341", "12.35", "12.34", "12.34"},  {"12.345", "12.35", "12.34", "12.35"},
      {"49.9999", "50.00", "49.99", "50.00"}, {"100.001", "100.01", "100.00", "100.00"},
      {"0", "0.00", "0.00", "0.00"},          {"-0.051", "-0.06", "-0.05", "-0.05"},
      {"1234567.89", "1234567.89", "1234567.89", "1234567.89"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    // The optional is read unchecked, so each text in the table has to be a valid amount.
    const Money money = *Money::parse(c.amount);
    EXPECT_EQ(money.roundedUpToFen().text(), c.raised);
    EXPECT_EQ(money.truncatedToFen().text(), c.cut);
    EXPECT_EQ(money.roundedToFen().text(), c.nearest);
  }
}

TEST(MoneyTest, SumsSharesAndRatesStayExact) {
  EXPECT_EQ((*Money::parse("0.1") + *Money::parse("0.2")).text(), "0.30");
  EXPECT_EQ(Money::parse("257.99")->times(3).text(), "773.97");
  // 123.45 is 1234500 units and 5 percent is 50000 millionths: 1234500 x 50000 / 1000000 = 61725
  // units, finer than a fen and not rounded.
  EXPECT_EQ(Money::parse("123.45")->share(Rate::percent("5")->millionths()).units(), 61725);
  // A percentage is divided by 100 on the way in: 1.2345 percent is 0.012345, thus 12345
  // millionths. A fraction is scaled by the full million, so 0.012 gives 12000.
  EXPECT_EQ(Rate::percent(platform::Json(1.2345))->millionths(), 12345);
  EXPECT_EQ(Rate::fraction(platform::Json(0.012))->millionths(), 12000);
  EXPECT_FALSE(Rate::fraction("five"));
  EXPECT_GT(*Money::parse("12.35"), *Money::parse("12.341"));
  // A sum never wraps around.
  const Money big = *Money::parse("90000000000000");
  EXPECT_GT(big + big, big);
  // 9 x 10^17 units times 1000 is 9 x 10^20, beyond 64 bits. The check asks only that the result
  // stays larger, not what it is.
  EXPECT_GT(big.times(1000), big);
}

// Counts made from whatever a caller holds stop at the range's end, so that rounding, negation
// and sums of them never wrap around either.
TEST(MoneyTest, AmountsMadeBeyondTheRangeStopAtItsEnd) {
  constexpr auto max = std::numeric_limits<std::int64_t>::max();
  constexpr auto min = std::numeric_limits<std::int64_t>::min();
  // The end of the range is 10^18 units or 10^14 yuan, as its text shows below. That is one unit
  // more than the largest amount reading accepts.
  const Money top = Money::fromUnits(Money::kLimitUnits);
  struct Case {
    const char* what;
    Money made;
    Money expected;
  };
  // On raw 64-bit counts several rows would overflow: the smallest number has no negation, max + 1
  // does not fit, and adding 50 to max - 8 to round it passes the end as well. The last row shows
  // that an ordinary amount is left as it is.
  const Case cases[] = {
      {"the largest count", Money::fromUnits(max), top},
      {"the smallest count", Money::fromUnits(min), -top},
      {"the largest count, to the nearest fen", Money::fromUnits(max - 8).roundedToFen(), top},
      {"the largest count, raised to the fen", Money::fromUnits(max - 8).roundedUpToFen(), top},
      {"the smallest count, negated", -Money::fromUnits(min), top},
      {"the largest count of fen", Money::fromFen(max), top},
      {"the smallest count of fen", Money::fromFen(min / 2), -top},
      {"the largest count plus one unit", Money::fromUnits(max) + Money::fromUnits(1), top},
      {"an amount within the range", Money::fromFen(12345), *Money::parse("123.45")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.made, c.expected);
  }
  EXPECT_EQ(top.text(), "100000000000000.00");
}

// The input already counts units, so 123456 stays 123456 and is not multiplied by 10000 as an
// amount in yuan is. The bound is the same: 999999999999999999 is taken, 10^18 is refused.
TEST(MoneyTest, CountsOfUnitsFromRepliesAreReadExactly) {
  struct Case {
    platform::Value value;
    std::optional<long long> units;
  };
  const Case cases[] = {
      {platform::Json(123456), 123456},
      {"123456", 123456},
      {platform::Json(-5), -5},
      {"1234.7", 1234},  // a part of a unit is cut off
      {platform::Json(999999999999999999), 999999999999999999},
      {platform::Json(1000000000000000000), std::nullopt},
      {platform::Json(9223372036854775807), std::nullopt},
      {"123456789012345678901234567890", std::nullopt},
      {"abc", std::nullopt},
      {platform::Value::null(), std::nullopt},
      {platform::Json(true), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.description());
    const auto money = Money::fromUnitsValue(c.value);
    ASSERT_EQ(money.has_value(), c.units.has_value());
    if (money) {
      EXPECT_EQ(money->units(), *c.units);
    }
  }
}

// An offer's shown price: "%.2f" of a double, from a number or a decimal text, never a crash or a
// wild text for what is no price.
TEST(TwoDecimalsTest, PricesShowAsTwoDecimalsOfTheirDouble) {
  struct Case {
    platform::Value price;
    const char* shown;
  };
  // The text follows the stored double, so "1.005" shows 1.00 where an exact amount rounded to the
  // nearest fen would give 1.01. Texts that are no number, infinities and values from 10^14 on
  // show 0.00.
  const Case cases[] = {
      {"1.005", "1.00"},          // held as 1.00499…
      {"2.675", "2.67"},          // held as 2.67499…
      {"1.235", "1.24"},          // held as 1.23500…0977
      {"0.125", "0.12"},          // an exact half goes to the even fen
      {"1234567.89", "1234567.89"},  // a single-precision number would give …88
      {1234567.89, "1234567.89"},
      {"99999999.99", "99999999.99"},
      {"12.5", "12.50"},
      {12, "12.00"},
      {" 7.1 ", "7.10"},
      {"-3.456", "-3.46"},
      {"", "0.00"},
      {"abc", "0.00"},
      {platform::Value(), "0.00"},
      {platform::Json(nullptr), "0.00"},
      {"inf", "0.00"},
      {"1e400", "0.00"},
      {"1e14", "0.00"},  // no amount
      {"99999999999999.5", "99999999999999.50"},
      {"1e300", "0.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.price.description());
    EXPECT_EQ(twoDecimals(c.price), c.shown);
  }
  // A NaN compares false with any bound, so a range check alone may not catch it.
  EXPECT_EQ(twoDecimals(std::numeric_limits<double>::quiet_NaN()), "0.00");
}

// The length that counts is the one after the change: current minus replaced plus inserted,
// against a limit of six. "123456" with one character replaced by "7" stays at six and is taken;
// with none replaced it would be seven. A single character that is no ASCII digit, such as a blank
// or a full-width three, refuses the whole insertion, and an empty insertion is a plain deletion.
TEST(DigitCodeTest, TypedAndPastedTextsAreFilteredAlike) {
  struct Case {
    const char* current;
    std::size_t replaced;
    const char* inserted;
    DigitCodeChange change;
  };
  const Case cases[] = {
      {"12", 0, "3", DigitCodeChange::kTaken},         {"12", 0, "a", DigitCodeChange::kNotADigit},
      {"", 0, "9x", DigitCodeChange::kNotADigit},      {"", 0, "123456", DigitCodeChange::kTaken},
      {"1", 0, "23456", DigitCodeChange::kTaken},      {"1", 0, "234567", DigitCodeChange::kTooLong},
      {"123456", 0, "7", DigitCodeChange::kTooLong},   {"123456", 1, "7", DigitCodeChange::kTaken},
      {"123456", 1, "", DigitCodeChange::kTaken},      {"12", 0, "３", DigitCodeChange::kNotADigit},
      {"12", 0, " 3", DigitCodeChange::kNotADigit},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.current) + " + " + c.inserted);
    EXPECT_EQ(digitCodeChange(c.current, c.replaced, c.inserted), c.change);
  }
}

}  // namespace
}  // namespace vorn::test
