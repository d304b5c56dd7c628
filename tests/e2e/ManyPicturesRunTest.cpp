// An offer whose server sends every picture at 15 MB (its originals for the thumbnails too, as a
// careless or hostile server does): the whole vorn run, its detail and picture browser through,
// stays within the memory a phone leaves an app, and the picture on the screen shows.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ScreenText.h"
#include "VornProgram.h"
#include "platform/core/Home.h"
#include "sim/Marketplace.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/DetailMethods.h"
#include "support/AppTest.h"

namespace vorn::test {
namespace {

constexpr long kPhoneAllowsKb = 300 * 1024;
// What the app takes on its own on this road, with the offer's ordinary pictures, is far below this;
// the rest of what a phone allows is what the pictures may add.
constexpr long kAppAloneKb = 64 * 1024;

// A sanitized build holds memory of its own (shadow, freed blocks kept back): there the whole run's
// figure says nothing of the app's, but what the pictures add to it still does.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

struct MeasuredRun {
  VornRun run;
  long maxResidentKb = 0;
};

// Runs the shell command line as runInFolder does, and how much memory it took at most.
MeasuredRun runMeasured(const std::filesystem::path& folder, const std::string& commandLine,
                        const std::filesystem::path& outputs) {
  const auto outFile = outputs / "run.out";
  const auto errFile = outputs / "run.err";
  // The sanitizer keeps no freed block back, so that the run holds what the app holds.
  const std::string command = "cd " + shellQuoted(folder.string()) +
                              " && ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0\" exec " +
                              commandLine + " < /dev/null > " + shellQuoted(outFile.string()) + " 2> " +
                              shellQuoted(errFile.string());
  MeasuredRun measured;
  const pid_t child = fork();
  if (child == 0) {
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child > 0 && wait4(child, &status, 0, &usage) == child) {
    measured.run.exited = WIFEXITED(status);
    measured.run.exitStatus = measured.run.exited ? WEXITSTATUS(status) : -1;
    measured.maxResidentKb = usage.ru_maxrss;
  }
  measured.run.out = slurp(outFile);
  measured.run.err = slurp(errFile);
  return measured;
}

class ManyPicturesRunTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    auto base = marketplace.start(0);
    ASSERT_TRUE(base) << marketplace.lastError();
    base_ = *base;
  }

  // Runs the script on an app home of its own and measures it.
  MeasuredRun run(const std::string& name, const std::string& script) {
    const auto folder = home() / name;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "script.vorn") << script;
    return runMeasured(folder,
                       std::string(VORN_BINARY) + " --home " + shellQuoted((folder / "app").string()) + " --server " +
                           shellQuoted(base_) + " --ca " + shellQuoted(marketplace.certificateAuthorities().string()) +
                           " --script " + shellQuoted((folder / "script.vorn").string()),
                       folder);
  }

  sim::Marketplace marketplace;
  std::string base_;
};

TEST_F(ManyPicturesRunTest, TwentyPicturesOf15MegabytesKeepTheRunWithinWhatAPhoneAllows) {
  const std::string script = "include " + std::string(VORN_SCRIPTS) + "/scripts/include/first-run.vorn\n" +
                             "open \"bVorn://GoodDetail?id=YX26010024&ServiceType=1\"\n" +
                             "tap Row[0,0]/equipmentImage\nshow\nswipe scrollView left\nswipe scrollView left\nshow\n";
  // The same road over the offer's ordinary pictures: what the app takes without large ones.
  const MeasuredRun ordinary = run("ordinary", script);
  ASSERT_TRUE(ordinary.run.exited) << ordinary.run.err;
  ASSERT_EQ(ordinary.run.exitStatus, 0) << ordinary.run.err;
  if (!kSanitized) {
    EXPECT_LT(ordinary.maxResidentKb, kAppAloneKb) << "the app alone took " << ordinary.maxResidentKb / 1024 << " MB";
  }

  // A real picture the decoder reads, followed by what makes it 15 MB.
  std::string bytes;
  ASSERT_TRUE(platform::readFile(std::string(VORN_SIM_DATA) + "/images/offer-1.png", bytes));
  bytes.resize(std::size_t{15} << 20, '\0');
  const auto picture = std::make_shared<const std::string>(std::move(bytes));
  std::vector<std::string> names;
  for (int i = 1; i <= 20; ++i) {
    names.push_back("large-" + std::to_string(i));
    marketplace.servePicture(names.back() + ".png", picture);
    marketplace.servePicture(names.back() + "-small.png", picture);
  }
  marketplace.withState([&](sim::MarketplaceState& state) { sim::detail::setPictures(state, "YX26010024", names); });

  const auto shot = home() / "browser.png";
  const MeasuredRun measured = run("large", script + "shot " + shot.string() + "\n");
  ASSERT_TRUE(measured.run.exited) << measured.run.err;
  EXPECT_EQ(measured.run.exitStatus, 0) << measured.run.err;
  EXPECT_GT(measured.maxResidentKb, 0);
  if (!kSanitized) {
    EXPECT_LT(measured.maxResidentKb, kPhoneAllowsKb) << "the run took " << measured.maxResidentKb / 1024 << " MB";
  }
  EXPECT_LT(measured.maxResidentKb - ordinary.maxResidentKb, kPhoneAllowsKb - kAppAloneKb)
      << "the pictures added " << (measured.maxResidentKb - ordinary.maxResidentKb) / 1024 << " MB";
  const auto shown = screens(measured.run.out);
  ASSERT_EQ(shown.size(), 2u) << measured.run.out;
  EXPECT_TRUE(has(shown[0], "Label countLabel \"    of 20\"")) << shown[0];
  // The page on the screen shows its picture, the first and the third alike.
  EXPECT_TRUE(has(shown[0], "ImageView imageView image \"/images/large-1.png\" url \"/images/large-1.png\"\n")) << shown[0];
  EXPECT_TRUE(has(shown[1], "ImageView imageView image \"/images/large-3.png\" url \"/images/large-3.png\"\n")) << shown[1];
  EXPECT_TRUE(std::filesystem::exists(shot));
}

}  // namespace
}  // namespace vorn::test
