// What the platform shows in place of the phone's own screens, read and drawn as a user of vorn
// meets them: the text-message composer of the seller's unlock, with its recipient and its whole
// body, the question wheel of the login's check, whose rows are views, and the share sheet of the
// bought account's data, whose save and cancel both lead back to the data.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "RunningAppTest.h"
#include "foundation/app/GlobalCoordinator.h"
#include "platform/ui/CurrentScreen.h"
#include "platform/ui/Image.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Image.h"
#include "platform/ui/PhotoLibrary.h"
#include "platform/drive/Driver.h"
#include "platform/render/TextInk.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextView.h"

namespace vorn::test {
namespace {


// Large text a user can read stands out from its background by this ratio at the least.
constexpr double kSystemScreenContrast = 3;
constexpr const char* kComposerRecipient = "1069 0571 8888 6666";
// The buyer's road to the data of the account he bought.
constexpr const char* kAccountData =
    "tab 我的; login; type userName buyer01; type userPwd Buyer#2026; tap loginButton; tap orderButton201; "
    "select tableView 2 0; tap orderStatusButton; type textField 135790";

// An SMS text longer than the composer holds at any width (no ';': it ends a vorn command).
std::string longComposerBody() {
  std::string text = "JCAQMS#acct10002#O20260115100022 ";
  for (int i = 1; i <= 10; ++i)
    text += "第" + std::to_string(i) + "段：卖家本人确认解除游戏帐号acct10002的安全模式，以便完成订单O20260115100022的交易，"
            "解除后帐号将由平台客服临时登录验号，验号完成后密码将重置并以短信告知本人。";
  return text + "全文完";
}

// The line of the question wheel in what `show` printed, unindented.
std::string questionWheelLine(const std::string& shown) {
  const auto at = shown.find("Picker QaPickView");
  if (at == std::string::npos) return shown;
  return shown.substr(at, shown.find('\n', at) - at);
}

class SystemScreensTest : public RunningAppTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    RunningAppTest::SetUp();
    launch(GetParam());
    run("swipe scrollView left; swipe scrollView left; swipe scrollView left");
  }
  // The seller opens the SMS unlock of an order-assistant message and asks for the composer.
  void openComposer(const std::string& body) {
    run("tab 我的; login; type userName seller02; type userPwd Seller#2026; tap loginButton; background");
    run(R"(push {"aps":{"alert":{"title":"订单助手","body":"您的订单有人购买"}},"msgCategory":5,"msgId":"composer-1",)"
        R"("userId":"10002","unlockType":2,"orderId":"O20260115100022","gameName":"九霄云梦录","gameAccount":"acct10002",)"
        R"("bizOfferTypeName":"游戏帐号","phoneNumber":"139****0002","operatorNumber":")" +
        std::string(kComposerRecipient) + R"(","unlockWafeModeContent":")" + body + R"("})");
    run("active; alert 确定; tap sendSmsButton");
  }
};

TEST_P(SystemScreensTest, TheSmsComposerShowsItsRecipientAndItsWholeBodyReadably) {
  const std::string body = longComposerBody();
  openComposer(body);
  const std::string shown = run("show");
  ASSERT_NE(shown.find("screen: MessageComposeViewController"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Label recipients \"" + std::string(kComposerRecipient) + "\""), std::string::npos) << shown;
  EXPECT_NE(shown.find("TextView body \"" + body + "\""), std::string::npos) << shown;
  EXPECT_NE(run("show --json").find(body), std::string::npos);

  // Each text stands out from what lies beneath it, as `vorn shot` draws the screen.
  for (const char* name : {"recipients", "body", "recipientsCaption", "composeTitle", "cancel", "send"}) {
    SCOPED_TRACE(name);
    auto view = ui::Driver::findOnScreen(name);
    ASSERT_TRUE(view) << shown;
    const auto ink = ui::measureTextInk(*view);
    ASSERT_TRUE(ink) << "none of its characters show";
    EXPECT_GE(ink->contrast, kSystemScreenContrast) << ink->describe();
    EXPECT_LT(ink->busyBeneath, 0.01) << ink->describe();
  }

  // The body fills the room up to the recipients' line and scrolls through the rest to its end.
  auto text = ui::Driver::findOnScreen<ui::TextView>("body");
  auto recipients = ui::Driver::findOnScreen("recipients");
  ASSERT_TRUE(text && recipients);
  const ui::Rect bodyOnScreen = text->convertRect(text->bounds(), nullptr);
  EXPECT_GT(bodyOnScreen.minY(), recipients->convertRect(recipients->bounds(), nullptr).maxY());
  EXPECT_LE(bodyOnScreen.maxY(), ui::Screen::mainScreen().bounds().height() + 1e-6);
  const double end = text->contentSize().height - text->bounds().height();
  ASSERT_GT(end, 0) << "the body is longer than its room";
  EXPECT_FALSE(ui::textLinesOf(*text).cut()) << ui::textLinesOf(*text).describe();
  EXPECT_EQ(text->contentOffset().y, 0) << "it starts at its first line";
  for (int swipes = 0; swipes < 40 && text->contentOffset().y < end - 0.5; ++swipes) run("swipe body up");
  EXPECT_NEAR(text->contentOffset().y, end, 0.5);
  const auto ink = ui::measureTextInk(*text);
  ASSERT_TRUE(ink);
  EXPECT_GE(ink->contrast, kSystemScreenContrast) << ink->describe();

  run("tap send");
  EXPECT_EQ(sent("zamet.security.submitsafemodereleaseinfo.post").size(), 1u) << "a sent text answers the unlock";
}

