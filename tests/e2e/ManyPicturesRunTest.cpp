// An offer whose server sends every picture at 15 MB (its originals for the thumbnails too, as a
// careless or hostile server does): the whole vorn run, its detail and picture browser through,
// stays within the memory a phone leaves an app, and the picture on the screen shows.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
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

class ManyPicturesRunTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    auto base = marketplace.start(0);
    ASSERT_TRUE(base) << marketplace.lastError();
    base_ = *base;
    // The runs' sanitizer keeps no freed block back, so that a run holds what the app holds.
    const char* options = std::getenv("ASAN_OPTIONS");
    if (options) asanOptions_ = options;
    setenv("ASAN_OPTIONS", (asanOptions_ ? *asanOptions_ + ":" : std::string()).append("quarantine_size_mb=0").c_str(), 1);
  }
  void TearDown() override {
    if (asanOptions_) {
      setenv("ASAN_OPTIONS", asanOptions_->c_str(), 1);
    } else {
      unsetenv("ASAN_OPTIONS");
    }
    AppTest::TearDown();
  }

  // Runs the script on an app home of its own.
  VornRun run(const std::string& name, const std::string& script) {
    const auto folder = home() / name;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "script.vorn") << script;
    return runVornScript(folder / "script.vorn", folder, base_, marketplace.certificateAuthorities(), folder);
  }

  sim::Marketplace marketplace;
  std::string base_;
  std::optional<std::string> asanOptions_;
};

TEST_F(ManyPicturesRunTest, TwentyPicturesOf15MegabytesKeepTheRunWithinWhatAPhoneAllows) {
  const std::string script = "include " + std::string(VORN_SCRIPTS) + "/scripts/include/first-run.vorn\n" +
                             "open \"bVorn://GoodDetail?id=YX26010024&ServiceType=1\"\n" +
                             "tap Row[0,0]/equipmentImage\nshow\nswipe scrollView left\nswipe scrollView left\nshow\n";
  // The same road over the offer's ordinary pictures: what the app takes without large ones.
  const VornRun ordinary = run("ordinary", script);
  ASSERT_TRUE(ordinary.exited) << ordinary.err;
  ASSERT_EQ(ordinary.exitStatus, 0) << ordinary.err;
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
  const VornRun measured = run("large", script + "shot " + shot.string() + "\n");
  ASSERT_TRUE(measured.exited) << measured.err;
  EXPECT_EQ(measured.exitStatus, 0) << measured.err;
  EXPECT_GT(measured.maxResidentKb, 0);
  if (!kSanitized) {
    EXPECT_LT(measured.maxResidentKb, kPhoneAllowsKb) << "the run took " << measured.maxResidentKb / 1024 << " MB";
  }
  EXPECT_LT(measured.maxResidentKb - ordinary.maxResidentKb, kPhoneAllowsKb - kAppAloneKb)
      << "the pictures added " << (measured.maxResidentKb - ordinary.maxResidentKb) / 1024 << " MB";
  const auto shown = screens(measured.out);
  ASSERT_EQ(shown.size(), 2u) << measured.out;
  EXPECT_TRUE(has(shown[0], "Label countLabel \"    of 20\"")) << shown[0];
  // The page on the screen shows its picture, the first and the third alike.
  EXPECT_TRUE(has(shown[0], "ImageView imageView image \"/images/large-1.png\" url \"/images/large-1.png\"\n")) << shown[0];
  EXPECT_TRUE(has(shown[1], "ImageView imageView image \"/images/large-3.png\" url \"/images/large-3.png\"\n")) << shown[1];
  EXPECT_TRUE(std::filesystem::exists(shot));
}

}  // namespace
}  // namespace vorn::test
