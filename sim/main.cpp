// vorn-sim: serves the local marketplace on 127.0.0.1 until interrupted.
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <thread>

#include "sim/HoldControl.h"
#include "sim/Marketplace.h"
#include "sim/methods/TimeTexts.h"

namespace {

// Goes to stdout when asked for with --help and to stderr after an unknown argument, so it does
// not mix with the addresses printed for a caller.
void usage(std::FILE* to) {
  std::fprintf(to,
               "usage: vorn-sim [--port N] [--data DIR] [--state FILE [--fresh]] [--certificates DIR] [--now TIME]\n"
               "                [--time-zone ZONE] [--long-texts little|very] [--control-fd FD]\n"
               "       vorn-sim --help | --version\n"
               "  --port N      listen on 127.0.0.1:N (0: any free port; default: the port of resources/deploy.json)\n"
               "  --data DIR    seed data folder (default: sim/data)\n"
               "  --state FILE  keep the state (users, logins, orders, balances, messages, ...) in this SQLite\n"
               "                file: a later run with the same file goes on from it (default: none, the state\n"
               "                lives until the server stops)\n"
               "  --fresh       start the state file afresh from the seed data\n"
               "  --certificates DIR  where the https server keeps its certificate authority and certificate,\n"
               "                made at the first start and reused (default: marketplace-tls beside the state\n"
               "                file; without --state, a folder removed when the server stops)\n"
               "  --now TIME    start the clock at TIME, \"YYYY-MM-DD HH:MM:SS\" in its time zone or\n"
               "                @SECONDS since 1970; the seeded times are moved to lie around it as they lie\n"
               "                around 2026-01-15 10:00:00 UTC, their texts showing the same wall times in\n"
               "                any zone (default: the real time, the seed as written)\n"
               "  --time-zone ZONE  the zone of the times it writes and reads, a tz database name such as\n"
               "                Asia/Shanghai (default: the host's, TZ or the machine's)\n"
               "  --long-texts little|very  serve every free text (names, titles, explanations, questions,\n"
               "                answers, statuses, messages; never ids, numbers, prices or times) lengthened\n"
               "                by one rule: a little (about one line more on the widest phone) or very\n"
               "                (many lines on any screen); applied to the seed when the state is made from it\n"
               "  --clock-fd FD a shared file holding the seconds another process moved the clock by\n"
               "  --manual-clock  the clock stands at TIME but for what that process adds (it keeps the\n"
               "                marketplace's clock with its own)\n"
               "  --control-fd FD  a socket on which that process asks to hold replies and let them go, a\n"
               "                line at a time (hold KEY COUNT|every; let-go KEY reply|drop|status N|http N;\n"
               "                held), each answered with a line\n"
               "It prints the base address it serves and, for https, the certificate authority file that\n"
               "clients must trust and the plain-http origin of its pictures, one a line.\n"
               "Exit status: 0 stopped by SIGINT or SIGTERM, 1 the server could not start, 2 bad arguments,\n"
               "3 the state file was damaged (it is set aside, kept; the next run starts a new state).\n");
}

// A moment: @SECONDS, or a wall time of the marketplace's zone (set before it is read).
std::optional<double> parseMoment(const std::string& text) {
  // The digits may have a fraction: "@1.5" gives 1.5. Something must follow the sign and nothing
  // may be left over, so "@" and "@12x" are refused. Writing the range as a negated condition
  // refuses "@nan" too, since comparisons with NaN are false.
  if (!text.empty() && text[0] == '@') {
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str() + 1, &end);
    if (end == text.c_str() + 1 || *end != '\0' || !(seconds >= 0 && seconds < 253402300800.0)) return std::nullopt;
    return seconds;
  }
  std::tm fields{};
  char separator = 0;
  int consumed = 0;
  // Seven conversions are counted, because %n stores a position without adding to the count. That
  // position must be the end of the text: "2026-01-15 10:00:00" consumes all 19 characters, while
  // a further "Z" would leave one over and be refused. Either a space or a T may stand between
  // date and time.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%n", &fields.tm_year, &fields.tm_mon, &fields.tm_mday, &separator,
                  &fields.tm_hour, &fields.tm_min, &fields.tm_sec, &consumed) != 7 ||
      static_cast<std::size_t>(consumed) != text.size() || (separator != ' ' && separator != 'T'))
    return std::nullopt;
  // Kept because timegm rolls impossible days over into the next month: 2026-02-30 comes back as 2
  // March, and the day 2 no longer equals 30, so the text is refused below.
  const int day = fields.tm_mday;
  // std::tm counts years from 1900 and months from 0, so January 2026 becomes year 126, month 0.
  fields.tm_year -= 1900;
  fields.tm_mon -= 1;
  if (fields.tm_mon < 0 || fields.tm_mon > 11 || fields.tm_hour > 23 || fields.tm_min > 59 || fields.tm_sec > 59)
    return std::nullopt;
  // Read as if the fields were UTC, which gives a plain count of wall-clock seconds free of the
  // host's zone. momentOfWallTime then turns that count into the real moment in the marketplace's
  // zone.
  const std::time_t wall = timegm(&fields);
  if (wall == static_cast<std::time_t>(-1) || fields.tm_mday != day) return std::nullopt;
  const double moment = vorn::sim::times::momentOfWallTime(static_cast<double>(wall));
  // Moments before 1970 are refused, as they are in the @ form.
  if (moment < 0) return std::nullopt;
  return moment;
}

