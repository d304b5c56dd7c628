#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace vorn::cli {

// The app's clock where the last run on a home folder left it. What the home keeps was made at
// that run's time: a login lasts a week from when it was made, the local marketplace dated its
// seeded orders and messages around the run that started it. A run whose clock starts far from
// it meets a login run out, or order lists that show none of what lies ahead of its clock. Kept
// in the home (last-run-clock, seconds since 1970); --fresh forgets it.
class HomeClock {
 public:
  static std::filesystem::path file(const std::filesystem::path& home);
  // Where the last run left the clock; none on a new home (or one whose file cannot be read).
  static std::optional<double> lastRun(const std::filesystem::path& home);
  // Notes the clock of this run: once it runs (the app started and its server answered), and
  // again at its end.
  static void mark(const std::filesystem::path& home, double secondsSince1970);
  // The line vorn prints when this run's clock starts more than a login's life after or before
  // the last run's; none otherwise.
  static std::optional<std::string> gapLine(std::optional<double> lastRun, double start);
};

}  // namespace vorn::cli
