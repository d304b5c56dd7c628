#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

// Amounts of money as the marketplace keeps them: whole counts of fen, or of 1/10000 yuan where
// the data holds those (offer prices, balances, amounts due seeded with a third or fourth
// decimal). They are read from a JSON number or a decimal text by their digits, added and
// compared as integers and written back from the integer, never through a binary fraction.
namespace vorn::sim::money {

constexpr int kFenPlaces = 2;
constexpr int kUnitPlaces = 4;
constexpr long long kUnitsPerFen = 100;
constexpr long long kUnitsPerYuan = 10000;
// No amount reaches 10^14 yuan (10^18 units), so that two of them add within 64 bits.
constexpr long long kLimitUnits = 1'000'000'000'000'000'000;

// An amount of yuan, given as a JSON number (by its shortest decimal form: 0.69 is 0.69, not
// the binary fraction near it) or as a decimal text ("12.34", "-0.5", "1e2"), as a count of
// 10^-places yuan (places 0 to 4); none for anything else, for an amount with a digit other
// than 0 past those places, and for one of 10^14 yuan or more.
std::optional<long long> parse(const nlohmann::json& yuan, int places);
// The same, refusing what is below zero: a price, a fee.
std::optional<long long> amount(const nlohmann::json& yuan, int places);
// A count of 1/10000 yuan as the data holds offer prices (123400 or "123400"): whole units
// below kLimitUnits, never below zero; none otherwise.
std::optional<long long> units(const nlohmann::json& count);

// Units in fen: raised to the next fen when a part of one remains, or to the nearest (half a
// fen up).
long long roundedUpToFen(long long units);
long long nearestFen(long long units);
// units × count and a + b, none when the result leaves ±kLimitUnits.
std::optional<long long> times(long long units, long long count);
std::optional<long long> plus(long long a, long long b);

// A count of 10^-places yuan as a decimal text with exactly `places` decimals ("11.12",
// "-0.05", "1288.5000").
std::string text(long long count, int places);
// Fen as yuan with two decimals.
inline std::string yuanText(long long fen) { return text(fen, kFenPlaces); }
// Units with every decimal they have, at least two ("1.005", "12.50", "1234567.89").
std::string exactYuan(long long units);
// The count as a JSON number, always one with a fraction (100.0, 11.12, 12.341): the number
// the decimal text reads as, so that a reply or a stored record shows the same digits.
nlohmann::json number(long long count, int places);
// The text "%.2f" prints for the binary fraction nearest numerator / denominator (denominator
// above 0), worked out in integers: what a server that holds prices as such fractions writes.
// 1.005 is held as 1.00499… and shows 1.00; 0.125 is held exactly and goes to the even 0.12.
std::string twoDecimals(long long numerator, long long denominator);

}  // namespace vorn::sim::money
