// Every code the marketplace sends to a phone, whichever service sends it, lands in that phone's
// inbox, where /sms/PHONE (and so vorn's `sms`) reads the newest as the phone's user reads an SMS.
#include <functional>
#include <string>
#include <vector>

#include "MethodFixture.h"
#include "platform/core/DeploySettings.h"
#include "platform/crypto/Crypto.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/AccountMethods.h"
#include "sim/methods/SecurityMethods.h"
#include "sim/methods/SmsInbox.h"

namespace vorn::test {
namespace {

using nlohmann::json;

// Sets what a phone's inbox page shows against the code each service keeps for its own check.
// inboxCode asks for the page as a client would, while loginCode and paymentCode look into the
// state.
class SmsInboxTest : public TwoUserMethodTest {
 protected:
  // Drops the outer envelope, so a caller sees only what the method itself answered; by default
  // there is no login and the version is 1.0.
  json biz(const std::string& method, const json& para, const std::string& token = "", const std::string& vers = "1.0") {
    return call(method, para, token, vers)["BizResult"];
  }
  // A secret as the app sends it: RC4 under the deployment's password key, then Base64.
  static std::string secret(const std::string& plain) {
    const std::string key = platform::DeploySettings::shared()->string("passwordKey");
    return platform::crypto::base64Encode(platform::crypto::rc4(plain, key).value_or(""));
  }
  // What the phone shows as its newest SMS ("" when none).
  std::string inboxCode(const std::string& phone) {
    auto page = get("/sms/" + phone);
    // A number without an SMS has no page, and the empty text can never equal a six-character
    // code.
    if (page.statusCode != 200) return "";
    return json::parse(page.body, nullptr, false).value("Code", "");
  }
  // The codes each service checks what the user types against.
  std::string loginCode(const std::string& phone) {
    // Quick login, new devices, registration, forgotten passwords and outside accounts all have
    // their codes read here, by phone number.
    std::string code;
    marketplace->withState([&](sim::MarketplaceState& state) { code = sim::account::lastSmsCode(state, phone).value_or(""); });
    return code;
  }
  // Runs through the whole collection without stopping, so the user's last entry wins; that is the
  // newest as long as entries are appended.
  std::string paymentCode(const std::string& userId) {
    std::string code;
    marketplace->withState([&](sim::MarketplaceState& state) {
      for (const auto& sent : state.collection("paymentsms"))
        if (sent.value("UserID", "") == userId) code = sent.value("Code", "");
    });
    return code;
  }
  // Signs in from a device the account does not know and returns the ticket that the phone check
  // goes on with. The order is fixed: the first call supplies the PasswordKey from which the
  // digest is made, and its Token goes along both as a parameter and as the token of the call. An
  // answer without SignNo gives an empty ticket.
  std::string signInTicket(const std::string& name, const std::string& password) {
    auto token = biz("zamet.passport.request", json::object())["Validation"];
    auto signedIn = biz("zamet.passport.facility.signin",
                        {{"userName", name},
                         {"password", sim::account::passwordDigest(password, token.value("PasswordKey", ""))},
                         {"validationToken", token.value("Token", "")},
                         {"facilityId", "NEW-DEVICE"}},
                        token.value("Token", ""));
    return signedIn["ResultData"].value("SignNo", "");
  }
};

TEST_F(SmsInboxTest, EveryCodeSentToAPhoneIsTheNewestSmsOfItsInbox) {
  struct Case {
    const char* what;
    std::string phone;
    std::function<void()> send;
    std::function<std::string()> checked;  // the code the service takes
  };
  // Makes the checker for a phone. The number is captured by value because the returned function
  // is called long after this argument is gone.
  auto login = [this](const std::string& phone) { return [this, phone] { return loginCode(phone); }; };
  // Filled by the "new device" case and used by the one after it, so those two must stay in this
  // order.
  std::string deviceTicket;
  // The cases run from top to bottom on one marketplace. Several in a row go to the same phone:
  // 13800000001 gets login, payment, trade password and again login codes, so each new code has to
  // take the place of the last one, whichever service sent it.
  const Case cases[] = {
      {"quick login", "13800000001",
       [this] {
         biz("zamet.passport.facility.quicklogonsendsms.post", {{"ReSend", false}, {"Mobile", "13800000001"}});
       },
       login("13800000001")},
      {"quick login, sent again", "13800000001",
       [this] {
         // The repeat carries no number, only the Token of the first answer, so a first send has
         // to come before it within the case.
         const std::string token =
             biz("zamet.passport.facility.quicklogonsendsms.post", {{"ReSend", false}, {"Mobile", "13800000001"}})["Token"];
         biz("zamet.passport.facility.quicklogonsendsms.post", {{"ReSend", true}, {"ValidationToken", token}});
       },
       login("13800000001")},
      {"payment", "13800000001",
       [this] {
         // Payment codes are kept by user and not by phone, so the check below asks for user
         // 10001, whose number this is.
         EXPECT_EQ(biz("Zamet.lokit.sms.post", {{"OrderId", "2026121300101"}, {"ServiceType", 1}}, buyer)["Status"], 0);
       },
       [this] { return paymentCode("10001"); }},
      {"trade password", "13800000001",
       [this] { EXPECT_EQ(biz("zamet.security.paypasswordsend.post", json::object(), buyer)["ResultNo"], 0); },
       [this] { return sim::lastTradePasswordSmsCode(*marketplace, "10001"); }},
      {"quick login after the trade password", "13800000001",
       [this] {
         biz("zamet.passport.facility.quicklogonsendsms.post", {{"ReSend", false}, {"Mobile", "13800000001"}});
       },
       login("13800000001")},
      {"new device", "13700000003",
       [this, &deviceTicket] { deviceTicket = signInTicket("device03", "Device#2026"); },
       login("13700000003")},
      {"new device, sent again", "13700000003",
       [this, &deviceTicket] {
         EXPECT_EQ(biz("zamet.passport.facility.resendvalidatemobile", {{"token", deviceTicket}})["ResultNo"], 0);
       },
       login("13700000003")},
      {"binding a phone to the login", "13512340000",
       [this] {
         // One ticket carries all the steps: first the number to bind, then the security question
         // and its answer, both encrypted by secret(), and last the request for the code.
         const std::string ticket = signInTicket("nophone04", "Nophone#2026");
         EXPECT_EQ(biz("zamet.passport.facility.validatemobile", {{"mobile", "13512340000"}, {"token", ticket}})["ResultNo"], 0);
         EXPECT_EQ(biz("zamet.passport.facility.securityvalidate", {{"Token", ticket},
                                                                     {"SecurityQuestion", secret("您父亲的名字是？")},
                                                                     {"SecurityAnswer", secret("张建国")}})["ResultNo"],
                   0);
         EXPECT_EQ(biz("zamet.passport.facility.resendvalidatemobile", {{"token", ticket}})["ResultNo"], 0);
       },
       login("13512340000")},
      {"registration", "13912345678",
       [this] {
         // The SMS is asked for with the ticket alone, so the number has to be remembered from
         // checkmobile.
         const std::string ticket = biz("zamet.passport.facility.checkmobile", {{"Mobile", "13912345678"}})["SignNo"];
         EXPECT_EQ(biz("zamet.passport.facility.register.sendsms", {{"Token", ticket}})["ResultNo"], 0);
       },
       login("13912345678")},
      {"trade password of an account without one", "13900000002",
       [this] { EXPECT_EQ(biz("zamet.security.paypasswordsend.post", json::object(), seller)["ResultNo"], 0); },
       [this] { return sim::lastTradePasswordSmsCode(*marketplace, "10002"); }},
      {"forgotten password", "13900000002",
       [this] {
         // Only the user name is given; the phone comes from the account.
         const std::string ticket =
             biz("zamet.passport.facility.checkuser.get", {{"username", "seller02"}})["ResultData"]["SignNo"];
         EXPECT_EQ(biz("zamet.passport.facility.findpwd.sendsms", {{"Token", ticket}})["ResultNo"], 0);
       },
       login("13900000002")},
      {"outside account bound to a phone's account", "13900000002",
       [this] {
         // The ticket comes from the outside sign-in, checkmobile in version 3.0 ties the phone to
         // it, and the sms call then needs nothing but the ticket.
         const std::string ticket =
             biz("zamet.passport.facility.3rdpartysignin", {{"Category", "wechat"}, {"AuthCode", "WX-OPEN-INBOX"}})["SignNo"];
         EXPECT_EQ(biz("zamet.passport.facility.checkmobile", {{"Mobile", "13900000002"}, {"Token", ticket}}, "", "3.0")
                       ["ResultNo"],
                   0);
         EXPECT_EQ(biz("zamet.passport.facility.sms", {{"Token", ticket}})["ResultNo"], 0);
       },
       login("13900000002")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    marketplace->advanceClock(61);  // past each service's interval between two codes to a number
    // Moving the clock also ages the access pair, so each case takes a new one before it sends
    // anything.
    access = exchange();
    c.send();
    const std::string code = c.checked();
    // The length is checked as well because a service that stored nothing and a phone without an
    // inbox would both give "" and pass as equal.
    EXPECT_EQ(code.size(), 6u);
    EXPECT_EQ(inboxCode(c.phone), code);
  }
}

TEST_F(SmsInboxTest, AnSmsSaysWhenItCameAndANumberThatGotNoneHasNoPage) {
  // Has to come before the first code is sent, while the number still has no inbox.
  EXPECT_EQ(get("/sms/13800000001").statusCode, 404);
  // The marketplace's clock runs with real time: the moment the code is sent lies between these two
  // readings, which a second may part.
  const auto before = static_cast<long long>(marketplace->now());
  EXPECT_EQ(biz("zamet.security.paypasswordsend.post", json::object(), buyer)["ResultNo"], 0);
  const auto after = static_cast<long long>(marketplace->now());
  auto page = get("/sms/13800000001");
  ASSERT_EQ(page.statusCode, 200);
  const json message = json::parse(page.body);
  EXPECT_EQ(message["Phone"], "13800000001");
  EXPECT_EQ(message["Code"], sim::lastTradePasswordSmsCode(*marketplace, "10001"));
  // Asserted first, so a time sent as text ends the test with the message printed and not with an
  // exception from get.
  ASSERT_TRUE(message["SentAt"].is_number_integer()) << message;
  EXPECT_GE(message["SentAt"].get<long long>(), before);
  EXPECT_LE(message["SentAt"].get<long long>(), after);
  // The buyer's code must not open a page for the seller's number.
  EXPECT_EQ(get("/sms/13900000002").statusCode, 404);
}

// A phone keeps its newest messages only: the inbox is bounded however many codes it is sent, and
// still answers the newest.
TEST_F(SmsInboxTest, APhoneKeepsItsNewestMessagesOnly) {
  std::vector<std::string> sent;
  marketplace->withState([&](sim::MarketplaceState& state) {
    // Five more than an inbox keeps, dated one second apart, so the five oldest have to go.
    // Calling sendCode directly avoids the services' wait between two codes.
    for (std::size_t i = 0; i < sim::sms::kInboxKept + 5; ++i)
      sent.push_back(sim::sms::sendCode(state, "13800000001", 6, 1768471200 + static_cast<double>(i)));
  });
  EXPECT_EQ(inboxCode("13800000001"), sent.back());
  marketplace->withState([&](sim::MarketplaceState& state) {
    const json& inbox = state.collection("smsinbox")["13800000001"];
    ASSERT_EQ(inbox.size(), sim::sms::kInboxKept);
    // The inbox is newest first while sent is in order of sending, so they are compared from
    // opposite ends: inbox[0] with the last code sent, inbox[1] with the one before it.
    for (std::size_t i = 0; i < inbox.size(); ++i) EXPECT_EQ(inbox[i]["Code"], sent[sent.size() - 1 - i]) << i;
  });
}

}  // namespace
}  // namespace vorn::test
