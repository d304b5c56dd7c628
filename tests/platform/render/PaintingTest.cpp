// The painter draws what the views hold: checked pixel by pixel on small view trees.
#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <numbers>
#include <fstream>
#include <sstream>

#include "platform/core/Bundle.h"
#include "platform/drive/ScreenPainter.h"
#include "support/pictures/MadePictures.h"
#include "platform/render/Painter.h"
#include "platform/render/Picture.h"
#include "platform/render/PictureFont.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace {

struct Rgba {
  int r, g, b, a;
};

Rgba pixelAt(const ui::Picture& p, int x, int y) {
  const std::uint32_t v = p.pixel(x, y);
  return {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF),
          static_cast<int>(v >> 24)};
}

bool near(Rgba c, int r, int g, int b, int tolerance = 3) {
  return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

::testing::AssertionResult colourAt(const ui::Picture& p, int x, int y, int r, int g, int b, int tolerance = 3) {
  const Rgba c = pixelAt(p, x, y);
  if (near(c, r, g, b, tolerance)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is rgb(" << c.r << "," << c.g << "," << c.b
                                       << ") alpha " << c.a << ", not rgb(" << r << "," << g << "," << b << ")";
}

// Pixels darker than mid grey in the rectangle: where text or lines were drawn on white.
int ink(const ui::Picture& p, int x0, int y0, int x1, int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Rgba c = pixelAt(p, x, y);
      if (c.r + c.g + c.b < 3 * 128) ++count;
    }
  }
  return count;
}

std::shared_ptr<ui::View> whiteRoot(double w = 100, double h = 100) {
  auto root = std::make_shared<ui::View>(ui::Rect{0, 0, w, h});
  root->setBackgroundColor(ui::Color::whiteColor());
  return root;
}

std::shared_ptr<ui::View> box(const ui::Rect& frame, const ui::Color& color) {
  auto v = std::make_shared<ui::View>(frame);
  v->setBackgroundColor(color);
  return v;
}

std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class PaintingTest : public vorn::test::AppTest {};

TEST_F(PaintingTest, BackgroundsShowWithTheirAlphaButNotWhenHiddenAndClippingCutsSubviews) {
  auto root = whiteRoot();
  auto half = box({10, 10, 30, 30}, ui::Color::redColor());
  half->setAlpha(0.5);
  auto hidden = box({60, 10, 30, 30}, ui::Color::greenColor());
  hidden->setHidden(true);
  auto clipped = box({10, 60, 20, 20}, ui::Color::blueColor());
  clipped->setClipsToBounds(true);
  clipped->addSubview(box({10, 10, 20, 20}, ui::Color::blackColor()));
  auto open = box({60, 60, 20, 20}, ui::Color::blueColor());
  open->addSubview(box({10, 10, 20, 20}, ui::Color::blackColor()));
  for (auto& v : {half, hidden, clipped, open}) root->addSubview(v);
  const auto p = ui::ScreenPainter::paintView(*root);
  ASSERT_EQ(p.width(), 100);
  EXPECT_TRUE(colourAt(p, 20, 20, 255, 128, 128));  // half red over white
  EXPECT_TRUE(colourAt(p, 70, 20, 255, 255, 255));  // hidden
  EXPECT_TRUE(colourAt(p, 25, 75, 0, 0, 0));        // the subview inside its clipping superview
  EXPECT_TRUE(colourAt(p, 35, 85, 255, 255, 255));  // and the part of it outside
  EXPECT_TRUE(colourAt(p, 85, 85, 0, 0, 0));        // drawn where nothing clips it
}

TEST_F(PaintingTest, CornerRadiiBordersTransformsAndScrollOffsetsPlaceWhatIsDrawn) {
  auto root = whiteRoot(200, 100);
  auto disc = box({10, 10, 40, 40}, ui::Color::blueColor());
  disc->setCornerRadius(20);
  auto framed = box({60, 10, 40, 40}, ui::Color::whiteColor());
  framed->setBorderWidth(3);
  framed->setBorderColor(ui::Color::redColor());
  // 60 x 20, turned a quarter round its centre (130, 50): it stands 20 x 60.
  auto turned = box({100, 40, 60, 20}, ui::Color::greenColor());
  turned->setTransform(ui::AffineTransform::makeRotation(std::numbers::pi / 2));
  auto scroller = std::make_shared<ui::ScrollView>(ui::Rect{160, 0, 40, 100});
  scroller->setContentSize({40, 300});
  scroller->addSubview(box({0, 60, 40, 10}, ui::Color::blackColor()));
  scroller->setContentOffset({0, 50});
  for (auto& v : std::vector<std::shared_ptr<ui::View>>{disc, framed, turned, scroller}) root->addSubview(v);
  const auto p = ui::ScreenPainter::paintView(*root);
  EXPECT_TRUE(colourAt(p, 30, 30, 0, 0, 255));
  EXPECT_TRUE(colourAt(p, 11, 11, 255, 255, 255));  // the rounded corner
  EXPECT_TRUE(colourAt(p, 61, 30, 255, 0, 0));      // the border
  EXPECT_TRUE(colourAt(p, 80, 30, 255, 255, 255));
  EXPECT_TRUE(colourAt(p, 130, 25, 0, 255, 0));     // above the centre, once turned
  EXPECT_TRUE(colourAt(p, 105, 50, 255, 255, 255));  // where its frame would have put it
  EXPECT_TRUE(colourAt(p, 180, 15, 0, 0, 0));       // content 60 down, scrolled up by 50
  EXPECT_TRUE(colourAt(p, 180, 65, 255, 255, 255));
}

TEST_F(PaintingTest, AnAnimationUnderWayIsPaintedAsItShowsAtThatMoment) {
  // On a window, where what shows can move: a red box fading out as it slides right.
  auto root = std::make_shared<ui::Window>();
  root->setFrame({0, 0, 100, 100});
  root->setHidden(false);
  root->setBackgroundColor(ui::Color::whiteColor());
  auto moving = box({0, 0, 20, 20}, ui::Color::redColor());
  root->addSubview(moving);
  ui::View::animateWithDuration(1.0, 0, ui::AnimationOption::CurveLinear, [&] {
    moving->setAlpha(0);
    moving->setFrame({80, 0, 20, 20});
    moving->setBackgroundColor(ui::Color::blueColor());
  });
  auto p = ui::ScreenPainter::paintView(*root);
  EXPECT_TRUE(colourAt(p, 10, 10, 255, 0, 0)) << "where it was, whole, at its start";
  EXPECT_TRUE(colourAt(p, 90, 10, 255, 255, 255));
  clock().advance(0.5);
  p = ui::ScreenPainter::paintView(*root);
  EXPECT_TRUE(colourAt(p, 50, 10, 191, 128, 191)) << "half way, half faded, half way to blue";
  EXPECT_TRUE(colourAt(p, 10, 10, 255, 255, 255));
  clock().advance(0.5);
  p = ui::ScreenPainter::paintView(*root);
  EXPECT_TRUE(colourAt(p, 90, 10, 255, 255, 255)) << "faded out";
}

TEST_F(PaintingTest, LabelsShowTheLinesTheFontModelComputes) {
  // Six ideographs of 20 points take 120 points: three to a line of 60, on two lines of 24.
  auto root = whiteRoot(200, 100);
  auto wrapped = std::make_shared<ui::Label>(ui::Rect{0, 0, 60, 48});
  wrapped->setFont(ui::Font::systemFontOfSize(20));
  wrapped->setNumberOfLines(0);
  wrapped->setText("中文字体测试");
  auto single = std::make_shared<ui::Label>(ui::Rect{0, 50, 60, 48});
  single->setFont(ui::Font::systemFontOfSize(20));
  single->setText("中文字体测试");
  auto right = std::make_shared<ui::Label>(ui::Rect{100, 0, 100, 24});
  right->setFont(ui::Font::systemFontOfSize(20));
  right->setTextAlignment(ui::TextAlignment::Right);
  right->setTextColor(ui::Color::redColor());
  right->setText("中文");
  for (auto& v : std::vector<std::shared_ptr<ui::View>>{wrapped, single, right}) root->addSubview(v);
  const auto p = ui::ScreenPainter::paintView(*root);
  EXPECT_GT(ink(p, 0, 0, 60, 24), 30);   // first line
  EXPECT_GT(ink(p, 0, 24, 60, 48), 30);  // second line
  EXPECT_EQ(ink(p, 60, 0, 100, 48), 0);  // nothing past the width the model wrapped at
  // One line: two ideographs and the ellipsis fit; the text stands in the middle of the label.
  EXPECT_EQ(ink(p, 0, 50, 60, 62), 0);
  EXPECT_GT(ink(p, 0, 62, 60, 86), 30);
  EXPECT_EQ(ink(p, 0, 86, 60, 98), 0);
  EXPECT_GT(ink(p, 0, 62, 40, 86), ink(p, 40, 62, 60, 86));
  // Right-aligned in red: ink only in the last 40 points, reddish.
  EXPECT_EQ(ink(p, 100, 0, 158, 24) + [&] {
    int red = 0;
    for (int y = 0; y < 24; ++y) {
      for (int x = 100; x < 158; ++x) red += pixelAt(p, x, y).g < 200;
    }
    return red;
  }(), 0);
  int reddish = 0;
  for (int y = 0; y < 24; ++y) {
    for (int x = 160; x < 200; ++x) {
      const Rgba c = pixelAt(p, x, y);
      reddish += c.r > 200 && c.g < 120 && c.b < 120;
    }
  }
  EXPECT_GT(reddish, 20);
}

// The part of a picture between two columns, as a picture of its own.
ui::Picture columns(const ui::Picture& p, int x0, int x1) {
  ui::Picture part(x1 - x0, p.height());
  for (int y = 0; y < p.height(); ++y) {
    for (int x = x0; x < x1; ++x) part.data()[y * part.width() + (x - x0)] = p.pixel(x, y);
  }
  return part;
}

// Pixels of a clear colour in the rectangle (no grey: its channels lie well apart).
int colourful(const ui::Picture& p, int x0, int y0, int x1, int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Rgba c = pixelAt(p, x, y);
      count += std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) > 60;
    }
  }
  return count;
}

