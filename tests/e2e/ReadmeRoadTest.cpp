// The worked road of the README, run from the README's own text: its `vorn` block as a script of
// plain vorn (a new home, the local marketplace), whose output must be the README's `text` block
// that follows it, byte for byte.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "ScreenText.h"
#include "VornProgram.h"
#include "support/AppTest.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

// The body of the first fenced block of that kind ("```vorn") after `from` in the text; empty when
// there is none.
std::string fencedBlock(const std::string& text, const std::string& kind, std::size_t from, std::size_t* end = nullptr) {
  const std::string open = "\n```" + kind + "\n";
  const std::size_t start = text.find(open, from);
  if (start == std::string::npos) return {};
  const std::size_t body = start + open.size();
  const std::size_t close = text.find("\n```\n", body - 1);
  if (close == std::string::npos) return {};
  if (end) *end = close + 4;
  return text.substr(body, close + 1 - body);
}

class ReadmeRoadTest : public AppTest {};

TEST_F(ReadmeRoadTest, TheWorkedRoadOfTheReadmeRunsAndShowsWhatTheReadmeSays) {
  const std::string readme = slurp(fs::path(VORN_SCRIPTS) / ".." / ".." / "README.md");
  const std::size_t section = readme.find("## A worked road");
  ASSERT_NE(section, std::string::npos) << "the README has its worked road";
  std::size_t after = 0;
  const std::string road = fencedBlock(readme, "vorn", section, &after);
  const std::string shown = fencedBlock(readme, "text", after);
  ASSERT_FALSE(road.empty());
  ASSERT_FALSE(shown.empty());

  const auto folder = home() / "here";
  fs::create_directories(folder);
  std::ofstream(folder / "buy.vorn") << road;
  // As the README says to run it: a fresh home, the start moment the seed is written around.
  const VornRun run =
      runInFolder(folder, std::string(VORN_BINARY) + " --fresh --now '2026-01-15 10:00:00' --script buy.vorn", home());
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, shown) << "the README's road printed something else";
  EXPECT_TRUE(fs::exists(folder / "vorn-home")) << "the default home, where the run was started";
}

}  // namespace
}  // namespace vorn::test