// As on the phone, the user may change the text before sending it: the body's bar rides on the
// keyboard, the body stays in sight above it and takes what is typed.
TEST_P(SystemScreensTest, TheSmsComposersBodyIsTypedIntoAboveTheKeyboard) {
  openComposer("JCAQMS#acct10002#O20260115100022");
  const std::string typed = run("type body 8; show");
  ASSERT_EQ(typed.find("error"), std::string::npos) << typed;
  EXPECT_NE(typed.find("TextView body \"JCAQMS#acct10002#O202601151000228\""), std::string::npos) << typed;
  auto text = ui::Driver::findOnScreen<ui::TextView>("body");
  auto send = ui::Driver::findOnScreen("send");
  ASSERT_TRUE(text && send && ui::Keyboard::isVisible());
  const double keyboardTop = ui::Keyboard::frame().minY();
  EXPECT_LE(text->convertRect(text->bounds(), nullptr).maxY(), keyboardTop);
  EXPECT_LE(send->convertRect(send->bounds(), nullptr).maxY(), keyboardTop);
  run("tap send");
  EXPECT_EQ(sent("zamet.security.submitsafemodereleaseinfo.post").size(), 1u);
}

TEST_P(SystemScreensTest, TheQuestionWheelReadsTheQuestionsItsRowsShow) {
  run("tab 我的; login; type userName nophone04; type userPwd Nophone#2026; tap loginButton");
  run("type phoneTextFeild 13912345601; tap nextBtn; select tableView 0 0");
  EXPECT_EQ(questionWheelLine(run("show")), "Picker QaPickView [\"您父亲的名字是？\" 1/3]");
  run("select QaPickView 0 2");
  EXPECT_EQ(questionWheelLine(run("show")), "Picker QaPickView [\"您的职业是？\" 3/3]") << "a row reads as its text, not as its view";
  EXPECT_NE(run("show --json").find(R"([\"您的职业是？\" 3/3])"), std::string::npos);
  run("tap QaSelectButton");
  EXPECT_NE(run("show").find("Label questionLabel \"您的职业是？\""), std::string::npos) << run("show");
}

TEST_P(SystemScreensTest, TheAccountDataSaveSheetSavesOrCancelsAndBothLeadBackToTheData) {
  run(kAccountData);
  ASSERT_NE(run("show").find("screen: OrderExtractAccountInfoController"), std::string::npos) << run("show");
  const auto onTheData = [] {
    const auto screen = ui::CurrentScreen::capture().controller;
    return screen && screen->className() == "OrderExtractAccountInfoController" &&
           GlobalCoordinator::sharedInstance()->currentController.lock() == screen;
  };

  const std::string sheet = run("tap saveNativeButton; show");
  EXPECT_NE(sheet.find("screen: ActivityViewController"), std::string::npos) << sheet;
  for (const char* line : {"ImageView preview image \"picture ", "Button saveToPhotoAlbum \"存储图像\"",
                           "Button copyToPasteboard \"拷贝\"", "Button cancel \"取消\""})
    EXPECT_NE(sheet.find(line), std::string::npos) << line << " in\n" << sheet;
  EXPECT_NE(run("show --json").find("存储图像"), std::string::npos);
  for (const char* name : {"saveToPhotoAlbum", "copyToPasteboard", "cancel"}) {
    SCOPED_TRACE(name);
    auto view = ui::Driver::findOnScreen(name);
    ASSERT_TRUE(view) << sheet;
    const auto ink = ui::measureTextInk(*view);
    ASSERT_TRUE(ink) << "none of its characters show";
    EXPECT_GE(ink->contrast, kSystemScreenContrast) << ink->describe();
  }

  run("tap 取消");
  EXPECT_TRUE(onTheData()) << run("show");
  EXPECT_TRUE(ui::PhotoLibrary::savedImages().empty());

  run("tap saveNativeButton; tap 存储图像");
  EXPECT_TRUE(onTheData()) << run("show");
  ASSERT_EQ(ui::PhotoLibrary::savedImages().size(), 1u) << "the picture is in the album";
  const auto saved = ui::PhotoLibrary::savedImages()[0]->size();
  char previewed[64];
  std::snprintf(previewed, sizeof previewed, "ImageView preview image \"picture %gx%g\"", saved.width, saved.height);
  EXPECT_NE(sheet.find(previewed), std::string::npos) << "the picture the sheet showed: " << previewed << " in\n" << sheet;
  EXPECT_EQ(saved.width, GetParam()) << "as wide as the data's list";
}

INSTANTIATE_TEST_SUITE_P(Widths, SystemScreensTest, ::testing::Values(320, 375, 414));

}  // namespace
}  // namespace vorn::test