// An emoji sequence (joined emoji, a skin tone, a keycap, a flag, a tag sequence) is one emoji: one
// glyph, measured and drawn in one wide cell, as a single emoji is.
TEST_F(PaintingTest, AnEmojiOrACharacterNoFontHasDrawsInItsOwnCell) {
  ASSERT_EQ(ui::pictureFontProblem(), "");
  // 20 points a wide character, 10 a space, at two pixels a point: 你 and 好 take pixels 0-80, the
  // character 80-120, the space 120-140, 在吗 140-220 (in the text without it, 100-180). The line
  // stands 24 points below the top of the picture and as far above its foot.
  const auto paint = [](const std::string& text) {
    auto root = whiteRoot(120, 72);
    auto label = std::make_shared<ui::Label>(ui::Rect{0, 24, 120, 24});
    label->setFont(ui::Font::systemFontOfSize(20));
    label->setText(text);
    root->addSubview(label);
    return ui::ScreenPainter::paintView(*root, 2);
  };
  const auto without = paint("你好 在吗");
  struct Case {
    const char* character;
    bool coloured;  // drawn from the colour emoji font, else as the box of a character no font has
  };
  const Case cases[] = {
      {"😊", true},
      {"\U0001F8B0", false},
      {"1\uFE0F\u20E3", true},                                 // a keycap
      {"👨\u200D👩\u200D👧", true},                              // a family, joined
      {"👍🏻", true},                                            // a skin tone
      {"🇨🇳", true},                                            // a flag's two letters
      {"❤\uFE0F", true},                                       // a symbol asked to show as an emoji
      {"🏳\uFE0F\u200D🌈", true},                               // joined, with a selector inside
      {"🏴\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F", true},  // a tag sequence
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.character);
    EXPECT_EQ(ui::TextMetrics::sizeWithFont(c.character, ui::Font::systemFontOfSize(20)).width, 20) << "one wide cell";
    const auto with = paint(std::string("你好") + c.character + " 在吗");
    const auto before = ui::comparePictures(columns(without, 0, 80), columns(with, 0, 80), 0);
    EXPECT_EQ(before.differing, 0u) << "你好 as they are without it: " << before.describe(0);
    const auto after = ui::comparePictures(columns(without, 100, 180), columns(with, 140, 220), 0);
    EXPECT_EQ(after.differing, 0u) << "在吗 one cell on: " << after.describe(0);
    // Its cell holds it (an emoji in colour, or grey, as the font's families are), and the space
    // after it, above and below its line stay blank.
    const int inside = ink(with, 80, 48, 120, 96) + (c.coloured ? colourful(with, 80, 48, 120, 96) : 0);
    EXPECT_GT(inside, 200) << "in its cell";
    EXPECT_EQ(ink(with, 120, 0, 140, 144) + colourful(with, 120, 0, 140, 144), 0) << "on the space after it";
    EXPECT_EQ(ink(with, 0, 0, 240, 48) + colourful(with, 0, 0, 240, 48), 0) << "above its line";
    EXPECT_EQ(ink(with, 0, 96, 240, 144) + colourful(with, 0, 96, 240, 144), 0) << "below its line";
  }
  // A keycap is the emoji font's, its digit on the key: each digit's differs.
  const auto one = paint("1\uFE0F\u20E3");
  const auto two = paint("2\uFE0F\u20E3");
  EXPECT_GT(ui::comparePictures(columns(one, 0, 40), columns(two, 0, 40), 0).differing, 100u);
}

