// What the running app leaves in its home folder: after a login, a request and a gesture
// pattern, no secret reads back from any file without the keychain's key; and a home folder an
// earlier build left (its keychain and access pair in the clear, the pattern unhashed) keeps its
// login through the upgrade, with every secret moved where it belongs.
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RunningAppTest.h"
#include "ScreenText.h"
#include "foundation/StringMD5.h"
#include "net/AccessPairStore.h"
#include "net/records/LoginUser.h"
#include "platform/core/Home.h"
#include "platform/core/Json.h"
#include "platform/core/Keychain.h"
#include "platform/core/Log.h"
#include "platform/core/PropertyList.h"
#include "platform/core/UserDefaults.h"
#include "platform/crypto/Crypto.h"
#include "session/NetCenter.h"
#include "store/SettingProfileManager.h"

namespace vorn::test {
namespace {

constexpr const char* kPassword = "Buyer#2026";
constexpr const char* kPattern = "012543678";  // the snake through all nine points

class SecretsAtRestTest : public RunningAppTest {
 protected:
  // Logs buyer01 in through the login screen and sets the gesture pattern.
  void logInAndSetThePattern() {
    run("swipe scrollView left; swipe scrollView left; swipe scrollView left; tab 3; login");
    run("type userName buyer01; type userPwd " + std::string(kPassword) + "; tap loginButton; wait 3");
    run("select tableView 1 0");
    const std::string trace =
        "trace gesturePassWord gestureButton0 gestureButton1 gestureButton2 gestureButton5 gestureButton4 "
        "gestureButton3 gestureButton6 gestureButton7 gestureButton8";
    run(trace + "; wait 1; " + trace + "; wait 2");
  }
  static std::string userId() {
    auto user = NetCenter::defaultCenter()->loginUser();
    return user && user->isLogin ? user->UserID : "";
  }
  static std::string bytesOf(const std::filesystem::path& path) {
    std::string bytes;
    platform::readFile(path, bytes);
    return bytes;
  }
  static unsigned modeOf(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
  }
  // The home folder's files that hold one of the texts, but for the keychain's key.
  std::vector<std::string> filesHolding(const std::vector<std::string>& secrets) const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home())) {
      if (!entry.is_regular_file() || entry.path() == platform::Keychain::keyPath()) continue;
      const std::string bytes = bytesOf(entry.path());
      for (const auto& secret : secrets) {
        if (!secret.empty() && bytes.find(secret) != std::string::npos)
          found.push_back(entry.path().lexically_relative(home()).string() + " holds " + secret);
      }
    }
    return found;
  }
};

TEST_F(SecretsAtRestTest, NoSecretReadsBackFromTheHomeFolderWithoutTheKey) {
  launch();
  logInAndSetThePattern();
  const std::string uid = userId();
  ASSERT_FALSE(uid.empty()) << out.str();
  ASSERT_TRUE(SettingProfileManager::isGesturePassWord(kPattern, uid));
  const std::string token = NetCenter::defaultCenter()->loginUser()->Token;
  const platform::Value pair = AccessPairStore::stored();
  ASSERT_TRUE(pair.isObject());
  const std::vector<std::string> secrets = {kPassword, token, pair["accessTokenKey"].stringValue(),
                                            pair["accessSecretKey"].stringValue(), kPattern};
  quit();

  EXPECT_EQ(filesHolding(secrets), std::vector<std::string>{});
  const auto keychain = platform::Keychain::storePath().parent_path();
  EXPECT_EQ(modeOf(keychain), 0700u);
  EXPECT_EQ(modeOf(platform::Keychain::storePath()), 0600u);
  EXPECT_EQ(modeOf(platform::Keychain::keyPath()), 0600u);

  // With the key, the next start finds the login; without it, nothing of it.
  launch();
  EXPECT_EQ(userId(), uid);
  quit();
  std::filesystem::remove(platform::Keychain::keyPath());
  launch();
  EXPECT_EQ(userId(), "");
  const auto errors = platform::takeLoggedErrors();
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0].rfind("the keychain does not open under its key", 0), 0u) << errors[0];
}

TEST_F(SecretsAtRestTest, AHomeFolderOfAnEarlierBuildKeepsItsLoginAndHidesItsSecrets) {
  launch();
  logInAndSetThePattern();
  const std::string uid = userId();
  ASSERT_FALSE(uid.empty()) << out.str();
  const platform::Value pair = AccessPairStore::stored();
  ASSERT_TRUE(pair.isObject());
  const std::filesystem::path preferences = platform::UserDefaults::standard()->file();
  quit();

  // As the earlier build kept it: the keychain's items in a clear file beside no key, the
  // access pair in the settings file, the pattern as drawn.
  const std::string sealed = bytesOf(platform::Keychain::storePath());
  const auto plain = platform::crypto::unseal(std::string_view(sealed).substr(4),
                                              bytesOf(platform::Keychain::keyPath()), "VKC1");
  ASSERT_TRUE(plain);
  auto items = platform::parseJson(*plain);
  ASSERT_TRUE(items && items->is_object());
  items->erase("tokenKey");
  const std::string gestureItem = "GesturePassWord" + MD5Encryption(uid);
  ASSERT_TRUE(items->contains(gestureItem));
  (*items)[gestureItem] = kPattern;
  const auto clearFile = platform::Keychain::storePath().parent_path() / "keychain.json";
  ASSERT_TRUE(platform::writeFileAtomically(clearFile, platform::jsonText(*items), 0600));
  std::filesystem::remove(platform::Keychain::storePath());
  std::filesystem::remove(platform::Keychain::keyPath());
  platform::Value settings = platform::PropertyList::read(preferences);
  ASSERT_TRUE(settings.isObject());
  settings.mutableJson()["tokenKey"] = pair.json();
  ASSERT_TRUE(platform::PropertyList::write(settings, preferences, true, platform::PropertyList::Format::Binary));
  marketplace->clearRequestLog();

  launch();
  EXPECT_EQ(userId(), uid) << "the login survives the upgrade";
  EXPECT_TRUE(SettingProfileManager::isGesturePassWord(kPattern, uid));
  // The lock opened by the pattern the earlier build kept, then the home tab, which lay under it.
  run("trace GesturePassWord gestureButton0 gestureButton1 gestureButton2 gestureButton5 gestureButton4 gestureButton3 "
      "gestureButton6 gestureButton7 gestureButton8; tab 0; wait 1");
  EXPECT_EQ(AccessPairStore::stored()["accessTokenKey"], pair["accessTokenKey"]) << "the pair moved, still in use";
  std::size_t exchanges = 0, requests = 0;
  for (const auto& record : marketplace->requestLog()) {
    exchanges += record.endpoint == "access.do";
    requests += record.endpoint == "rest.do";
  }
  EXPECT_GT(requests, 0u);
  EXPECT_EQ(exchanges, 0u) << "signed with the pair the earlier build kept";
  quit();

  EXPECT_FALSE(std::filesystem::exists(clearFile));
  EXPECT_TRUE(platform::PropertyList::read(preferences)["tokenKey"].isNil());
  EXPECT_EQ(filesHolding({pair["accessSecretKey"].stringValue(), kPattern}), std::vector<std::string>{});
  EXPECT_TRUE(platform::takeLoggedErrors().empty());
}

}  // namespace
}  // namespace vorn::test
