#include "platform/core/Keychain.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Home.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "support/AppTest.h"

namespace {

using platform::Keychain;

class KeychainTest : public vorn::test::AppTest {
 protected:
  static unsigned modeOf(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 0777;
  }
  static std::string bytesOf(const std::filesystem::path& path) {
    std::string bytes;
    platform::readFile(path, bytes);
    return bytes;
  }
  // Every file of the home folder but the key, with its bytes.
  std::vector<std::pair<std::filesystem::path, std::string>> filesWithoutTheKey() const {
    std::vector<std::pair<std::filesystem::path, std::string>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home())) {
      if (entry.is_regular_file() && entry.path() != Keychain::keyPath())
        files.emplace_back(entry.path(), bytesOf(entry.path()));
    }
    return files;
  }
};

TEST_F(KeychainTest, ItemsPersistSealedInAFolderOnlyTheOwnerReads) {
  EXPECT_EQ(Keychain::get("Device_UUID"), "");
  ASSERT_TRUE(Keychain::save("Device_UUID", "6F9619FF-8B86-D011-B42D-00C04FC964FF"));
  ASSERT_TRUE(Keychain::save("other", "中文"));
  ASSERT_TRUE(Keychain::save("Device_UUID", "0E984725-C51C-4BF4-9960-E1C80E27ABA0"));

  platform::resetAll();
  EXPECT_EQ(Keychain::get("Device_UUID"), "0E984725-C51C-4BF4-9960-E1C80E27ABA0");
  EXPECT_EQ(Keychain::get("other"), "中文");

  const auto folder = Keychain::storePath().parent_path();
  EXPECT_EQ(folder, home() / "Library" / "Keychain");
  EXPECT_EQ(modeOf(folder), 0700u);
  EXPECT_EQ(modeOf(Keychain::storePath()), 0600u);
  EXPECT_EQ(modeOf(Keychain::keyPath()), 0600u);
  EXPECT_EQ(Keychain::keyPath().parent_path(), folder);
  // The items file and the key, nothing else (no temporary file of the atomic write lingers).
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"keychain.key", "keychain.sealed"}));

  // The items file says nothing of what it holds, item names included.
  const std::string sealed = bytesOf(Keychain::storePath());
  for (const char* clear : {"0E984725", "6F9619FF", "中文", "Device_UUID", "other"}) {
    SCOPED_TRACE(clear);
    EXPECT_EQ(sealed.find(clear), std::string::npos);
  }
  // Saved again, the same items are sealed afresh.
  ASSERT_TRUE(Keychain::save("other", "中文"));
  EXPECT_NE(bytesOf(Keychain::storePath()), sealed);
}

// The items are opened once a start and kept: a save writes through to the file at once, and a
// file changed under the app is read again.
TEST_F(KeychainTest, ItemsAreReadOnceAndWrittenThrough) {
  ASSERT_TRUE(Keychain::save("Device_UUID", "6F9619FF"));
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Keychain::get("Device_UUID"), "6F9619FF");
  ASSERT_TRUE(Keychain::save("other", "1"));
  EXPECT_TRUE(Keychain::remove("other"));
  EXPECT_EQ(Keychain::readsFromFiles(), 1u);

  const std::string sealed = bytesOf(Keychain::storePath());
  ASSERT_TRUE(Keychain::save("Device_UUID", "0E984725"));
  EXPECT_NE(bytesOf(Keychain::storePath()), sealed) << "written at once";
  platform::resetAll();
  EXPECT_EQ(Keychain::get("Device_UUID"), "0E984725");
  EXPECT_EQ(Keychain::get("other"), "");
  EXPECT_EQ(Keychain::readsFromFiles(), 1u);

  // Another copy of the items put in place (as a restore would): read again.
  ASSERT_TRUE(platform::writeFileAtomically(Keychain::storePath(), sealed, 0600));
  EXPECT_EQ(Keychain::get("Device_UUID"), "6F9619FF");
  EXPECT_EQ(Keychain::readsFromFiles(), 2u);
}

