// A run killed in the middle of writing a file leaves the write's temporary beside the file; the
// next start removes it and keeps the file, and leaves alone what is not such a temporary.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ShellTest.h"
#include "platform/core/Home.h"
#include "platform/core/Keychain.h"
#include "platform/ui/RemoteImage.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

class LeftoverWritesTest : public ShellTest {};

TEST_F(LeftoverWritesTest, TheTemporariesOfAKilledRunAreRemovedAtTheNextStart) {
  launch();
  relaunchPlatform();
  fs::path preferences;
  for (const auto& entry : fs::directory_iterator(platform::Home::preferences()))
    if (entry.path().extension() == ".plist") preferences = entry.path();
  ASSERT_FALSE(preferences.empty()) << "the first start kept its settings";
  const fs::path picture = ui::RemoteImages::cachePath("http://127.0.0.1/images/poster.png");
  ASSERT_TRUE(platform::writeFileAtomically(picture, "PNG"));
  // A process that is gone, as a write names its temporary: the file's name, ".tmp", the
  // process's id and the write's number.
  const std::string killed = std::to_string(::getpid() == 4242 ? 4243 : 4242);
  const fs::path files[] = {platform::Keychain::storePath(), preferences, picture};
  for (const auto& file : files) {
    fs::path temporary = file;
    temporary += ".tmp" + killed + "-3";
    ASSERT_TRUE(platform::writeFileAtomically(temporary, "half a write"));
  }
  // The device key's maker writes the key whole beside it before it links it in place.
  fs::path key = platform::Keychain::keyPath();
  key += ".new-" + killed;
  ASSERT_TRUE(platform::writeFileAtomically(key, std::string(32, 'k')));

  launch();
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    fs::path temporary = file;
    temporary += ".tmp" + killed + "-3";
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_TRUE(fs::exists(file)) << "the file itself stays";
  }
  EXPECT_FALSE(fs::exists(key));
  EXPECT_FALSE(platform::Keychain::get("Device_UUID").empty()) << "the keychain still opens";
}

// A folder of the app's that is a link to one elsewhere (the chat's pictures, say) is not walked:
// what lies there is not the app's, however much it looks like its leftovers.
TEST_F(LeftoverWritesTest, NothingOutsideTheHomeGoesThroughALinkedFolder) {
  // The app's home a folder of the test's, beside one that is not the app's.
  platform::Home::setRoot(home() / "app");
  const fs::path elsewhere = home() / "elsewhere";
  const fs::path outside[] = {elsewhere / "photos" / "holiday.tmp4242-1", elsewhere / "photos" / "a.tmp1-2"};
  for (const auto& file : outside) ASSERT_TRUE(platform::writeFileAtomically(file, "the user's"));
  const fs::path pictures = platform::Home::caches() / "IMFiles";
  fs::create_directory_symlink(elsewhere / "photos", pictures);

  launch();
  for (const auto& file : outside) EXPECT_TRUE(fs::exists(file)) << file;
  EXPECT_TRUE(fs::is_symlink(pictures)) << "the link itself stays";
}

// Process ids are reused: a killed run of a process with this run's id left temporaries that
// nothing of this run is writing (it writes nothing before the cleanup): they go. What the user
// keeps under the home, named like a temporary but not one of the app's writes, stays.
TEST_F(LeftoverWritesTest, LeftoversOfThisProcessIdGoAndTheUsersFilesStay) {
  const std::string self = std::to_string(::getpid());
  std::vector<fs::path> leftovers;
  for (int n = 0; n < 64; ++n) {
    fs::path temporary = platform::Keychain::storePath();
    temporary += ".tmp" + self + "-" + std::to_string(n);
    leftovers.push_back(temporary);
  }
  fs::path settings = platform::Home::documents() / "NewsItemsAllData.plist";
  settings += ".tmp" + self + "-1";
  leftovers.push_back(settings);
  const fs::path users[] = {platform::Home::documents() / "report.tmp2024-05",
                            platform::Home::documents() / "Reports" / "NewsItemsAllData.plist.tmp4242-1",
                            platform::Home::rootPath() / "Downloads" / "report.tmp2024-05",
                            platform::Home::library() / "Keychain" / "notes.txt.tmp4242-1"};
  for (const auto& file : leftovers) ASSERT_TRUE(platform::writeFileAtomically(file, "half a write"));
  for (const auto& file : users) ASSERT_TRUE(platform::writeFileAtomically(file, "the user's"));

  launch();
  for (const auto& file : leftovers) EXPECT_FALSE(fs::exists(file)) << file;
  for (const auto& file : users) EXPECT_TRUE(fs::exists(file)) << file;
  relaunchPlatform();
  EXPECT_FALSE(platform::Keychain::get("Device_UUID").empty()) << "the keychain still opens";
}

}  // namespace
}  // namespace vorn::test
