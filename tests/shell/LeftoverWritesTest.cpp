// A run killed in the middle of writing a file leaves the write's temporary beside the file; the
// next start removes it and keeps the file.
#include <unistd.h>

#include <filesystem>
#include <string>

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

  launch();
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    fs::path temporary = file;
    temporary += ".tmp" + killed + "-3";
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_TRUE(fs::exists(file)) << "the file itself stays";
  }
  EXPECT_FALSE(platform::Keychain::get("Device_UUID").empty()) << "the keychain still opens";
}

}  // namespace
}  // namespace vorn::test