TEST_F(PaintingTest, ImagesAreDecodedFromTheirBytesOrTheBundleAndOthersShowAPlaceholder) {
  auto root = whiteRoot(200, 100);
  auto jpeg = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 32, 16});
  jpeg->setImage(ui::Image::imageWithData(fileBytes(std::filesystem::path(VORN_RENDER_TEST_DATA) / "green-16x8.jpg")));
  ASSERT_TRUE(jpeg->image());
  ui::Picture red(4, 4);
  for (int i = 0; i < 16; ++i) red.data()[i] = 0xFFFF0000u;
  const auto redFile = home() / "red.png";
  ASSERT_TRUE(red.writePng(redFile.string()));
  // Aspect fit: a square picture in a 40 x 20 view stands 20 x 20 in its middle.
  auto png = std::make_shared<ui::ImageView>(ui::Rect{40, 0, 40, 20});
  png->setImage(ui::Image::imageWithData(fileBytes(redFile)));
  png->setContentMode(ui::ContentMode::ScaleAspectFit);
  auto bundled = std::make_shared<ui::ImageView>(ui::Rect{100, 0, 75, 100});
  bundled->setImage(ui::Image::imageNamed("0"));
  auto missing = std::make_shared<ui::ImageView>(ui::Rect{0, 40, 80, 40});
  missing->setImage(ui::Image::imageNamed("no_such_picture"));
  for (auto& v : std::vector<std::shared_ptr<ui::View>>{jpeg, png, bundled, missing}) root->addSubview(v);
  const auto p = ui::ScreenPainter::paintView(*root);
  EXPECT_TRUE(colourAt(p, 16, 8, 30, 200, 90, 6));
  EXPECT_TRUE(colourAt(p, 60, 10, 255, 0, 0));
  EXPECT_TRUE(colourAt(p, 45, 10, 255, 255, 255));
  auto file = ui::Picture::readPng(platform::Bundle::main()->pathForResource("0", "png").value_or("").string());
  ASSERT_TRUE(file);
  int same = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 75; ++x) {
      const Rgba want = pixelAt(*file, x, y);
      // The file's pixel over white.
      const int r = want.r + 255 - want.a, g = want.g + 255 - want.a, b = want.b + 255 - want.a;
      same += near(pixelAt(p, 100 + x, y), r, g, b, 8);
    }
  }
  EXPECT_GT(same, 75 * 100 * 95 / 100);
  // The placeholder: a pale box with the name in it.
  EXPECT_TRUE(colourAt(p, 2, 42, 228, 228, 232, 4));
  int lettering = 0;
  for (int y = 42; y < 78; ++y) {
    for (int x = 2; x < 78; ++x) lettering += pixelAt(p, x, y).r < 200;
  }
  EXPECT_GT(lettering, 20);
}

TEST_F(PaintingTest, APictureLargerThanItsViewIsDecodedAtTheViewsPixelsAndOneOverTheBoundsShowsAsMissing) {
  constexpr double kScale = 2;
  auto root = whiteRoot(200, 100);
  // Black and white pixels in turn on the left, green on the right: 4 x 4 of them to a pixel of the
  // view, which shows the left grey as the eye sees it.
  auto large = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 100, 50});
  large->setImage(ui::Image::imageWithData(vorn::test::madePng(
      800, 400, {"RGB", PNG_COLOR_TYPE_RGB, 8, false}, [](std::uint32_t x, std::uint32_t y) {
        if (x >= 400) return vorn::test::Rgba8{0, 200, 0, 255};
        return (x + y) % 2 ? vorn::test::Rgba8{255, 255, 255, 255} : vorn::test::Rgba8{0, 0, 0, 255};
      })));
  // 16000 x 16000: a quarter of a megabyte that would take a gigabyte whole.
  auto huge = std::make_shared<ui::ImageView>(ui::Rect{100, 50, 100, 50});
  huge->setImage(ui::Image::imageWithData(vorn::test::plainPng(16000, 16000, {0, 0, 0, 255}, true), 1.0, "huge.png"));
  ASSERT_TRUE(large->image() && huge->image());
  root->addSubview(large);
  root->addSubview(huge);
  const std::size_t before = ui::painting::Painter::decodedBytes();
  const auto p = ui::ScreenPainter::paintView(*root, kScale);
  const std::size_t kept = ui::painting::Painter::decodedBytes() - before;
  EXPECT_GE(kept, 200u * 100u * 4u) << "the view's pixels";
  EXPECT_LT(kept, 200u * 100u * 4u + 1024u) << "and no more";
  EXPECT_TRUE(colourAt(p, 50, 50, 128, 128, 128, 4));
  EXPECT_TRUE(colourAt(p, 99, 50, 128, 128, 128, 4));
  EXPECT_TRUE(colourAt(p, 101, 50, 0, 200, 0, 4));
  EXPECT_TRUE(colourAt(p, 199, 99, 0, 200, 0, 4));
  // The missing picture's pale box.
  EXPECT_TRUE(colourAt(p, 204, 104, 228, 228, 232, 4));
  EXPECT_TRUE(colourAt(p, 396, 196, 228, 228, 232, 4));
}

TEST_F(PaintingTest, TheDecodedPicturesKeptAreBoundedByTheirBytes) {
  constexpr std::size_t kLimit = 100'000;
  ui::painting::Painter::setDecodedBytesLimit(kLimit);
  struct Restored {
    ~Restored() { ui::painting::Painter::setDecodedBytesLimit(ui::painting::Painter::kDecodedBytes); }
  } restored;
  auto root = whiteRoot(20, 20);
  auto view = std::make_shared<ui::ImageView>();
  view->setImage(ui::Image::imageWithData(vorn::test::plainPng(400, 400, {200, 0, 0, 255})));
  root->addSubview(view);
  // Kept decoded for each size it is drawn at, some 40 kB each: more than the bound together. The
  // view is decoded for at its size, whatever of it the small picture painted takes.
  for (const double side : {100.0, 99.0, 98.0, 97.0, 100.0}) {
    SCOPED_TRACE(side);
    view->setFrame({0, 0, side, side});
    EXPECT_TRUE(colourAt(ui::ScreenPainter::paintView(*root), 10, 10, 200, 0, 0, 0));
    EXPECT_LE(ui::painting::Painter::decodedBytes(), kLimit);
  }
  // One larger than the whole bound is drawn, and kept alone until the next.
  view->setFrame({0, 0, 400, 400});
  EXPECT_TRUE(colourAt(ui::ScreenPainter::paintView(*root), 10, 10, 200, 0, 0, 0));
  EXPECT_GE(ui::painting::Painter::decodedBytes(), 400u * 400u * 4u);
  EXPECT_LT(ui::painting::Painter::decodedBytes(), 400u * 400u * 4u + 1024u);
  view->setFrame({0, 0, 100, 100});
  EXPECT_TRUE(colourAt(ui::ScreenPainter::paintView(*root), 10, 10, 200, 0, 0, 0));
  EXPECT_LE(ui::painting::Painter::decodedBytes(), kLimit);
}

