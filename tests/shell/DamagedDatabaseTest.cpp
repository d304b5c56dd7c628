// A start that finds the local database damaged: the login it held comes back when its row still
// reads, and when it does not, the user is told once, with the relogin alert, rather than finding
// themselves logged out without a word.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ShellTest.h"
#include "net/records/LoginUser.h"
#include "platform/core/Home.h"
#include "platform/core/Log.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/AlertView.h"
#include "session/NetCenter.h"
#include "support/DamagedDatabase.h"

namespace vorn::test {
namespace {

class DamagedDatabaseTest : public ShellTest {
 protected:
  // A run in which the user logged in, then the file damaged where `table` starts.
  std::string loggedInThenDamaged(const std::string& table) {
    launch();
    const std::string token = logIn();
    settle();
    relaunchPlatform();
    overwriteFirstPageOf(platform::Home::documents() / "VornDB.db", table);
    return token;
  }
  static std::vector<std::string> alertTitles() {
    std::vector<std::string> titles;
    for (const auto& alert : ui::AlertStack::shown()) titles.push_back(alert->title());
    return titles;
  }
  static std::shared_ptr<LoginUser> user() { return NetCenter::defaultCenter()->loginUser(); }
  static void expectTheDamageLogged(const char* login) {
    const auto logged = platform::takeLoggedErrors();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("VornDB.db is damaged"), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find(login), std::string::npos) << logged[0];
  }
};

TEST_F(DamagedDatabaseTest, ALoginThatNoLongerReadsIsToldOnceWithTheReloginAlert) {
  loggedInThenDamaged("app_userinfo");
  launch();
  expectTheDamageLogged("the login it held could not be read");
  EXPECT_FALSE(user());
  EXPECT_EQ(alertTitles(), std::vector<std::string>{"为保障帐号安全，请重新登录"});
  auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::AlertStack::top());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message(), "");
  EXPECT_EQ(alert->buttonTitleAtIndex(alert->cancelButtonIndex()), "确定");
  ASSERT_TRUE(ui::AlertStack::answer("确定"));
  runPending();
  EXPECT_TRUE(alertTitles().empty());

  relaunchPlatform();
  launch();
  EXPECT_TRUE(alertTitles().empty()) << "told once, not at every start";
  EXPECT_FALSE(user());
  EXPECT_TRUE(platform::takeLoggedErrors().empty());
}

TEST_F(DamagedDatabaseTest, ALoginThatStillReadsComesBackWithoutAWord) {
  const std::string token = loggedInThenDamaged("app_searchHistory");
  marketplace->clearRequestLog();
  launch();
  expectTheDamageLogged("the login it held was kept");
  ASSERT_TRUE(user());
  EXPECT_EQ(user()->UserID, "10001");
  EXPECT_EQ(user()->Token, token);
  EXPECT_TRUE(alertTitles().empty());
  const auto validations = received("zamet.passport.validate");
  ASSERT_FALSE(validations.empty()) << "the restored login is validated at start";
  EXPECT_EQ(validations.back().parameters.at("token"), token);

  relaunchPlatform();
  launch();
  ASSERT_TRUE(user()) << "kept in the fresh file";
  EXPECT_EQ(user()->Token, token);
  EXPECT_TRUE(platform::takeLoggedErrors().empty());
}

}  // namespace
}  // namespace vorn::test
