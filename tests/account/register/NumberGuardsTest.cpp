// The account screens' number guards: what was got for a number (a registration ticket with its
// code and countdown, a phone check's answer, a quick login's SMS token) is judged by the number
// the user goes on with, not by each keystroke: the same number cleared and typed again keeps it.
#include "account/AccountFlowTest.h"

#include <functional>

#include "account/login/LoginQuickValPhoneController.h"
#include "account/register/BondThirdLoginValPhoneViewController.h"
#include "account/register/SignSetUserInfoController.h"
#include "account/register/SignValPhoneController.h"
#include "foundation/widgets/BaseButton.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "session/NetCenter.h"

namespace vorn::test {
namespace {

constexpr const char* kGuardsPhoneCheck = "zamet.passport.facility.checkmobile";
constexpr const char* kGuardsCodeCheck = "zamet.passport.facility.register.validatesms";
constexpr const char* kGuardsRegistration = "zamet.passport.facility.register";
constexpr const char* kGuardsQuickSignIn = "zamet.passport.facility.quicksignin";
// The Weibo account the marketplace wants a new account for (-521), and the number of a quick-login
// account without password, which its phone check answers with 7.
constexpr const char* kGuardsNewAccountWeibo = "5800000521";
constexpr const char* kGuardsQuickAccountPhone = "13600000006";

class NumberGuards : public AccountFlowTest {
 protected:
  std::shared_ptr<ui::TextField> field(const std::string& name) { return control<ui::TextField>(name); }
  // Deletes the field's text key by key, as the user does, and types the text in again.
  void retype(const std::string& name, const std::string& text) {
    auto shown = field(name);
    ASSERT_TRUE(shown) << name;
    shown->becomeFirstResponder();
    std::string error;
    while (!shown->text().empty()) ASSERT_TRUE(shown->deleteBackward(&error)) << error;
    runPending();
    type(name, text);
    settle();
  }
  // Nobody logged in, no flow shown, no warning left: the start of each road.
  void startOver() {
    NetCenter::defaultCenter()->LoginOut();
    if (flow()) home->dismissViewControllerAnimated(false);
    runPending();
    dismissWarning();
    marketplace->clearRequestLog();
  }
};

TEST_F(NumberGuards, WhatWasGotForANumberHoldsUntilTheUserGoesOnWithAnother) {
  struct Case {
    const char* item;
    std::function<void()> road;
  };
  const Case kCases[] = {
      {"registration: the number typed again keeps the code, the ticket and the countdown",
       [&] {
         const std::string phone = "13912345678";
         openLogin();
         tap("registerItem");
         auto screen = top<SignValPhoneController>();
         ASSERT_TRUE(screen);
         type("signPhoneNum", phone);
         tap("getValNumBtn");
         settle();
         const std::string ticket = screen->signNo;
         ASSERT_FALSE(ticket.empty());
         const std::string code = smsCodeFor(phone);
         type("signPhoneValNum", code);
         pass(5);
         retype("signPhoneNum", phone);
         EXPECT_EQ(field("signPhoneValNum")->text(), code);
         EXPECT_FALSE(enabled("getValNumBtn"));
         EXPECT_EQ(title("getValNumBtn"), "(54)重新发送");
         tap("valPhoneNumBtn");
         settle();
         const auto checks = received(kGuardsCodeCheck);
         ASSERT_EQ(checks.size(), 1u) << overlayText();
         EXPECT_EQ(checks[0]["Token"], ticket);
         EXPECT_EQ(checks[0]["Code"], code);
         auto details = top<SignSetUserInfoController>();
         ASSERT_TRUE(details) << overlayText();
         EXPECT_EQ(details->MobileNum, phone);
         EXPECT_EQ(details->SignNo, ticket);
       }},
      {"registration: without a ticket there is nothing to verify, and nothing is sent",
       [&] {
         openLogin();
         tap("registerItem");
         auto screen = top<SignValPhoneController>();
         ASSERT_TRUE(screen);
         // Before any code was asked for.
         type("signPhoneNum", "13912345600");
         type("signPhoneValNum", "123456");
         tap("valPhoneNumBtn");
         settle();
         EXPECT_EQ(overlayText(), "请先获取短信验证码");
         EXPECT_TRUE(received(kGuardsCodeCheck).empty());
         dismissWarning();
         // A code sent, then verified with another number: the first number's ticket goes.
         tap("getValNumBtn");
         settle();
         ASSERT_FALSE(screen->signNo.empty());
         retype("signPhoneNum", "13912345601");
         field("signPhoneValNum")->setText(smsCodeFor("13912345600"));
         tap("valPhoneNumBtn");
         settle();
         EXPECT_EQ(overlayText(), "请先获取短信验证码");
         EXPECT_TRUE(received(kGuardsCodeCheck).empty());
         EXPECT_TRUE(screen->signNo.empty());
         EXPECT_EQ(field("signPhoneValNum")->text(), "");
         EXPECT_TRUE(enabled("getValNumBtn")) << "the new number may ask for its code at once";
         EXPECT_EQ(title("getValNumBtn"), "获取验证码");
       }},
      {"outside account, direct case: the same answer gives the same state",
       [&] {
         signInWithWeibo(kGuardsNewAccountWeibo);
         auto screen = top<BondThirdLoginValPhoneViewController>();
         ASSERT_TRUE(screen);
         type("bondPhoneNum", kGuardsQuickAccountPhone);
         settle();
         ASSERT_EQ(screen->checkModelStatus, 7);
         tap("getValNumBtn");
         settle();
         type("setPhoneValNum", smsCodeFor(kGuardsQuickAccountPhone));
         ASSERT_TRUE(control<BaseButton>("nextBtn")->isEnabled());
         dismissWarning();
         // An edited number is judged when the user goes on with it.
         field("bondPhoneNum")->becomeFirstResponder();
         ASSERT_TRUE(field("bondPhoneNum")->deleteBackward());
         settle();
         tap("nextBtn");
         settle();
         EXPECT_EQ(warning(), "请检查手机格式");
         EXPECT_TRUE(received(kGuardsRegistration).empty());
         dismissWarning();
         // The same number typed again: checked again, the same answer, the same state.
         type("bondPhoneNum", std::string(kGuardsQuickAccountPhone).substr(10));
         settle();
         EXPECT_EQ(received(kGuardsPhoneCheck).size(), 2u);
         EXPECT_EQ(warning(), "该手机号可用");
         EXPECT_EQ(screen->checkModelStatus, 7);
         EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 2);
         EXPECT_TRUE(control<BaseButton>("nextBtn")->isEnabled());
         tap("nextBtn");
         settle();
         EXPECT_EQ(received(kGuardsRegistration).size(), 1u);
         EXPECT_TRUE(loggedInAs("quick06")) << warning();
       }},
      {"quick login: the number typed again keeps the code's token and the countdown",
       [&] {
         const std::string phone = "13800000001";
         openLogin();
         tap("mobileQuickLoginButton");
         auto screen = top<LoginQuickValPhoneController>();
         ASSERT_TRUE(screen);
         type("userPhoneField", phone);
         tap("sendSmsButton");
         settle();
         ASSERT_TRUE(screen->loginSmsToken.has_value());
         pass(5);
         retype("userPhoneField", phone);
         EXPECT_EQ(field("userPhoneField")->text(), "138 0000 0001");
         EXPECT_TRUE(screen->loginSmsToken.has_value());
         EXPECT_FALSE(enabled("sendSmsButton"));
         EXPECT_EQ(control("sendSmsButton")->titleForState(ui::ControlStates::Disabled), "54");
         field("userSmsField")->setText(smsCodeFor(phone));
         tap("checkOutButton");
         settle();
         EXPECT_EQ(received(kGuardsQuickSignIn).size(), 1u) << warning();
         EXPECT_TRUE(loggedInAs("buyer01")) << warning();
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.item);
    startOver();
    c.road();
  }
}

}  // namespace
}  // namespace vorn::test
