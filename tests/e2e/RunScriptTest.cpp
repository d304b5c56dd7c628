// scripts/run as a newcomer calls it: from a folder of their own, with paths relative to it. It runs
// here on a small tree of its own whose scripts/build only notes that it was called and leaves a
// stand-in vorn that prints where it was started and with what.
#include <chrono>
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
using namespace std::chrono_literals;

class RunScriptTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    tree_ = home() / "tree";
    for (const char* folder : {"scripts", "cmake", "src/ui", "app", "sim", "resources"}) fs::create_directories(tree_ / folder);
    fs::copy_file(fs::path(VORN_SCRIPTS) / ".." / ".." / "scripts" / "run", tree_ / "scripts" / "run");
    write("scripts/build",
          "echo \"$*\" >> builds.log\n"
          "mkdir -p build/app/vorn\n"
          "printf '#!/bin/sh\\necho \"in $(pwd): $*\"\\n' > build/app/vorn/vorn\n"
          "chmod +x build/app/vorn/vorn\n");
    write("scripts/deps", "");
    write("CMakeLists.txt", "");
    write("src/ui/View.cpp", "int view;\n");
    write("src/ui/Old.cpp", "int old;\n");
    caller_ = home() / "my-roads";
    fs::create_directories(caller_);
  }

  void write(const std::string& name, const std::string& text) { std::ofstream(tree_ / name, std::ios::binary) << text; }
  VornRun run(const std::string& args) {
    // Not the build folder the tests run under.
    return runInFolder(caller_, "env -u VORN_SANITIZE -u VORN_BUILD_DIR bash " + shellQuoted((tree_ / "scripts" / "run").string()) + " " + args, home());
  }
  std::string builds() const { return slurp(tree_ / "builds.log"); }
  // The last build as if it had been a minute ago, so that a change made now is newer than it.
  void lastBuildAMinuteAgo() {
    fs::last_write_time(tree_ / "build" / ".run-built", fs::file_time_type::clock::now() - 60s);
  }

  fs::path tree_;
  fs::path caller_;
};

TEST_F(RunScriptTest, ItStartsVornWhereItWasCalledAndBuildsOnlyWhenASourceChanged) {
  const std::string told = "scripts/run: vorn is " + (tree_ / "build" / "app" / "vorn" / "vorn").string() +
                           " (vorn --help lists its arguments and commands)\n";
  const auto first = run("--script road.vorn");
  ASSERT_EQ(first.exitStatus, 0) << first.err;
  EXPECT_EQ(first.err, told) << "its first line says where vorn is, before anything is built";
  EXPECT_EQ(first.out, "in " + caller_.string() + ": --script road.vorn\n") << "relative paths mean the caller's folder";
  EXPECT_EQ(builds(), "vorn\n") << "only vorn is built";

  const auto again = run("-c show");
  ASSERT_EQ(again.exitStatus, 0) << again.err;
  EXPECT_EQ(again.err, told);
  EXPECT_EQ(again.out, "in " + caller_.string() + ": -c show\n");
  EXPECT_EQ(builds(), "vorn\n") << "nothing changed: no build, no package check";

  struct Change {
    const char* what;
    void (*make)(const fs::path& tree);
  };
  const Change changes[] = {
      {"a source file changed", [](const fs::path& tree) { std::ofstream(tree / "src/ui/View.cpp", std::ios::app) << "int more;\n"; }},
      {"a source file removed", [](const fs::path& tree) { fs::remove(tree / "src/ui/Old.cpp"); }},
      {"a file added to the marketplace", [](const fs::path& tree) { std::ofstream(tree / "sim/New.cpp") << "int added;\n"; }},
      {"the build script changed", [](const fs::path& tree) { std::ofstream(tree / "scripts/build", std::ios::app) << "\n"; }},
  };
  std::string expected = "vorn\n";
  for (const auto& change : changes) {
    SCOPED_TRACE(change.what);
    lastBuildAMinuteAgo();
    change.make(tree_);
    expected += "vorn\n";
    const auto rebuilt = run("--version");
    EXPECT_EQ(rebuilt.exitStatus, 0) << rebuilt.err;
    EXPECT_EQ(builds(), expected) << "built once after the change";
    EXPECT_EQ(run("--version").exitStatus, 0);
    EXPECT_EQ(builds(), expected) << "and not again";
  }

  // A program that is not there is built, whatever the stamp says.
  fs::remove(tree_ / "build" / "app" / "vorn" / "vorn");
  EXPECT_EQ(run("--version").exitStatus, 0);
  EXPECT_EQ(builds(), expected + "vorn\n");
}

TEST_F(RunScriptTest, AFailedBuildStartsNothingAndIsTriedAgainNextTime) {
  ASSERT_EQ(run("--version").exitStatus, 0);
  lastBuildAMinuteAgo();
  write("scripts/build", "echo \"$*\" >> builds.log\necho 'error: it does not compile' >&2\nexit 1\n");
  const auto failed = run("--version");
  EXPECT_NE(failed.exitStatus, 0);
  EXPECT_TRUE(has(failed.err, "error: it does not compile")) << failed.err;
  EXPECT_EQ(failed.out, "") << "the vorn of the last build does not start";
  EXPECT_NE(run("--version").exitStatus, 0);
  EXPECT_EQ(builds(), "vorn\nvorn\nvorn\n");
}

}  // namespace
}  // namespace vorn::test
