// How a text shows on the screen, as the screens' layout check measures it: the contrast of its
// characters against what lies beneath them, whether another drawing lies under them, whether a
// label's box cuts its text short, and how many of the lines its text needs a user can read.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/drive/ScreenPainter.h"
#include "platform/render/Picture.h"
#include "platform/render/TextInk.h"
#include "platform/render/ViewPainting.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/AttributedLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace {

// The tests here build small screens of views whose frames, colours and texts are worked out by
// hand, then compare what the measuring functions report with the expected figures. Most put their
// views on the white screen the fixture makes, where the order of adding decides what lies over
// what, and measure only after that. Some ask about one view's ink, lines or fit. Others ask for
// the ink of the whole screen, taken from a single painting. The last test needs no screen at all
// and fills in pixel counts itself.
class TextInkTest : public vorn::test::AppTest {
 protected:
  // A white screen on the key window.
  std::shared_ptr<ui::View> screen() {
    // Each call replaces both the controller and the window, so a test that calls this inside its
    // loop starts every case on an empty screen.
    controller = std::make_shared<ui::ViewController>();
    window = ui::Window::makeKeyWindowWithRoot(controller);
    controller->view()->setBackgroundColor(ui::Color::whiteColor());
    runPending();
    return controller->view();
  }
  // Font, alignment and number of lines stay at the label's defaults. The tests that reckon with
  // 17-point characters without setting a font rest on that default, and a test that needs another
  // size sets it on the label it gets back.
  static std::shared_ptr<ui::Label> label(const ui::Rect& frame, const std::string& text, const ui::Color& colour) {
    auto l = std::make_shared<ui::Label>(frame);
    l->setText(text);
    l->setTextColor(colour);
    return l;
  }

  // The fixture owns the controller and the window so that the screen lives on after screen()
  // returns its view.
  std::shared_ptr<ui::ViewController> controller;
  std::shared_ptr<ui::Window> window;
};

