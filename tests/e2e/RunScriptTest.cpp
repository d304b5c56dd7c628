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

// A checkout copied or moved with its build folder: the folder's cache names the old place, where
// CMake would stop on it and build the old sources. The real scripts/build configures it afresh,
// with the options it had, before vorn starts; a folder configured here is only built.
TEST_F(RunScriptTest, ABuildFolderConfiguredForAnotherCheckoutIsConfiguredAfresh) {
  fs::copy_file(fs::path(VORN_SCRIPTS) / ".." / ".." / "scripts" / "build", tree_ / "scripts" / "build",
                fs::copy_options::overwrite_existing);
  // A cmake that notes how it was called: configuring writes a cache for where it runs, building a
  // stand-in vorn.
  fs::create_directories(home() / "bin");
  const auto cmake = home() / "bin" / "cmake";
  std::ofstream(cmake) << "#!/bin/sh\n"
                          "echo \"$*\" >> cmake.log\n"
                          "if [ \"$1\" = -S ]; then\n"
                          "  mkdir -p build/CMakeFiles\n"
                          "  printf 'CMAKE_HOME_DIRECTORY:INTERNAL=%s\\nCMAKE_CACHEFILE_DIR:INTERNAL=%s\\n' \"$(pwd -P)\" "
                          "\"$(cd build && pwd -P)\" > build/CMakeCache.txt\n"
                          "  touch build/build.ninja\n"
                          "else\n"
                          "  mkdir -p build/app/vorn\n"
                          "  printf '#!/bin/sh\\necho \"the vorn built here\"\\n' > build/app/vorn/vorn\n"
                          "  chmod +x build/app/vorn/vorn\n"
                          "fi\n";
  fs::permissions(cmake, fs::perms::owner_all);
  const auto runWithCmake = [&] {
    return runInFolder(caller_,
                       "env -u VORN_SANITIZE -u VORN_BUILD_DIR -u VORN_BUILD_TYPE -u VORN_CXX -u VORN_FUZZ -u VORN_TEST_BATCH PATH=" +
                           shellQuoted((home() / "bin").string()) + ":\"$PATH\" bash " +
                           shellQuoted((tree_ / "scripts" / "run").string()) + " --version",
                       home());
  };
  // As copied: the program, the stamp and a cache of the old place, nothing newer than the stamp.
  const auto elsewhere = home() / "old-place";
  fs::create_directories(elsewhere / "build");
  fs::create_directories(tree_ / "build" / "app" / "vorn" / "CMakeFiles");
  fs::create_directories(tree_ / "build" / "CMakeFiles");
  write("build/CMakeFiles/stale", "");
  write("build/build.ninja", "");
  write("build/CMakeCache.txt", "CMAKE_HOME_DIRECTORY:INTERNAL=" + elsewhere.string() + "\nCMAKE_CACHEFILE_DIR:INTERNAL=" +
                                    (elsewhere / "build").string() +
                                    "\nVORN_FUZZ:BOOL=ON\nVORN_TEST_BATCH:STRING=4\nVORN_PICTURE_FONT:FILEPATH=/f.ttc\n");
  write("build/app/vorn/vorn", "#!/bin/sh\necho 'the old vorn'\n");
  fs::permissions(tree_ / "build" / "app" / "vorn" / "vorn", fs::perms::owner_all);
  write("build/.run-built", "");
  const auto copied = runWithCmake();
  ASSERT_EQ(copied.exitStatus, 0) << copied.err;
  EXPECT_EQ(copied.out, "the vorn built here\n") << "built here before it started";
  EXPECT_FALSE(has(copied.err, "CMake Error")) << copied.err;
  EXPECT_TRUE(has(copied.err, "scripts/build: build was configured for " + elsewhere.string() +
                                   "; configuring it afresh for " + tree_.string() + "\n"))
      << copied.err;
  const std::string log = slurp(tree_ / "cmake.log");
  EXPECT_EQ(log.rfind("-S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORN_FUZZ=ON -DVORN_TEST_BATCH=4\n--build build ", 0),
            0u)
      << "configured once, with the options it had, then built:\n" << log;
  EXPECT_FALSE(fs::exists(tree_ / "build" / "CMakeFiles" / "stale")) << "what CMake made for the old place is gone";

  // Configured for this place now: only built when a source changes, never configured again.
  fs::remove(tree_ / "cmake.log");
  EXPECT_EQ(runWithCmake().out, "the vorn built here\n");
  EXPECT_FALSE(fs::exists(tree_ / "cmake.log")) << "nothing changed: nothing built";
  lastBuildAMinuteAgo();
  write("src/ui/View.cpp", "int changed;\n");
  EXPECT_EQ(runWithCmake().exitStatus, 0);
  EXPECT_EQ(slurp(tree_ / "cmake.log").rfind("--build build", 0), 0u) << slurp(tree_ / "cmake.log");
}

}  // namespace
}  // namespace vorn::test