TEST_F(PaintingTest, ButtonsShowTheTitleColourAndBackgroundOfTheirState) {
  auto root = whiteRoot(200, 60);
  auto button = std::make_shared<ui::Button>(ui::Rect{0, 0, 200, 60});
  button->setTitle("登录");
  button->titleLabel()->setFont(ui::Font::systemFontOfSize(30));
  button->setTitleColor(ui::Color::redColor());
  button->setTitleColor(ui::Color::blueColor(), ui::ControlStates::Disabled);
  button->setBackgroundImage(ui::Image::imageWithColor(ui::Color::whiteColor(), {1, 1}));
  button->setBackgroundImage(ui::Image::imageWithColor(ui::Color::greenColor(), {1, 1}), ui::ControlStates::Selected);
  root->addSubview(button);
  auto count = [](const ui::Picture& p, auto pred) {
    int n = 0;
    for (int y = 0; y < p.height(); ++y) {
      for (int x = 0; x < p.width(); ++x) n += pred(pixelAt(p, x, y));
    }
    return n;
  };
  auto redInk = [](Rgba c) { return c.r > 200 && c.g < 100 && c.b < 100; };
  auto blueInk = [](Rgba c) { return c.b > 200 && c.r < 100 && c.g < 100; };
  const auto normal = ui::ScreenPainter::paintView(*root);
  EXPECT_GT(count(normal, redInk), 100);
  EXPECT_EQ(count(normal, blueInk), 0);
  // The title stands in the middle: two ideographs of 30 points.
  EXPECT_EQ(ink(normal, 0, 0, 65, 60), 0);
  button->setEnabled(false);
  const auto disabled = ui::ScreenPainter::paintView(*root);
  EXPECT_EQ(count(disabled, redInk), 0);
  EXPECT_GT(count(disabled, blueInk), 100);
  button->setEnabled(true);
  button->setSelected(true);
  EXPECT_TRUE(colourAt(ui::ScreenPainter::paintView(*root), 3, 3, 0, 255, 0));
}

TEST_F(PaintingTest, AnOutletsTitleFollowsTheTintKeepsAColourOfItsOwnAndGreysWhenDisabled) {
  auto root = whiteRoot(200, 60);
  root->setTintColor(ui::Color::rgb255(255, 102, 0));
  auto button = ui::Button::outlet<ui::Button>({0, 0, 200, 60});
  button->setTitle("忘记手势密码");
  button->titleLabel()->setFont(ui::Font::systemFontOfSize(24));
  root->addSubview(button);
  auto count = [&](auto wanted) {
    const auto p = ui::ScreenPainter::paintView(*root, 2);
    int n = 0;
    for (int y = 0; y < p.height(); ++y)
      for (int x = 0; x < p.width(); ++x) n += wanted(pixelAt(p, x, y));
    return n;
  };
  auto orange = [](Rgba c) { return near(c, 255, 102, 0, 12); };
  auto grey = [](Rgba c) { return near(c, 170, 170, 170, 6); };
  auto red = [](Rgba c) { return near(c, 255, 0, 0, 12); };
  EXPECT_GT(count(orange), 100) << "the screen's tint";
  button->setEnabled(false);
  EXPECT_EQ(count(orange), 0);
  EXPECT_GT(count(grey), 100);
  button->setEnabled(true);
  button->setTitleColor(ui::Color::redColor());
  EXPECT_GT(count(red), 100);
  EXPECT_EQ(count(orange), 0);
}

TEST_F(PaintingTest, AMissingPicturesNameIsWrittenOnlyWhereNothingLiesOverIt) {
  // A bubble of 200 × 60 without its picture: its name in 10-point type would run across its
  // middle, from x 65 to 135.
  auto label = [](const ui::Rect& frame, const char* text) {
    auto made = std::make_shared<ui::Label>(frame);
    made->setText(text);
    made->setTextColor(ui::Color::redColor());
    return std::static_pointer_cast<ui::View>(made);
  };
  struct Case {
    const char* what;
    std::function<std::shared_ptr<ui::View>()> make;
    bool inside;  // the view lies inside the bubble (else after it, beside it in the tree)
    bool named;
  };
  const Case cases[] = {
      {"the bubble's text over the middle", [&] { return label({10, 10, 100, 40}, "你好你好"); }, true, false},
      {"a view drawn after the bubble", [&] { return label({10, 10, 100, 40}, "你好你好"); }, false, false},
      {"a badge in a corner, away from the name", [&] { return label({170, 0, 30, 16}, "新"); }, true, true},
      {"a view that shows nothing", [] { return std::make_shared<ui::View>(ui::Rect{10, 10, 100, 40}); }, true, true},
      {"a label without text", [] { return std::static_pointer_cast<ui::View>(std::make_shared<ui::Label>(ui::Rect{10, 10, 100, 40})); },
       true, true},
  };
  // The name's grey, alone or thinned over the placeholder's pale fill.
  auto lettering = [](Rgba c) { return c.r < 215 && std::abs(c.r - c.g) <= 6 && c.b >= c.r - 2 && c.b - c.r <= 12; };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto root = whiteRoot(200, 60);
    auto bubble = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 200, 60});
    bubble->setImage(ui::Image::imageNamed("no_such_bubble"));
    root->addSubview(bubble);
    (c.inside ? bubble : root)->addSubview(c.make());
    const auto p = ui::ScreenPainter::paintView(*root, 2);
    int letters = 0;
    for (int y = 4; y < 116; ++y)
      for (int x = 4; x < 396; ++x) letters += lettering(pixelAt(p, x, y));
    EXPECT_EQ(letters > 0, c.named) << letters << " pixels of the name";
    EXPECT_TRUE(colourAt(p, 200, 110, 228, 228, 232, 4)) << "a placeholder all the same";
  }
}