TEST_F(TextInkTest, ATitleThatDrawsNothingHasNoContrastAndATintedOneHas) {
  auto view = screen();
  const ui::Color white = ui::Color::whiteColor();
  const ui::Color groupedGrey = ui::Color::rgb255(239, 239, 244);
  // How the button is made is what decides its title's colour here: no case sets a title colour,
  // so a readable or unreadable result comes from the defaults of each way of making one.
  enum class Made { InCode, AsOutlet, AsSystemButton };
  struct Case {
    const char* what;
    Made made;
    ui::Color under;
    // Without a colour here the button stays clear and its title is judged against the screen's
    // ground, not against the button.
    std::optional<ui::Color> background;  // the button's own
    bool readable;
  };
  const Case cases[] = {
      {"a button made in code on white: a white title", Made::InCode, white, std::nullopt, false},
      {"a button made in code on the grouped light grey", Made::InCode, groupedGrey, std::nullopt, false},
      {"a storyboard's button on white: the tint", Made::AsOutlet, white, std::nullopt, true},
      {"a nib's button on the grouped light grey", Made::AsOutlet, groupedGrey, std::nullopt, true},
      {"a system button made in code on white", Made::AsSystemButton, white, std::nullopt, true},
      {"a white title on an orange button", Made::InCode, white, ui::Color::rgb255(255, 102, 0), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    view->setBackgroundColor(c.under);
    const ui::Rect frame{20, 100, 120, 44};
    std::shared_ptr<ui::Button> button;
    if (c.made == Made::InCode) button = std::make_shared<ui::Button>(frame);
    if (c.made == Made::AsOutlet) button = ui::Button::outlet(frame);
    // The system button is made from a type alone, so it gets its frame afterwards, while the
    // other two take it as they are made.
    if (c.made == Made::AsSystemButton) {
      button = ui::Button::buttonWithType(ui::ButtonType::System);
      button->setFrame(frame);
    }
    button->setTitle("退出登录");
    if (c.background) button->setBackgroundColor(*c.background);
    view->addSubview(button);
    const auto ink = ui::measureTextInk(*button);
    // ASSERT leaves the whole test when nothing was measured, which keeps the dereferences below
    // from reaching an empty result.
    ASSERT_TRUE(ink);
    EXPECT_GT(ink->glyphPixels, 200u) << "the characters' pixels are found whatever their colour";
    // A ratio of 1 means two equal colours. By the WCAG formula white on the grouped grey still
    // gives about 1.15 and white on the orange button about 2.9, so the limits of 1.2 and 2.5
    // leave little room on either side: a small change to these colours can turn a case over.
    if (c.readable) EXPECT_GT(ink->contrast, 2.5) << ink->describe();
    else EXPECT_LT(ink->contrast, 1.2) << ink->describe();
    // This holds for the orange button too: a button's own background is the ground of its title
    // and does not count as another drawing beneath it.
    EXPECT_LT(ink->busyBeneath, 0.01) << ink->describe();
    // The buttons share one frame. Left in place, this one's title would lie beneath the next
    // one's and count as other ink.
    button->removeFromSuperview();
  }
}

TEST_F(TextInkTest, AnotherTextUnderATextIsOtherInkAndAPlainGroundOrALeftOutNameIsNot) {
  auto view = screen();
  struct Case {
    const char* what;
    // Called with the text's own frame, so that what it returns lies exactly beneath the text or
    // reaches past it.
    std::function<std::shared_ptr<ui::View>(const ui::Rect&)> under;  // what lies beneath the text
    bool busy;
  };
  const Case cases[] = {
      {"another text", [](const ui::Rect& r) { return label(r, "订单号：2026121300107", ui::Color::rgb255(120, 120, 128)); }, true},
      // The painter leaves a missing picture's name out under a text: nothing of it is beneath.
      {"a missing picture",
       [](const ui::Rect& r) {
         // Negative insets grow the rectangle: {20, 180, 180, 40} becomes {10, 170, 200, 60}, so
         // the text lies wholly within the picture.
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
    // The views of earlier cases stay on the screen, so each case gets a row of its own. With
    // texts at 80, 180 and 280, even the picture's extra 10 points above and below touch no
    // neighbour.
    y += 100;
    // Added before the text, and therefore drawn beneath it.
    view->addSubview(c.under(frame));
    auto written = label(frame, "你好，在吗", ui::Color::rgb255(74, 74, 74));
    view->addSubview(written);
    const auto ink = ui::measureTextInk(*written);
    ASSERT_TRUE(ink);
    // One comparison tests both sides of the limit: a busy ground has to exceed 0.04 and a quiet
    // one has to stay at or below it.
    EXPECT_EQ(ink->busyBeneath > 0.04, c.busy) << ink->describe();
    EXPECT_GT(ink->contrast, 3) << "dark grey stands out from white and from the pale placeholder: " << ink->describe();
  }
}

TEST_F(TextInkTest, ARegionIsDrawnAsTheScreenShowsItToWhatLiesOverAPicturesNameOutsideIt) {
  auto view = screen();
  // A picture without its bytes (its name, in 10-point type, runs from about x 77 to 143 across
  // its middle) and an orange box drawn after it, over the name's right end: the name is left out.
  auto picture = std::make_shared<ui::ImageView>(ui::Rect{10, 100, 200, 60});
  picture->setImage(ui::Image::imageNamed("chatBg_isOwn"));
  view->addSubview(picture);
  auto cover = std::make_shared<ui::View>(ui::Rect{125, 110, 60, 40});
  cover->setBackgroundColor(ui::Color::rgb255(255, 102, 0));
  view->addSubview(cover);
  const double scale = 2;
  // The painting of the whole screen is the reference; each region painted alone has to match the
  // same part of it.
  const auto screen = ui::ScreenPainter::paintScreen({scale, false});
  struct Case {
    const char* what;
    ui::Rect region;
  };
  // The first region is the hard one. It spans x 20 to 110, so it holds the name's left end, at
  // about 77, but not the box, which starts at 125. The name must be missing there all the same,
  // because of a view the region does not contain. The last region holds neither the name nor the
  // box.
  const Case cases[] = {
      {"the name's left end, away from the box", {20, 110, 90, 40}},
      {"the picture and the box", {0, 90, 240, 80}},
      {"a corner of the picture", {10, 100, 30, 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto region = ui::painting::paintRegion(c.region, scale, nullptr, std::nullopt);
    ui::Picture cut(region.width(), region.height());
    // Copies the region's part of the screen pixel by pixel, with the region's origin turned from
    // points into pixels: for {20, 110, 90, 40} at scale 2, pixel (0, 0) of the cut is pixel (40,
    // 220) of the screen.
    for (int y = 0; y < cut.height(); ++y)
      for (int x = 0; x < cut.width(); ++x)
        cut.data()[y * cut.width() + x] =
            screen.pixel(x + static_cast<int>(c.region.minX() * scale), y + static_cast<int>(c.region.minY() * scale));
    const auto difference = ui::comparePictures(region, cut, 2);
    EXPECT_EQ(difference.differing, 0u) << difference.describe(2);
  }
}

TEST_F(TextInkTest, ATextNoneOfWhoseCharactersShowIsNotMeasured) {
  auto view = screen();
  auto hidden = label({20, 100, 180, 40}, "合计：", ui::Color::blackColor());
  view->addSubview(hidden);
  // Spans the full width from y 90 to 150, so no edge of the label at y 100 to 140 is left
  // showing.
  auto cover = std::make_shared<ui::View>(ui::Rect{0, 90, 320, 60});
  cover->setBackgroundColor(ui::Color::whiteColor());
  view->addSubview(cover);
  EXPECT_FALSE(ui::measureTextInk(*hidden)) << "covered by an opaque view";
  cover->removeFromSuperview();
  // The same label is measured again once the cover is gone, which shows that the cover alone was
  // the reason for the empty result before.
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
    // Whether the text could stand on a screen 320 points wide, whatever its own box. The 21
    // characters of the third case need 21 × 17 = 357 points on one line and do not fit; the
    // 41-character text counts as fitting because it may wrap.
    bool fitsScreen;
  };
  // The boxes sit right at the limits of 17-point type, whose lines are 20.4 points high. Three
  // characters need 51 points, so 50 cuts them. The 41 characters go 17 to a line at 290 points,
  // making three lines of 61.2 points: a height of 60 cuts them and 62 does not. At a fifth of the
  // size, 3.4 points, they still take three lines, 12.24 points high, which is just too much for
  // the box of 12.
  const Case cases[] = {
      {"one line a point too narrow", {0, 0, 50, 20}, "未启用", 1, false, true, true},
      {"one line wide enough", {0, 0, 51, 20}, "未启用", 1, false, false, true},
      {"one line wider than the screen", {0, 0, 300, 20}, "您的手机号已绑定多个帐号，无法用手机号登录", 1, false, true, false},
      {"one line that shrinks to fit", {0, 0, 40, 20}, "集分：12860", 1, true, false, true},
      {"lines in a box one line short", {0, 0, 290, 60}, "您的手机号已绑定多个帐号，无法用手机号登录或找回密码，请使用用户名登录或找回密码。", 0, false, true, true},
      {"lines in a box high enough", {0, 0, 290, 62}, "您的手机号已绑定多个帐号，无法用手机号登录或找回密码，请使用用户名登录或找回密码。", 0, false, false, true},
      {"lines that shrink to fit a box one line short", {0, 0, 290, 60}, "您的手机号已绑定多个帐号，无法用手机号登录或找回密码，请使用用户名登录或找回密码。", 0, true, false, true},
      {"lines that shrink to fit a limit of two", {0, 0, 290, 60}, "您的手机号已绑定多个帐号，无法用手机号登录或找回密码，请使用用户名登录或找回密码。", 2, true, false, true},
      {"lines that cannot shrink below a fifth", {0, 0, 60, 12}, "您的手机号已绑定多个帐号，无法用手机号登录或找回密码，请使用用户名登录或找回密码。", 0, true, true, true},
      {"a box of no width", {0, 0, 0, 20}, "复制", 1, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto l = label(c.frame, c.text, ui::Color::blackColor());
    // Zero means as many lines as the text needs, not none.
    l->setNumberOfLines(c.lines);
    l->setAdjustsFontSizeToFitWidth(c.shrinks);
    // The label is on no screen here: the fit follows from its frame, text and settings and from
    // the screen width passed in.
    const auto fit = ui::textFitOf(*l, 320);
    EXPECT_EQ(fit.cutShort, c.cutShort) << fit.describe();
    EXPECT_EQ(fit.fitsScreenWidth, c.fitsScreen) << fit.describe();
  }
}

// Five lines at 280 points in the 17-point system font (sixteen characters a line), ten at 270
// points when twice.
constexpr const char* kFiveLines =
    "您的订单有人购买，但您的游戏帐号因异地登录触发了安全模式，请在八分钟内按提示解除安全模式，超时未解除的订单将自动取消，"
    "货款原路退回买家帐户";

TEST_F(TextInkTest, ALabelShowsTheLinesItsBoxAndLimitLetItDrawLessThoseAViewDrawnAfterItCovers) {
  struct Case {
    const char* what;
    ui::Rect frame;  // 17-point lines are 20.4 points high
    int lines;
    std::function<void(ui::View&)> after;  // what is added after the label
    // Room is what the frame's height holds, at most the lines the text needs: 60 / 20.4 gives 2,
    // and 130 / 20.4 gives 6 but counts as 5. Drawn is the room cut down to the label's limit of
    // lines, and shown is the drawn lines less the covered ones. In the third case that makes 5, 3
    // and 3.
    std::size_t room;  // of the five lines
    std::size_t drawn;
    std::size_t shown;
    bool covered;
  };
  // A filled button lies over all it spans; a clear one only where it draws its title.
  auto button = [](const ui::Rect& frame, bool filled = true, const char* title = "发送短信") {
    // Captured by value because the returned function runs later in the loop, when the parameters
    // of this call are gone.
    return [frame, filled, title](ui::View& v) {
      auto b = ui::Button::outlet(frame);
      b->setName("sendSmsButton");
      b->setTitle(title);
      if (filled) b->setBackgroundColor(ui::Color::rgb255(255, 102, 0));
      v.addSubview(b);
    };
  };
  // A function that does nothing rather than an empty one: the loop calls it in every case, and
  // calling an empty std::function throws.
  auto nothing = [](ui::View&) {};
  // The filled button starts at y 170, inside the fourth line, and so takes the fourth and fifth.
  // Clear, it covers only where its title stands, around y 192, which is the fifth line. The clear
  // button at x 250 to 410 has its short title around x 330, past the label's right end at 290,
  // and covers nothing although its frame lies over the lines.
  const Case cases[] = {
      {"one line in a frame of two", {10, 100, 280, 60}, 1, nothing, 2, 1, 1, false},
      {"any number of lines in a frame of two", {10, 100, 280, 60}, 0, nothing, 2, 2, 2, false},
      {"a limit of three in a frame of six", {10, 100, 280, 130}, 3, nothing, 5, 3, 3, false},
      {"the frame of all five", {10, 100, 280, 110}, 0, nothing, 5, 5, 5, false},
      {"a button over the last two", {10, 100, 280, 110}, 0, button({10, 170, 280, 44}), 5, 5, 3, true},
      {"a button beside the lines", {10, 100, 280, 110}, 0, button({295, 100, 20, 110}), 5, 5, 5, false},
      {"a clear button over the last two, its title over one", {10, 100, 280, 110}, 0,
       button({10, 170, 280, 44}, false), 5, 5, 4, true},
      {"a clear button over the lines' ends, its title past them", {10, 100, 280, 110}, 0,
       button({250, 100, 160, 110}, false, "登录"), 5, 5, 5, false},
      {"a frame of a border only, over every line",
       {10, 100, 280, 110},
       0,
       [](ui::View& v) {
         // The view encloses the whole label, but its border runs outside the label's frame and
         // its inside is clear, so it covers none of the lines.
         auto frame = std::make_shared<ui::View>(ui::Rect{5, 95, 290, 120});
         frame->setBorderWidth(1);
         frame->setBorderColor(ui::Color::blackColor());
         v.addSubview(frame);
       },
       5,
       5,
       5,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new screen for each case, since the label and whatever was laid over it are not removed at
    // the end.
    auto view = screen();
    auto l = label(c.frame, kFiveLines, ui::Color::blackColor());
    l->setFixedSize(true);
    l->setNumberOfLines(c.lines);
    view->addSubview(l);
    // Run after the label is added, so that its views are drawn over the label.
    c.after(*view);
    const auto lines = ui::textLinesOf(*l);
    EXPECT_EQ(lines.needed, 5u) << lines.describe();
    EXPECT_EQ(lines.room, c.room) << lines.describe();
    EXPECT_EQ(lines.drawn, c.drawn) << lines.describe();
    EXPECT_EQ(lines.shown, c.shown) << lines.describe();
    EXPECT_EQ(static_cast<bool>(lines.coveredBy), c.covered) << lines.describe();
  }
}

TEST_F(TextInkTest, ACountsLeadingSpacesMayLieUnderWhatIsDrawnOverItsLeftEnd) {
  auto view = screen();
  // The leading spaces keep room for the number, which is a label of its own laid over this one's
  // left end.
  auto count = label({5, 100, 70, 20}, "    of 3", ui::Color::whiteColor());
  count->setFixedSize(true);
  count->setFont(ui::Font::systemFontOfSize(14));
  count->setTextAlignment(ui::TextAlignment::Center);
  count->setBackgroundColor(ui::Color::blackColor());
  view->addSubview(count);
  auto number = label({5, 100, 20, 20}, "1", ui::Color::blackColor());
  number->setBackgroundColor(ui::Color::whiteColor());
  view->addSubview(number);
  EXPECT_EQ(ui::textLinesOf(*count).shown, 1u) << "the spaces lie under the number, the characters beside it";
  // The number's right end moves from x 25 to x 50, over characters that stood beside it before.
  number->setFrame({5, 100, 45, 20});
  EXPECT_EQ(ui::textLinesOf(*count).shown, 0u) << "a wider number covers the characters";
}

TEST_F(TextInkTest, ATextViewShowsTheLinesItsContentReaches) {
  auto view = screen();
  auto text = std::make_shared<ui::TextView>(ui::Rect{20, 100, 280, 100});
  text->setFont(ui::Font::systemFontOfSize(17));
  // 69 characters twice make 138. At 270 points fifteen of them fit a line, which gives ten lines.
  text->setText(std::string(kFiveLines) + kFiveLines);  // ten lines at 270 points, 204 points high
  view->addSubview(text);
  struct Case {
    const char* what;
    // The lines shown are those a user can reach by scrolling, not those visible at once. The full
    // height is ten lines of 20.4 points and 16 points of insets, 220 in all. A height of 159
    // leaves room for seven lines, and the view's own 100 points for four.
    double contentHeight;
    // Without scrolling the content's height does not help: only the lines within the view's own
    // frame count.
    bool scrolls;
    std::size_t shown;
  };
  const Case cases[] = {
      {"a content of the text's height and its insets", 220, true, 10},
      {"a content of no height: only the view's own", 0, true, 4},
      {"a content three lines short", 159, true, 7},
      {"a content of the whole text that does not scroll", 220, false, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // One text view serves all the cases, so both properties are set on every pass and nothing
    // carries over from the case before.
    text->setContentSize({280, c.contentHeight});
    text->setScrollEnabled(c.scrolls);
    const auto lines = ui::textLinesOf(*text);
    EXPECT_EQ(lines.needed, 10u) << lines.describe();
    EXPECT_EQ(lines.shown, c.shown) << lines.describe();
  }
}

TEST_F(TextInkTest, ATextViewsTextIsMeasuredAsItShowsInItsColour) {
  auto view = screen();
  view->setBackgroundColor(ui::Color::blackColor());
  auto text = std::make_shared<ui::TextView>(ui::Rect{20, 100, 280, 100});
  text->setFont(ui::Font::systemFontOfSize(17));
  text->setText("请发送短信解除安全模式");
  view->addSubview(text);
  struct Case {
    const char* what;
    std::optional<ui::Color> background;
    bool readable;
  };
  const Case cases[] = {
      {"black text on the black screen beneath", std::nullopt, false},
      {"black text on its own white", ui::Color::whiteColor(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty value is passed on as well and leaves the view clear, so that the black screen is
    // what lies beneath its text.
    text->setBackgroundColor(c.background);
    const auto ink = ui::measureTextInk(*text);
    // Black on black still has to give a result: characters that are there but cannot be told from
    // their ground are a low contrast, not a missing measurement.
    ASSERT_TRUE(ink) << "its characters are found whatever their colour";
    EXPECT_GT(ink->glyphPixels, 200u);
    if (c.readable) EXPECT_GT(ink->contrast, 15) << ink->describe();
    else EXPECT_LT(ink->contrast, 1.2) << ink->describe();
  }
}

TEST_F(TextInkTest, ABarsTitleIsMeasuredAgainstTheBarAndATitleViewIsNot) {
  // This local variable hides the fixture's screen() method; the test needs a navigation
  // controller at the window's root in place of the plain one.
  auto screen = std::make_shared<ui::ViewController>();
  auto navigation = ui::NavigationController::withRoot(screen);
  window = ui::Window::makeKeyWindowWithRoot(navigation);
  runPending();
  auto bar = navigation->navigationBar();
  screen->navigationItem()->setTitle("商品详情");
  const auto plain = ui::barTitleContrast(*bar);
  ASSERT_TRUE(plain);
  EXPECT_GT(*plain, 15) << "black on the bar's light grey";
  bar->setBarTintColor(ui::Color::rgb255(255, 121, 32));
  bar->setTitleTextColor(ui::Color::whiteColor());
  const auto orange = ui::barTitleContrast(*bar);
  ASSERT_TRUE(orange);
  // By the WCAG formula this orange has a luminance of about 0.35, so white on it gives 1.05 /
  // 0.40, about 2.6.
  EXPECT_NEAR(*orange, 2.6, 0.2) << "white on the app's orange";
  // Only the bar's tint changes. The title keeps the white it was given above, and so vanishes
  // into the bar.
  bar->setBarTintColor(ui::Color::whiteColor());
  const auto white = ui::barTitleContrast(*bar);
  ASSERT_TRUE(white);
  EXPECT_LT(*white, 1.1) << "white on white";
  // The item still has its title text, but the title view takes its place in the bar, so there is
  // no text of the bar's own left to measure.
  screen->navigationItem()->setTitleView(std::make_shared<ui::Label>(ui::Rect{0, 0, 100, 30}));
  EXPECT_FALSE(ui::barTitleContrast(*bar)) << "a title view draws the title";
}

// An attributed label's lines count as a label's: its picture is a character of its width, and a
// cut shows as one only where the line ends in an ellipsis.
TEST_F(TextInkTest, AnAttributedLabelsLinesAndCutAreMeasuredAsAPlainLabels) {
  auto view = screen();
  struct Case {
    const char* what;
    // Two lines of 15-point type with the spacing of 5 between them take about 41 points: a height
    // of 42 holds both, 22 only the first.
    double height;
    int lines;
    ui::LineBreakMode mode;
    std::size_t needed;
    std::size_t shown;
    bool marked;
  };
  // 181.5 points of text beside a 15-point picture and a space: two lines at 187 points.
  const Case cases[] = {
      {"a frame of one line, lines wrapped", 22, 0, ui::LineBreakMode::WordWrapping, 2, 1, false},
      {"a frame of one line, the last cut short", 22, 0, ui::LineBreakMode::TruncatingTail, 2, 1, true},
      {"a frame of two lines", 42, 0, ui::LineBreakMode::WordWrapping, 2, 2, false},
      {"a limit of one line in a frame of two", 42, 1, ui::LineBreakMode::TruncatingTail, 2, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto title = std::make_shared<ui::AttributedLabel>(ui::Rect{20, 100, 187, c.height});
    title->setFont(ui::Font::systemFontOfSize(15));
    title->setLineSpacing(5);
    title->setNumberOfLines(c.lines);
    title->setLineBreakMode(c.mode);
    // The picture takes the 15 by 15 points given here as its place in the line, so the widths do
    // not depend on the image itself.
    title->appendImage(ui::Image::imageNamed("search_item"), {15, 15});
    title->appendText(" 极品破军刀 暴击加成 满强化 +15");
    view->addSubview(title);
    const auto lines = ui::textLinesOf(*title);
    EXPECT_EQ(lines.needed, c.needed) << lines.describe();
    EXPECT_EQ(lines.shown, c.shown) << lines.describe();
    EXPECT_EQ(lines.marked, c.marked) << lines.describe();
    // The fit is checked only for the limit of one line, where picture, space and text together
    // are wider than the 187 points of the frame.
    if (c.lines == 1) {
      const auto fit = ui::textFitOf(*title, 320);
      EXPECT_TRUE(fit.cutShort) << fit.describe();
      EXPECT_TRUE(fit.marked) << fit.describe();
    }
    title->removeFromSuperview();
  }
}

// One painting of the screen tells which texts and pictures show ink of their own, and what
// hides them.
TEST_F(TextInkTest, TheScreensInkShowsWhichTextsAndPicturesDrawSomethingOfTheirOwn) {
  auto view = screen();
  auto plain = label({20, 80, 280, 24}, "请复制卡密信息后确认收货", ui::Color::blackColor());
  auto dark = std::make_shared<ui::View>(ui::Rect{0, 120, 320, 40});
  dark->setBackgroundColor(ui::Color::blackColor());
  // Its frame is in the coordinates of the black view it is added to: 8 points down there is y 128
  // on the screen.
  auto blackOnBlack = label({20, 8, 280, 24}, "1069 0571 8888 6666", ui::Color::blackColor());
  dark->addSubview(blackOnBlack);
  auto greyOnGrey = label({20, 170, 280, 24}, "提取帐号", ui::Color::whiteColor());
  greyOnGrey->setBackgroundColor(ui::Color::rgb255(214, 214, 214));
  // U+0378 is an unassigned code point, so a box is drawn for it, while the characters before it
  // have glyphs.
  auto boxed = label({20, 200, 280, 24}, "更多内容敬请期待\u0378", ui::Color::blackColor());
  auto hidden = label({20, 230, 280, 24}, "被遮住的文字", ui::Color::blackColor());
  auto cover = std::make_shared<ui::View>(ui::Rect{0, 225, 320, 40});
  cover->setBackgroundColor(ui::Color::whiteColor());
  auto clear = std::make_shared<ui::ImageView>(ui::Image::imageWithColor(ui::Color::clearColor(), {320, 100}, 2));
  clear->setFrame({0, 270, 320, 100});
  auto orange = std::make_shared<ui::ImageView>(ui::Image::imageWithColor(ui::Color::rgb255(255, 102, 0), {320, 20}));
  orange->setFrame({0, 380, 320, 20});
  auto dimmed = label({20, 410, 280, 24}, "已选择：省内通用", ui::Color::blackColor());
  auto backdrop = std::make_shared<ui::View>(ui::Rect{0, 405, 320, 34});
  backdrop->setBackgroundColor(ui::Color::rgba(0, 0, 0, 0.4));
  auto beside = label({20, 445, 140, 24}, "卖家信用", ui::Color::blackColor());
  auto wide = label({170, 445, 140, 24}, "", ui::Color::blackColor());
  wide->setFrame({0, 440, 320, 34});  // a label's frame over the text beside its own: only its marks lie there
  wide->setText("良好");
  wide->setTextAlignment(ui::TextAlignment::Right);
  // The order matters: the cover, the backdrop and the wide label each come after the text they
  // lie over. Added earlier, they would lie beneath it and hide or dim nothing.
  for (const auto& v : std::vector<std::shared_ptr<ui::View>>{plain, dark, greyOnGrey, boxed, hidden, cover, clear, orange,
                                                              dimmed, backdrop, beside, wide})
    view->addSubview(v);

  // The black view, the cover, the backdrop and the wide label are not asked about, yet they still
  // count as what lies beneath or over the others.
  const auto shown = ui::measureShownInk({plain, blackOnBlack, greyOnGrey, boxed, hidden, clear, orange, dimmed, beside});
  // An entry for a view that was asked about has an empty name, while a text the platform draws of
  // its own has a name in it. The pointer leads into the list above and is good only as long as
  // that list is.
  auto of = [&](const std::shared_ptr<ui::View>& v) -> const ui::ShownInk* {
    for (const auto& ink : shown)
      if (ink.view == v && ink.what.empty()) return &ink;
    return nullptr;
  };
  struct Case {
    const char* what;
    std::shared_ptr<ui::View> view;
    // Speaks only of pixels that can be seen. A text that is wholly covered has none and therefore
    // does not count as inkless; its cover is reported instead.
    bool inkless;
    bool boxed;
    std::shared_ptr<ui::View> hiddenBy;  // what is drawn over all of it
    bool dimmed;
  };
  const Case cases[] = {
      {"black on white", plain, false, false, nullptr, false},
      {"black on black", blackOnBlack, true, false, nullptr, false},
      {"white on a disabled button's grey", greyOnGrey, false, false, nullptr, false},
      {"a character no font has", boxed, false, true, nullptr, false},
      {"under a view drawn after it: what lies over it shows", hidden, false, false, cover, false},
      {"a clear picture", clear, true, false, nullptr, false},
      {"a picture of one colour", orange, false, false, nullptr, false},
      {"under a translucent backdrop: it shows through, dimmed", dimmed, false, false, nullptr, true},
      {"beside a text whose label's frame lies over it", beside, false, false, nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto* ink = of(c.view);
    ASSERT_NE(ink, nullptr);
    EXPECT_EQ(ink->inkless(), c.inkless) << ink->describe();
    EXPECT_EQ(!ink->boxed.empty(), c.boxed) << ink->describe();
    if (c.hiddenBy) {
      EXPECT_EQ(ink->drawnPixels, 0u);
      ASSERT_EQ(ink->covers.size(), 1u);
      EXPECT_EQ(ink->covers[0].view, c.hiddenBy);
      // One view hides the whole text, so its share has to equal all the hidden pixels.
      EXPECT_EQ(ink->covers[0].pixels, ink->hiddenPixels);
    } else {
      EXPECT_EQ(ink->hiddenPixels, 0u) << ink->describe();
      EXPECT_TRUE(ink->covers.empty());
    }
    EXPECT_EQ(ink->dimmedPixels > 0, c.dimmed);
    if (c.dimmed) {
      // The backdrop spans the label's whole frame, so every pixel of the text that shows is
      // dimmed, not just a part.
      EXPECT_EQ(ink->dimmedPixels, ink->drawnPixels);
    }
  }
  // The loop above has already asserted that this entry exists, so the pointer can be followed
  // here without another check.
  EXPECT_EQ(of(boxed)->boxed, U"\u0378") << "each character no font has, and none of those the font has";
}

// The texts the platform draws of its own (the bars' titles, an alert's parts, a toast's lines) are
// measured from the same painting, each inside the place its geometry gives it, with what covers it.
TEST_F(TextInkTest, TheTextsThePlatformDrawsOfItsOwnAreMeasuredWhereTheyLie) {
  screen();
  auto nav = ui::NavigationController::withRoot(std::make_shared<ui::ViewController>());
  auto tabs = std::make_shared<ui::TabBarController>();
  tabs->setViewControllers({nav, std::make_shared<ui::ViewController>()});
  window = ui::Window::makeKeyWindowWithRoot(tabs);
  // The navigation controller's title goes to its tab, the title of the top controller's item to
  // the navigation bar. Two different texts show that each is measured in its own place.
  nav->setTitle("我的\u0378");
  nav->topViewController()->navigationItem()->setTitle("订单详情");
  runPending();
  const auto first = [](const std::vector<ui::ShownInk>& shown, const std::string& what) -> const ui::ShownInk* {
    for (const auto& ink : shown)
      if (ink.what == what) return &ink;
    return nullptr;
  };
  {
    // No views are asked about, so what the test finds here are texts the platform draws by
    // itself.
    const auto shown = ui::measureShownInk({});
    const auto* tab = first(shown, "the tab bar's title 0");
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->text, "我的\u0378");
    EXPECT_EQ(tab->view, tabs->tabBar());
    EXPECT_FALSE(tab->inkless()) << tab->describe();
    EXPECT_EQ(tab->boxed, U"\u0378") << tab->describe();
    const auto* title = first(shown, "the navigation bar's title");
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->inkless()) << title->describe();
    EXPECT_TRUE(title->boxed.empty()) << title->describe();
  }
  // An alert over the screen: its panel hides the bar's title beneath it, not the tab's title,
  // and its message is measured where it lies on the panel.
  ui::AlertView::make("请注意", "该手机号今日获取验证码次数已达上限，请明天再试\u0378", nullptr, "确定")->show();
  runPending();
  // The screen has to be measured again, because the earlier list was taken before the alert was
  // shown.
  const auto shown = ui::measureShownInk({});
  const auto* message = first(shown, "the alert's message");
  ASSERT_NE(message, nullptr);
  EXPECT_GT(message->drawnPixels, 100u);
  EXPECT_FALSE(message->inkless()) << message->describe();
  EXPECT_EQ(message->boxed, U"\u0378") << message->describe();
  EXPECT_EQ(message->hiddenPixels, 0u);
  const auto* button = first(shown, "the alert's button 0");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text, "确定");
  EXPECT_FALSE(button->inkless()) << button->describe();
  const auto* tab = first(shown, "the tab bar's title 0");
  ASSERT_NE(tab, nullptr);
  // A backdrop that only dims the title does not count as hiding it: hidden pixels are those
  // something opaque lies over.
  EXPECT_EQ(tab->hiddenPixels, 0u) << "the alert's panel lies in the middle of the screen";
  EXPECT_FALSE(tab->inkless()) << "dimmed, the title still shows: " << tab->describe();
}

}  // namespace

// A text cut at a list's edge may show only a sliver: the tops of its characters, two or three
// pixels in all. Ink in every pixel that shows is ink; none at all, or a speck in many, is not.
TEST(ShownInkTest, ATextShowsInkWhenATenthOfWhatShowsStandsOutEvenWhereOnlyASliverShows) {
  struct Case {
    const char* what;
    std::size_t drawn, own;
    bool inkless;
  };
  // A text is inkless when something of it shows and less than a tenth of that stands out. Of 1000
  // pixels 100 are enough and 99 are not; of 20, 3 are enough and 1 is not. With no pixel showing
  // the answer is no, since there is nothing to judge.
  const Case cases[] = {
      {"a sliver at a list's edge, all of it ink", 2, 2, false},
      {"a sliver at a list's edge, none of it ink", 2, 0, true},
      {"a small text with a speck of ink", 20, 1, true},
      {"a small text whose three pixels stand out", 20, 3, false},
      {"a long text, a tenth of it ink", 1000, 100, false},
      {"a long text, less than a tenth of it ink", 1000, 99, true},
      {"nothing that shows", 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the two counts are filled in, as the answer depends on nothing else in these cases.
    ui::ShownInk ink;
    ink.drawnPixels = c.drawn;
    ink.ownPixels = c.own;
    EXPECT_EQ(ink.inkless(), c.inkless) << ink.describe();
  }
}
