// How a text shows on the screen, as the screens' layout check measures it: the contrast of its
// characters against what lies beneath them, whether another drawing lies under them, and whether
// a label's box cuts its text short.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/render/TextInk.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace {

class TextInkTest : public vorn::test::AppTest {
 protected:
  // A white screen on the key window.
  std::shared_ptr<ui::View> screen() {
    controller = std::make_shared<ui::ViewController>();
    window = ui::Window::makeKeyWindowWithRoot(controller);
    controller->view()->setBackgroundColor(ui::Color::whiteColor());
    runPending();
    return controller->view();
  }
  static std::shared_ptr<ui::Label> label(const ui::Rect& frame, const std::string& text, const ui::Color& colour) {
    auto l = std::make_shared<ui::Label>(frame);
    l->setText(text);
    l->setTextColor(colour);
    return l;
  }

  std::shared_ptr<ui::ViewController> controller;
  std::shared_ptr<ui::Window> window;
};

TEST_F(TextInkTest, ATitleThatDrawsNothingHasNoContrastAndATintedOneHas) {
  auto view = screen();
  struct Case {
    const char* what;
    std::shared_ptr<ui::Button> button;
    bool readable;
  };
  auto white = std::make_shared<ui::Button>(ui::Rect{20, 100, 120, 44});  // a custom button: a white title
  white->setTitle("退出登录");
  auto tinted = ui::Button::buttonWithType(ui::ButtonType::System);
  tinted->setFrame({20, 200, 120, 44});
  tinted->setTitle("退出登录");
  auto onOrange = std::make_shared<ui::Button>(ui::Rect{20, 300, 120, 44});
  onOrange->setTitle("立即购买");
  onOrange->setBackgroundColor(ui::Color::rgb255(255, 102, 0));
  const Case cases[] = {{"white on white", white, false}, {"the tint on white", tinted, true}, {"white on orange", onOrange, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    view->addSubview(c.button);
    const auto ink = ui::measureTextInk(*c.button);
    ASSERT_TRUE(ink);
    EXPECT_GT(ink->glyphPixels, 200u) << "the characters' pixels are found whatever their colour";
    if (c.readable) EXPECT_GT(ink->contrast, 2.5) << ink->describe();
    else EXPECT_LT(ink->contrast, 1.1) << ink->describe();
    EXPECT_LT(ink->busyBeneath, 0.01) << ink->describe();
  }
}

TEST_F(TextInkTest, AnotherTextUnderATextIsOtherInkAndAPlainGroundOrALeftOutNameIsNot) {
  auto view = screen();
  struct Case {
    const char* what;
    std::function<std::shared_ptr<ui::View>(const ui::Rect&)> under;  // what lies beneath the text
    bool busy;
  };
  const Case cases[] = {
      {"another text", [](const ui::Rect& r) { return label(r, "订单号：2026121300107", ui::Color::rgb255(120, 120, 128)); }, true},
      // The painter leaves a missing picture's name out under a text: nothing of it is beneath.
      {"a missing picture",
       [](const ui::Rect& r) {
         auto picture = std::make_shared<ui::ImageView>(r.insetBy(-10, -10));
         picture->setImage(ui::Image::imageNamed("chatBg_isOwn"));
         return std::static_pointer_cast<ui::View>(picture);
       },
       false},
      {"the plain screen", [](const ui::Rect&) { return std::make_shared<ui::View>(ui::Rect{}); }, false},
  };
  double y = 80;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ui::Rect frame{20, y, 180, 40};
    y += 100;
    view->addSubview(c.under(frame));
    auto written = label(frame, "你好，在吗", ui::Color::rgb255(74, 74, 74));
    view->addSubview(written);
    const auto ink = ui::measureTextInk(*written);
    ASSERT_TRUE(ink);
    EXPECT_EQ(ink->busyBeneath > 0.04, c.busy) << ink->describe();
    EXPECT_GT(ink->contrast, 3) << "dark grey stands out from white and from the pale placeholder: " << ink->describe();
  }
}

TEST_F(TextInkTest, ATextNoneOfWhoseCharactersShowIsNotMeasured) {
  auto view = screen();
  auto hidden = label({20, 100, 180, 40}, "合计：", ui::Color::blackColor());
  view->addSubview(hidden);
  auto cover = std::make_shared<ui::View>(ui::Rect{0, 90, 320, 60});
  cover->setBackgroundColor(ui::Color::whiteColor());
  view->addSubview(cover);
  EXPECT_FALSE(ui::measureTextInk(*hidden)) << "covered by an opaque view";
  cover->removeFromSuperview();
  EXPECT_TRUE(ui::measureTextInk(*hidden));
  hidden->setText("");
  EXPECT_FALSE(ui::measureTextInk(*hidden)) << "no text";
  auto offScreen = label({20, 600, 180, 40}, "合计：", ui::Color::blackColor());
  view->addSubview(offScreen);
  EXPECT_FALSE(ui::measureTextInk(*offScreen)) << "below the screen's end";
}

TEST_F(TextInkTest, ALabelIsCutShortWhereItsBoxLeavesOutWhatItsTextNeeds) {
  struct Case {
    const char* what;
    ui::Rect frame;
    const char* text;
    int lines;
    bool shrinks;
    bool cutShort;
    bool fitsScreen;
  };
  const Case cases[] = {
      {"one line a point too narrow", {0, 0, 50, 20}, "未启用", 1, false, true, true},
      {"one line wide enough", {0, 0, 51, 20}, "未启用", 1, false, false, true},
      {"one line wider than the screen", {0, 0, 300, 20}, "您的手机号已绑定多个帐号，无法用手机号登录", 1, false, true, false},
      {"one line that shrinks to fit", {0, 0, 40, 20}, "集分：12860", 1, true, false, true},
      {"lines in a box one line short", {0, 0, 290, 60}, "您的手机号已绑定多个帐号，无法用手机号登录或找回密码，请使用用户名登录或找回密码。", 0, false, true, true},
      {"lines in a box high enough", {0, 0, 290, 62}, "您的手机号已绑定多个帐号，无法用手机号登录或找回密码，请使用用户名登录或找回密码。", 0, false, false, true},
      {"a box of no width", {0, 0, 0, 20}, "复制", 1, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto l = label(c.frame, c.text, ui::Color::blackColor());
    l->setNumberOfLines(c.lines);
    l->setAdjustsFontSizeToFitWidth(c.shrinks);
    const auto fit = ui::textFitOf(*l, 320);
    EXPECT_EQ(fit.cutShort, c.cutShort) << fit.describe();
    EXPECT_EQ(fit.fitsScreenWidth, c.fitsScreen) << fit.describe();
  }
}

}  // namespace