// Answers the questions of holds that come on the control socket, a line each, until the socket
// closes or stop() is called.
class ControlLine {
 public:
  // The thread starts serving as soon as this returns or even before, so the marketplace must
  // outlive this object. The descriptor is borrowed: it is not closed here.
  ControlLine(int fd, vorn::sim::Marketplace& marketplace)
      : fd_(fd), stop_(eventfd(0, EFD_CLOEXEC)), control_(marketplace), thread_([this] { serve(); }) {}
  // The eventfd becomes readable and wakes the poll in serve(). It is closed after the join, since
  // the thread may be polling it until then.
  ~ControlLine() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(stop_, &one, sizeof one);
    thread_.join();
    close(stop_);
  }
  ControlLine(const ControlLine&) = delete;
  ControlLine& operator=(const ControlLine&) = delete;

 private:
  // `pending` carries an unfinished line from one read to the next. If "hel" arrives and then
  // "d\nho", the line "held" is answered and "ho" waits for its end. Requests are answered one
  // after another, in the order they came.
  void serve() {
    std::string pending;
    char buffer[512];
    for (;;) {
      // Waits without a time limit on both the socket and the stop event, so an idle control line
      // costs nothing and can still be ended at once.
      pollfd ready[2] = {{fd_, POLLIN, 0}, {stop_, POLLIN, 0}};
      if (poll(ready, 2, -1) < 0) {
        if (errno == EINTR) continue;
        return;
      }
      // Looked at before the socket, so stopping wins over requests still waiting to be read.
      if (ready[1].revents) return;
      const ssize_t got = read(fd_, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      // Zero means that the other side has closed the socket. The thread ends here and the
      // destructor still joins it as usual.
      if (got <= 0) return;
      pending.append(buffer, static_cast<std::size_t>(got));
      // One read can bring several lines; all complete ones are answered before the next poll.
      for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
        const std::string answer = control_.answer(pending.substr(0, end)) + "\n";
        pending.erase(0, end + 1);
        // A socket may take just a part of the answer, so the rest is sent from where the last
        // write stopped.
        for (std::size_t sent = 0; sent < answer.size();) {
          const ssize_t wrote = write(fd_, answer.data() + sent, answer.size() - sent);
          if (wrote < 0 && errno == EINTR) continue;
          if (wrote <= 0) return;
          sent += static_cast<std::size_t>(wrote);
        }
      }
    }
  }

  // The members are built in this order and the thread comes last, because it uses the other three
  // from its first moment. Moving it up would let serve() run on members that do not exist yet.
  int fd_;
  int stop_;
  vorn::sim::HoldControl control_;
  std::thread thread_;
};

}  // namespace

