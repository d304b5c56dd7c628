#pragma once

#include <nlohmann/json_fwd.hpp>

namespace vorn::sim::seed {

// The moment the seeded data is written around: 2026-01-15 10:00:00 UTC.
constexpr double kSeedMoment = 1768471200;

// Moves every time in a seeded collection by `seconds` (whole seconds), so that data written
// around kSeedMoment lies the same way around another start. A time is a text that is a date
// ("2026/01/15 09:40:00", "2026-01-15 09:40:00", "2026-01-15T09:40:00", "2026-01-15",
// "2026/01/15"; it keeps its form and is read as the wall time it shows), or a number under a
// key that ends in "At" (seconds since 1970) or named "timestamp" (milliseconds when past 1e11).
// Ids that merely contain a date (DD2601150001) are left alone.
void shiftTimes(nlohmann::json& value, long long seconds);

}  // namespace vorn::sim::seed