TEST_F(PaintingTest, AButtonsTitleAndImageLieOverItsMissingBackgroundPicture) {
  // A 200 × 60 button whose background picture is missing: its name would be written across the
  // middle, where the title or the image is drawn.
  struct Case {
    const char* what;
    const char* title;
    bool image;
    bool named;
  };
  const Case cases[] = {
      {"a title", "游戏区", false, false},
      {"an image", "", true, false},
      {"a title beside an image", "游戏", true, false},
      {"nothing over it", "", false, true},
  };
  auto lettering = [](Rgba c) { return c.r < 215 && std::abs(c.r - c.g) <= 6 && c.b >= c.r - 2 && c.b - c.r <= 12; };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto root = whiteRoot(200, 60);
    auto button = std::make_shared<ui::Button>(ui::Rect{0, 0, 200, 60});
    button->setBackgroundImage(ui::Image::imageNamed("no_such_tab_background"));
    button->setTitle(c.title);
    button->setTitleColor(ui::Color::redColor());
    if (c.image) button->setImage(ui::Image::imageWithColor(ui::Color::blueColor(), {40, 40}));
    root->addSubview(button);
    const auto p = ui::ScreenPainter::paintView(*root, 2);
    int letters = 0;
    for (int y = 4; y < 116; ++y)
      for (int x = 4; x < 396; ++x) letters += lettering(pixelAt(p, x, y));
    EXPECT_EQ(letters > 0, c.named) << letters << " pixels of the name";
  }
}

TEST_F(PaintingTest, TextFieldsShowPlaceholdersInGreyAndSecureTextAsDots) {
  auto root = whiteRoot(200, 90);
  auto placeholder = std::make_shared<ui::TextField>(ui::Rect{0, 0, 200, 30});
  placeholder->setPlaceholder("请输入密码");
  auto secure = std::make_shared<ui::TextField>(ui::Rect{0, 30, 200, 30});
  secure->setSecureTextEntry(true);
  secure->setText("abc");
  auto plain = std::make_shared<ui::TextField>(ui::Rect{0, 60, 200, 30});
  plain->setText("abcdef");
  for (auto& v : std::vector<std::shared_ptr<ui::View>>{placeholder, secure, plain}) root->addSubview(v);
  const auto p = ui::ScreenPainter::paintView(*root);
  int grey = 0;
  int dark = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 200; ++x) {
      const Rgba c = pixelAt(p, x, y);
      grey += c.r < 235 && c.r > 150;
      dark += c.r < 120;
    }
  }
  EXPECT_GT(grey, 30);
  EXPECT_EQ(dark, 0);
  // Three dots take three half-em cells of 17 points; nothing past them.
  EXPECT_GT(ink(p, 0, 30, 26, 60), 10);
  EXPECT_EQ(ink(p, 27, 30, 200, 60), 0);
  EXPECT_GT(ink(p, 26, 60, 52, 90), 10);
}

// Rows of a table, one section, each "Row N" with the accessory of its row.
class Rows : public ui::TableViewDataSource {
 public:
  long numberOfRowsInSection(ui::TableView&, long) override { return 3; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath ip) override {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
    cell->textLabel()->setText("Row " + std::to_string(ip.row));
    if (ip.row == 0) cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    return cell;
  }
};

TEST_F(PaintingTest, TableRowsShowWithSeparatorsSelectionAndAccessories) {
  auto rows = std::make_shared<Rows>();
  auto table = std::make_shared<ui::TableView>(ui::Rect{0, 0, 200, 150});
  table->setDataSource(rows);
  table->layoutIfNeeded();
  table->selectRowAtIndexPath(ui::IndexPath{0, 1}, false, ui::TableViewScrollPosition::None);
  const auto p = ui::ScreenPainter::paintView(*table);
  EXPECT_TRUE(colourAt(p, 100, 43, 200, 199, 204, 6));  // the separator under row 0, past its inset
  EXPECT_TRUE(colourAt(p, 5, 43, 255, 255, 255));
  EXPECT_TRUE(colourAt(p, 150, 60, 217, 217, 217));   // the selected row
  EXPECT_GT(ink(p, 15, 0, 100, 43), 20);              // "Row 0"
  EXPECT_GT([&] {
    int grey = 0;
    for (int y = 10; y < 34; ++y) {
      for (int x = 170; x < 190; ++x) grey += pixelAt(p, x, y).r < 230;
    }
    return grey;
  }(), 10);  // the disclosure mark
  EXPECT_TRUE(colourAt(p, 100, 140, 255, 255, 255));  // no fourth row
}

// Sections A, B and #, of five rows each, whose titles run to the cells' right edge, with their
// letters as the section index.
class IndexedRows : public ui::TableViewDataSource {
 public:
  long numberOfSectionsInTableView(ui::TableView&) override { return 3; }
  long numberOfRowsInSection(ui::TableView&, long) override { return 5; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath ip) override {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
    cell->textLabel()->setText("MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM");
    return cell;
  }
  std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView&) override { return {"A", "B", "#"}; }
};

// The index stands at the right edge of what the table shows, its titles in the index colour
// centred down it, on its background over the rows, wherever the table is scrolled to.
TEST_F(PaintingTest, ATablesSectionIndexIsDrawnDownItsRightEdge) {
  auto rows = std::make_shared<IndexedRows>();
  auto table = std::make_shared<ui::TableView>(ui::Rect{0, 0, 200, 300});
  table->setDataSource(rows);
  table->setSectionIndexColor(ui::Color::rgb255(255, 150, 0));  // too light to count as ink
  table->setSectionIndexBackgroundColor(ui::Color::whiteColor());
  table->layoutIfNeeded();
  const auto orange = [](const ui::Picture& p, int x0, int y0, int x1, int y1) {
    int count = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const Rgba c = pixelAt(p, x, y);
        count += c.r > 220 && c.g > 120 && c.g < 200 && c.b < 90;
      }
    return count;
  };
  for (const double offset : {0.0, 200.0}) {
    SCOPED_TRACE(offset);
    table->setContentOffset({0, offset});
    const auto p = ui::ScreenPainter::paintView(*table);
    // Three titles of 13.2 points each about the middle (150): 130 to 170, in the strip's 15 points.
    EXPECT_GT(orange(p, 185, 130, 200, 170), 30) << "the titles";
    EXPECT_EQ(orange(p, 185, 0, 200, 128) + orange(p, 185, 172, 200, 300), 0) << "centred";
    EXPECT_EQ(orange(p, 0, 0, 185, 300), 0) << "in the strip alone";
    EXPECT_EQ(ink(p, 186, 0, 200, 300), 0) << "on its background";
    EXPECT_GT(ink(p, 150, 0, 184, 300), 100) << "beside the rows' text";
  }
}

