#pragma once

#include <nlohmann/json_fwd.hpp>

namespace vorn::sim::seed {

// The moment the seeded data is written around: 2026-01-15 10:00:00 UTC. Its date texts are
// wall times around 2026-01-15 18:00:00 (that moment in UTC+8).
constexpr double kSeedMoment = 1768471200;
constexpr double kSeedWallMoment = kSeedMoment + 8 * 3600;

// How far the seeded times are moved: moments (numbers) by `seconds`, date texts (wall times)
// by `wallSeconds`. Both are the same but for a change of zone.
struct Shift {
  long long seconds = 0;
  long long wallSeconds = 0;
};

// The shift that puts the seeded data around `start` as it lies around kSeedMoment, for a
// marketplace whose zone is `offset` seconds ahead of UTC at `start`: the texts then show the
// same wall times, relative to the wall time of the start, in every zone.
Shift shiftTo(double start, double offset);

// Moves every time in a seeded collection (whole seconds), so that data written around
// kSeedMoment lies the same way around another start. A time is a text that is a date
// ("2026/01/15 09:40:00", "2026-01-15 09:40:00", "2026-01-15T09:40:00", "2026-01-15",
// "2026/01/15"; it keeps its form and is moved as the wall time it shows), or a number under a
// key that ends in "At" (seconds since 1970) or named "timestamp" (milliseconds when past 1e11).
// Ids that merely contain a date (DD2601150001) are left alone.
void shiftTimes(nlohmann::json& value, Shift shift);

}  // namespace vorn::sim::seed
