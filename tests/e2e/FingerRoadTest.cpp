// What a finger can and cannot do on the app's own screens: a number only shown (the password
// recovery's masked phone) leaves no keyboard behind it, through the screens a user goes back to;
// a number pad types only digits, so letters typed into its field are refused and the field holds
// none; and a button the keyboard covers whole, as the tab bar under it, takes no tap.
#include <string>

#include <gtest/gtest.h>

#include "RunningAppTest.h"
#include "platform/drive/Driver.h"
#include "platform/ui/TextField.h"

namespace vorn::test {
namespace {

class FingerRoadTest : public RunningAppTest {
 protected:
  // Runs vorn commands that must fail; what the command said.
  std::string refused(const std::string& line) {
    err.str("");
    EXPECT_FALSE(interpreter->runLine(line)) << line << " did not fail";
    return err.str();
  }
  // The app past its guide, buyer01 logged in.
  void launchAsBuyer() {
    launch();
    const std::string includes = std::string(VORN_SCRIPTS) + "/scripts/include/";
    run("include " + includes + "first-run.vorn; include " + includes + "buyer-login.vorn");
  }
  static std::string textOf(const std::string& key) {
    auto field = ui::Driver::findOnScreen<ui::TextField>(key);
    return field ? field->text() : "(no field " + key + ")";
  }
};

TEST_F(FingerRoadTest, ATapOnTheMaskedNumberLeavesNoKeyboardThroughBackBackAndTheHomeTab) {
  bool first = true;
  for (const int width : {320, 414}) {
    SCOPED_TRACE(width);
    launch(width);
    if (first) run("include " + std::string(VORN_SCRIPTS) + "/scripts/include/first-run.vorn");
    first = false;
    run("tab 我的; tap loginButton; tap findPasswordButton; type nameTextFeild seller02; tap nextBtn");
    const std::string tapped = run("tap phoneNumTextFeild; show");
    EXPECT_NE(tapped.find("screen: MeFindPassWordController"), std::string::npos) << tapped;
    EXPECT_EQ(tapped.find("keyboard:"), std::string::npos) << tapped;
    const std::string home = run("back; back; tab 首页; show");
    EXPECT_NE(home.find("screen: IndexStartViewController"), std::string::npos) << home;
    EXPECT_EQ(home.find("keyboard:"), std::string::npos) << home;
    quit();
  }
}

TEST_F(FingerRoadTest, LettersTypedIntoANumberPadFieldAreRefusedAndItHoldsNone) {
  launchAsBuyer();
  run("open \"bVorn://CardOrder?id=DK26010005&Type=3&GameId=110\"");
  EXPECT_EQ(refused("type gameTempPwdValue pw123"),
            "error: type: gameTempPwdValue is typed on the number pad, which has no key \"p\" (it has the digits 0 to 9): "
            "nothing was typed\n");
  EXPECT_EQ(textOf("gameTempPwdValue"), "");
  EXPECT_EQ(refused("type userPhoneNumberValue 139abc"),
            "error: type: userPhoneNumberValue is typed on the number pad, which has no key \"a\" (it has the digits 0 to "
            "9): nothing was typed\n");
  EXPECT_EQ(textOf("userPhoneNumberValue"), "");
  // Its digits it types.
  run("type gameTempPwdValue 123");
  EXPECT_EQ(textOf("gameTempPwdValue"), "123");
}

TEST_F(FingerRoadTest, AButtonTheKeyboardCoversWholeTakesNoTap) {
  launchAsBuyer();
  run("tap 点卡卡密; type phoneNumText 139");
  EXPECT_EQ(refused("tap payButton"),
            "error: tap: payButton is under the keyboard, which takes the touch a finger there would make\n");
  EXPECT_EQ(refused("tap 立即支付"),
            "error: tap: 立即支付 is under the keyboard, which takes the touch a finger there would make\n");
  EXPECT_EQ(refused("tab 首页"),
            "error: tab: the tab bar is under the keyboard, which takes the touch a finger there would make\n");
  const std::string shown = run("show");
  EXPECT_NE(shown.find("screen: PointSecretController"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("alert:"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("warning:"), std::string::npos) << "the button was not tapped: " << shown;
}

}  // namespace
}  // namespace vorn::test
