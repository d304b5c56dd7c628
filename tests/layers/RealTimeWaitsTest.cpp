// Tests wait on the app's clock and its run loop, never on real time: a reply kept in flight by
// a real-time server delay, a sleep, a loop turned for a fixed time or until it gives up, or a
// loop that spins on the real clock passes on a fast machine and fails on a busy or a slow one. A test that needs a reply on its way holds it on the local
// marketplace (Marketplace::holdNext) and releases it when it is ready. The exceptions are listed
// here and nowhere else; one nothing needs any more fails too.

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

struct Wait {
  const char* name;
  std::regex pattern;
};

// What waits on real time.
const std::vector<Wait>& realTimeWaits() {
  static const std::vector<Wait> waits = {
      {"answerNextLate", std::regex(R"(\banswerNextLate\b)")},
      {".delay =", std::regex(R"(\.delay\s*=[^=])")},
      {"sleep_for", std::regex(R"(\bsleep_for\b)")},
      {"sleep_until", std::regex(R"(\bsleep_until\b)")},
      {"usleep", std::regex(R"(\busleep\s*\()")},
      {"nanosleep", std::regex(R"(\bnanosleep\s*\()")},
      {"std::this_thread::sleep", std::regex(R"(this_thread::sleep)")},
      {"a loop turned for a fixed time", std::regex(R"(return\s+false;\s*\}\s*,\s*[0-9])")},
      // A run loop turned until a condition that never holds: it runs out its time-out.
      {"a loop turned until it gives up",
       std::regex(R"(\brun_?[uU]ntil\s*\(\s*\[[^\]]*\]\s*(\(\s*\)\s*)?\{\s*return\s+false\s*;\s*\})")},
      // A loop whose condition reads the real clock spins for as long as real time takes to pass.
      {"a busy loop on the real clock",
       std::regex(R"(\b(while|for)\s*\(.*\b(steady_clock|system_clock|high_resolution_clock)\s*::\s*now\s*\()")},
  };
  return waits;
}

struct WaitException {
  const char* file;  // under tests/
  const char* wait;  // a name of realTimeWaits()
  const char* why;
};

const WaitException kWaitExceptions[] = {
    {"platform/ui/WebViewTest.cpp", ".delay =", "a registered web page's delay runs on the app's clock"},
    {"news/screens/NewsDetailTest.cpp", ".delay =", "a registered web page's delay runs on the app's clock"},
};

struct FoundWait {
  std::string file;  // under tests/
  int line = 0;
  std::string wait;
  std::string text;
};

std::vector<FoundWait> realTimeWaitsUnder(const fs::path& tests) {
  std::vector<FoundWait> found;
  const fs::path self = fs::path(__FILE__).filename();
  for (const auto& entry : fs::recursive_directory_iterator(tests)) {
    const auto extension = entry.path().extension();
    if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
    if (entry.path().filename() == self) continue;  // names the waits it looks for
    std::ifstream in(entry.path());
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
      // A cheap look first: std::regex is slow, and nearly every line has none of these words.
      if (text.find("answerNextLate") == std::string::npos && text.find("delay") == std::string::npos &&
          text.find("sleep") == std::string::npos && text.find("return false") == std::string::npos &&
          text.find("_clock") == std::string::npos) {
        continue;
      }
      // One wait a line: the first pattern that names it.
      for (const auto& wait : realTimeWaits()) {
        if (std::regex_search(text, wait.pattern)) {
          found.push_back({fs::relative(entry.path(), tests).generic_string(), number, wait.name, text});
          break;
        }
      }
    }
  }
  return found;
}

bool waitExcepted(const FoundWait& found, std::set<std::pair<std::string, std::string>>& used) {
  for (const auto& exception : kWaitExceptions) {
    if (found.file == exception.file && found.wait == exception.wait) {
      used.insert({exception.file, exception.wait});
      return true;
    }
  }
  return false;
}

TEST(RealTimeWaits, NoTestWaitsOnRealTime) {
  const fs::path tests = fs::path(VORN_SOURCE_ROOT) / "tests";
  ASSERT_TRUE(fs::is_directory(tests / "support")) << "the tests were not found under " << tests;
  std::set<std::pair<std::string, std::string>> used;
  for (const auto& found : realTimeWaitsUnder(tests)) {
    if (waitExcepted(found, used)) continue;
    ADD_FAILURE() << "tests/" << found.file << ":" << found.line << ": waits on real time (" << found.wait
                  << "); hold the reply with Marketplace::holdNext and wait on the run loop instead:\n"
                  << found.text;
  }
  for (const auto& exception : kWaitExceptions) {
    EXPECT_TRUE(used.count({exception.file, exception.wait}))
        << "the exception for tests/" << exception.file << " (" << exception.wait << ") is needed no more";
  }
}

// The patterns catch what they name and pass what merely resembles it.
TEST(RealTimeWaits, ThePatternsTellWaitsFromLookalikes) {
  const std::pair<const char*, bool> kLines[] = {
      {"  answerNextLate(kSign, 0.3);", true},
      {"  slow.delay = 0.3;", true},
      {"  std::this_thread::sleep_for(std::chrono::milliseconds(300));", true},
      {"  usleep(1000);", true},
      {"  runUntil([] { return false; }, 1.0);", true},
      // a loop turned until its time-out, however the never-holding condition is written
      {"  runUntil([] { return false; });", true},
      {"  EXPECT_FALSE(runUntil([&]() { return false; }));", true},
      {"  platform::RunLoop::main().run_until([] {return false;}, timeout);", true},
      // a loop spinning on the real clock
      {"  while (std::chrono::steady_clock::now() < deadline) runPending();", true},
      {"  } while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(300));", true},
      {"  for (auto end = steady_clock::now() + 1s; steady_clock::now() < end;) {", true},
      {"  while (std::chrono::system_clock::now() < until) {", true},
      {"  EXPECT_EQ(log[1].delay, 1.0);", false},
      {"  if (opened.delay == 0) return;", false},
      {"  ASSERT_TRUE(runUntil([&] { return hold.waiting() == 1; }));", false},
      {"  ASSERT_TRUE(runUntil([&] { return done; }, 2));", false},
      {"  auto hold = holdNext(kSign);", false},
      // the real clock read to measure, or as a guard while waiting for a worker thread
      {"  const auto started = std::chrono::steady_clock::now();", false},
      {"  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));", false},
      {"    if (std::chrono::steady_clock::now() > deadline) return false;", false},
      {"  while (HttpClient::shared()->runningCount() > 0) {", false},
      {"  while (clock().now() < end) clock().advance(1);", false},
  };
  for (const auto& [text, waits] : kLines) {
    bool matched = false;
    for (const auto& wait : realTimeWaits()) matched = matched || std::regex_search(std::string(text), wait.pattern);
    EXPECT_EQ(matched, waits) << text;
  }
}

}  // namespace
