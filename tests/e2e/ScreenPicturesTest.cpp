// The main screens drawn as pictures, each compared with its reference in tests/e2e/pictures/
// (scale 1): the same fonts, the same data, the same pixels within a small tolerance. A test that
// changes what one view holds shows the comparison failing.
//
// After a change that is meant to change a screen, VORN_UPDATE_PICTURES=1 rewrites the references
// (look at them before committing). A failing comparison leaves the picture drawn and a picture
// of the differences (in red) beside the temporary folder's vorn-pictures/, and names them.
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "RunningAppTest.h"
#include "platform/drive/Driver.h"
#include "platform/drive/ScreenPainter.h"
#include "platform/render/Picture.h"
#include "platform/render/PictureFont.h"
#include "platform/ui/View.h"

namespace vorn::test {
namespace {

// A channel may differ by this much (antialiasing of another build of the libraries), and this
// share of the pixels by more.
constexpr int kTolerance = 32;
constexpr double kLargestShare = 0.002;

std::filesystem::path referencePath(const std::string& name) {
  return std::filesystem::path(VORN_SCRIPTS) / "pictures" / (name + ".png");
}

// How far the picture lies from the reference; none, with the reason, when there is none.
std::optional<ui::PictureDifference> differenceFrom(const ui::Picture& shot, const std::string& name, std::string& error) {
  auto wanted = ui::Picture::readPng(referencePath(name).string(), &error);
  if (!wanted) return std::nullopt;
  return ui::comparePictures(shot, *wanted, kTolerance);
}

bool matches(const ui::PictureDifference& difference) {
  return difference.sameSize && difference.share() <= kLargestShare;
}

// The picture matches the reference (or becomes it, with VORN_UPDATE_PICTURES set). When it does
// not, the picture and its differences are left for a look, and named.
::testing::AssertionResult comparedWith(const ui::Picture& shot, const std::string& name) {
  std::string error;
  if (std::getenv("VORN_UPDATE_PICTURES")) {
    if (!shot.writePng(referencePath(name).string(), &error)) return ::testing::AssertionFailure() << error;
    return ::testing::AssertionSuccess();
  }
  const auto difference = differenceFrom(shot, name, error);
  if (!difference) return ::testing::AssertionFailure() << error << " (VORN_UPDATE_PICTURES=1 makes it)";
  if (matches(*difference)) return ::testing::AssertionSuccess();
  const auto folder = std::filesystem::temp_directory_path() / "vorn-pictures";
  std::filesystem::create_directories(folder);
  const auto drawn = folder / (name + ".png");
  const auto marked = folder / (name + "-differences.png");
  shot.writePng(drawn.string());
  if (auto wanted = ui::Picture::readPng(referencePath(name).string())) {
    ui::differencePicture(shot, *wanted, kTolerance).writePng(marked.string());
  }
  return ::testing::AssertionFailure() << name << ": " << difference->describe(kTolerance) << "; drawn: " << drawn.string()
                                       << ", differences: " << marked.string();
}

ui::Picture screen() { return ui::ScreenPainter::paintScreen({1, false}); }

class ScreenPicturesTest : public RunningAppTest {
 protected:
  void SetUp() override {
    // Without the one font every picture is drawn with, no picture can match: say why.
    ASSERT_EQ(ui::pictureFontProblem(), "");
    RunningAppTest::SetUp();
    launch();
    run("swipe scrollView left; swipe scrollView left; swipe scrollView left");
  }
  void logIn() { run("tab 3; login; type userName buyer01; type userPwd Buyer#2026; tap loginButton; wait 3; tab 0"); }
  // The login screen with the server's refusal on the warning bar: the app settles for less than
  // the bar's stay, so that it is still in.
  void refusedLogin() {
    run("tab 3; login; type userName buyer01; type userPwd Wrong#2026");
    interpreter->setSettleHorizon(1);
    run("tap loginButton");
  }
  void paymentSheet() {
    logIn();
    run("open \"bVorn://LoKitQR?OrderId=2026121300104&ServiceType=1\"; wait 1");
  }
};

TEST_F(ScreenPicturesTest, TheHomePage) { EXPECT_TRUE(comparedWith(screen(), "home")); }

TEST_F(ScreenPicturesTest, AGoodsList) {
  run("tab 分类; tap 阿露娜远航; tap 电信一区; tap 星港码头; wait 1");
  EXPECT_TRUE(comparedWith(screen(), "goods-list"));
}

TEST_F(ScreenPicturesTest, AnOffersDetail) {
  run("open \"bVorn://GoodDetail?id=YX26010016&ServiceType=1\"; wait 1");
  EXPECT_TRUE(comparedWith(screen(), "offer"));
}

TEST_F(ScreenPicturesTest, TheLoginScreenWithItsWarningBar) {
  refusedLogin();
  ASSERT_TRUE(has(run("show"), "warning: ")) << out.str();
  EXPECT_TRUE(comparedWith(screen(), "login-warning"));
}

TEST_F(ScreenPicturesTest, AnAlert) {
  paymentSheet();
  run("tap accountButton; wait 1; type textField 135790; wait 1");
  ASSERT_TRUE(has(run("show"), "alert: \"支付成功\"")) << out.str();
  EXPECT_TRUE(comparedWith(screen(), "alert"));
}

TEST_F(ScreenPicturesTest, ThePaymentSheet) {
  paymentSheet();
  ASSERT_TRUE(has(run("show"), "screen: PaymentViewController")) << out.str();
  EXPECT_TRUE(comparedWith(screen(), "payment-sheet"));
}

TEST_F(ScreenPicturesTest, TheComparisonFailsWhenOneViewsColourOrFrameChanges) {
  refusedLogin();
  const auto button = ui::Driver::findOnScreen("loginButton");
  ASSERT_TRUE(button);
  ASSERT_TRUE(comparedWith(screen(), "login-warning"));
  if (std::getenv("VORN_UPDATE_PICTURES")) GTEST_SKIP() << "the references are being written";
  auto difference = [&] {
    std::string error;
    auto d = differenceFrom(screen(), "login-warning", error);
    EXPECT_TRUE(d) << error;
    return d.value_or(ui::PictureDifference{});
  };

  const auto colour = button->backgroundColor();
  button->setBackgroundColor(ui::Color::rgb255(40, 160, 60));
  const auto recoloured = difference();
  EXPECT_FALSE(matches(recoloured)) << recoloured.describe(kTolerance);
  button->setBackgroundColor(colour);
  EXPECT_TRUE(matches(difference()));

  const auto frame = button->frame();
  button->setFrame(frame.offsetBy(0, 20));
  const auto moved = difference();
  EXPECT_FALSE(matches(moved)) << moved.describe(kTolerance);
  button->setFrame(frame);
  EXPECT_TRUE(matches(difference()));
}

}  // namespace
}  // namespace vorn::test
