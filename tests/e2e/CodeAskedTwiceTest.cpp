// Every 获取验证码 of the app tapped a second time while the first code is on its way, as a finger
// does on a slow network: once the replies come, the code sent counts down on its button, whether
// the second tap sent again (and the marketplace refused it as too soon) or found the button
// waiting. The registration's ticket is checked further in its own test.
#include <gtest/gtest.h>

#include <ostream>
#include <regex>
#include <string>

#include "RunningAppTest.h"
#include "ScreenText.h"

namespace vorn::test {
namespace {

// A screen with 获取验证码: who is logged in ("" for nobody, else the include's name), the road to
// it, the method that sends the code and the button's name; for a road no other test walks to its
// end, how it goes on with the code read off the phone and what shows there.
struct CodeRoad {
  const char* name;
  const char* login;
  const char* to;
  const char* method;
  const char* button;
  const char* then = nullptr;
  const char* reached = nullptr;
};
void PrintTo(const CodeRoad& road, std::ostream* out) { *out << road.name; }

const CodeRoad kCodeRoads[] = {
    {"Registration", "", "tab 我的; tap loginButton; tap registerItem; type signPhoneNum 13912345678",
     "zamet.passport.facility.register.sendsms", "getValNumBtn"},
    {"SmsLogin", "", "tab 我的; login; tap mobileQuickLoginButton; type userPhoneField 13800000001",
     "zamet.passport.facility.quicklogonsendsms.post", "sendSmsButton"},
    {"ForgottenPassword", "",
     "tab 我的; tap loginButton; tap findPasswordButton; type nameTextFeild seller02; tap nextBtn",
     "zamet.passport.facility.findpwd.sendsms", "valBtn"},
    {"NewDevice", "", "tab 我的; login; type userName device03; type userPwd Device#2026; tap loginButton; wait 60",
     "zamet.passport.facility.resendvalidatemobile", "getValNumBtn"},
    {"PhoneBinding", "",
     "tab 我的; login; type userName nophone04; type userPwd Nophone#2026; tap loginButton; "
     "type phoneTextFeild 13912345601; tap nextBtn; select tableView 0 0; tap QaSelectButton; "
     "type answerTextFeild 张建国; tap nextBtn",
     "zamet.passport.facility.resendvalidatemobile", "getValBtn"},
    {"OutsideAccount", "",
     "tab 我的; login; tap wXLoginBtn; signin wechat WX-OPEN-NEW; type bondPhoneNum 13912345670; tap nextBtn",
     "zamet.passport.facility.register.sendsms", "getValNumBtn"},
    {"TradePassword", "buyer", "tab 我的; select tableView 1 1; select tableView 1 0", "zamet.security.paypasswordsend.post",
     "valBtn"},
    {"OrderFormLogin", "",
     "open \"bVorn://GoodDetail?id=YX26010013&ServiceType=1\"; tap paymentButton; type mobileTextField 13800000001",
     "zamet.passport.facility.quicklogonsendsms.post", "sendSmsButton"},
    {"PaymentSms", "seller", "open \"bVorn://LoKitQR?OrderId=DD2601150008&ServiceType=1\"; tap accountButton",
     "Zamet.lokit.sms.post", "sendSmsButton"},
    // seller02 has no trade password: the data of the account it bought is shown after an SMS code.
    {"AccountDataSms", "seller", "tab 我的; tap orderButton201; select tableView 0 0; tap orderStatusButton",
     "zamet.security.paypasswordsend.post", "sendSmsButton", "sms smsCodeTextField 13900000002; return smsCodeTextField",
     "Label describeLabel \"baifan_knight65\""},
};

class CodeAskedTwiceTest : public RunningAppTest, public ::testing::WithParamInterface<CodeRoad> {};

TEST_P(CodeAskedTwiceTest, TheCodeSentCountsDown) {
  const CodeRoad& road = GetParam();
  const std::string includes = std::string(VORN_SCRIPTS) + "/scripts/include/";
  launch();
  run("include " + includes + "first-run.vorn");
  if (*road.login) run("tab 我的; include " + includes + road.login + "-login.vorn; tab 首页");
  run(road.to);
  run(std::string("hold ") + road.method + " every; tap " + road.button);
  // The second tap: a button that waits for the first send takes none.
  err.str("");
  if (!interpreter->runLine(std::string("tap ") + road.button)) {
    EXPECT_TRUE(has(err.str(), "takes no tap: it is disabled")) << err.str();
  }
  EXPECT_EQ(run(std::string("release ") + road.method), "") << "the code was asked for while held";
  const std::string shown = run("show");
  const std::regex countingDown("Button " + std::string(road.button) + " \"[^\"]*[0-9]+[^\"]*\" disabled");
  EXPECT_TRUE(std::regex_search(shown, countingDown)) << shown;
  if (!road.then) return;
  const std::string reached = run(std::string(road.then) + "; show");
  EXPECT_TRUE(has(reached, road.reached)) << reached;
}

INSTANTIATE_TEST_SUITE_P(Screens, CodeAskedTwiceTest, ::testing::ValuesIn(kCodeRoads),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vorn::test
