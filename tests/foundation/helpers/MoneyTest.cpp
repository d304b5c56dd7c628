#include <gtest/gtest.h>

#include "foundation/DigitCode.h"
#include "foundation/Money.h"
#include "platform/core/Json.h"
#include "platform/core/Value.h"

namespace vorn::test {
namespace {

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
      {platform::Json(true), std::nullopt},
      {platform::Value::null(), std::nullopt},
      {platform::Value(), std::nullopt},
      {platform::Json::array(), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.description());
    const auto money = Money::fromValue(c.value);
    ASSERT_EQ(money.has_value(), c.units.has_value());
    if (money) {
      EXPECT_EQ(money->units(), *c.units);
    }
  }
}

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
    const Money money = *Money::parse(c.amount);
    EXPECT_EQ(money.roundedUpToFen().text(), c.raised);
    EXPECT_EQ(money.truncatedToFen().text(), c.cut);
    EXPECT_EQ(money.roundedToFen().text(), c.nearest);
  }
}

TEST(MoneyTest, SumsSharesAndRatesStayExact) {
  EXPECT_EQ((*Money::parse("0.1") + *Money::parse("0.2")).text(), "0.30");
  EXPECT_EQ(Money::parse("257.99")->times(3).text(), "773.97");
  EXPECT_EQ(Money::parse("123.45")->share(Rate::percent("5")->millionths()).units(), 61725);
  EXPECT_EQ(Rate::percent(platform::Json(1.2345))->millionths(), 12345);
  EXPECT_EQ(Rate::fraction(platform::Json(0.012))->millionths(), 12000);
  EXPECT_FALSE(Rate::fraction("five"));
  EXPECT_GT(*Money::parse("12.35"), *Money::parse("12.341"));
  // A sum never wraps around.
  const Money big = *Money::parse("90000000000000");
  EXPECT_GT(big + big, big);
  EXPECT_GT(big.times(1000), big);
}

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
