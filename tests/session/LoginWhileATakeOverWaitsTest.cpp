// A start meets VornDB.db damaged on a nearly full disk: the take-over of what still reads there
// (the login among it) waits for room, and the run starts logged out. A logout, or a login as
// another user, made in that run cannot be written either; it is still what the user last did
// with the login: the start once there is room shows nobody, or the new user with a token that
// works, never the login of the damaged file.
#include <filesystem>
#include <string>

#include "SessionFixture.h"
#include "platform/core/Home.h"
#include "platform/core/Log.h"
#include "platform/sql/FaultyDisk.h"
#include "store/DBManger.h"
#include "support/DamagedDatabase.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;
using platform::sql::FaultyDisk;

class LoginWhileATakeOverWaitsTest : public SessionTest {
 protected:
  std::shared_ptr<NetCenter> center() { return NetCenter::defaultCenter(); }
  static fs::path database() { return platform::Home::documents() / "VornDB.db"; }

  // buyer01 logged in and stored with a game list larger than the room left, then a page of the
  // file damaged: the next start sets it aside, and the login still reads there.
  void loggedInThenDamaged() {
    relaunch();
    for (const auto& entry : fs::directory_iterator(platform::Home::documents())) fs::remove_all(entry.path());
    logIn("10001");
    platform::Json games = platform::Json::array();
    for (int i = 0; i < 600; ++i)
      games.push_back({{"GameId", i}, {"GameName", "游戏" + std::string(200, 'a' + i % 26)}, {"basicType", "1"}});
    DBManger::shareDBManager()->cacheGameList(platform::Value(games));
    ASSERT_TRUE(settle());
    relaunch();
    overwriteFirstPageOf(database(), "app_ZuJiCacheList");
  }

  // Whether the server takes the login the app holds: a validation that comes back without a
  // refusal, with the user still logged in.
  bool loginWorks() {
    marketplace->clearRequestLog();
    NetCenter::validateLoginInfo();
    if (!waitFor("zamet.passport.validate", 1)) return false;
    const auto validations = received("zamet.passport.validate");
    return validations.size() == 1 && validations[0].status == 0 && center()->loginUser() != nullptr;
  }

  FaultyDisk disk_;
};

TEST_F(LoginWhileATakeOverWaitsTest, ALogoutOrALoginAsAnotherUserIsWhatTheNextStartShows) {
  enum class Shows { nobody, sellerOrNobody, seller };
  struct Case {
    const char* what;
    bool roomFirst;  // room comes back in the run before the user acts: the take-over is done first
    bool logout;     // else a login as seller02
    Shows shows;
  };
  const Case cases[] = {
      {"a logout", false, true, Shows::nobody},
      {"a login as seller02", false, false, Shows::sellerOrNobody},
      {"a login as seller02 once there is room again", true, false, Shows::seller},
  };
  for (int free : {16, 96, 160}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(free) + " KB free, " + c.what);
      loggedInThenDamaged();

      disk_.leaveRoom(free * 1024);
      EXPECT_FALSE(center()->loginUser()) << "the login waits with the rows";
      center()->initializeNetWork();
      if (c.roomFirst) disk_.heal();
      if (c.logout) {
        logIn("10001");
        ASSERT_TRUE(center()->loginUser());
        center()->LoginOut();
      } else {
        logIn("10002");
      }
      ASSERT_TRUE(settle());
      (void)platform::takeLoggedErrors();

      // Room again, at the next start: the rows come back, the login the user ended does not.
      disk_.heal();
      relaunch();
      for (int start = 0; start < 2; ++start) {
        auto user = center()->loginUser();
        (void)platform::takeLoggedErrors();
        switch (c.shows) {
          case Shows::nobody:
            EXPECT_FALSE(user) << user->UserName << " is logged in again";
            break;
          case Shows::seller:
            ASSERT_TRUE(user);
            [[fallthrough]];
          case Shows::sellerOrNobody:
            if (!user) break;
            EXPECT_EQ(user->UserName, "seller02") << "never the user replaced";
            EXPECT_TRUE(loginWorks());
            break;
        }
        EXPECT_EQ(DBManger::shareDBManager()->gameListCount(), 600) << "the rest came back";
        relaunch();
      }
    }
  }
}

}  // namespace
}  // namespace vorn::test