TEST_F(KeychainTest, WithoutItsKeyTheStoreReadsNothingAndIsSetAside) {
  ASSERT_TRUE(Keychain::save("LocalKey", "k3y-of-the-local-database"));
  for (const auto& [path, bytes] : filesWithoutTheKey()) {
    SCOPED_TRACE(path.string());
    EXPECT_EQ(bytes.find("k3y-of-the-local-database"), std::string::npos);
  }
  const std::string sealed = bytesOf(Keychain::storePath());

  struct Case {
    const char* what;
    std::function<void()> spoil;
  };
  const Case cases[] = {
      {"the key is gone", [] { std::filesystem::remove(Keychain::keyPath()); }},
      {"another key", [] { ASSERT_TRUE(platform::writeFileAtomically(Keychain::keyPath(), std::string(32, 'k'), 0600)); }},
      {"a byte of the items changed",
       [&] {
         std::string changed = sealed;
         changed[changed.size() / 2] ^= 1;
         ASSERT_TRUE(platform::writeFileAtomically(Keychain::storePath(), changed, 0600));
       }},
      {"not a sealed file", [] { ASSERT_TRUE(platform::writeFileAtomically(Keychain::storePath(), "not json", 0600)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string key = bytesOf(Keychain::keyPath());
    ASSERT_TRUE(platform::writeFileAtomically(Keychain::storePath(), sealed, 0600));
    c.spoil();
    EXPECT_EQ(Keychain::get("LocalKey"), "");
    const auto errors = platform::takeLoggedErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("the keychain does not open under its key: set aside as keychain.sealed.unreadable-", 0), 0u)
        << errors[0];
    EXPECT_FALSE(std::filesystem::exists(Keychain::storePath()));
    // The store starts again; what it held is kept aside, never written over.
    EXPECT_TRUE(Keychain::save("LocalKey", "new"));
    EXPECT_EQ(Keychain::get("LocalKey"), "new");
    for (const auto& e : std::filesystem::directory_iterator(Keychain::storePath().parent_path())) {
      if (e.path().filename().string().find(".unreadable-") != std::string::npos) std::filesystem::remove(e.path());
    }
    if (!key.empty()) {
      ASSERT_TRUE(platform::writeFileAtomically(Keychain::keyPath(), key, 0600));
    }
  }
}

TEST_F(KeychainTest, ItemsAnEarlierBuildKeptInTheClearAreSealedWhenFirstRead) {
  const auto clear = Keychain::storePath().parent_path() / "keychain.json";
  ASSERT_TRUE(platform::writeFileAtomically(
      clear, platform::jsonText(platform::Json{{"Device_UUID", "6F9619FF"}, {"LocalKey", "k3y"}}), 0600));
  EXPECT_EQ(Keychain::get("LocalKey"), "k3y");
  EXPECT_FALSE(std::filesystem::exists(clear));
  EXPECT_EQ(bytesOf(Keychain::storePath()).find("k3y"), std::string::npos);
  platform::resetAll();
  EXPECT_EQ(Keychain::get("Device_UUID"), "6F9619FF");
  EXPECT_EQ(Keychain::get("LocalKey"), "k3y");

  // A clear file that does not read is kept aside, not deleted.
  std::filesystem::remove(Keychain::storePath());
  ASSERT_TRUE(platform::writeFileAtomically(clear, "{\"Device_UUID\": ", 0600));
  EXPECT_EQ(Keychain::get("Device_UUID"), "");
  ASSERT_EQ(platform::takeLoggedErrors().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(clear));
}

// A key file that holds no key (a crash between creating and writing it leaves it empty) could
// never seal an item: the next save sets it aside, says so, and makes a new key in its place, so
// that saves work again instead of failing at every start.
TEST_F(KeychainTest, AKeyFileThatHoldsNoKeyIsSetAsideAndANewKeyMade) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {{"empty", ""}, {"short", std::string(31, 'k')}, {"long", std::string(33, 'k')}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto folder = Keychain::keyPath().parent_path();
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(platform::createPrivateFolders(folder));
    ASSERT_TRUE(platform::writeFileAtomically(Keychain::keyPath(), c.bytes));

    EXPECT_EQ(Keychain::get("LocalKey"), "");
    ASSERT_TRUE(Keychain::save("LocalKey", "k3y-of-the-local-database"));
    const auto errors = platform::takeLoggedErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("the keychain's key is not a key: set aside as keychain.key.unreadable-", 0), 0u) << errors[0];
    EXPECT_EQ(bytesOf(Keychain::keyPath()).size(), 32u);
    EXPECT_EQ(modeOf(Keychain::keyPath()), 0600u);

    platform::resetAll();  // the next start reads what was saved
    EXPECT_EQ(Keychain::get("LocalKey"), "k3y-of-the-local-database");
    EXPECT_TRUE(platform::takeLoggedErrors().empty());
    // What was there is kept aside as it was; nothing else is left beside the key and the items.
    std::vector<std::string> others;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
      const std::string name = e.path().filename().string();
      if (name == "keychain.key" || name == "keychain.sealed") continue;
      others.push_back(name.substr(0, name.find('-')));
      EXPECT_EQ(bytesOf(e.path()), c.bytes);
    }
    EXPECT_EQ(others, std::vector<std::string>{"keychain.key.unreadable"});
  }
}

// A killed run of a process with this process's id left temporaries of the items file: a save
// passes over their names rather than fail.
TEST_F(KeychainTest, ASaveGoesThroughWhenTemporariesOfThisProcessIdLieBesideTheItems) {
  ASSERT_TRUE(Keychain::save("Device_UUID", "6F9619FF"));
  const std::string self = std::to_string(::getpid());
  for (int n = 0; n < 100; ++n) {
    auto temporary = Keychain::storePath();
    temporary += ".tmp" + self + "-" + std::to_string(n);
    std::ofstream(temporary) << "half a write";
  }
  EXPECT_TRUE(Keychain::save("Device_UUID", "0E984725"));
  platform::resetAll();
  EXPECT_EQ(Keychain::get("Device_UUID"), "0E984725");
}

TEST_F(KeychainTest, AStoreThatCannotBeWrittenSavesNothing) {
  std::filesystem::create_directories(platform::Home::library());
  ASSERT_TRUE(platform::writeFileAtomically(platform::Home::library() / "Keychain", "not a folder"));
  EXPECT_FALSE(Keychain::save("Device_UUID", "x"));
  EXPECT_EQ(Keychain::get("Device_UUID"), "");
  EXPECT_TRUE(Keychain::remove("Device_UUID"));
}

}  // namespace
