/*
 * Checks where the app gets its settings and facts about the host: the resources folder with its
 * Info.plist, strings tables and deploy.json, then the device and its network interfaces. Tests
 * that need other contents write files to a folder under home() and point
 * Bundle::setResourcesPath() at it before they read. That path, the deploy overrides, the device
 * values and the injected interfaces are shared by the whole process until platform::resetAll()
 * restores them.
 */
#include "platform/core/Bundle.h"

#include <nlohmann/json.hpp>

#include "platform/core/DeploySettings.h"
#include "platform/core/Device.h"
#include "platform/core/Home.h"
#include "platform/core/NetworkInterfaces.h"
#include "platform/core/Reset.h"
#include "support/AppTest.h"

namespace {

using platform::Bundle;
using platform::DeploySettings;
using platform::Device;

class BundleTest : public vorn::test::AppTest {};

TEST_F(BundleTest, MainBundleIsTheResourcesFolderWithItsInfoList) {
  auto b = Bundle::main();
  EXPECT_EQ(b->bundlePath(), std::filesystem::path(VORN_RESOURCES_DIR));
  EXPECT_EQ(b->shortVersionString(), "3.2.0");
  EXPECT_EQ(b->bundleIdentifier(), "com.vorn.buyer");
  // Only has to be present, so the build number can change without touching this test, unlike the
  // version above.
  EXPECT_FALSE(b->bundleVersion().empty());
  EXPECT_FALSE(b->objectForInfoDictionaryKey("CFBundleDisplayName").stringValue().empty());
  EXPECT_EQ(b->pathForResource("deploy", "json"), std::filesystem::path(VORN_RESOURCES_DIR) / "deploy.json");
  EXPECT_EQ(b->pathForResource("Info", "plist"), std::filesystem::path(VORN_RESOURCES_DIR) / "Info.plist");
  EXPECT_EQ(b->pathForResource("NoSuchThing", "plist"), std::nullopt);
  // An empty name gives nullopt too, not the resources folder itself.
  EXPECT_EQ(b->pathForResource("", ""), std::nullopt);
}

TEST_F(BundleTest, AMovedBundleIsReadFromItsNewPlaceUntilReset) {
  const auto dir = home() / "bundle";
  // This list holds the version alone. The identifier asked for below must come back empty and not
  // be filled in from the bundle used before.
  ASSERT_TRUE(platform::writeFileAtomically(dir / "Info.plist", R"(<?xml version="1.0"?><plist version="1.0"><dict>
    <key>CFBundleShortVersionString</key><string>9.9.9</string></dict></plist>)"));
  ASSERT_TRUE(platform::writeFileAtomically(dir / "note.txt", "hello"));
  Bundle::setResourcesPath(dir);
  EXPECT_EQ(Bundle::main()->shortVersionString(), "9.9.9");
  EXPECT_EQ(Bundle::main()->contentsOfResource("note", "txt"), "hello");
  EXPECT_EQ(Bundle::main()->bundleIdentifier(), "");

  platform::resetAll();
  EXPECT_EQ(Bundle::main()->shortVersionString(), "3.2.0");
}

TEST_F(BundleTest, StringsTablesInTextAndPropertyListForm) {
  const auto dir = home() / "bundle";
  // A raw string keeps the backslashes, so the table's own parser has to turn \", \n and \U4E2D
  // into characters. The broken entry stands last, as its open string would run on into whatever
  // followed.
  ASSERT_TRUE(platform::writeFileAtomically(dir / "LocalStrings.strings", R"(/* relative times */
"NSDateCategory.text1" = "刚刚";
// minutes
"NSDateCategory.text2" = "%.0f分钟前";
"quote" = "say \"hi\"\n";
"escaped" = "\U4E2D";
bare = word;
"broken" = "no end)"));
  // Same extension as the table above but XML inside, so the form has to be told from the
  // contents.
  ASSERT_TRUE(platform::writeFileAtomically(dir / "Localizable.strings", R"(<?xml version="1.0"?>
<plist version="1.0"><dict><key>hello</key><string>你好</string></dict></plist>)"));
  Bundle::setResourcesPath(dir);
  auto b = Bundle::main();
  EXPECT_EQ(b->localizedString("NSDateCategory.text1", "", "LocalStrings"), "刚刚");
  EXPECT_EQ(b->localizedString("NSDateCategory.text2", "", "LocalStrings"), "%.0f分钟前");
  EXPECT_EQ(b->localizedString("quote", "", "LocalStrings"), "say \"hi\"\n");
  EXPECT_EQ(b->localizedString("escaped", "", "LocalStrings"), "中");
  EXPECT_EQ(b->localizedString("bare", "", "LocalStrings"), "word");
  EXPECT_EQ(b->localizedString("broken", "", "LocalStrings"), "broken");  // unterminated: not read
  // A key that is not found gives the fallback, or the key itself when the fallback is empty, as
  // "broken" above and "hello" in a missing table show.
  EXPECT_EQ(b->localizedString("missing", "fallback", "LocalStrings"), "fallback");
  // Without a table name the lookup goes to Localizable.
  EXPECT_EQ(b->localizedString("hello"), "你好");
  EXPECT_EQ(b->localizedString("hello", "", "NoSuchTable"), "hello");
}

TEST_F(BundleTest, DeploySettingsReadByPathAndOverriddenPerTest) {
  auto s = DeploySettings::shared();
  ASSERT_TRUE(s->loaded());
  // rfind from position 0 can match only at the very start, so a result of 0 means the id begins
  // with "wx".
  EXPECT_EQ(s->string("outside.weChatAppId").rfind("wx", 0), 0u);
  EXPECT_EQ(s->string("server.restPath"), "rest.do");
  EXPECT_EQ(s->string("signingKey").size(), 18u);
  EXPECT_EQ(s->string("no.such.path"), "");
  // A path that goes on below a plain string finds nothing; it does not fall back to the string it
  // passed.
  EXPECT_EQ(s->string("server.restPath.deeper"), "");
  EXPECT_TRUE(s->value("server").isObject());
  EXPECT_FALSE(s->contains("nothing"));

  // An override covers only its own path: server.restPath, in the same object, still comes from
  // the file.
  s->setOverride("server.baseAddress", "http://127.0.0.1:9/openapi/");
  s->setOverride("signingKey", "another-key-123456");
  EXPECT_EQ(DeploySettings::shared()->string("server.baseAddress"), "http://127.0.0.1:9/openapi/");
  EXPECT_EQ(DeploySettings::shared()->string("signingKey"), "another-key-123456");
  EXPECT_EQ(s->string("server.restPath"), "rest.do");  // the rest is untouched
  s->removeOverride("signingKey");
  EXPECT_EQ(s->string("signingKey").size(), 18u);

  platform::resetAll();
  EXPECT_NE(DeploySettings::shared()->string("server.baseAddress"), "http://127.0.0.1:9/openapi/");
}

TEST_F(BundleTest, AMissingOrBrokenDeployFileGivesEmptyValues) {
  const auto dir = home() / "bundle";
  // The file is there but does not parse: loaded() turns false and lookups give "" instead of
  // throwing.
  ASSERT_TRUE(platform::writeFileAtomically(dir / "deploy.json", "{ not json"));
  Bundle::setResourcesPath(dir);
  auto s = DeploySettings::shared();
  EXPECT_FALSE(s->loaded());
  EXPECT_EQ(s->string("signingKey"), "");
}

TEST_F(BundleTest, DeviceReadsTheHostAndTakesThePhoneWidths) {
  auto d = Device::current();
  EXPECT_EQ(d->userInterfaceIdiom(), Device::kIdiomPhone);
  EXPECT_FALSE(d->name().empty());
  EXPECT_FALSE(d->machine().empty());
  EXPECT_EQ(d->model(), "iPhone");
  EXPECT_EQ(d->screenWidth(), 375);
  EXPECT_EQ(d->screenHeight(), 667);
  EXPECT_EQ(d->screenScale(), 2);
  // stod throws on text that does not start with a number, so this checks the form of the version
  // as well.
  EXPECT_GE(std::stod(d->systemVersion()), 0.0);

  struct Case {
    double width, height, scale;
  };
  // The width alone picks the height and scale. 375 comes last so that the refused width below has
  // a known value to leave in place.
  for (const Case& c : {Case{320, 568, 2}, Case{414, 736, 3}, Case{375, 667, 2}}) {
    ASSERT_TRUE(d->setScreenWidth(c.width));
    EXPECT_EQ(d->screenHeight(), c.height);
    EXPECT_EQ(d->screenScale(), c.scale);
  }
  // 400 is none of the phone widths: the setter returns false and changes nothing.
  EXPECT_FALSE(d->setScreenWidth(400));
  EXPECT_EQ(d->screenWidth(), 375);

  d->setUserInterfaceIdiom(Device::kIdiomPad);
  EXPECT_EQ(d->model(), "iPad");
  // Moves away from 375 so that finding it again after the reset proves something.
  d->setScreenWidth(414);
  platform::resetAll();
  EXPECT_EQ(Device::current()->userInterfaceIdiom(), Device::kIdiomPhone);
  EXPECT_EQ(Device::current()->screenWidth(), 375);
}

TEST_F(BundleTest, InterfaceAddressesAreRealUnlessATestInjectsThem) {
  // What the host reports is unknown, so only the form of each entry is checked; the count is kept
  // for the comparison after the reset.
  const auto real = platform::NetworkInterfaces::list();
  for (const auto& a : real) {
    EXPECT_FALSE(a.name.empty());
    EXPECT_TRUE(a.family == 4 || a.family == 6);
    EXPECT_FALSE(a.address.empty());
  }
  platform::NetworkInterfaces::setListForTesting(std::vector<platform::InterfaceAddress>{
      {"lo", 4, "127.0.0.1", true, true}, {"en0", 4, "192.168.1.20", true, false}});
  // The injected list replaces the host's instead of adding to it.
  ASSERT_EQ(platform::NetworkInterfaces::list().size(), 2u);
  EXPECT_EQ(platform::NetworkInterfaces::list()[1].address, "192.168.1.20");
  platform::resetAll();
  EXPECT_EQ(platform::NetworkInterfaces::list().size(), real.size());
}

}  // namespace
