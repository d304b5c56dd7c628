/*
 * Converts between yuan, as a number or a decimal text, and whole fen, working on the digits so
 * that no binary fraction slips in.
 */
#include "recharge/records/RechargeMoney.h"

#include <cmath>
#include <cstdio>


namespace vorn::recharge_money {

namespace {

constexpr long long kMostFen = 100000000000LL;  // a billion yuan: beyond any recharge

// "12.345" gives 12 yuan, fraction 34 and a round-up from the third place: 1235 fen. Later places
// are ignored.
std::optional<long long> fenOfText(const std::string& text) {
  std::size_t i = 0;
  long long yuan = 0;
  bool digits = false;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    yuan = yuan * 10 + (text[i++] - '0');
    digits = true;
    // Checked after every digit, so a long text is refused before the multiplication can overflow.
    if (yuan * 100 > kMostFen) return std::nullopt;
  }
  long long fraction = 0;
  int places = 0;
  bool roundUp = false;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      if (places < 2) fraction = fraction * 10 + (text[i] - '0');
      else if (places == 2) roundUp = text[i] >= '5';
      ++places;
      ++i;
      digits = true;
    }
  }
  // Refuses an empty text, a lone ".", signs, spaces and trailing characters; ".5" and "5." pass.
  if (!digits || i != text.size()) return std::nullopt;
  // Pads "9.9" to 90 fen.
  while (places < 2) {
    fraction *= 10;
    ++places;
  }
  return yuan * 100 + fraction + (roundUp ? 1 : 0);
}

}  // namespace

std::optional<long long> fenOf(const platform::Value& yuan) {
  if (yuan.isNumber()) {
    const double value = yuan.doubleValue();
    if (!std::isfinite(value) || value < 0 || value * 100 > static_cast<double>(kMostFen)) return std::nullopt;
    // Through the number's shortest text, so that 9.9 is 990 fen and not 989.
    return fenOfText(platform::numberDescription(value));
  }
  if (const auto text = yuan.string()) return fenOfText(*text);
  return std::nullopt;
}

std::string yuanText(long long fen) {
  char text[32];
  const long long whole = fen < 0 ? -fen : fen;
  // The sign is written apart because -5 / 100 is 0: -5 fen becomes "-0.05".
  std::snprintf(text, sizeof text, "%s%lld.%02lld", fen < 0 ? "-" : "", whole / 100, whole % 100);
  return text;
}

}  // namespace vorn::recharge_money
