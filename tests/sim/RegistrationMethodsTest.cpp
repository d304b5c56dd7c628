/*
 * Takes the account methods through whole stories: checking a phone number, sending and confirming
 * a code, registering, resetting and changing a password. The SignNo ticket from the first answer
 * is carried through the calls that follow, and steps are also tried too early or twice to see
 * them refused. Codes are read from the marketplace state, in place of the text message on the
 * phone. New passwords are proved by signing in with them.
 */
#include "MethodFixture.h"
#include "platform/core/DeploySettings.h"
#include "platform/crypto/Crypto.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/AccountMethods.h"

namespace vorn::test {
namespace {

using nlohmann::json;

constexpr const char* kCheckMobile = "zamet.passport.facility.checkmobile";
constexpr const char* kSendSms = "zamet.passport.facility.register.sendsms";
constexpr const char* kRegister = "zamet.passport.facility.register";

class RegistrationMethodsTest : public MethodTest {
 protected:
  // A secret as the app sends it: RC4 under the deployment's password key, then Base64.
  static std::string secret(const std::string& plain) {
    // The key comes from the deployment settings and not from the seeds. If rc4 fails, the secret
    // becomes an empty text.
    const std::string key = platform::DeploySettings::shared()->string("passwordKey");
    return platform::crypto::base64Encode(platform::crypto::rc4(plain, key).value_or(""));
  }
  // Drops the outer Status; a check that needs it, such as the login refusal, uses call instead.
  json biz(const std::string& method, const json& para, const std::string& token = "", const std::string& vers = "1.0") {
    return call(method, para, token, vers)["BizResult"];
  }
  // Gives an empty text while no code was sent to the number.
  std::string lastCode(const std::string& phone) {
    std::string code;
    marketplace->withState([&](sim::MarketplaceState& state) { code = sim::account::lastSmsCode(state, phone).value_or(""); });
    return code;
  }
  // A registration ticket of a free number whose code was sent and checked.
  std::string checkedTicket(const std::string& phone) {
    // A refused number has no SignNo, and turning that null into a string throws. This therefore
    // suits numbers whose check gives a ticket, with the result 0 or 9.
    const std::string signNo = biz(kCheckMobile, {{"Mobile", phone}})["SignNo"];
    EXPECT_EQ(biz(kSendSms, {{"Token", signNo}})["ResultNo"], 0);
    EXPECT_EQ(biz("zamet.passport.facility.register.validatesms", {{"Token", signNo}, {"Code", lastCode(phone)}})["ResultNo"], 0);
    return signNo;
  }
  // The code is the newest one for the phone at the time of the call, which need not belong to
  // signNo. The password and its repetition are separate so that a mismatch can be sent.
  json details(const std::string& signNo, const std::string& phone, const std::string& name, const std::string& password,
               const std::string& again) {
    return {{"Token", signNo},        {"ValidateCode", lastCode(phone)}, {"MobileNum", phone},
            {"UserName", name},       {"Password", secret(password)},    {"ConfirmPassword", secret(again)},
            {"SecurityQuestion", secret("您的职业是？")}, {"SecurityAnswer", secret("教师")}};
  }
  int signInResult(const std::string& name, const std::string& password) {
    // Signing in takes two calls: the first gives a token and a PasswordKey, the second sends the
    // digest made with that key. The token goes along twice, as a field and as the token of the
    // call.
    auto token = biz("zamet.passport.request", json::object())["Validation"];
    return biz("zamet.passport.facility.signin",
               {{"userName", name},
                {"password", sim::account::passwordDigest(password, token.value("PasswordKey", ""))},
                {"validationToken", token.value("Token", "")}},
               token.value("Token", ""))["ResultData"]["ResultNo"];
  }
};

TEST_F(RegistrationMethodsTest, ThePhoneCheckTellsEachKindOfNumber) {
  struct Case {
    const char* phone;
    int resultNo;
    bool ticket;
  };
  // Among these results, 0 and 9 bring a ticket. The number behind 9 can still be registered,
  // which takes it away from the accounts that have it.
  for (const auto& c : {Case{"13912345678", 0, true}, Case{"13800000001", 8, false}, Case{"13300000009", 9, true},
                        Case{"13300000010", 10, false}, Case{"13300000051", -551, false},
                        Case{"12000000000", -504, false}}) {
    SCOPED_TRACE(c.phone);
    auto reply = biz(kCheckMobile, {{"Mobile", c.phone}});
    EXPECT_EQ(reply["ResultNo"], c.resultNo);
    EXPECT_EQ(reply.contains("SignNo"), c.ticket);
  }
  // The outside account's versions want its ticket.
  EXPECT_EQ(biz(kCheckMobile, {{"Mobile", "13912345678"}, {"Token", "nope"}}, "", "2.0")["ResultNo"], -524);
}

TEST_F(RegistrationMethodsTest, ARegistrationNeedsItsCheckedCodeAndGoodDetails) {
  const std::string phone = "13912345678";
  // A ticket whose code was never checked.
  const std::string unchecked = biz(kCheckMobile, {{"Mobile", phone}})["SignNo"];
  // No code was sent yet either, so ValidateCode is empty in these details.
  EXPECT_EQ(biz(kRegister, details(unchecked, phone, "newbie", "Newbie#2026", "Newbie#2026"))["ResultData"]["ResultNo"], -507);

  // Checking the same number again gives a ticket to go on with, this time with its code sent and
  // confirmed.
  const std::string signNo = checkedTicket(phone);
  // A second code within a minute is refused.
  EXPECT_EQ(biz(kSendSms, {{"Token", signNo}})["ResultNo"], -2);
  struct Case {
    const char* name;
    const char* password;
    const char* again;
    int resultNo;
  };
  // A refused name gives -3005; a refused password, or a repetition that differs (2062 for 2026),
  // gives -3006. These refusals must leave the ticket usable, since the registration that succeeds
  // below sends the same one.
  for (const auto& c : {Case{"buyer01", "Newbie#2026", "Newbie#2026", -3005}, Case{"newb", "Newbie#2026", "Newbie#2026", -3005},
                        Case{"newbie", "New 2026", "New 2026", -3006}, Case{"newbie", "Newbie#2026", "Newbie#2062", -3006}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(biz(kRegister, details(signNo, phone, c.name, c.password, c.again))["ResultData"]["ResultNo"], c.resultNo);
  }
  auto wrongNumber = details(signNo, phone, "newbie", "Newbie#2026", "Newbie#2026");
  // The ticket holds for the number it was checked with, so a single changed digit is refused.
  wrongNumber["MobileNum"] = "13912345679";
  EXPECT_EQ(biz(kRegister, wrongNumber)["ResultData"]["ResultNo"], -504);
  auto unreadable = details(signNo, phone, "newbie", "Newbie#2026", "Newbie#2026");
  // A password that can't be decoded is treated as a bad password and not as a failed call: the
  // answer still has its ResultData.
  unreadable["Password"] = "not base64!";
  EXPECT_EQ(biz(kRegister, unreadable)["ResultData"]["ResultNo"], -3006);

  auto done = biz(kRegister, details(signNo, phone, "newbie", "Newbie#2026", "Newbie#2026"));
  EXPECT_EQ(done["ResultData"]["ResultNo"], 0);
  EXPECT_EQ(done["Ticket"]["UserName"], "newbie");
  EXPECT_EQ(signInResult("newbie", "Newbie#2026"), 0);
  // The ticket is used up.
  EXPECT_EQ(biz(kRegister, details(signNo, phone, "newbie2", "Newbie#2026", "Newbie#2026"))["ResultData"]["ResultNo"], -507);
}

TEST_F(RegistrationMethodsTest, TakingOverANumberOfSeveralAccountsUnbindsThem) {
  const std::string signNo = checkedTicket("13300000009");
  EXPECT_EQ(biz(kRegister, details(signNo, "13300000009", "twin10", "Twin#2026", "Twin#2026"))["ResultData"]["ResultNo"], 0);
  marketplace->withState([](sim::MarketplaceState& state) {
    // The former holders keep their accounts and their Phone field, which becomes an empty text.
    EXPECT_EQ((*state.userByName("twin08"))["Phone"], "");
    EXPECT_EQ((*state.userByName("twin09"))["Phone"], "");
    EXPECT_EQ((*state.userByName("twin10"))["Phone"], "13300000009");
  });
}

TEST_F(RegistrationMethodsTest, ForgottenAndChangedPasswordsAreKeptForTheLogin) {
  // The account is looked up by its phone number here, while the sign-ins below use its name,
  // seller02.
  auto check = biz("zamet.passport.facility.checkuser.get", {{"username", "13900000002"}});
  ASSERT_EQ(check["ResultNo"], 0);
  EXPECT_EQ(check["ResultData"]["MaskedMobile"], "139****0002");
  const std::string signNo = check["ResultData"]["SignNo"];
  // Too early: the ticket exists, but its code has not been confirmed.
  EXPECT_EQ(biz("zamet.passport.facility.resetpwd.post", {{"Token", signNo}, {"Password", secret("Seller#2027")}})["ResultNo"],
            -514);
  // No code has been sent at this point, so a made-up one gives -1.
  EXPECT_EQ(biz("zamet.passport.facility.findpwd.validatesms", {{"Token", signNo}, {"Code", "123456"}})["ResultNo"], -1);
  EXPECT_EQ(biz("zamet.passport.facility.findpwd.sendsms", {{"Token", signNo}})["ResultNo"], 0);
  EXPECT_EQ(biz("zamet.passport.facility.findpwd.validatesms", {{"Token", signNo}, {"Code", lastCode("13900000002")}})["ResultNo"],
            0);
  // A refused password does not use up the ticket, as the next call succeeds with it.
  EXPECT_EQ(biz("zamet.passport.facility.resetpwd.post", {{"Token", signNo}, {"Password", secret("Short")}})["ResultNo"], -1);
  EXPECT_EQ(biz("zamet.passport.facility.resetpwd.post", {{"Token", signNo}, {"Password", secret("Seller#2027")}})["ResultNo"], 0);
  EXPECT_EQ(signInResult("seller02", "Seller#2027"), 0);

  // The change needs the login and the old password.
  EXPECT_EQ(call("zamet.passport.changepwd.post", {{"oldpwd", secret("Seller#2027")}, {"newpwd", secret("Seller#2028")}})["Status"],
            50);
  std::string token;
  // Logging in through the state gives a token without a sign-in call; 10002 is the id of
  // seller02.
  marketplace->withState([&](sim::MarketplaceState& state) { token = state.logIn("10002"); });
  // The old password must be the one the reset stored, Seller#2027, so Seller#2026 is refused.
  EXPECT_EQ(biz("zamet.passport.changepwd.post", {{"oldpwd", secret("Seller#2026")}, {"newpwd", secret("Seller#2028")}}, token)
                ["ResultDescription"],
            "原密码不正确");
  EXPECT_EQ(biz("zamet.passport.changepwd.post", {{"oldpwd", secret("Seller#2027")}, {"newpwd", secret("Seller#2028")}}, token)
                ["ResultNo"],
            0);
  EXPECT_EQ(signInResult("seller02", "Seller#2028"), 0);
  // The replaced password must stop working; that the new one works would not show this.
  EXPECT_EQ(signInResult("seller02", "Seller#2027"), -2);
}

TEST_F(RegistrationMethodsTest, ThePhonesInboxShowsTheNewestCode) {
  EXPECT_EQ(get("/sms/13912345678").statusCode, 404);
  const std::string signNo = biz(kCheckMobile, {{"Mobile", "13912345678"}})["SignNo"];
  // The answer is not looked at, because a code that was not sent would show as a 404 just below.
  biz(kSendSms, {{"Token", signNo}});
  auto inbox = get("/sms/13912345678");
  ASSERT_EQ(inbox.statusCode, 200);
  auto message = json::parse(inbox.body);
  EXPECT_EQ(message["Phone"], "13912345678");
  EXPECT_EQ(message["Code"], lastCode("13912345678"));
}

}  // namespace
}  // namespace vorn::test
