// The roads of the README, run from the README's own text: each `vorn` block as a script of plain
// vorn (a new home, the local marketplace). The worked road must print the README's `text` block
// that follows it, byte for byte, as must any other road a `text` block follows; every road runs
// green.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ExampleScripts.h"
#include "ScreenText.h"
#include "VornProgram.h"
#include "support/AppTest.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kReadmeStart = "2026-01-15 10:00:00";

std::string readme() { return slurp(fs::path(VORN_SCRIPTS) / ".." / ".." / "README.md"); }

// The body of the first fenced block of that kind ("```vorn") after `from` in the text; empty when
// there is none.
std::string fencedBlock(const std::string& text, const std::string& kind, std::size_t from, std::size_t* end = nullptr,
                        std::size_t* start = nullptr) {
  const std::string open = "\n```" + kind + "\n";
  const std::size_t at = text.find(open, from);
  if (at == std::string::npos) return {};
  const std::size_t body = at + open.size();
  const std::size_t close = text.find("\n```\n", body - 1);
  if (close == std::string::npos) return {};
  if (end) *end = close + 4;
  if (start) *start = at;
  return text.substr(body, close + 1 - body);
}

// A road of the README: the heading it stands under, its commands, and what it must print when a
// `text` block follows it (before the next heading or road).
struct Road {
  std::string heading;
  std::string commands;
  std::optional<std::string> prints;
};

std::vector<Road> roads() {
  const std::string text = readme();
  std::vector<Road> found;
  std::size_t at = 0;
  std::size_t start = 0;
  for (std::string body; !(body = fencedBlock(text, "vorn", at, &at, &start)).empty();) {
    Road road;
    road.commands = body;
    const std::size_t heading = text.rfind("\n#", start);
    road.heading = text.substr(heading + 1, text.find('\n', heading + 1) - heading - 1);
    road.heading = road.heading.substr(road.heading.find(' ') + 1);
    std::size_t shownAt = 0;
    const std::string shown = fencedBlock(text, "text", at, nullptr, &shownAt);
    const std::size_t next = std::min(text.find("\n```vorn\n", at), text.find("\n#", at));
    if (!shown.empty() && shownAt < next) road.prints = shown;
    found.push_back(std::move(road));
  }
  return found;
}

// As the README says to run a road: a fresh home in the folder it is run from, the start moment
// the seed is written around. What it prints is read as the README shows it, as a terminal shows
// both streams (vorn's notes where they fell among the screens), unless asked apart.
VornRun runRoad(const fs::path& home, const std::string& commands, Streams streams = Streams::Merged) {
  const auto folder = home / "here";
  fs::create_directories(folder);
  std::ofstream(folder / "road.vorn") << commands;
  return runInFolder(folder, std::string(VORN_BINARY) + " --fresh --now '" + kReadmeStart + "' --script road.vorn", home,
                     "run", streams);
}

// The lines of an output that say a failure.
bool saysAnError(const std::string& output) { return output.rfind("error: ", 0) == 0 || has(output, "\nerror: "); }

class ReadmeRoadTest : public AppTest {};

TEST_F(ReadmeRoadTest, TheWorkedRoadOfTheReadmeRunsAndShowsWhatTheReadmeSays) {
  const auto all = roads();
  auto worked = std::find_if(all.begin(), all.end(), [](const Road& r) { return r.heading.rfind("A worked road", 0) == 0; });
  ASSERT_NE(worked, all.end()) << "the README has its worked road";
  ASSERT_TRUE(worked->prints) << "and what it prints";
  const VornRun run = runRoad(home(), worked->commands);
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.exitStatus, 0) << run.out;
  EXPECT_EQ(run.out, *worked->prints) << "the README's road printed something else";
  EXPECT_TRUE(fs::exists(home() / "here" / "vorn-home")) << "the default home, where the run was started";
}

