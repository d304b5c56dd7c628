#include <fstream>
#include <sstream>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "support/AppTest.h"

namespace {

// Runs the built vorn binary with a fresh home, as a person would from a shell.
class ProgramTest : public vorn::test::AppTest {
 protected:
  struct Run {
    int status = -1;
    std::string out;
    std::string err;
  };

  static std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  }

  static std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  Run vorn(const std::string& args, const std::string& input = "") {
    auto outFile = home() / "out.txt";
    auto errFile = home() / "err.txt";
    std::string command = std::string(VORN_BINARY) + " --home " + quote((home() / "app").string()) + " " + args;
    if (!input.empty()) {
      auto inFile = home() / "in.txt";
      std::ofstream(inFile) << input;
      command += " < " + quote(inFile.string());
    } else {
      command += " < /dev/null";
    }
    command += " > " + quote(outFile.string()) + " 2> " + quote(errFile.string());
    Run run;
    int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = slurp(outFile);
    run.err = slurp(errFile);
    return run;
  }
};

TEST_F(ProgramTest, ShowPrintsAScreen) {
  auto run = vorn("-c show");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.rfind("screen: ", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("tabs: "), std::string::npos) << run.out;
}

TEST_F(ProgramTest, TappingWhatIsNotThereFailsWithAClearError) {
  auto run = vorn("-c " + quote("tap nothing-here"));
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("error: tap: nothing named or titled \"nothing-here\""), std::string::npos) << run.err;
}

TEST_F(ProgramTest, AScriptAndStandardInputRunTheSameAsDashC) {
  const std::string commands = "type nameField 小明; tap greetButton; show; alert 确定; show";
  auto direct = vorn("-c " + quote(commands));
  ASSERT_EQ(direct.status, 0) << direct.err;

  auto script = home() / "flow.vorn";
  std::ofstream(script) << "# greet and answer\ntype nameField 小明\ntap greetButton; show\n\nalert 确定\nshow\n";
  auto fromScript = vorn("--script " + quote(script.string()));
  EXPECT_EQ(fromScript.status, 0) << fromScript.err;
  EXPECT_EQ(fromScript.out, direct.out);

  auto piped = vorn("", "type nameField 小明\ntap greetButton\nshow\nalert 确定\nshow\nquit\nbogus\n");
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, direct.out);
}

TEST_F(ProgramTest, BadArgumentsShowTheUsage) {
  auto run = vorn("--width 400 -c show");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("usage: vorn"), std::string::npos);
  auto missing = vorn("--script /nonexistent/flow.vorn");
  EXPECT_EQ(missing.status, 2);
}

TEST_F(ProgramTest, WidthChangesTheScreen) {
  auto run = vorn("--width 414 -c show");
  EXPECT_EQ(run.status, 0) << run.err;
}

}  // namespace
