/*
 * Sends session calls to the marketplace: checking a login token, binding a device token to a user
 * or releasing it, and reading a chat account. Tests pass a login token as the third argument of
 * call and, where it matters, a version as the fourth. Status in the envelope tells of a refused
 * request, while the code inside BizResult tells of a method that ran and declined. What was
 * stored is then read from the state under withState.
 */
#include "MethodFixture.h"
#include "sim/methods/SessionMethods.h"

namespace vorn::test {
namespace {

using nlohmann::json;

const char* const kValidate = "zamet.passport.validate";
const char* const kBind = "zamet.passport.bind.post";
const char* const kUnbind = "zamet.passport.unbind.app.post";
const char* const kChatAccount = "zamet.mobile.internalclient.useraccount.get";

class SessionMethodsTest : public TwoUserMethodTest {
 protected:
  static json bind(const std::string& deviceToken, bool isBind = true) {
    return {{"DeviceToken", deviceToken},
            {"IsBind", isBind},
            {"DeviceType", 0},
            {"AppName", "buyerVorn"},
            {"AppVersion", "0"}};
  }
  // Reads the state itself, so a test sees what was stored and not only what was answered; nullopt
  // means the device has no binding.
  std::optional<std::string> boundUser(const std::string& deviceToken) {
    std::optional<std::string> user;
    marketplace->withState([&](sim::MarketplaceState& state) {
      if (auto* binding = sim::session::bindingOf(state, deviceToken)) user = (*binding)["UserID"].get<std::string>();
    });
    return user;
  }

};

TEST_F(SessionMethodsTest, ValidationHoldsForALoginAndNamesTheReasonOfARefusal) {
  EXPECT_EQ(call(kValidate, json::object(), buyer)["Status"], 0);

  struct Case {
    const char* what;
    std::string token;
    int feedBack;
  };
  // Must run before the loop: the third case expects this same -4 back as its FeedBackResult,
  // while a token that was never issued gives -1.
  marketplace->withState([&](sim::MarketplaceState& state) { sim::session::revokeLogin(state, seller, -4); });
  const Case refusals[] = {{"no token", "", -1}, {"unknown token", "0123456789abcdef", -1}, {"thrown out", seller, -4}};
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.what);
    auto reply = call(kValidate, json::object(), c.token);
    EXPECT_EQ(reply["Status"], 50);
    EXPECT_EQ(reply["FeedBackResult"], c.feedBack);
    EXPECT_TRUE(reply["BizResult"].is_null());
  }
}

TEST_F(SessionMethodsTest, ADeviceIsBoundToTheLoginsUserAndUnboundByItsTokenAlone) {
  EXPECT_EQ(call(kBind, bind("dev1"), buyer)["BizResult"]["code"], 0);
  EXPECT_EQ(boundUser("dev1"), "10001");
  EXPECT_EQ(call(kBind, bind("dev1"), "")["Status"], 50);  // binding needs a login
  EXPECT_EQ(boundUser("dev1"), "10001");

  // The device changes hands: the binding follows the new login.
  call(kBind, bind("dev1"), seller);
  EXPECT_EQ(boundUser("dev1"), "10002");
  // Still one record after the change of hands: binding a known device again replaces its entry.
  EXPECT_EQ(seeded("devicebindings").size(), 1u);

  // Unbinding needs only the device token: a device whose login ended still stops its pushes.
  auto unbound =
      call(kUnbind, {{"DeviceToken", "dev1"}, {"DeviceType", 0}, {"AppName", "buyerVorn"}, {"AppVersion", "0"}}, "");
  EXPECT_EQ(unbound["Status"], 0);
  EXPECT_EQ(unbound["BizResult"]["code"], 0);
  EXPECT_EQ(boundUser("dev1"), std::nullopt);

  // IsBind false is a second way to unbind, and it too works without a login.
  call(kBind, bind("dev2"), buyer);
  call(kBind, bind("dev2", false), "");
  EXPECT_EQ(boundUser("dev2"), std::nullopt);
  EXPECT_NE(call(kBind, bind(""), buyer)["BizResult"]["code"], 0);
  EXPECT_NE(call(kUnbind, json::object(), buyer)["BizResult"]["code"], 0);
}

TEST_F(SessionMethodsTest, TheChatAccountIsTheTokensUsersOnly) {
  EXPECT_EQ(call(kChatAccount, {{"UId", "10001"}, {"UserName", "buyer01"}}, buyer, "2.0")["BizResult"], "vornim10001");
  EXPECT_EQ(call(kChatAccount, {{"UId", "10002"}, {"UserName", "seller02"}}, buyer, "2.0")["BizResult"], "");
  EXPECT_EQ(call(kChatAccount, json::object(), buyer, "2.0")["BizResult"], "");
  EXPECT_EQ(call(kChatAccount, {{"UId", "10001"}, {"UserName", "buyer01"}}, "", "2.0")["Status"], 50);
  // The login is valid here; version 1.0 alone causes the refusal.
  EXPECT_EQ(call(kChatAccount, {{"UId", "10001"}, {"UserName", "buyer01"}}, buyer, "1.0")["Status"], 62);
}

}  // namespace
}  // namespace vorn::test
