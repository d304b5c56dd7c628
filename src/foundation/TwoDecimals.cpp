#include "foundation/TwoDecimals.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "foundation/Money.h"
#include "platform/core/Value.h"

namespace vorn {

namespace {

constexpr double kNoPriceYuan = static_cast<double>(Money::kLimitUnits / Money::kUnitsPerYuan);

}  // namespace

std::string twoDecimals(double yuan) {
  char text[64];
  // What Money refuses as an amount is no price either.
  if (!std::isfinite(yuan) || std::fabs(yuan) >= kNoPriceYuan) return "0.00";
  // Rounds the exact binary value to two places, as printf's "%.2f" does, in any locale.
  const auto [end, ec] = std::to_chars(text, text + sizeof text, yuan, std::chars_format::fixed, 2);
  if (ec != std::errc()) return "0.00";
  return std::string(text, end);
}

std::string twoDecimals(const platform::Value& yuan) { return twoDecimals(yuan.doubleValue()); }

}  // namespace vorn
