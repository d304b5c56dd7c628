// vorn-sim's arguments: what it tells and how it ends when they are wrong. (Serving is tried in
// process, and by the README's signed request against a running vorn-sim.)
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "support/AppTest.h"

namespace vorn::test {
namespace {

// Runs the built vorn-sim as a child process and collects its exit status and both output streams
// through files in the test's home.
class SimProgramTest : public AppTest {
 protected:
  struct Run {
    // -1 means the program did not exit by itself; no exit code is negative, so it cannot be
    // mistaken for one.
    int status = -1;
    std::string out;
    std::string err;
  };
  Run sim(const std::string& args) {
    const auto outFile = home() / "out.txt";
    const auto errFile = home() / "err.txt";
    // args stays unquoted so that the shell splits it into separate arguments; pass only text that
    // the shell takes literally. Input from /dev/null keeps the program from waiting on a
    // terminal.
    const std::string command = std::string(VORN_SIM_BINARY) + " " + args + " < /dev/null > '" + outFile.string() +
                                "' 2> '" + errFile.string() + "'";
    const int raw = std::system(command.c_str());
    Run run;
    // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as
    // 512, and WEXITSTATUS turns it back into 2.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::stringstream out, err;
    out << std::ifstream(outFile).rdbuf();
    err << std::ifstream(errFile).rdbuf();
    run.out = out.str();
    run.err = err.str();
    return run;
  }
};

TEST_F(SimProgramTest, VersionAndHelpAnswerAndBadArgumentsEndWithStatusTwo) {
  const auto version = sim("--version");
  EXPECT_EQ(version.status, 0);
  // rfind from position 0 can match only at the start, so this tests a prefix.
  EXPECT_EQ(version.out.rfind("vorn-sim ", 0), 0u) << version.out;
  const auto help = sim("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--state FILE"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("--now TIME"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("--long-texts little|very"), std::string::npos) << help.out;

  struct Case {
    const char* args;
    const char* error;
  };
  const Case bad[] = {
      {"--port 70000", "vorn-sim: --port needs a number from 0 to 65535, not 70000\n"},
      {"--now tomorrow", "vorn-sim: --now needs \"YYYY-MM-DD HH:MM:SS\" or @SECONDS, not \"tomorrow\"\n"},
      {"--fresh", "vorn-sim: --fresh needs --state FILE\n"},
      {"--long-texts huge", "vorn-sim: --long-texts needs little or very, not \"huge\"\n"},
      {"--bogus", "vorn-sim: unknown argument --bogus\n"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.args);
    const auto run = sim(c.args);
    EXPECT_EQ(run.status, 2);
    // stderr has to begin with the message; more text may follow it.
    EXPECT_EQ(run.err.rfind(c.error, 0), 0u) << run.err;
  }
}

}  // namespace
}  // namespace vorn::test