// The worked road checks its login by what only a logged-in screen shows: with a wrong password
// it stops at that check, not later.
TEST_F(ReadmeRoadTest, TheWorkedRoadStopsAtItsLoginCheckWhenTheLoginFails) {
  const auto all = roads();
  auto worked = std::find_if(all.begin(), all.end(), [](const Road& r) { return r.heading.rfind("A worked road", 0) == 0; });
  ASSERT_NE(worked, all.end());
  std::string commands = worked->commands;
  const std::string password = "type userPwd Buyer#2026\n";
  const auto typed = commands.find(password);
  ASSERT_NE(typed, std::string::npos) << commands;
  commands.replace(typed, password.size(), "type userPwd Wrong#2026\n");
  // The line of the first check after the login.
  const auto check = commands.find("\nexpect", commands.find("tap loginButton\n"));
  ASSERT_NE(check, std::string::npos) << commands;
  const auto line = std::count(commands.begin(), commands.begin() + static_cast<long>(check) + 1, '\n') + 1;
  const VornRun run = runRoad(home(), commands, Streams::Apart);
  EXPECT_EQ(run.exitStatus, 1) << run.err;
  EXPECT_EQ(run.err.rfind("error: road.vorn:" + std::to_string(line) + ": expect: the screen does not show", 0), 0u)
      << run.err;
}

// The category tab's example, as its part of the README writes it, runs on a new home and again
// on the same one, where the chooser's history shows the game's name beside the list.
TEST_F(ReadmeRoadTest, TheCategoryExampleRunsAgainOnTheSameHome) {
  const std::string text = readme();
  const auto part = text.find("**分类 (category)**");
  ASSERT_NE(part, std::string::npos);
  const auto open = text.find("(`tap ", part);
  ASSERT_NE(open, std::string::npos);
  const auto close = text.find('`', open + 2);
  std::string example = text.substr(open + 2, close - open - 2);
  for (auto at = example.find('\n'); at != std::string::npos; at = example.find('\n', at)) example.replace(at, 1, " ");
  const auto folder = home() / "here";
  fs::create_directories(folder);
  const std::string vorn = std::string(VORN_BINARY) + " --now '" + kReadmeStart + "'";
  const std::string guide = "swipe scrollView left; swipe scrollView left; swipe scrollView left; ";
  const std::pair<std::string, std::string> runs[] = {
      {"first", vorn + " --fresh -c " + shellQuoted(guide + "tab 分类; " + example + "; show")},
      {"again", vorn + " -c " + shellQuoted("tab 分类; " + example + "; show")},
  };
  for (const auto& [name, line] : runs) {
    SCOPED_TRACE(name + ": " + example);
    const VornRun run = runInFolder(folder, line, home(), name);
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(has(run.out, "screen: SearchDetailViewController")) << "the server's offers\n" << run.out;
  }
}

class ReadmeRoadsTest : public AppTest, public ::testing::WithParamInterface<Road> {};

void PrintTo(const Road& road, std::ostream* out) { *out << road.heading; }

std::string readmeRoadName(const ::testing::TestParamInfo<Road>& info) {
  std::string name;
  for (char c : info.param.heading) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name + "_" + std::to_string(info.index);
}

std::vector<Road> otherRoads() {
  std::vector<Road> others;
  for (auto& road : roads())
    if (road.heading.rfind("A worked road", 0) != 0) others.push_back(std::move(road));
  return others;
}

TEST_P(ReadmeRoadsTest, RunsAsTheReadmeWritesIt) {
  const Road& road = GetParam();
  const VornRun run = runRoad(home(), road.commands);
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.exitStatus, 0) << run.out;
  EXPECT_FALSE(saysAnError(run.out)) << run.out;
  if (road.prints) {
    EXPECT_EQ(run.out, *road.prints) << "the README's road printed something else";
  }
}

INSTANTIATE_TEST_SUITE_P(EachRoad, ReadmeRoadsTest, ::testing::ValuesIn(otherRoads()), readmeRoadName);

// ---- under the real clock

// What a script (with the scripts it includes) asks: its commands, and the seconds its `wait`s let pass.
struct ScriptMeasure {
  int commands = 0;
  double waited = 0;
};

ScriptMeasure measureOf(const fs::path& script) {
  std::istringstream lines(slurp(script));
  ScriptMeasure measure;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream commands(line);
    for (std::string command; std::getline(commands, command, ';');) {
      std::istringstream words(command);
      std::string word, argument;
      words >> word >> argument;
      if (word.empty()) continue;
      ++measure.commands;
      if (word == "wait") measure.waited += std::stod(argument);
      if (word == "include") {
        const ScriptMeasure included = measureOf(script.parent_path() / argument);
        measure.commands += included.commands;
        measure.waited += included.waited;
      }
    }
  }
  return measure;
}