int main(int argc, char** argv) {
  // Stands for no --port given, since 0 is a real choice that asks for any free port.
  int port = -1;
  bool fresh = false;
  int controlFd = -1;
  std::optional<std::string> nowText;
  vorn::sim::Marketplace::Options options;
  for (int i = 1; i < argc; ++i) {
    // An option that needs a value but comes last matches none of the branches that ask for one,
    // so it ends as an unknown argument with exit status 2.
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--port") == 0 && hasValue) {
      char* end = nullptr;
      long value = std::strtol(argv[++i], &end, 10);
      if (!end || *end || value < 0 || value > 65535) {
        std::fprintf(stderr, "vorn-sim: --port needs a number from 0 to 65535, not %s\n", argv[i]);
        return 2;
      }
      port = static_cast<int>(value);
    } else if (std::strcmp(argv[i], "--data") == 0 && hasValue) {
      options.dataDir = argv[++i];
    } else if (std::strcmp(argv[i], "--state") == 0 && hasValue) {
      options.stateFile = argv[++i];
    } else if (std::strcmp(argv[i], "--certificates") == 0 && hasValue) {
      options.certificateFolder = argv[++i];
    } else if (std::strcmp(argv[i], "--now") == 0 && hasValue) {
      nowText = argv[++i];
    } else if (std::strcmp(argv[i], "--time-zone") == 0 && hasValue) {
      options.timeZone = argv[++i];
      // Set during the parsing, besides being kept in the options, because parseMoment() reads
      // wall times in this zone before the marketplace exists.
      if (!vorn::sim::times::setTimeZone(options.timeZone)) {
        std::fprintf(stderr, "vorn-sim: --time-zone needs a known zone such as Asia/Shanghai, not \"%s\"\n", argv[i]);
        return 2;
      }
    } else if (std::strcmp(argv[i], "--long-texts") == 0 && hasValue) {
      const auto size = vorn::sim::longTextsNamed(argv[++i]);
      if (!size) {
        std::fprintf(stderr, "vorn-sim: --long-texts needs little or very, not \"%s\"\n", argv[i]);
        return 2;
      }
      options.longTexts = *size;
    } else if (std::strcmp(argv[i], "--fresh") == 0) {
      fresh = true;
    } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      usage(stdout);
      return 0;
    } else if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("vorn-sim %s\n", VORN_VERSION);
      return 0;
    } else if (std::strcmp(argv[i], "--clock-fd") == 0 && i + 1 < argc) {
      // vorn moves its clock and the marketplace's together: one number in shared memory.
      char* end = nullptr;
      const long fd = std::strtol(argv[++i], &end, 10);
      // A number that does not read is given the same result as a failed mapping, so one check
      // covers both. The mapping is read-only and is kept until the process ends, as the
      // marketplace reads through the pointer while it runs.
      void* shared = (!end || *end || fd < 0) ? MAP_FAILED
                                               : mmap(nullptr, sizeof(std::atomic<double>), PROT_READ, MAP_SHARED,
                                                      static_cast<int>(fd), 0);
      if (shared == MAP_FAILED) {
        std::fprintf(stderr, "vorn-sim: --clock-fd needs an open shared file, not %s\n", argv[i]);
        return 2;
      }
      options.sharedClockOffset = static_cast<const std::atomic<double>*>(shared);
    } else if (std::strcmp(argv[i], "--control-fd") == 0 && hasValue) {
      char* end = nullptr;
      const long fd = std::strtol(argv[++i], &end, 10);
      // F_GETFD fails on a descriptor that is not open, so a wrong number is reported here and not
      // later on the control thread.
      if (!end || *end || fd < 0 || fcntl(static_cast<int>(fd), F_GETFD) < 0) {
        std::fprintf(stderr, "vorn-sim: --control-fd needs an open socket, not %s\n", argv[i]);
        return 2;
      }
      controlFd = static_cast<int>(fd);
    } else if (std::strcmp(argv[i], "--manual-clock") == 0) {
      options.manualClock = true;
    } else {
      std::fprintf(stderr, "vorn-sim: unknown argument %s\n", argv[i]);
      usage(stderr);
      return 2;
    }
  }
  // Read once the zone is known, wherever --time-zone stands.
  if (nowText) {
    options.clockStart = parseMoment(*nowText);
    if (!options.clockStart) {
      std::fprintf(stderr, "vorn-sim: --now needs \"YYYY-MM-DD HH:MM:SS\" or @SECONDS, not \"%s\"\n", nowText->c_str());
      return 2;
    }
  }
  if (fresh) {
    // Checked before anything is removed: without a state file there is nothing to start afresh.
    if (options.stateFile.empty()) {
      std::fprintf(stderr, "vorn-sim: --fresh needs --state FILE\n");
      return 2;
    }
    std::error_code ec;
    // A file that does not exist is no error for remove(), so --fresh also works on a first run.
    std::filesystem::remove(options.stateFile, ec);
    if (ec) {
      std::fprintf(stderr, "vorn-sim: cannot remove %s: %s\n", options.stateFile.c_str(), ec.message().c_str());
      return 1;
    }
  }

  // Wait for the end signal on this thread; the server's threads must not take it. A shell
  // starts background jobs with SIGINT ignored, and an ignored signal never reaches sigwait.
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // Threads inherit the signal mask of the thread that creates them, so this has to come before
  // the marketplace and the control line start theirs. Blocked signals stay pending until sigwait
  // takes them.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  vorn::sim::Marketplace marketplace(options);
  auto address = marketplace.start(port);
  if (!address) {
    std::fprintf(stderr, "vorn-sim: %s\n", marketplace.lastError().c_str());
    // Status 3 lets a caller tell a damaged state file, where starting again helps, from other
    // failures to start.
    return marketplace.stateFileDamaged() ? 3 : 1;
  }
  // The lines have a fixed order for whoever reads them: the base address first, then, with https,
  // the authority file and the pictures' origin.
  std::printf("%s\n", address->c_str());
  if (!marketplace.certificateAuthorities().empty()) {
    std::printf("%s\n", marketplace.certificateAuthorities().c_str());
    std::printf("%s\n", marketplace.picturesOrigin().c_str());
  }
  // Output to a pipe is buffered in full, and this process now waits for a signal. Without the
  // flush a parent process would not see the addresses.
  std::fflush(stdout);

  std::optional<ControlLine> control;
  // Created once the server has started, so a request on the socket finds it running.
  if (controlFd >= 0) control.emplace(controlFd, marketplace);
  int received = 0;
  sigwait(&signals, &received);
  // Ends and joins the control thread before the marketplace stops, since that thread calls into
  // it.
  control.reset();
  marketplace.stop();
  return 0;
}
