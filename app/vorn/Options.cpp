/*
 * Turns vorn's command line into an Options value and holds the help and version texts.
 * parseOptions walks the arguments once, checking each value as it meets it, and checks
 * combinations of options only after the walk, so their order does not matter. The value of --now
 * goes through parseMoment, which reads a wall time in the default time zone; momentText is its
 * counterpart for printing. Both ask that zone for its offset at each call, so a zone changed
 * between the two calls changes the text that comes back.
 */
#include "vorn/Options.h"

#include <cmath>
#include <ctime>

#include "platform/core/TimeZone.h"

namespace vorn::cli {

std::string versionText() { return std::string("vorn ") + VORN_VERSION + "\n"; }

// The defaults and accepted values are written out by hand here: ./vorn-home, 320 and jump repeat
// the initial values in Options, and the widths and words repeat the comparisons in parseOptions.
// A change to one needs the same change in the other.
std::string usage() {
  return "usage: vorn [--home DIR] [--fresh] [--server URL [--ca FILE]] [--now \"YYYY-MM-DD HH:MM:SS\"]\n"
         "            [--width 320|375|414] [--clock jump|real] [--at-once] [--push JSON]\n"
         "            [--keep-going] [--start-mark FILE] [--long-texts little|very]\n"
         "            [-c \"CMD; CMD; ...\" | --script FILE]\n"
         "       vorn --help | --version\n"
         "Starts the app and runs commands against it; without -c or --script, commands are read\n"
         "from standard input (one or more a line, separated by ';'; '#' starts a comment line).\n"
         "\n"
         "  --home DIR     the app's home folder (default ./vorn-home). It keeps what the app stores\n"
         "                 and, without --server, the local marketplace's state (marketplace.sqlite):\n"
         "                 a second run with the same home goes on where the first stopped.\n"
         "  --fresh        empties the home folder first: the app starts as newly installed and the\n"
         "                 local marketplace from its seeded data (a damaged state the marketplace\n"
         "                 set aside, marketplace.sqlite.unreadable-..., is kept).\n"
         "  --server URL   the marketplace to run against (such as a vorn-sim's address); without it\n"
         "                 the local marketplace is started for this run.\n"
         "  --ca FILE      the certificate authority that signed an https --server's certificate (the\n"
         "                 file a vorn-sim prints on its second line); default: the system's.\n"
         "  --now TIME     the moment the app's clock starts at, in the device's time zone (the host's:\n"
         "                 TZ, else the machine's; default: the real time). The local marketplace\n"
         "                 starts there too, in that zone, and its seeded orders and messages are\n"
         "                 dated relative to that moment: a script shows the same dates on any host.\n"
         "                 Without it a run starts at today's time and shows today's dates: it\n"
         "                 repeats byte for byte only with --now.\n"
         "  --width N      the phone's screen width in points (default 320).\n"
         "  --clock jump   (default) the app's clock stands still between commands and `wait N`\n"
         "                 moves it N seconds at once, timers firing in order; the local marketplace's\n"
         "                 clock follows the app's. --clock real: time passes as it does, each\n"
         "                 command waits for the short delays after it as they fall due, and `wait N`\n"
         "                 takes N seconds.\n"
         "  --at-once      each command (and the launch) returns right after its own work, the replies\n"
         "                 it waits for included, without letting the short delays after it run out:\n"
         "                 the app's clock moves only by wait (and a press's hold), so that a script sees\n"
         "                 the screen at a moment (a text shown 1.5 s, a countdown's last second).\n"
         "                 at-once COMMAND does so for one command.\n"
         "  --push JSON    the app is launched from this remote notification (the user tapped it).\n"
         "  --keep-going   a failing command does not end the run; the exit status still says so.\n"
         "  --start-mark FILE  writes the system's monotonic clock, in nanoseconds, to FILE the moment\n"
         "                 the app's first screen stands (to time starts from outside).\n"
         "  --long-texts little|very  the local marketplace serves every free text it gives the app\n"
         "                 (names, titles, explanations, questions, answers, statuses, messages; never\n"
         "                 ids, numbers, prices or times) lengthened by one rule: a little (about a line\n"
         "                 more on the widest phone) or very (many lines on any screen). It lengthens its\n"
         "                 seed when it makes its state from it: with --fresh or a new home.\n"
         "\n"
         "Each command finishes once the app is idle: no reply it waits for is on its way and nothing\n"
         "is due on its run loop (and, unless at once, the short delays after it have run out). A\n"
         "script is checked whole, its commands' arguments included, before anything runs. A failing\n"
         "command prints \"error: ...\" on standard error and ends the run; vorn's notes (\"vorn: ...\",\n"
         "what it did or met beyond a command) go there too, so that the output holds only what the\n"
         "commands print. Exit status: 0 all went well, 1 a command failed (an expect did not hold,\n"
         "say), 2 bad arguments or a script that does not check, 3 the app or the marketplace failed\n"
         "(no home folder, no answer).\n";
}

// Works in two stages: the fields are first counted as if they were UTC, which also exposes
// impossible dates, and the zone's offset is then taken off.
std::optional<double> parseMoment(const std::string& text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  char separator = 0;
  int consumed = 0;
  // %n is not counted among the 7 conversions; it stores how many characters were read, so
  // comparing it with the size refuses trailing text such as "12:00:00Z". The widths are maxima,
  // so "2024-1-5 9:05:00" is accepted too. %c skips no blanks, so it gets the very character after
  // the day.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%n", &year, &month, &day, &separator, &hour, &minute, &second,
                  &consumed) != 7 ||
      static_cast<std::size_t>(consumed) != text.size() || (separator != ' ' && separator != 'T'))
    return std::nullopt;
  // The lower bounds matter because %2d also reads a sign: "-1" as the hour arrives here as -1. A
  // day of 31 passes for every month; the round trip through UTC below sorts out the short ones.
  if (year < 1970 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 ||
      second > 59 || hour < 0 || minute < 0 || second < 0)
    return std::nullopt;
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  // timegm ignores the host's zone and normalises fields that are out of range instead of failing:
  // 31 February 2023 becomes 3 March, so reading it back gives day 3, not 31.
  const std::time_t asUtc = timegm(&fields);
  std::tm back{};
  gmtime_r(&asUtc, &back);
  if (back.tm_mday != day || back.tm_mon != month - 1) return std::nullopt;  // 31 February
  // The wall time of the device's zone: the offset of the moment itself (summer time included).
  const auto zone = platform::TimeZone::defaultTimeZone();
  // The offset depends on the moment, which is what is being sought, so the first pass looks it up
  // at the wall time taken as UTC and the second at the result. In Berlin, 2024-03-31 01:30 first
  // finds summer time's +2 h and gives 23:30 UTC the day before; the offset there is +1 h, so the
  // second pass gives the right 00:30 UTC.
  double moment = static_cast<double>(asUtc) - zone.secondsFromGMT(platform::Date{static_cast<double>(asUtc)});
  moment = static_cast<double>(asUtc) - zone.secondsFromGMT(platform::Date{moment});
  return moment;
}