// The road a run took: the screens it showed (with their bars), the alerts it met, what vorn said
// on the way (an alert that came up, a list swiped) and any error, line by line. What the screens
// hold besides is checked by the road's own `expect`s; a clock's time or a banner's page shows
// where real time has brought it.
std::vector<std::string> roadOf(const std::string& out) {
  std::istringstream lines(out);
  std::vector<std::string> road;
  for (std::string line; std::getline(lines, line);) {
    for (const char* kind : {"screen: ", "nav: ", "alert: ", "sheet: ", "vorn: ", "error: "}) {
      if (line.rfind(kind, 0) == 0) road.push_back(line);
    }
  }
  return road;
}

// A road whose `wait`s add up to more than this is about time itself (a day's sign-in, a minute in
// the background): under the real clock `wait` lets that much real time pass, and the jump clock's
// run checks it.
constexpr double kLongestRealWait = 10;
// The runs are dealt into this many groups of this many lanes, the longest first: a run under
// the real clock waits most of its time (a toast's two seconds, an animation's end), so the lanes
// of a group run side by side, each its runs one after the other (a marketplace starting beside
// many others under the sanitizers may not start in time), and a group keeps well within a test's
// time.
constexpr std::size_t kRealClockGroups = 4;
constexpr std::size_t kRealClockLanes = 2;

class RealClockRoadsTest : public AppTest, public ::testing::WithParamInterface<std::size_t> {};

// Under the real clock each command still returns once the app has settled, its short delays run
// out as time passes: the worked road and the example scripts run green and take the road they
// take under the jump clock.
TEST_P(RealClockRoadsTest, TheWorkedRoadAndTheExampleScriptsRunAsUnderTheJumpClock) {
  struct Run {
    std::string name;
    fs::path script;
    std::vector<std::string> road;  // as the jump clock's run takes it
    int commands = 0;
  };
  std::vector<Run> runs;
  const auto all = roads();
  const auto worked = std::find_if(all.begin(), all.end(), [](const Road& r) { return r.heading.rfind("A worked road", 0) == 0; });
  ASSERT_NE(worked, all.end());
  ASSERT_TRUE(worked->prints);
  std::ofstream(home() / "worked-road.vorn") << worked->commands;
  runs.push_back({"the worked road", home() / "worked-road.vorn", roadOf(*worked->prints),
                  measureOf(home() / "worked-road.vorn").commands});
  for (const auto& script : exampleScripts()) {
    const ScriptMeasure measure = measureOf(scriptsFolder() / script);
    if (measure.waited > kLongestRealWait) continue;
    runs.push_back({script, scriptsFolder() / script, roadOf(slurp(expectationOf(script))), measure.commands});
  }
  ASSERT_GE(runs.size(), 20u);
  std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.commands > b.commands; });
  // This group's lanes, each in a folder of its own.
  std::vector<std::vector<std::size_t>> lanes(kRealClockLanes);
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const std::size_t lane = i % (kRealClockGroups * kRealClockLanes);
    if (lane % kRealClockGroups == GetParam()) lanes[lane / kRealClockGroups].push_back(i);
  }
  std::string line;
  for (const auto& lane : lanes) {
    line += "( ";
    for (const std::size_t i : lane) {
      const fs::path folder = home() / ("run" + std::to_string(i));
      fs::create_directories(folder);
      line += "( cd " + shellQuoted(folder.string()) + " && TZ=Asia/Shanghai " + VORN_BINARY + " --home home --now " +
              shellQuoted(kReadmeStart) + " --clock real --script " + shellQuoted(runs[i].script.string()) +
              " < /dev/null > out 2>&1; echo $? > status ); ";
    }
    line += ") & ";
  }
  ASSERT_EQ(std::system((line + "wait").c_str()), 0);
  for (const auto& lane : lanes) {
    for (const std::size_t i : lane) {
      SCOPED_TRACE(runs[i].name);
      const fs::path folder = home() / ("run" + std::to_string(i));
      // Both streams, as a terminal shows them: vorn's notes among the screens.
      const std::string out = withoutWaitNotes(slurp(folder / "out"));
      if (slurp(folder / "status") != "0\n") {
        ADD_FAILURE() << "vorn ended with " << slurp(folder / "status") << out;
        continue;
      }
      EXPECT_EQ(roadOf(out), runs[i].road) << out;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(InGroups, RealClockRoadsTest, ::testing::Range<std::size_t>(0, kRealClockGroups));

// Each new part of the README that tells a road has one to run.
TEST(ReadmeRoads, ThePartsThatTellARoadHaveOne) {
  std::vector<std::string> headings;
  for (const auto& road : roads()) headings.push_back(road.heading);
  for (const char* part : {"Rows below the fold", "The seeded marketplace", "Pushes", "When you need wait",
                           "The screen at a moment", "Replies on their way"})
    EXPECT_NE(std::find(headings.begin(), headings.end(), part), headings.end()) << part;
}

// The words of a text that start with "--" (the options a synopsis names), in order.
std::vector<std::string> optionsIn(const std::string& text) {
  std::vector<std::string> options;
  for (auto at = text.find("--"); at != std::string::npos; at = text.find("--", at + 2)) {
    auto end = at + 2;
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '-')) ++end;
    options.push_back(text.substr(at, end - at));
    at = end - 2;
  }
  return options;
}

