/*
 * Reads, computes and writes amounts of money as integer counts, so that no decimal digit is lost
 * on the way. Input becomes a decimal text, which scaledDecimal turns into a count of 10^-places
 * yuan or refuses; text and number lead back from the count. Sums and products are formed in 128
 * bits and checked against the limit before they are narrowed. twoDecimals stands apart: it
 * reproduces, with integers, the rounding of a quotient held as a double.
 */
#include "sim/methods/Money.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vorn::sim::money {

namespace {

using nlohmann::json;
using Wide = unsigned __int128;

// Indexed by kUnitPlaces - places, so places must lie in 0 to 4, which parse checks first. For fen
// the limit is 10^18 / 100 = 10^16 counts, the same 10^14 yuan.
constexpr long long kPowersOfTen[] = {1, 10, 100, 1000, 10000};
// 10^14 yuan in counts of 10^-places yuan.
constexpr long long limitFor(int places) { return kLimitUnits / kPowersOfTen[kUnitPlaces - places]; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A decimal text ("-12.340", "1.5e-05") as a count of 10^-places; none when it is no such
// text, when a digit other than 0 lies past the places, or at `limit` and beyond.
std::optional<long long> scaledDecimal(std::string_view text, int places, long long limit) {
  if (text.empty() || text.size() > 64) return std::nullopt;
  std::size_t at = 0;
  const bool negative = text[0] == '-';
  if (text[0] == '-' || text[0] == '+') ++at;
  std::string digits;
  // The digits are collected without the point and the exponent keeps its position. "12.340" with
  // two places gives digits 12340 and exponent -3; the shift is -1, one zero is dropped and 1234
  // remains.
  long long exponent = 0;
  const std::size_t whole = at;
  while (at < text.size() && isDigit(text[at])) digits.push_back(text[at++]);
  if (at == whole) return std::nullopt;
  if (at < text.size() && text[at] == '.') {
    const std::size_t fraction = ++at;
    while (at < text.size() && isDigit(text[at])) digits.push_back(text[at++]);
    if (at == fraction) return std::nullopt;
    exponent -= static_cast<long long>(at - fraction);
  }
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    bool below = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) below = text[at++] == '-';
    const std::size_t start = at;
    // Capped at 100000, so a long row of exponent digits cannot overflow.
    long long written = 0;
    while (at < text.size() && isDigit(text[at])) written = std::min(written * 10 + (text[at++] - '0'), 100000LL);
    if (at == start) return std::nullopt;
    exponent += below ? -written : written;
  }
  if (at != text.size()) return std::nullopt;

  // For a text of zeros the search finds nothing, and min turns that into erasing all digits. Zero
  // thus returns before the exponent matters: "0e999" is 0.
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  if (digits.empty()) return 0;
  const long long shift = exponent + places;
  // Digits may be cut only if they are zeros. "1.5e-05" with four places has digits 15 and shift
  // -2, so both nonzero digits would go and there is no result.
  if (shift < 0) {
    const auto dropped = static_cast<std::size_t>(-shift);
    if (dropped > digits.size() || digits.find_first_not_of('0', digits.size() - dropped) != std::string::npos)
      return std::nullopt;
    digits.resize(digits.size() - dropped);
  } else {
    // Checked before appending, so a large exponent cannot build a huge text. Nineteen digits stay
    // below 10^19, which fits the unsigned count.
    if (static_cast<long long>(digits.size()) + shift > 19) return std::nullopt;
    digits.append(static_cast<std::size_t>(shift), '0');
  }
  if (digits.size() > 19) return std::nullopt;
  unsigned long long count = 0;
  for (char c : digits) count = count * 10 + static_cast<unsigned long long>(c - '0');
  if (count >= static_cast<unsigned long long>(limit)) return std::nullopt;
  return negative ? -static_cast<long long>(count) : static_cast<long long>(count);
}

// The decimal text of a JSON number or a text; none otherwise. A float is read by the shortest
// digits that give it back (the JSON writer here may add digits: 12345.6789 can come out as
// 12345.678900000001).
std::optional<std::string> decimalTextOf(const json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer()) return std::to_string(value.get<long long>());
  if (value.is_number_unsigned()) return std::to_string(value.get<unsigned long long>());
  if (!value.is_number_float() || !std::isfinite(value.get<double>())) return std::nullopt;
  char digits[64];
  // Without a given precision to_chars writes the shortest text that reads back as the same
  // double. It may use an exponent, which scaledDecimal accepts.
  const auto written = std::to_chars(digits, digits + sizeof digits, value.get<double>());
  if (written.ec != std::errc()) return std::nullopt;
  return std::string(digits, written.ptr);
}

std::string digitsOf(Wide value) {
  std::string out;
  // The loop runs at least once, so zero gives "0" and not an empty text.
  do {
    out.push_back(static_cast<char>('0' + static_cast<int>(value % 10)));
    value /= 10;
  } while (value != 0);
  std::reverse(out.begin(), out.end());
  return out;
}

// Subtracting in unsigned arithmetic is defined for the lowest long long too, where -value would
// overflow.
unsigned long long magnitude(long long value) {
  return value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
}

int bitLength(Wide value) {
  int bits = 0;
  for (; value != 0; value >>= 1) ++bits;
  return bits;
}

}  // namespace

