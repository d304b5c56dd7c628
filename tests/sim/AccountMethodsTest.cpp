/*
 * Sends login, text-message code and score requests to the simulated marketplace and checks the
 * numbers it answers with. A password login takes two calls: the first hands out a token and a
 * key, the second returns the token with a password digest made from that key. Captchas and texted
 * codes are read from the marketplace state through withState, which also sets up refusals and
 * ready-made logins. Status judges the request itself, while ResultNo inside BizResult gives the
 * outcome of a login step.
 */
#include "MethodFixture.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/AccountMethods.h"
#include "sim/methods/LoginCaptcha.h"

namespace vorn::test {
namespace {

using nlohmann::json;

class AccountMethodsTest : public MethodTest {
 protected:
  // A login request token and its key.
  std::pair<std::string, std::string> loginToken() {
    auto reply = call("zamet.passport.request", json::object());
    // This refers into reply, which therefore has to stay a named variable until both strings are
    // copied out.
    const json& validation = reply["BizResult"]["Validation"];
    return {validation.value("Token", ""), validation.value("PasswordKey", "")};
  }
  json signIn(const std::string& name, const std::string& password, const std::string& captcha = "") {
    auto [token, key] = loginToken();
    // The digest has to be made with the key that came with this same token, so every sign-in
    // fetches a new pair.
    return call("zamet.passport.facility.signin",
                {{"userName", name},
                 {"password", sim::account::passwordDigest(password, key)},
                 {"validationToken", token},
                 {"validateValue", captcha},
                 {"facilityId", "DEV-1"}},
                token)["BizResult"];
  }
  std::string lastCode(const std::string& phone) {
    std::string code;
    // The code is copied out of the callback; an empty string means none was found for the number.
    marketplace->withState([&](sim::MarketplaceState& state) { code = sim::account::lastSmsCode(state, phone).value_or(""); });
    return code;
  }
};

TEST_F(AccountMethodsTest, APasswordLoginGivesTheUserOrTheCheckItNeeds) {
  auto ok = signIn("buyer01", "Buyer#2026");
  EXPECT_EQ(ok["ResultData"]["ResultNo"], 0);
  EXPECT_EQ(ok["Ticket"]["UserID"], "10001");
  EXPECT_FALSE(ok["Ticket"].value("Token", "").empty());

  struct Case {
    const char* name;
    const char* password;
    int resultNo;
  };
  // Negative numbers refuse the login, while 5 and 6 name a check still to pass. quick06 gets the
  // same -2 as a wrong password, so its IsQuickSignInUser flag is checked separately after the
  // loop.
  for (const auto& c : {Case{"nobody", "x", -410}, Case{"locked07", "Locked#2026", -202}, Case{"buyer01", "wrong", -2},
                        Case{"quick06", "whatever", -2}, Case{"device03", "Device#2026", 5},
                        Case{"nophone04", "Nophone#2026", 6}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(signIn(c.name, c.password)["ResultData"]["ResultNo"], c.resultNo);
  }
  EXPECT_EQ(signIn("quick06", "whatever")["ResultData"]["IsQuickSignInUser"], true);
  EXPECT_EQ(signIn("device03", "Device#2026")["ResultData"]["MaskedMobile"], "137****0003");
}

TEST_F(AccountMethodsTest, RepeatedMissesDemandACaptcha) {
  for (int i = 0; i < sim::captcha::kMissesBeforeCaptcha; ++i) signIn("seller02", "wrong");
  const auto [token, key] = loginToken();
  std::string captcha;
  // Before C++20 a plain [&] cannot capture a structured binding, so the init-capture makes an
  // ordinary reference of the same name.
  marketplace->withState([&, &token = token](sim::MarketplaceState& state) {
    captcha = sim::account::captchaOf(state, token);
  });
  ASSERT_FALSE(captcha.empty());
  // Built by hand because signIn() would fetch another token and send a blank validateValue, where
  // this request omits the field. The answer is -408, not the -2 of a wrong password.
  auto withoutCaptcha = call("zamet.passport.facility.signin",
                             {{"userName", "seller02"},
                              {"password", sim::account::passwordDigest("Seller#2026", key)},
                              {"validationToken", token}},
                             token)["BizResult"];
  EXPECT_EQ(withoutCaptcha["ResultData"]["ResultNo"], -408);
}

TEST_F(AccountMethodsTest, MalformedParametersAreRefusedWithoutFailing) {
  // None of these shapes holds a usable token: nothing, a number, an array, and no token beside a
  // null name. A wrong type is answered with -401 like a missing one.
  for (const json& para : {json::object(), json{{"validationToken", 12}}, json{{"validationToken", json::array()}},
                           json{{"userName", nullptr}, {"password", 1.5}}}) {
    SCOPED_TRACE(para.dump());
    auto reply = call("zamet.passport.facility.signin", para);
    EXPECT_EQ(reply["Status"], 0);
    EXPECT_EQ(reply["BizResult"]["ResultData"]["ResultNo"], -401);
  }
  for (const char* method : {"zamet.passport.facility.validate", "zamet.passport.facility.bindMobile",
                             "zamet.passport.facility.quicksignin", "zamet.passport.facility.securityvalidate"}) {
    SCOPED_TRACE(method);
    auto reply = call(method, {{"token", json::array()}, {"Token", 3}, {"code", json::object()}});
    EXPECT_EQ(reply["Status"], 0);
  }
}

TEST_F(AccountMethodsTest, AQuickLoginCodeHoldsFifteenMinutesAndAnUnknownNumberGetsAnAccount) {
  auto sent = call("zamet.passport.facility.quicklogonsendsms.post", {{"ReSend", false}, {"Mobile", "13312340000"}});
  ASSERT_EQ(sent["BizResult"]["ResultNo"], 0);
  const std::string token = sent["BizResult"]["Token"];
  const std::string code = lastCode("13312340000");
  // Going one past the lifetime makes the code late but leaves its token usable, which the resend
  // below relies on.
  marketplace->advanceClock(sim::account::kSmsCodeLifetime + 1);
  access = exchange();  // the old access token has lapsed meanwhile
  auto late = call("zamet.passport.facility.quicksignin", {{"ValidateValue", code}, {"ValidationToken", token}});
  EXPECT_EQ(late["BizResult"]["ResultNo"], -501);

  auto resent = call("zamet.passport.facility.quicklogonsendsms.post", {{"ReSend", true}, {"ValidationToken", token}});
  EXPECT_EQ(resent["BizResult"]["Token"], token);
  // The resend made a new code, so it is read afresh; code still holds the lapsed one.
  auto in = call("zamet.passport.facility.quicksignin",
                 {{"ValidateValue", lastCode("13312340000")}, {"ValidationToken", token}});
  ASSERT_EQ(in["BizResult"]["ResultNo"], 0);
  EXPECT_EQ(in["BizResult"]["Ticket"]["UserName"], "m13312340000");
  auto again = call("zamet.passport.facility.quicksignin", {{"ValidateValue", code}, {"ValidationToken", token}});
  EXPECT_NE(again["BizResult"]["ResultNo"], 0) << "a token logs in once";
}

TEST_F(AccountMethodsTest, AResendIsRefusedInTheServersWordsOnceItSendsNoMoreCodes) {
  const std::string signNo = signIn("device03", "Device#2026")["ResultData"]["SignNo"];
  ASSERT_FALSE(signNo.empty());
  auto resend = [&] { return call("zamet.passport.facility.resendvalidatemobile", {{"token", signNo}}, signNo)["BizResult"]; };
  EXPECT_EQ(resend()["ResultNo"], 0);
  std::size_t sent = 0;
  const std::string words(600, 'x');
  // The count is taken before refusals are switched on, so the last check shows that a refused
  // resend sends nothing. The 600 extra characters show that the refusal's text arrives uncut.
  marketplace->withState([&](sim::MarketplaceState& state) {
    sent = sim::account::smsCount(state);
    sim::account::refuseResends(state, "该手机号今日获取验证码的次数已达上限" + words);
  });
  const auto refused = resend();
  EXPECT_EQ(refused["ResultNo"], -551);
  EXPECT_EQ(refused["ResultDescription"], "该手机号今日获取验证码的次数已达上限" + words);
  marketplace->withState([&](sim::MarketplaceState& state) { EXPECT_EQ(sim::account::smsCount(state), sent); });
}

TEST_F(AccountMethodsTest, TheScoreIsTheLoggedInUsersOnly) {
  EXPECT_EQ(call("zamet.scoresystem.score.get", {{"UID", "10001"}})["Status"], 50);
  std::string token;
  marketplace->withState([&](sim::MarketplaceState& state) { token = state.logIn("10001"); });
  auto mine = call("zamet.scoresystem.score.get", {{"UID", "10001"}}, token);
  EXPECT_EQ(mine["Status"], 0);
  EXPECT_EQ(mine["BizResult"], 320);
  // This token has just fetched a score, so the 60 comes from the other user's UID alone; 50 above
  // is the answer without a login.
  EXPECT_EQ(call("zamet.scoresystem.score.get", {{"UID", "10002"}}, token)["Status"], 60);
}

}  // namespace
}  // namespace vorn::test