// A wheel whose rows are views: each a label of 270 by 20 points with its question centred in
// the system font of 20 points, in rows 38 points high.
class QuestionWheel : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
 public:
  std::vector<std::string> questions = {"您父亲的名字是？", "您母亲的名字是？", "您的职业是？"};
  long numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
  long numberOfRowsInComponent(ui::PickerView&, long) override { return static_cast<long>(questions.size()); }
  double rowHeightForComponent(ui::PickerView&, long) override { return 38; }
  std::shared_ptr<ui::View> viewForRow(ui::PickerView&, long row, long, const std::shared_ptr<ui::View>&) override {
    auto label = std::make_shared<ui::Label>(ui::Rect{0, 0, 270, 20});
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::systemFontOfSize(20));
    label->setText(questions[static_cast<std::size_t>(row)]);
    return label;
  }
};

TEST_F(PaintingTest, APickersRowsGivenViewsShowThoseViewsCentredInTheirRows) {
  auto root = whiteRoot(320, 216);
  auto picker = std::make_shared<ui::PickerView>(ui::Rect{0, 0, 320, 216});
  auto wheel = std::make_shared<QuestionWheel>();
  picker->setDataSource(wheel);
  picker->setDelegate(wheel);
  root->addSubview(picker);
  const auto p = ui::ScreenPainter::paintView(*root);
  // The chosen row lies from 89 to 127 points; its question, eight characters of 20 points, in
  // the middle 160 points of it, in black.
  EXPECT_GT(ink(p, 80, 89, 240, 127), 150);
  EXPECT_EQ(ink(p, 0, 89, 78, 127) + ink(p, 242, 89, 320, 127), 0) << "nothing beside the question";
  EXPECT_EQ(ink(p, 0, 0, 320, 89) + ink(p, 0, 127, 320, 216), 0) << "no black outside the chosen row";
  // The next row's question, fainter, in its own row.
  int faint = 0;
  for (int y = 127; y < 165; ++y) {
    for (int x = 90; x < 230; ++x) faint += pixelAt(p, x, y).r < 230;
  }
  EXPECT_GT(faint, 80);
  EXPECT_TRUE(colourAt(p, 160, 200, 255, 255, 255)) << "no row past the last";
}

TEST_F(PaintingTest, PageControlsShowADotAPageTheCurrentOneApart) {
  auto root = box({0, 0, 100, 40}, ui::Color::blackColor());
  auto pages = std::make_shared<ui::PageControl>(ui::Rect{0, 0, 100, 40});
  pages->setNumberOfPages(3);
  pages->setCurrentPage(1);
  root->addSubview(pages);
  const auto p = ui::ScreenPainter::paintView(*root);
  // Dots of 7 points every 16, centred: at 34.5, 50.5 and 66.5.
  EXPECT_TRUE(colourAt(p, 50, 20, 255, 255, 255));
  const Rgba other = pixelAt(p, 34, 20);
  EXPECT_GT(other.r, 40);
  EXPECT_LT(other.r, 200);
  EXPECT_TRUE(colourAt(p, 42, 20, 0, 0, 0));
}

TEST_F(PaintingTest, TheScreenShowsAlertsOverTheWindowAndNamesWhenAsked) {
  auto controller = std::make_shared<ui::ViewController>();
  auto window = ui::Window::makeKeyWindowWithRoot(controller);
  controller->view()->setBackgroundColor(ui::Color::whiteColor());
  auto named = box({20, 100, 100, 40}, ui::Color::blueColor());
  named->setName("payButton");
  controller->view()->addSubview(named);
  runPending();
  auto plain = ui::ScreenPainter::paintScreen({1, false});
  ASSERT_EQ(plain.width(), 320);
  ASSERT_EQ(plain.height(), 568);
  EXPECT_TRUE(colourAt(plain, 22, 102, 0, 0, 255));
  auto names = ui::ScreenPainter::paintScreen({1, true});
  const Rgba tag = pixelAt(names, 24, 103);
  EXPECT_TRUE(tag.r > 200 && tag.g > 180 && tag.b < 120) << tag.r << "," << tag.g << "," << tag.b;
  auto alert = ui::AlertView::make("支付成功", "订单已付款", nullptr, "确定");
  alert->show();
  const auto withAlert = ui::ScreenPainter::paintScreen({1, false});
  EXPECT_TRUE(colourAt(withAlert, 5, 5, 153, 153, 153));  // white dimmed by 0.4 black
  // The alert's panel, 270 wide in the middle, its title and message over its button.
  EXPECT_TRUE(colourAt(withAlert, 40, 300, 247, 247, 247, 2));
  EXPECT_GT(ink(withAlert, 60, 230, 260, 300), 50);
}

TEST_F(PaintingTest, NamesGoOnlyOnWhatShowListsAndAFingerReaches) {
  auto under = std::make_shared<ui::ViewController>();
  auto window = ui::Window::makeKeyWindowWithRoot(under);
  under->view()->setBackgroundColor(ui::Color::whiteColor());
  auto beneath = box({20, 100, 100, 40}, ui::Color::blueColor());
  beneath->setName("beneathButton");
  under->view()->addSubview(beneath);
  // A presentation that leaves the screen beneath in sight through its clear view.
  auto over = std::make_shared<ui::ViewController>();
  over->setModalPresentationStyle(ui::ModalPresentationStyle::OverFullScreen);
  auto own = box({20, 300, 100, 40}, ui::Color::blueColor());
  own->setName("ownButton");
  over->view()->addSubview(own);
  ASSERT_TRUE(under->presentViewController(over, false));
  runPending();
  auto isTag = [](Rgba c) { return c.r > 200 && c.g > 180 && c.b < 120; };
  const auto names = ui::ScreenPainter::paintScreen({1, true});
  EXPECT_TRUE(isTag(pixelAt(names, 24, 303))) << "the presented screen's view is named";
  EXPECT_TRUE(colourAt(names, 24, 103, 0, 0, 255)) << "the view beneath shows, without its name";

  // A view put onto the window over the whole screen (a guide, a lock) takes the touches meant for
  // the screen: the screen's names go, its own stay.
  under->dismissViewControllerAnimated(false);
  runPending();
  auto guide = std::make_shared<ui::View>(window->bounds());
  auto page = box({20, 300, 100, 40}, ui::Color::blueColor());
  page->setName("guidePage");
  guide->addSubview(page);
  window->addSubview(guide);
  const auto covered = ui::ScreenPainter::paintScreen({1, true});
  EXPECT_TRUE(isTag(pixelAt(covered, 24, 303))) << "the guide's own view is named";
  EXPECT_TRUE(colourAt(covered, 24, 103, 0, 0, 255)) << "the screen beneath the guide goes without its names";
  guide->removeFromSuperview();
  EXPECT_TRUE(isTag(pixelAt(ui::ScreenPainter::paintScreen({1, true}), 24, 103)));
}