// The README tells every command and option vorn --help lists: its table of commands names each
// command, and its synopsis each option where the usage has it.
TEST(ReadmeCommands, TheTableAndTheSynopsisTellWhatVornHelpLists) {
  const auto home = fs::temp_directory_path() / ("vorn-readme-help-" + std::to_string(::getpid()));
  fs::create_directories(home);
  const auto help = runInFolder(home, std::string(VORN_BINARY) + " --help", home);
  fs::remove_all(home);
  ASSERT_EQ(help.exitStatus, 0) << help.err;
  const std::string text = readme();

  // The commands: the first word of each line of help's list, and of each form in the table's
  // first column.
  std::vector<std::string> listed;
  const auto list = help.out.find("\nCommands (");
  ASSERT_NE(list, std::string::npos) << help.out;
  std::istringstream helpLines(help.out.substr(help.out.find('\n', list + 1) + 1));
  for (std::string line; std::getline(helpLines, line);) {
    if (line.rfind("  ", 0) != 0) break;
    listed.push_back(line.substr(2, line.find(' ', 2) - 2));
  }
  std::vector<std::string> tabled;
  const auto part = text.find("\n## Commands\n");
  ASSERT_NE(part, std::string::npos);
  std::istringstream tableLines(text.substr(part, text.find("\n## ", part + 1) - part));
  for (std::string line; std::getline(tableLines, line);) {
    if (line.rfind("| `", 0) != 0) continue;
    const std::string first = line.substr(0, line.find(" | ", 1));
    for (auto at = first.find('`'); at != std::string::npos;) {
      const auto end = first.find('`', at + 1);
      if (end == std::string::npos) break;
      const std::string form = first.substr(at + 1, end - at - 1);
      if (std::find(tabled.begin(), tabled.end(), form.substr(0, form.find(' '))) == tabled.end())
        tabled.push_back(form.substr(0, form.find(' ')));
      at = first.find('`', end + 1);
    }
  }
  std::sort(listed.begin(), listed.end());
  std::sort(tabled.begin(), tabled.end());
  EXPECT_EQ(tabled, listed) << "the README's table of commands and vorn --help";

  // The synopsis: the options of the usage, in its order, and --ca where it goes.
  const auto usage = help.out.substr(0, help.out.find("\n       vorn --help"));
  const auto synopsis = text.find("\n`vorn [");
  ASSERT_NE(synopsis, std::string::npos);
  const std::string readmeSynopsis = text.substr(synopsis, text.find('`', synopsis + 2) - synopsis);
  EXPECT_EQ(optionsIn(readmeSynopsis), optionsIn(usage)) << readmeSynopsis << "\n" << usage;
  EXPECT_TRUE(has(readmeSynopsis, "[--server URL [--ca FILE]]")) << readmeSynopsis;
}

}  // namespace
}  // namespace vorn::test
