/*
 * Covers the check for a newer app version, from the request to the decision to offer an update.
 * The model sends the bundle's version with its dots removed, keeps the reply's fields as loosely
 * typed values, and compares the latest version with the installed one part by part. Tests set the
 * marketplace's answer before running the check, or call the model's static helpers directly for
 * the rules on versions. Whatever cannot be read as a version counts as no update.
 */
#include <gtest/gtest.h>

#include "ShellTest.h"
#include "foundation/app/NetVersionUpdateModel.h"
#include "platform/core/Bundle.h"
#include "platform/core/Home.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/AppMethods.h"

namespace vorn::test {
namespace {

class VersionCheckTest : public ShellTest {
 protected:
  // Runs the check; true when it succeeded.
  bool check(const std::shared_ptr<NetVersionUpdateModel>& model) {
    // Calls are counted, so the result is true for exactly one success; a failure, a second
    // success or no call in time gives false.
    int successes = 0, failures = 0;
    model->getVerssionInfoSuccess([&] { ++successes; }, [&] { ++failures; });
    EXPECT_TRUE(runUntil([&] { return successes + failures > 0; }));
    return successes == 1;
  }
  // A bundle of that short version in place of the app's.
  void bundleVersion(const std::string& version) {
    const auto dir = home() / "bundle";
    ASSERT_TRUE(platform::writeFileAtomically(
        dir / "Info.plist",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleShortVersionString</key>"
        "<string>" +
            version + "</string></dict></plist>"));
    platform::Bundle::setResourcesPath(dir);
  }
};

TEST_F(VersionCheckTest, SendsTheDeviceKindAndTheVersionWithoutDotsAndReadsTheReply) {
  auto model = NetRestDoBaseModel::create<NetVersionUpdateModel>();
  EXPECT_EQ(NetVersionUpdateModel::getNowVer(), "320");
  // 331 stands for 3.3.1, newer than the 320 that the app itself sends.
  marketplace->withState([](sim::MarketplaceState& state) { sim::app::setLatestVersion(state, 331); });
  ASSERT_TRUE(check(model));
  auto sent = received("zamet.cbo.mobileVersion.get");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(paraInfo(sent[0]), (platform::Json{{"Device", "2"}, {"CurrentVersion", "320"}}));
  EXPECT_EQ(sent[0].version, "1.0");
  EXPECT_EQ(sent[0].parameters.at("fields"), "");
  EXPECT_EQ(model->LatestVersion.intValue(), 331);
  EXPECT_EQ(model->UpdateUrl.stringValue(), "https://apps.vorn.test/cn/app/vorn-buyer/id1040000001");
  // The doubled backslash means the text holds a backslash and the letter n, two characters, not a
  // line break.
  EXPECT_EQ(model->Info.stringValue(), "1.修复已知问题\\n2.优化启动速度");
  EXPECT_EQ(model->IsForce.intValue(), 0);
  EXPECT_TRUE(model->hasNewVersion());
}

TEST_F(VersionCheckTest, TheVersionSentHasEveryDotRemovedWhateverTheDevice) {
  // The parts are joined without padding, so 2.10.0 becomes 2100, just as 21.0.0 would. The text
  // sent is therefore not enough to compare versions by.
  bundleVersion("2.10.0");
  EXPECT_EQ(NetVersionUpdateModel::getNowVer(), "2100");
  EXPECT_EQ(NetVersionUpdateModel::getParaInfo(), (platform::Json{{"Device", "2"}, {"CurrentVersion", "2100"}}));
}

TEST_F(VersionCheckTest, OnlyANewerVersionCountsAsAnUpdate) {
  struct Case {
    platform::Value latest;
    const char* current;
    bool newer;
  };
  // In a whole number the last two digits are minor and patch and the rest is major: 299 is 2.9.9
  // and 1000 is 10.0.0. Dotted texts are compared part by part as numbers, so 3.10.0 is after
  // 3.9.9, and a missing part counts as 0. Null, negative, fractional, array or wordy values are
  // never newer, nor is anything newer than an installed version with a suffix.
  const Case cases[] = {
      {210, "2.0.9", true},   // 2.1.0 after 2.0.9
      {209, "2.0.9", false},  // the same version
      {208, "2.0.9", false},
      {299, "3.0", false},  // 2.9.9 is older than 3.0, though 30 < 299 without the dots
      {300, "2.9.9", true},
      {301, "3.0", true},
      {1000, "9.9.9", true},     // 10.0.0
      {"321", "3.2.0", true},    // a text of digits reads as the number
      {"3.2.1", "3.2.0", true},  // a dotted text by its parts
      {"3.10.0", "3.9.9", true},
      {"3.2", "3.2.0", false},
      {platform::Value(), "3.2.0", false},
      {platform::Value::null(), "3.2.0", false},
      {"new", "3.2.0", false},
      {-400, "3.2.0", false},
      {330.5, "3.2.0", false},
      {platform::Json::array({330}), "3.2.0", false},
      {330, "3.2.0beta", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.latest.description() + " against " + c.current);
    EXPECT_EQ(NetVersionUpdateModel::isNewerVersion(c.latest, c.current), c.newer);
  }
}

TEST_F(VersionCheckTest, TheAlertNamesTheVersionAsMajorMinorPatch) {
  EXPECT_EQ(NetVersionUpdateModel::versionTitle(124), "1.2.4");
  EXPECT_EQ(NetVersionUpdateModel::versionTitle(210), "2.1.0");
  // Only the last two digits are split off, so the major part may have two: 1000 gives 10, 0 and
  // 0.
  EXPECT_EQ(NetVersionUpdateModel::versionTitle(1000), "10.0.0");
  EXPECT_EQ(NetVersionUpdateModel::versionTitle("3.10.1"), "3.10.1");
}

TEST_F(VersionCheckTest, AFailedCheckReportsFailure) {
  sim::Fault fault;
  fault.status = 3;
  marketplace->setFault("zamet.cbo.mobileVersion.get", fault);
  auto model = NetRestDoBaseModel::create<NetVersionUpdateModel>();
  EXPECT_FALSE(check(model));
  // A model that never got a reply has no latest version, and so offers no update.
  EXPECT_FALSE(model->hasNewVersion());
}

TEST_F(VersionCheckTest, AReplyOfTheWrongShapeOffersNoUpdate) {
  answer("zamet.cbo.mobileVersion.get", {{"LatestVersion", {{"major", 9}}}, {"UpdateUrl", nullptr}, {"Info", 5}});
  auto model = NetRestDoBaseModel::create<NetVersionUpdateModel>();
  // The check still succeeds, since the reply itself arrived; it is the comparison that turns down
  // an object as a version.
  ASSERT_TRUE(check(model));
  EXPECT_FALSE(model->hasNewVersion());
}

}  // namespace
}  // namespace vorn::test