std::string momentText(double secondsSince1970) {
  // Rounds down also before 1970: -0.5 becomes -1, where a plain cast would give 0.
  const double whole = std::floor(secondsSince1970);
  const auto zone = platform::TimeZone::defaultTimeZone();
  // The moment is known here, so one lookup of the offset is enough. With the offset already
  // added, gmtime_r must split the fields; localtime_r would apply a zone a second time.
  const std::time_t wall = static_cast<std::time_t>(whole + zone.secondsFromGMT(platform::Date{whole}));
  std::tm fields{};
  gmtime_r(&wall, &fields);
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &fields);
  return text;
}

// Stops at the first bad argument, leaving in options what was set before it, so options is only
// meant for use after true. An option given twice keeps its last value. --help and --version do
// not end the walk: a bad argument after them still fails.
bool parseOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i past the value, so the loop never takes it for an option: "--home --fresh" names a
    // folder "--fresh". The reference a still points at the option itself, which keeps the error
    // text right.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    // A value that may not be empty, such as a file: "--ca needs a certificate file".
    auto named = [&](std::string& out, const char* what) {
      if (!value(out)) return false;
      if (out.empty()) {
        error = a + " needs " + what;
        return false;
      }
      return true;
    };
    std::string v;
    if (a == "-h" || a == "--help") {
      options.help = true;
    } else if (a == "--version") {
      options.version = true;
    } else if (a == "--home") {
      if (!named(options.home, "a folder")) return false;
    } else if (a == "--server") {
      if (!value(v)) return false;
      // rfind with position 0 tests only the start of the text, so the scheme must come first and
      // in lower case.
      if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0) {
        error = v.empty() ? "--server needs an address such as https://127.0.0.1:18080/openapi/ (leave --server out to "
                            "start the local marketplace)"
                          : "--server needs an http:// or https:// address, not " + v;
        return false;
      }
      options.server = v;
    } else if (a == "--ca") {
      if (!named(v, "a certificate file")) return false;
      options.certificateAuthorities = v;
    } else if (a == "--width") {
      if (!value(v)) return false;
      // Comparing the text rather than a number refuses "320px" and "0320", and leaves std::stoi
      // nothing it could throw on.
      if (v == "320" || v == "375" || v == "414") {
        options.width = std::stoi(v);
      } else {
        error = "--width must be 320, 375 or 414, not " + v;
        return false;
      }
    } else if (a == "--clock") {
      if (!value(v)) return false;
      if (v == "jump") {
        options.clock = ClockMode::Jump;
      } else if (v == "real") {
        options.clock = ClockMode::Real;
      } else {
        error = "--clock must be jump or real, not " + v;
        return false;
      }
    } else if (a == "--now") {
      if (!value(v)) return false;
      // The zone is applied right here, so the default time zone has to be settled before the
      // options are parsed.
      options.now = parseMoment(v);
      if (!options.now) {
        error = "--now needs a moment written \"YYYY-MM-DD HH:MM:SS\", not \"" + v + "\"";
        return false;
      }
    } else if (a == "--push") {
      if (!value(v)) return false;
      // Kept as given; the JSON is not parsed at this point, so a malformed text is not reported
      // here.
      options.pushJson = v;
    } else if (a == "--fresh") {
      options.fresh = true;
    } else if (a == "--keep-going") {
      options.keepGoing = true;
    } else if (a == "--at-once") {
      options.atOnce = true;
    } else if (a == "--start-mark") {
      if (!named(v, "a file")) return false;
      options.startMark = v;
    } else if (a == "--long-texts") {
      if (!value(v)) return false;
      if (v != "little" && v != "very") {
        error = "--long-texts must be little or very, not " + v;
        return false;
      }
      options.longTexts = v;
    } else if (a == "-c") {
      if (!value(v)) return false;
      options.commands = v;
    } else if (a == "--script") {
      if (!value(v)) return false;
      options.script = v;
    } else {
      error = "unknown argument " + a;
      return false;
    }
  }
  // Tests whether the options were given, not what they hold: an empty -c "" still conflicts with
  // --script.
  if (options.commands && options.script) {
    error = "give -c or --script, not both";
    return false;
  }
  if (options.longTexts && options.server) {
    error = "--long-texts goes with the local marketplace, not with --server (that server serves its own texts)";
    return false;
  }
  if (options.certificateAuthorities && !options.server) {
    error = "--ca goes with --server (the local marketplace's own authority is trusted without it)";
    return false;
  }
  return true;
}

}  // namespace vorn::cli