std::optional<long long> parse(const json& yuan, int places) {
  if (places < 0 || places > kUnitPlaces) return std::nullopt;
  const auto text = decimalTextOf(yuan);
  return text ? scaledDecimal(*text, places, limitFor(places)) : std::nullopt;
}

std::optional<long long> amount(const json& yuan, int places) {
  const auto count = parse(yuan, places);
  if (!count || *count < 0) return std::nullopt;
  return count;
}

// A written fraction passes only if it is zero: "123400.0" is 123400, "1.5" is none.
std::optional<long long> units(const json& count) {
  const auto text = decimalTextOf(count);
  const auto read = text ? scaledDecimal(*text, 0, kLimitUnits) : std::nullopt;
  if (!read || *read < 0) return std::nullopt;
  return read;
}

// Division cuts toward zero, which for a negative count is already upward: 12341 gives 124, -150
// gives -1.
long long roundedUpToFen(long long units) {
  const long long fen = units / kUnitsPerFen;
  return units % kUnitsPerFen > 0 ? fen + 1 : fen;
}

long long nearestFen(long long units) {
  // Half a fen takes the sign of the count, so halves move away from zero: 150 gives 2, -150 gives
  // -2.
  const long long half = units < 0 ? -kUnitsPerFen / 2 : kUnitsPerFen / 2;
  return (units + half) / kUnitsPerFen;
}

std::optional<long long> times(long long units, long long count) {
  const __int128 product = static_cast<__int128>(units) * count;
  if (product >= kLimitUnits || product <= -kLimitUnits) return std::nullopt;
  return static_cast<long long>(product);
}

std::optional<long long> plus(long long a, long long b) {
  const __int128 sum = static_cast<__int128>(a) + b;
  if (sum >= kLimitUnits || sum <= -kLimitUnits) return std::nullopt;
  return static_cast<long long>(sum);
}

std::string text(long long count, int places) {
  std::string digits = std::to_string(magnitude(count));
  if (places <= 0) return (count < 0 ? "-" : "") + digits;
  const auto size = static_cast<std::size_t>(places) + 1;
  // Zeros are put in front until one digit stands before the point: 5 with two places becomes
  // "005", then "0.05".
  if (digits.size() < size) digits.insert(0, size - digits.size(), '0');
  digits.insert(digits.size() - static_cast<std::size_t>(places), ".");
  return (count < 0 ? "-" : "") + digits;
}

std::string exactYuan(long long units) {
  std::string yuan = text(units, kUnitPlaces);
  // At most two zeros go, so two decimals always remain: 125000 gives "12.50", 10050 gives
  // "1.005".
  for (int trailing = 0; trailing < kUnitPlaces - kFenPlaces && yuan.back() == '0'; ++trailing) yuan.pop_back();
  return yuan;
}

json number(long long count, int places) {
  // The ".0" makes the parser produce a float, so 100 is stored as 100.0 and not as an integer.
  return json::parse(places > 0 ? text(count, places) : text(count, 0) + ".0");
}

std::string twoDecimals(long long numerator, long long denominator) {
  const bool negative = numerator != 0 && (numerator < 0) != (denominator < 0);
  const Wide n = magnitude(numerator), d = magnitude(denominator);
  if (n == 0 || d == 0) return negative ? "-0.00" : "0.00";

  // The binary fraction nearest n / d: m / 2^k with 2^52 <= m < 2^53, as a double holds it
  // (ties to the even m). n, d < 2^64 keep every step within 128 bits.
  constexpr Wide kLow = Wide{1} << 52, kHigh = Wide{1} << 53;
  // This start puts the quotient between 2^51 and 2^53, so the loop needs at most one correction.
  // For 1 / 8 it is 52 + 4 - 1 = 55, and m is exactly 2^52.
  int k = 52 + bitLength(d) - bitLength(n);
  Wide m = 0, rest = 0, over = 0;
  for (;;) {
    const Wide top = k >= 0 ? n << k : n;
    over = k >= 0 ? d : d << -k;
    m = top / over;
    rest = top % over;
    if (m < kLow) {
      ++k;
    } else if (m >= kHigh) {
      --k;
    } else {
      break;
    }
  }
  if (rest * 2 > over || (rest * 2 == over && (m & 1) != 0)) ++m;
  // Rounding up can carry m to 2^53; halving it and lowering k keeps the value the same.
  if (m == kHigh) {
    m = kLow;
    --k;
  }

  // That fraction in fen, a tie going to the even fen as printf rounds it.
  const Wide hundredfold = m * 100;
  // Rounded from m and not from the exact quotient, so the error of the double shows as it would
  // in print. For 1 / 8 the value is 12.5 fen, a tie that goes to the even 12.
  Wide fen = 0;
  if (k <= 0) {
    fen = hundredfold << -k;
  } else {
    fen = hundredfold >> k;
    const Wide left = hundredfold - (fen << k), half = Wide{1} << (k - 1);
    if (left > half || (left == half && (fen & 1) != 0)) ++fen;
  }
  std::string cents = digitsOf(fen % 100);
  if (cents.size() < 2) cents.insert(0, "0");
  return (negative ? "-" : "") + digitsOf(fen / 100) + "." + cents;
}

}  // namespace vorn::sim::money
