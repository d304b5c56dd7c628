/*
 * Remembers in the home folder where a run's clock stood and warns when the next run starts too
 * far from it. mark writes the seconds as text, lastRun reads them back, and gapLine compares them
 * with the new start.
 */
#include "vorn/HomeClock.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/core/Home.h"
#include "session/NetCenter.h"
#include "vorn/Options.h"

namespace vorn::cli {

std::filesystem::path HomeClock::file(const std::filesystem::path& home) { return home / "last-run-clock"; }

std::optional<double> HomeClock::lastRun(const std::filesystem::path& home) {
  std::string text;
  if (!platform::readFile(file(home), text)) return std::nullopt;
  char* end = nullptr;
  const double seconds = std::strtod(text.c_str(), &end);
  // Rejects text that does not begin with a number, as well as nan, inf and negative values, so a
  // damaged file counts as no earlier run.
  if (end == text.c_str() || !std::isfinite(seconds) || seconds < 0) return std::nullopt;
  return seconds;
}

void HomeClock::mark(const std::filesystem::path& home, double secondsSince1970) {
  std::ostringstream text;
  // 17 significant digits bring a double back exactly when it is read again.
  text.precision(17);
  text << secondsSince1970 << "\n";
  // Lost, it costs only the line of the next run: the run goes on.
  platform::writeFileAtomically(file(home), text.str());
}

std::optional<std::string> HomeClock::gapLine(std::optional<double> lastRun, double start) {
  // The distance counts in both directions, and a gap of exactly the login's lifetime gives no
  // line yet.
  if (!lastRun || std::fabs(start - *lastRun) <= NetCenter::kLoginLifetime) return std::nullopt;
  const std::string then = momentText(*lastRun);
  const bool after = start > *lastRun;
  return std::string("vorn: this run's clock starts more than 7 days (a login's life) ") + (after ? "after" : "before") +
         " the home's last run, which ended at " + then + ": " +
         (after ? "a login from then has run out"
                : "what that run dated lies ahead of this clock, and the order lists show none of it") +
         " (--now \"" + then + "\" goes on where it ended)";
}

}  // namespace vorn::cli