// What lies over what goes by the one order of the screen: a view laid over the whole of the app's
// window (a picture browser, the first-run guide) lies under a lock laid over everything, so the
// lock keeps its names and the guide loses its own.
TEST_F(PaintingTest, ALockKeepsItsNamesOverAViewLaidOnTheAppsWindow) {
  auto app = std::make_shared<ui::ViewController>();
  auto window = ui::Window::makeKeyWindowWithRoot(app);
  auto guide = std::make_shared<ui::View>(window->bounds());
  auto page = box({20, 100, 100, 40}, ui::Color::blueColor());
  page->setName("guidePage");
  guide->addSubview(page);
  window->addSubview(guide);
  auto lockScreen = std::make_shared<ui::ViewController>();
  auto lock = std::make_shared<ui::Window>();
  lock->setWindowLevel(ui::kWindowLevelCover);
  lock->setRootViewController(lockScreen);
  lockScreen->view()->setBackgroundColor(ui::Color::whiteColor());
  auto own = box({20, 300, 100, 40}, ui::Color::blueColor());
  own->setName("lockButton");
  lockScreen->view()->addSubview(own);
  lock->setHidden(false);
  runPending();
  auto isTag = [](Rgba c) { return c.r > 200 && c.g > 180 && c.b < 120; };
  const auto names = ui::ScreenPainter::paintScreen({1, true});
  // On the tag's margin, left of its text.
  EXPECT_TRUE(isTag(pixelAt(names, 21, 303))) << "the lock's own view is named";
  EXPECT_FALSE(isTag(pixelAt(names, 24, 103))) << "the guide under the lock goes without its names";
}

TEST_F(PaintingTest, ATabBarIsDrawnOnlyWhileTheScreenShowsOne) {
  auto first = std::make_shared<ui::ViewController>();
  auto nav = ui::NavigationController::withRoot(first);
  auto tabs = std::make_shared<ui::TabBarController>();
  tabs->setViewControllers({nav, std::make_shared<ui::ViewController>()});
  tabs->tabBar()->setTranslucent(false);
  auto window = ui::Window::makeKeyWindowWithRoot(tabs);
  first->view()->setBackgroundColor(ui::Color::whiteColor());
  runPending();
  EXPECT_TRUE(colourAt(ui::ScreenPainter::paintScreen({1, false}), 5, 560, 247, 247, 247));
  // A screen pushed with the tab bar hidden reaches the foot of the screen, with nothing over it.
  auto pushed = std::make_shared<ui::ViewController>();
  pushed->setHidesBottomBarWhenPushed(true);
  nav->pushViewController(pushed, false);
  pushed->view()->setBackgroundColor(ui::Color::whiteColor());
  runPending();
  const auto hidden = ui::ScreenPainter::paintScreen({1, false});
  EXPECT_TRUE(colourAt(hidden, 5, 560, 255, 255, 255));
  EXPECT_EQ(ink(hidden, 0, 519, 320, 568), 0) << "no tab titles";
  nav->popViewControllerAnimated(false);
  runPending();
  EXPECT_TRUE(colourAt(ui::ScreenPainter::paintScreen({1, false}), 5, 560, 247, 247, 247));
}

// The navigation bar's background reaches up under the status bar, whatever the bar is given: a
// picture, a tint, a colour of its view (which fills the bar's bounds alone), or nothing.
TEST_F(PaintingTest, TheStatusBarShowsTheNavigationBarsBackgroundAboveIt) {
  struct Case {
    const char* what;
    std::function<void(ui::NavigationBar&)> give;
    Rgba above;
    Rgba bar;
  };
  // Each on a window of its own over the last: the first over the black where no window shows.
  const Case cases[] = {
      {"a colour of its view", [](ui::NavigationBar& bar) { bar.setBackgroundColor(ui::Color::rgb255(200, 230, 200)); },
       {247, 247, 247, 255}, {200, 230, 200, 255}},
      {"nothing", [](ui::NavigationBar&) {}, {247, 247, 247, 255}, {247, 247, 247, 255}},
      {"a picture", [](ui::NavigationBar& bar) {
         bar.setBackgroundImage(ui::Image::imageWithColor(ui::Color::rgb255(0, 128, 255), {1, 1}), ui::BarMetrics::Default);
       }, {0, 128, 255, 255}, {0, 128, 255, 255}},
      {"a tint", [](ui::NavigationBar& bar) { bar.setBarTintColor(ui::Color::rgb255(255, 102, 0)); },
       {255, 102, 0, 255}, {255, 102, 0, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto screen = std::make_shared<ui::ViewController>();
    auto nav = ui::NavigationController::withRoot(screen);
    auto window = ui::Window::makeKeyWindowWithRoot(nav);
    c.give(*nav->navigationBar());
    runPending();
    const auto p = ui::ScreenPainter::paintScreen({1, false});
    EXPECT_TRUE(colourAt(p, 160, 10, c.above.r, c.above.g, c.above.b)) << "under the status bar";
    EXPECT_TRUE(colourAt(p, 10, 30, c.bar.r, c.bar.g, c.bar.b)) << "in the bar";
  }
}

TEST_F(PaintingTest, ATitleViewWiderThanTheRoomBetweenTheBarsItemsIsNarrowedToIt) {
  // A search field as wide as the screen for a title, beside an item whose picture is missing.
  auto first = std::make_shared<ui::ViewController>();
  auto title = box({0, 0, 320, 40}, ui::Color::redColor());
  first->navigationItem()->setTitleView(title);
  auto item = ui::BarButtonItem::withImage(ui::Image::imageNamed("no_such_scan_icon"), ui::BarButtonItemStyle::Plain,
                                           [](ui::BarButtonItem&) {});
  first->navigationItem()->setRightBarButtonItem(item);
  auto nav = ui::NavigationController::withRoot(first);
  auto window = ui::Window::makeKeyWindowWithRoot(nav);
  runPending();
  const auto bar = ui::ScreenPainter::paintScreen({2, false});
  auto count = [&](int x0, int x1, auto wanted, int y0 = 44, int y1 = 124) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += wanted(pixelAt(bar, x, y));
    return n;
  };
  auto red = [](Rgba c) { return near(c, 255, 0, 0, 8); };
  auto lettering = [](Rgba c) { return c.b > 150 && c.r < 120; };  // the item's tint, blue
  // The item's 22-point square lies 8 points from the right edge (x 290–312, y 31–53); the title
  // ends 8 points before it.
  EXPECT_GT(count(40, 560, red), 20000) << "the title view between the items";
  EXPECT_EQ(count(564, 640, red), 0) << "the title view over the item";
  EXPECT_GT(count(584, 620, lettering, 66, 102), 10) << "the item's missing picture writes its name inside its frame";
}

TEST_F(PaintingTest, AStopItemIsDrawnAsTheCrossThePhoneDrawsNotAsAWord) {
  auto first = std::make_shared<ui::ViewController>();
  first->navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Stop));
  auto window = ui::Window::makeKeyWindowWithRoot(ui::NavigationController::withRoot(first));
  first->view()->setBackgroundColor(ui::Color::whiteColor());
  runPending();
  const auto bar = ui::ScreenPainter::paintScreen({2, false});
  auto tinted = [&](int x, int y) {
    const Rgba c = pixelAt(bar, x, y);
    return c.b > 150 && c.r < 120;
  };
  auto tintIn = [&](int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += tinted(x, y);
    return n;
  };
  // Its 22-point square lies 8 points from the left edge (x 8–30, y 31–53), the cross 5 points in.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{28, 74}, {38, 84}, {48, 94}, {28, 94}, {48, 74}}) {
    EXPECT_TRUE(tinted(x, y)) << "the cross at " << x / 2 << "," << y / 2;
  }
  EXPECT_FALSE(tinted(38, 72)) << "the middle of the cross's top edge is open";
  EXPECT_EQ(tintIn(62, 120, 40, 128), 0) << "nothing drawn past the square, as the word would be";
}

