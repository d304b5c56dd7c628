#pragma once

#include <optional>
#include <string>

#include "platform/core/Value.h"

namespace vorn::recharge_money {

// Prices of the recharge replies as whole fen: a number or a decimal text of yuan ("12.5",
// "49.50", 9.9) read exactly, a third decimal rounding half up. None for anything else (a
// null, an empty or non-numeric text, a negative or absurdly large amount).
std::optional<long long> fenOf(const platform::Value& yuan);
// Fen as yuan with two decimals: 1250 gives "12.50".
std::string yuanText(long long fen);

}  // namespace vorn::recharge_money
