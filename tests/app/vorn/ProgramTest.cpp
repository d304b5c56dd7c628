#include <fstream>
#include <regex>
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

  // Each run starts its own marketplace on a free port, and the pictures it serves are
  // addresses on it: runs compare without the port.
  static std::string withoutPorts(const std::string& out) {
    return std::regex_replace(out, std::regex("127\\.0\\.0\\.1:[0-9]+"), "127.0.0.1:PORT");
  }

  static std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  // Runs vorn in the home folder of that name (the same name: the same device, launched again).
  Run vorn(const std::string& args, const std::string& input = "", const std::string& appHome = "app") {
    auto outFile = home() / "out.txt";
    auto errFile = home() / "err.txt";
    std::string command = std::string(VORN_BINARY) + " --home " + quote((home() / appHome).string()) + " " + args;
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

TEST_F(ProgramTest, ShowPrintsTheTabBarWithItsFourTabsAfterStartUp) {
  auto run = vorn("-c show");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.rfind("screen: IndexStartViewController\n"
                      "nav: title-view(TextField searchBar \"\" placeholder \"搜索商品或关键字\") right: QRItem[image:QRImage]\n",
                      0),
            0u)
      << run.out;
  EXPECT_NE(run.out.find("tabs: [首页]* [分类] [消息] [我的]\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("over: IntroductionViewController View\n"), std::string::npos) << "a first launch";
  EXPECT_EQ(run.err, "");

  auto again = vorn("-c show");
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.out.find("IntroductionViewController"), std::string::npos) << "the same version: no guide";
  EXPECT_NE(again.out.find("tabs: [首页]* [分类] [消息] [我的]\n"), std::string::npos) << again.out;
}

TEST_F(ProgramTest, TappingWhatIsNotThereFailsWithAClearError) {
  auto run = vorn("-c " + quote("tap nothing-here"));
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("error: tap: nothing named or titled \"nothing-here\""), std::string::npos) << run.err;
}

TEST_F(ProgramTest, AScriptAndStandardInputRunTheSameAsDashC) {
  // The guide's three pages swiped away (it lies over the tab bar), then the me tab.
  const std::string commands =
      "swipe scrollView left; swipe scrollView left; show; swipe scrollView left; tab 3; show; tab 0";
  auto direct = vorn("-c " + quote(commands), "", "direct");
  ASSERT_EQ(direct.status, 0) << direct.err;
  // The me tab hides its navigation bar: its header is the first thing under the screen line.
  EXPECT_NE(direct.out.find("screen: MeInfoCenterController\n  Table tableView"), std::string::npos) << direct.out;

  auto script = home() / "flow.vorn";
  std::ofstream(script) << "# through the guide, then the me tab\nswipe scrollView left; swipe scrollView left\nshow\n"
                            "swipe scrollView left; tab 3\n\nshow\ntab 0\n";
  auto fromScript = vorn("--script " + quote(script.string()), "", "script");
  EXPECT_EQ(fromScript.status, 0) << fromScript.err;
  EXPECT_EQ(withoutPorts(fromScript.out), withoutPorts(direct.out));

  auto piped = vorn("",
                    "swipe scrollView left\nswipe scrollView left\nshow\nswipe scrollView left\ntab 3\nshow\ntab 0\nquit\n"
                    "bogus\n",
                    "piped");
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(withoutPorts(piped.out), withoutPorts(direct.out));
}

TEST_F(ProgramTest, BadArgumentsShowTheUsage) {
  auto run = vorn("--width 400 -c show");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, "error: --width must be 320, 375 or 414, not 400\n(vorn --help tells the arguments)\n");
  auto missing = vorn("--script /nonexistent/flow.vorn");
  EXPECT_EQ(missing.status, 2);
}

TEST_F(ProgramTest, WidthChangesTheScreen) {
  auto run = vorn("--width 375 -c show");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("ScrollView scrollView content {1125, 667} paging\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("ImageView image \"introductionBg1-375@3x\""), std::string::npos) << run.out;
}

// The marketplace vorn starts is a program of its own; `wait` still moves its clock with the
// app's: past its midnight the day's sign-in is open again. From an hour before it (both keep the
// host's zone), so that the wait crosses it without a whole day of the app's timers and requests.
TEST_F(ProgramTest, WaitMovesTheClockOfTheMarketplaceItStarted) {
  const std::string commands =
      "swipe scrollView left; swipe scrollView left; swipe scrollView left; login; type userName buyer01; "
      "type userPwd Buyer#2026; tap loginButton; wait 3; tap 签到; tap creditGetButton; wait 2; show; back; "
      "wait 7200; tap 签到; show";
  auto run = vorn("--now " + quote("2026-01-15 23:00:00") + " -c " + quote(commands));
  ASSERT_EQ(run.status, 0) << run.err;
  const auto later = run.out.rfind("screen: SignViewController");
  ASSERT_NE(later, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Button creditGetButton \"已领取\" disabled"), std::string::npos) << "collected\n" << run.out;
  EXPECT_NE(run.out.find("Button creditGetButton \"领集分\"\n", later), std::string::npos) << "a day later\n" << run.out;
}

}  // namespace
