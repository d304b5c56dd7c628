// Every example script, run the way a newcomer runs it: plain `vorn --script FILE` (its own local
// marketplace, a new home folder), from a folder that is not the scripts' own, in two time zones.
// What its `show`s printed, with vorn's notes where they fell among them (read as a terminal shows
// both streams), must be what is checked in beside the scripts (scripts/expected/), byte for byte:
// the same in both zones and on every run.
//
// After a change that rightly changes what a script shows, write the expectations anew with
//   VORN_UPDATE_EXPECTATIONS=1 build/tests/e2e/test_e2e --gtest_filter='*ExampleScriptsTest*'
// and read the difference before checking it in.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ExampleScripts.h"
#include "ScreenText.h"
#include "VornProgram.h"
#include "support/AppTest.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStart = "2026-01-15 10:00:00";
const char* const kZones[] = {"Asia/Shanghai", "America/New_York"};

struct Example {
  std::string script;
  std::string zone;
};

// Whether every loopback address printed is one of the app's settings (the news site and web pages
// at a fixed port): the marketplace's own, on the port it drew, show relative to it.
bool onlyFixedHosts(const std::string& out) {
  for (std::size_t at = out.find("127.0.0.1"); at != std::string::npos; at = out.find("127.0.0.1", at + 1))
    if (out.compare(at, 16, "127.0.0.1:18080/") != 0) return false;
  return true;
}

// For the test's listing: which script in which zone.
void PrintTo(const Example& example, std::ostream* out) { *out << example.script << " in " << example.zone; }

std::string nameOf(const ::testing::TestParamInfo<Example>& info) {
  std::string name = fs::path(info.param.script).stem().string() + "_" + info.param.zone;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

std::vector<Example> examples() {
  std::vector<Example> all;
  for (const auto& script : exampleScripts())
    for (const char* zone : kZones) all.push_back({script, zone});
  return all;
}

class ExampleScriptsTest : public AppTest, public ::testing::WithParamInterface<Example> {
 protected:
  // `vorn --home HOME --now kStart --script SCRIPT` in a folder of its own, in the zone.
  VornRun runExample(const Example& example) {
    const auto folder = home() / "elsewhere";
    fs::create_directories(folder);
    return runInFolder(folder,
                       "TZ=" + shellQuoted(example.zone) + " " + std::string(VORN_BINARY) + " --home " +
                           shellQuoted((home() / "app").string()) + " --now " + shellQuoted(kStart) + " --script " +
                           shellQuoted((scriptsFolder() / example.script).string()),
                       home(), "run", Streams::Merged);
  }
};

TEST_P(ExampleScriptsTest, RunsGreenWithPlainVornAndShowsWhatIsCheckedIn) {
  const Example& example = GetParam();
  const VornRun run = runExample(example);
  ASSERT_TRUE(run.exited);
  ASSERT_EQ(run.exitStatus, 0) << run.out;
  // An error, or a note the road does not make, shows among the screens and differs from them.
  const std::string& shown = run.out;
  EXPECT_FALSE(screens(shown).empty()) << "an example shows what it did";
  EXPECT_TRUE(onlyFixedHosts(shown)) << "addresses show relative to the marketplace, whatever its port";

  const fs::path expected = expectationOf(example.script);
  if (std::getenv("VORN_UPDATE_EXPECTATIONS") && example.zone == kZones[0]) {
    fs::create_directories(expected.parent_path());
    std::ofstream(expected, std::ios::binary) << shown;
  }
  ASSERT_TRUE(fs::exists(expected)) << expected << " is missing (VORN_UPDATE_EXPECTATIONS=1 writes it)";
  EXPECT_EQ(shown, slurp(expected)) << "in " << example.zone << ", against " << expected;
}

INSTANTIATE_TEST_SUITE_P(EachScript, ExampleScriptsTest, ::testing::ValuesIn(examples()), nameOf);

TEST(ExampleScriptsFolder, EveryExpectationBelongsToAScriptOfTheFolder) {
  const auto scripts = exampleScripts();
  ASSERT_GE(scripts.size(), 20u);
  for (const auto& entry : fs::directory_iterator(scriptsFolder() / "expected")) {
    const std::string script = entry.path().stem().string() + ".vorn";
    EXPECT_NE(std::find(scripts.begin(), scripts.end(), script), scripts.end()) << entry.path() << " has no script";
  }
}

// The README's table of example scripts names every script of the folder, and only those.
TEST(ExampleScriptsFolder, TheReadmeTableListsEveryScript) {
  const std::string readme = slurp(fs::path(VORN_SCRIPTS) / ".." / ".." / "README.md");
  const auto part = readme.find("\n## Scripts\n");
  ASSERT_NE(part, std::string::npos);
  const std::string scriptsPart = readme.substr(part, readme.find("\n## ", part + 1) - part);
  std::vector<std::string> listed;
  std::istringstream lines(scriptsPart);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("| `", 0) != 0) continue;
    const std::string first = line.substr(0, line.find(" | ", 1));
    for (auto at = first.find('`'); at != std::string::npos; at = first.find('`', first.find('`', at + 1) + 1)) {
      const auto end = first.find('`', at + 1);
      if (end == std::string::npos) break;
      listed.push_back(first.substr(at + 1, end - at - 1));
    }
  }
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, exampleScripts());
}

}  // namespace
}  // namespace vorn::test