TEST_F(PaintingTest, BarsWithTheirBadgesTheSharedOverlayToastsAndActionSheetsShowOnTheScreen) {
  auto first = std::make_shared<ui::ViewController>();
  first->setTitle("首页");
  auto nav = ui::NavigationController::withRoot(first);
  auto second = std::make_shared<ui::ViewController>();
  second->setTitle("消息");
  second->tabBarItem()->setBadgeValue("3");
  auto tabs = std::make_shared<ui::TabBarController>();
  tabs->setViewControllers({nav, second});
  auto window = ui::Window::makeKeyWindowWithRoot(tabs);
  first->view()->setBackgroundColor(ui::Color::whiteColor());
  runPending();
  const auto bars = ui::ScreenPainter::paintScreen({1, false});
  EXPECT_TRUE(colourAt(bars, 5, 10, 247, 247, 247));  // the bar's colour reaches under the status bar
  EXPECT_GT(ink(bars, 120, 20, 200, 64), 40);         // the title in the middle of the bar
  EXPECT_EQ(ink(bars, 0, 20, 100, 64), 0);            // no back item on the first screen
  int badge = 0;
  for (int y = 519; y < 540; ++y) {
    for (int x = 240; x < 300; ++x) {
      const Rgba c = pixelAt(bars, x, y);
      badge += c.r > 230 && c.g < 90 && c.b < 80;
    }
  }
  EXPECT_GT(badge, 100);  // over the second tab's icon

  ui::ProgressOverlay::showWithStatus("加载中");
  const auto overlay = ui::ScreenPainter::paintScreen({1, false});
  EXPECT_TRUE(colourAt(overlay, 125, 300, 51, 51, 51));  // the dark box in the middle, beside its text
  EXPECT_TRUE(colourAt(overlay, 30, 300, 255, 255, 255));  // the screen around the box
  ui::ProgressOverlay::dismiss();
  runPending();

  ui::ToastOptions toast = ui::Toast::defaultOptions();
  toast.text = "已复制";
  ui::Toast::showNotification(toast);
  const auto toasted = ui::ScreenPainter::paintScreen({1, false});
  EXPECT_TRUE(colourAt(toasted, 3, 3, 0, 122, 255));  // the toast's strip over the status bar
  EXPECT_TRUE(colourAt(toasted, 3, 30, 247, 247, 247));
  ui::Toast::dismissNotification(false);
  runPending();

  auto sheet = ui::ActionSheet::make("删除这条消息？", nullptr, "取消", "删除", {});
  sheet->showInView(first->view());
  const auto sheets = ui::ScreenPainter::paintScreen({1, false});
  EXPECT_TRUE(colourAt(sheets, 160, 100, 153, 153, 153));  // the screen dimmed
  EXPECT_TRUE(colourAt(sheets, 20, 530, 255, 255, 255));   // the cancel button's panel at the foot
  int red = 0;
  for (int y = 380; y < 500; ++y) {
    for (int x = 100; x < 220; ++x) {
      const Rgba c = pixelAt(sheets, x, y);
      red += c.r > 200 && c.g < 120 && c.b < 120;
    }
  }
  EXPECT_GT(red, 30);  // the destructive button in red
}

TEST_F(PaintingTest, PicturesCompareWithinATolerance) {
  auto root = whiteRoot(100, 100);
  auto patch = box({10, 10, 50, 50}, ui::Color::rgb255(255, 102, 0));
  root->addSubview(patch);
  const auto reference = ui::ScreenPainter::paintView(*root);
  EXPECT_EQ(ui::comparePictures(reference, ui::ScreenPainter::paintView(*root), 0).differing, 0u);
  // A shade the eye cannot tell apart stays within the tolerance; another colour does not.
  patch->setBackgroundColor(ui::Color::rgb255(255, 100, 2));
  EXPECT_EQ(ui::comparePictures(reference, ui::ScreenPainter::paintView(*root), 8).differing, 0u);
  patch->setBackgroundColor(ui::Color::rgb255(0, 102, 255));
  const auto recoloured = ui::comparePictures(reference, ui::ScreenPainter::paintView(*root), 8);
  EXPECT_EQ(recoloured.differing, 2500u) << recoloured.describe(8);
  patch->setBackgroundColor(ui::Color::rgb255(255, 102, 0));
  patch->setFrame({12, 10, 50, 50});
  EXPECT_EQ(ui::comparePictures(reference, ui::ScreenPainter::paintView(*root), 8).differing, 2u * 2 * 50);
  EXPECT_FALSE(ui::comparePictures(reference, ui::Picture(100, 99), 8).sameSize);
}

TEST_F(PaintingTest, PicturesGoToPngAndComeBackTheSame) {
  auto root = whiteRoot(30, 20);
  root->addSubview(box({5, 5, 10, 10}, ui::Color::rgba(0, 0.5, 1, 0.5)));
  const auto picture = ui::ScreenPainter::paintView(*root, 2);
  ASSERT_EQ(picture.width(), 60);
  const auto path = (home() / "picture.png").string();
  std::string error;
  ASSERT_TRUE(picture.writePng(path, &error)) << error;
  auto back = ui::Picture::readPng(path, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(ui::comparePictures(picture, *back, 0).differing, 0u);
  EXPECT_FALSE(ui::Picture::readPng((home() / "none.png").string(), &error));
  EXPECT_NE(error.find("none.png"), std::string::npos);
  EXPECT_FALSE(picture.writePng((home() / "no-folder" / "x.png").string(), &error));
}

}  // namespace
