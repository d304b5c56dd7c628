// How a run of the vorn program starts and ends, as a newcomer meets it: one run at a time on a
// home folder, scripts read whole and checked first (their errors naming the file and line, one
// script including another), help without starting anything, and a home the app cannot store in
// refused before the app starts.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "OutsideServer.h"
#include "ScreenText.h"
#include "VornProgram.h"
#include "support/AppTest.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStart = "2026-01-15 10:00:00";

class VornRunsTest : public AppTest {
 protected:
  // Runs vorn in `folder` (the test's home by default) with the home folder HOME/app, no input.
  VornRun vorn(const std::string& args, const fs::path& folder = {}) {
    return runInFolder(folder.empty() ? home() : folder,
                       std::string(VORN_BINARY) + " --home " + shellQuoted((home() / "app").string()) + " --now " +
                           shellQuoted(kStart) + " " + args,
                       home());
  }
  fs::path write(const std::string& name, const std::string& text) {
    const auto path = home() / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
};

TEST_F(VornRunsTest, ASecondRunOnAHomeInUseIsRefusedUntilTheFirstHasEnded) {
  // The first run reads its commands from a pipe and holds the home meanwhile.
  int input[2];
  int output[2];
  ASSERT_EQ(::pipe(input), 0);
  ASSERT_EQ(::pipe(output), 0);
  const std::string appHome = (home() / "app").string();
  const pid_t first = ::fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    ::dup2(input[0], STDIN_FILENO);
    ::dup2(output[1], STDOUT_FILENO);
    ::dup2(output[1], STDERR_FILENO);
    for (int fd : {input[0], input[1], output[0], output[1]}) ::close(fd);
    ::execl(VORN_BINARY, VORN_BINARY, "--home", appHome.c_str(), "--now", kStart, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(input[0]);
  ::close(output[1]);
  auto say = [&](const std::string& line) {
    return ::write(input[1], line.data(), line.size()) == static_cast<ssize_t>(line.size());
  };
  // Read until what the first run printed holds `part` (or it ended).
  std::string printed;
  auto readUntil = [&](const std::string& part) {
    char buffer[4096];
    while (!has(printed, part)) {
      const ssize_t got = ::read(output[0], buffer, sizeof buffer);
      if (got <= 0) return false;
      printed.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
  };
  ASSERT_TRUE(say("expect 首页; show\n"));
  ASSERT_TRUE(readUntil("screen: IndexStartViewController")) << printed;

  const auto second = vorn("-c show");
  EXPECT_EQ(second.exitStatus, 3);
  EXPECT_EQ(second.err.rfind("error: the home folder " + appHome + " is in use by another run of vorn (process " +
                                 std::to_string(first) + ")",
                             0),
            0u)
      << second.err;
  EXPECT_EQ(second.out, "");

  ASSERT_TRUE(say("swipe scrollView left; swipe scrollView left; swipe scrollView left\nquit\n"));
  ::close(input[1]);
  readUntil("\x04");  // to its end
  ::close(output[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(first, &status, 0), first);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << printed;

  // Once it has ended, the home is free again, with what the first run did in it.
  const auto third = vorn("-c " + shellQuoted("expect-not IntroductionViewController"));
  EXPECT_EQ(third.exitStatus, 0) << third.err;
}

TEST_F(VornRunsTest, AScriptThatIsAFolderOrAHomeThatCannotStoreEndsTheRunBeforeTheAppStarts) {
  const auto folder = vorn("--script " + shellQuoted(home().string()));
  EXPECT_EQ(folder.exitStatus, 2);
  EXPECT_EQ(folder.err, "error: cannot read the script " + home().string() + ": it is a folder\n");
  EXPECT_FALSE(fs::exists(home() / "app")) << "nothing started";

  for (const char* blocked : {"Library", "Documents"}) {
    SCOPED_TRACE(blocked);
    fs::remove_all(home() / "app");
    write(std::string("app/") + blocked, "not a folder");
    const auto run = vorn("-c show");
    EXPECT_EQ(run.exitStatus, 3) << run.err;
    EXPECT_EQ(run.err.rfind("error: the home folder's " + std::string(blocked), 0), 0u) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST_F(VornRunsTest, HelpStartsNeitherTheAppNorTheMarketplace) {
  const auto folder = home() / "somewhere";
  fs::create_directories(folder);
  const auto help = runInFolder(folder, std::string(VORN_BINARY) + " -c 'help tap; help'", home());
  ASSERT_EQ(help.exitStatus, 0) << help.err;
  EXPECT_EQ(help.out.rfind("tap NAME\n", 0), 0u) << help.out;
  EXPECT_TRUE(has(help.out, "  include FILE\n")) << help.out;
  EXPECT_EQ(help.err, "");
  EXPECT_FALSE(fs::exists(folder / "vorn-home")) << "help stores nothing";
}

// Commands whose arguments do not check, each with what vorn says of it.
struct WrongArgument {
  const char* line;
  const char* error;
};
const WrongArgument kWrongArguments[] = {
    {"select tableView 1", "select: usage: select NAME SECTION ROW (SECTION and ROW are numbers from 0)"},
    {"select tableView one 0", "select: usage: select NAME SECTION ROW (SECTION and ROW are numbers from 0)"},
    {"wait soon", "wait: not a number of seconds: soon"},
    {"wait 2600000", "wait: wait is at most 2592000 seconds (30 days): 2600000"},
    {"swipe scrollView sideways", "swipe: a swipe goes left, right, up or down, not sideways"},
    {"swipe tableView 0 1 up", "swipe: a row is swiped left or right, not up"},
    {"swipe", "swipe: usage: swipe NAME left|right|up|down [POINTS] or swipe NAME SECTION ROW left|right"},
    {"swipe scrollView left far", "swipe: not a number of points: far"},
    {"push [1]", "push: not a JSON object: [1]"},
    {"tap", "tap: usage: tap NAME"},
    {"press", "press: usage: press NAME"},
    {"back now", "back: usage: back (it takes nothing after it)"},
    {"show --everything", "show: usage: show [--json] [--all]"},
    {"pay alipay maybe", "pay: usage: pay alipay success|fail|cancel"},
    {"sms userSmsField +8613800000001", "sms: usage: sms NAME PHONE (PHONE: the digits of the number the code was sent to)"},
    {"at-once select tableView x 0", "at-once: select: usage: select NAME SECTION ROW (SECTION and ROW are numbers from 0)"},
    {"at-once include parts.vorn", "at-once: usage: at-once COMMAND (a command other than include, quit and at-once)"},
    {"shot screen.png --scale 9", "shot: not a scale from 0 to 4: 9"},
    {"shot --names", "shot: usage: shot FILE.png [--scale N] [--names]"},
};

// The arguments are checked with the script: a wrong one on line 2 stops it before line 1 runs.
TEST_F(VornRunsTest, AWrongArgumentStopsTheScriptBeforeItsFirstCommand) {
  for (const auto& c : kWrongArguments) {
    SCOPED_TRACE(c.line);
    const auto script = write("arguments.vorn", std::string("show\n") + c.line + "\n");
    const auto run = vorn("--script " + shellQuoted(script.string()));
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.err, "error: " + script.string() + ":2: " + c.error + "\n");
    EXPECT_EQ(run.out, "") << "line 1 did not run";
  }
  // In an included script, the line of that script.
  write("parts/wrong.vorn", "# included\n\nwait soon\n");
  const auto main = write("main.vorn", "show\ninclude parts/wrong.vorn\n");
  const auto included = vorn("--script " + shellQuoted(main.string()));
  EXPECT_EQ(included.exitStatus, 2);
  EXPECT_EQ(included.err, "error: " + (home() / "parts/wrong.vorn").string() + ":3: wait: not a number of seconds: soon\n");
  EXPECT_EQ(included.out, "");
}

// A command line (-c) is checked as a script is: a wrong argument on a later command stops it
// before the first runs, and the scripts it includes are read and checked first too.
TEST_F(VornRunsTest, AWrongArgumentStopsTheCommandLineBeforeItsFirstCommand) {
  for (const auto& c : kWrongArguments) {
    SCOPED_TRACE(c.line);
    const auto run = vorn("-c " + shellQuoted(std::string("show; ") + c.line));
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.err, std::string("error: ") + c.error + "\n");
    EXPECT_EQ(run.out, "") << "the show before it did not run";
  }
  EXPECT_FALSE(fs::exists(home() / "app")) << "nothing started";
  write("parts/wrong.vorn", "# included\n\nwait soon\n");
  const auto included = vorn("-c " + shellQuoted("show; include parts/wrong.vorn; show"));
  EXPECT_EQ(included.exitStatus, 2);
  EXPECT_EQ(included.err, "error: parts/wrong.vorn:3: wait: not a number of seconds: soon\n");
  EXPECT_EQ(included.out, "");
  const auto missing = vorn("-c " + shellQuoted("show; include parts/missing.vorn"));
  EXPECT_EQ(missing.exitStatus, 2);
  EXPECT_EQ(missing.err, "error: cannot read the script parts/missing.vorn\n");
  EXPECT_EQ(missing.out, "");
}

TEST_F(VornRunsTest, AScriptIsCheckedWholeBeforeItRunsAndItsErrorsNameTheFileAndLine) {
  // A mistake on the last line stops the script before its first command.
  const auto typo = write("typo.vorn", "# a typo at the end\nswipe scrollView left\nshow\n\ntapp loginButton\n");
  const auto checked = vorn("--script " + shellQuoted(typo.string()));
  EXPECT_EQ(checked.exitStatus, 2);
  EXPECT_EQ(checked.err, "error: " + typo.string() + ":5: unknown command tapp (vorn --help lists the commands)\n");
  EXPECT_EQ(checked.out, "") << "nothing ran";
  const auto quote = write("quote.vorn", "type userName \"buyer01\n");
  EXPECT_EQ(vorn("--script " + shellQuoted(quote.string())).err,
            "error: " + quote.string() + ":1: type: a quote is not closed: type userName \"buyer01\n");

  // A command that fails says where it was written, in the script or in one it includes.
  write("parts/guide.vorn", "swipe scrollView left; swipe scrollView left\nswipe scrollView left\n");
  write("parts/broken.vorn", "# included\ntap nothing-here\n");
  const auto main = write("main.vorn", "include parts/guide.vorn\nexpect 首页\ninclude parts/broken.vorn\nshow\n");
  const auto run = vorn("--script " + shellQuoted(main.string()), home() / "parts");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err, "error: " + (home() / "parts/broken.vorn").string() +
                         ":2: tap: nothing named or titled \"nothing-here\" on IndexStartViewController, nor below the "
                         "fold\n");
  EXPECT_EQ(run.out, "") << "the show after the failure did not run";

  // An include that leads back to itself is refused at the check.
  write("loop/a.vorn", "include b.vorn\n");
  write("loop/b.vorn", "show\ninclude a.vorn\n");
  const auto loop = vorn("--script " + shellQuoted((home() / "loop/a.vorn").string()));
  EXPECT_EQ(loop.exitStatus, 2);
  EXPECT_EQ(loop.err, "error: " + (home() / "loop/b.vorn").string() + ":2: include: " +
                          (home() / "loop/b.vorn").parent_path().string() + "/a.vorn includes itself\n");
}

// A home keeps what its last run left at that run's time: a run whose clock starts more than a
// login's life (7 days) after or before where the last run's ended says so in one line, first, on
// the error stream as vorn's other notes.
TEST_F(VornRunsTest, ARunFarFromTheHomesLastRunSaysSo) {
  const std::string appHome = (home() / "app").string();
  const auto runAt = [&](const std::string& now, const std::string& line) {
    return runInFolder(home(),
                       std::string(VORN_BINARY) + " --home " + shellQuoted(appHome) + " --now " + shellQuoted(now) +
                           " -c " + shellQuoted(line),
                       home());
  };
  const std::string later = "vorn: this run's clock starts more than 7 days (a login's life) after the home's last run, "
                            "which ended at ";
  const std::string earlier = "vorn: this run's clock starts more than 7 days (a login's life) before the home's last "
                              "run, which ended at ";
  struct Case {
    const char* now;
    const char* line;
    std::string said;  // how the error stream starts ("" for no line)
  };
  const Case cases[] = {
      // the first run on a new home; it ends a day later
      {"2026-01-15 10:00:00", "wait 86400", ""},
      // six days and a bit after the end (seven after the start): no line
      {"2026-01-22 11:00:00", "show", ""},
      {"2026-01-30 12:00:00", "show", later + "2026-01-22 11:00:"},
      {"2026-01-15 10:00:00", "show", earlier + "2026-01-30 12:00:"},
      {"2026-01-21 10:00:00", "show", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.now);
    const auto run = runAt(c.now, c.line);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_FALSE(has(run.out, "vorn: this run's clock")) << run.out;
    if (c.said.empty()) {
      EXPECT_FALSE(has(run.err, "vorn: this run's clock")) << run.err;
      continue;
    }
    EXPECT_EQ(run.err.rfind(c.said, 0), 0u) << run.err;
    EXPECT_EQ(run.out.rfind("screen: ", 0), 0u) << "the output is the screen alone\n" << run.out;
    const std::string first = run.err.substr(0, run.err.find('\n'));
    const std::string ended = first.substr(c.said.size() - 17, 19);
    EXPECT_TRUE(has(first, "(--now \"" + ended + "\" goes on where it ended)")) << first;
  }
  // A fresh start forgets the home's clock with the rest.
  const auto fresh = runInFolder(home(),
                                 std::string(VORN_BINARY) + " --fresh --home " + shellQuoted(appHome) +
                                     " --now '2027-01-01 00:00:00' -c show",
                                 home());
  ASSERT_EQ(fresh.exitStatus, 0) << fresh.err;
  EXPECT_FALSE(has(fresh.err, "vorn: this run's clock")) << fresh.err;
}

// Only a run that ran is the home's last: one that could not reach its server (exit 3) dated
// nothing, and leaves the home's clock where the run before left it.
TEST_F(VornRunsTest, ARunThatCouldNotStartLeavesTheHomesLastRunAsItWas) {
  ASSERT_EQ(vorn("-c show").exitStatus, 0);
  const auto clockFile = home() / "app" / "last-run-clock";
  const std::string last = slurp(clockFile);
  ASSERT_FALSE(last.empty());
  // Months on, against a port nothing listens on.
  const auto unreachable = vorn("--now '2026-06-01 10:00:00' --server https://127.0.0.1:1/openapi/ -c show");
  EXPECT_EQ(unreachable.exitStatus, 3);
  EXPECT_TRUE(has(unreachable.err, "cannot be reached")) << unreachable.err;
  EXPECT_EQ(slurp(clockFile), last);
  // Back on the home's own clock: nothing to say.
  const auto next = vorn("--now '2026-01-15 10:10:00' -c show");
  ASSERT_EQ(next.exitStatus, 0) << next.err;
  EXPECT_FALSE(has(next.err, "vorn: this run's clock")) << next.err;
}

// A server that takes every request and answers none: what the launch and each command wait for
// ends as the app's own time-out ends it, 20 seconds on the app's clock, and the run goes on, rather
// than ending still busy after vorn's bound of real time.
TEST_F(VornRunsTest, ARunAgainstAStalledServerGoesOnAsTheAppsOwnTimeOutsEndWhatItWaitsFor) {
  OutsideServer stalled;
  const std::string server = stalled.url("/openapi/");
  const auto run = vorn("--server " + server + " -c " + shellQuoted("swipe scrollView left; swipe scrollView left; swipe scrollView left; "
                                                            "tab 分类; show; expect 无网络连接"));
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_TRUE(has(run.out, "screen: ChooseGoodsViewController\n")) << run.out;
  EXPECT_TRUE(has(run.out, "(gone) warning: \"无网络连接\"\n")) << run.out;
  EXPECT_TRUE(has(run.err, "vorn: no reply to POST " + server + "request.do within 5 s: the app's clock moves on 20 s to its time-out\n"))
      << run.err;
  EXPECT_FALSE(has(run.err, "still busy")) << run.err;
}

TEST_F(VornRunsTest, ARunRemovesWhatAKilledRunLeftOfItsOwnWritesAndNothingElse) {
  ASSERT_EQ(vorn("-c show").exitStatus, 0);
  const auto folder = home() / "app";
  // What a run killed amid its writes leaves (any process id: ids are reused), and files of the
  // user's that only look alike.
  const std::vector<std::string> stale = {"last-run-clock.tmp4242-0", "marketplace-origins.tmp" + std::to_string(getpid()) + "-3"};
  const std::vector<std::string> kept = {"report.tmp2024-05", "last-run-clock.tmp", "notes.tmp12-1"};
  for (const auto& name : stale) std::ofstream(folder / name) << "half";
  for (const auto& name : kept) std::ofstream(folder / name) << "mine";
  ASSERT_EQ(vorn("-c show").exitStatus, 0);
  for (const auto& name : stale) EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
}

}  // namespace
}  // namespace vorn::test
