// The keyboard is drawn where it is up, over what lies under it, and the ink measure tells it
// apart; a view on a bar is measured where the bar puts it, what runs past the screen counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/drive/Renderer.h"
#include "platform/drive/ScreenPainter.h"
#include "platform/render/Picture.h"
#include "platform/render/TextInk.h"
#include "platform/render/ViewPainting.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace {

struct Channels {
  int r, g, b;
};

Channels channelsAt(const ui::Picture& p, int x, int y) {
  const std::uint32_t v = p.pixel(x, y);
  return {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF)};
}

// How many pixels of the row, from x0 to x1, have that colour.
int pixelsOfColour(const ui::Picture& p, int y, int x0, int x1, Channels colour) {
  int n = 0;
  for (int x = x0; x < x1; ++x) {
    const Channels c = channelsAt(p, x, y);
    n += std::abs(c.r - colour.r) <= 3 && std::abs(c.g - colour.g) <= 3 && std::abs(c.b - colour.b) <= 3;
  }
  return n;
}

class KeyboardPaintingTest : public vorn::test::AppTest {
 protected:
  // A white screen under a navigation bar, with a field near its top.
  void SetUp() override {
    AppTest::SetUp();
    controller = std::make_shared<ui::ViewController>();
    navigation = ui::NavigationController::withRoot(controller);
    window = ui::Window::makeKeyWindowWithRoot(navigation);
    controller->view()->setBackgroundColor(ui::Color::whiteColor());
    field = std::make_shared<ui::TextField>(ui::Rect{15, 20, 290, 40});
    field->setPlaceholder("请输入您的意见");
    controller->view()->addSubview(field);
    runPending();
  }

  std::shared_ptr<ui::ViewController> controller;
  std::shared_ptr<ui::NavigationController> navigation;
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<ui::TextField> field;
};

TEST_F(KeyboardPaintingTest, TheKeyboardIsDrawnWhileItIsUpOverWhatLiesUnderIt) {
  const ui::Rect frame = ui::Keyboard::frame();
  const int row = static_cast<int>(frame.minY()) + 2;  // above the first row of keys
  const int keys = static_cast<int>(frame.minY() + frame.height() / 8);  // across the first row
  const Channels panel{209, 212, 217};
  const Channels white{255, 255, 255};
  const auto down = ui::ScreenPainter::paintScreen({1, false});
  EXPECT_EQ(pixelsOfColour(down, row, 0, 320, white), 320) << "the screen's white, where no keyboard is";

  ASSERT_TRUE(field->becomeFirstResponder());
  runPending();
  ASSERT_TRUE(ui::Keyboard::isVisible());
  const auto up = ui::ScreenPainter::paintScreen({1, false});
  EXPECT_EQ(pixelsOfColour(up, row, 0, 320, panel), 320) << "the panel across the screen";
  const int caps = pixelsOfColour(up, keys, 0, 320, white);
  EXPECT_GT(caps, 150) << "ten white key caps, their letters on them";
  EXPECT_LT(caps, 300) << "with the panel between them";

  field->resignFirstResponder();
  runPending();
  ASSERT_FALSE(ui::Keyboard::isVisible());
  EXPECT_EQ(pixelsOfColour(ui::ScreenPainter::paintScreen({1, false}), row, 0, 320, white), 320) << "put away";
}

// A field asks for its keyboard: the six-digit codes and the phone numbers get the number pad, three
// flat keys a row parted by hairlines, the foot's left key blank on the panel; the screen's listing
// names it.
TEST_F(KeyboardPaintingTest, TheKeyboardDrawnAndListedIsTheOneTheFieldBeingEditedAsksFor) {
  const ui::Rect frame = ui::Keyboard::frame();
  const int firstRow = static_cast<int>(frame.minY() + frame.height() / 8);
  const int foot = static_cast<int>(frame.maxY() - frame.height() / 8);
  const Channels panel{209, 212, 217};
  const Channels white{255, 255, 255};
  auto pad = std::make_shared<ui::TextField>(ui::Rect{15, 80, 290, 40});
  pad->setKeyboardType(ui::KeyboardType::NumberPad);
  controller->view()->addSubview(pad);
  runPending();

  ASSERT_TRUE(field->becomeFirstResponder());
  runPending();
  const auto letters = ui::ScreenPainter::paintScreen({1, false});
  EXPECT_GT(pixelsOfColour(letters, firstRow, 0, 320, panel), 40) << "the panel between ten letter keys";
  EXPECT_NE(ui::Renderer::render(false).find("\nkeyboard: letters\n"), std::string::npos);

  ASSERT_TRUE(pad->becomeFirstResponder());
  runPending();
  ASSERT_TRUE(ui::Keyboard::isVisible());
  const auto digits = ui::ScreenPainter::paintScreen({1, false});
  EXPECT_LE(pixelsOfColour(digits, firstRow, 0, 320, panel), 4) << "three flat keys, parted by hairlines only";
  EXPECT_GT(pixelsOfColour(digits, firstRow, 0, 320, white), 200) << "the digits' white keys";
  EXPECT_GT(pixelsOfColour(digits, foot, 0, 100, panel), 90) << "no key at the foot's left";
  EXPECT_GT(pixelsOfColour(digits, foot, 110, 210, white), 60) << "the 0 in the foot's middle";
  const std::string listed = ui::Renderer::render(false);
  EXPECT_NE(listed.find("\nkeyboard: number pad\n"), std::string::npos) << listed;

  pad->resignFirstResponder();
  runPending();
  EXPECT_EQ(ui::Renderer::render(false).find("keyboard:"), std::string::npos) << "no keyboard, no line";
}

TEST_F(KeyboardPaintingTest, ATextUnderTheKeyboardIsHiddenByItAndOneAboveItIsNot) {
  auto under = std::make_shared<ui::Label>(ui::Rect{15, 400, 290, 20});
  under->setText("请选择充值方式");
  auto above = std::make_shared<ui::Label>(ui::Rect{15, 100, 290, 20});
  above->setText("请选择充值方式");
  controller->view()->addSubview(under);
  controller->view()->addSubview(above);
  ASSERT_TRUE(field->becomeFirstResponder());
  runPending();
  const auto inks = ui::measureShownInk({under, above});
  ASSERT_GE(inks.size(), 2u);
  ASSERT_EQ(inks[0].view, under);
  ASSERT_EQ(inks[1].view, above);
  EXPECT_EQ(inks[0].drawnPixels, 0u);
  EXPECT_GT(inks[0].hiddenPixels, 50u);
  ASSERT_FALSE(inks[0].covers.empty());
  EXPECT_TRUE(inks[0].covers.front().keyboard) << "the keyboard hides it";
  EXPECT_FALSE(inks[0].covers.front().view);
  EXPECT_GT(inks[1].drawnPixels, 50u);
  EXPECT_EQ(inks[1].hiddenPixels, 0u);
}

// A text view being edited (a chat's input, the feedback) draws its caret as a field does, in its
// tint and a line high: at the end of its text, after the last line's characters and spaces, on a
// new line after a line break; none once the editing ends.
TEST_F(KeyboardPaintingTest, ATextViewBeingEditedDrawsItsCaretAtTheEndOfItsText) {
  auto view = std::make_shared<ui::TextView>(ui::Rect{15, 80, 290, 100});
  controller->view()->addSubview(view);
  runPending();
  const double em = view->font().pointSize;
  const double line = ui::TextMetrics::lineHeight(view->font());
  std::string wrapped;
  for (int i = 0; i < 5; ++i) wrapped += "请尽快发货";  // 25 characters: 23 a line, 2 on the second
  struct Case {
    std::string text;
    double after;  // the caret's left past the text's margin
    int line;
  };
  const Case cases[] = {{"", 0, 0}, {"请尽快发货", 5 * em, 0}, {"ok ", 1.5 * em, 0}, {"第一行\n", 0, 1}, {wrapped, 2 * em, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    view->setText(c.text);
    ASSERT_TRUE(view->becomeFirstResponder());
    runPending();
    const auto places = ui::painting::placesOnScreen(1);
    const auto caret = std::find_if(places.carets.begin(), places.carets.end(), [&](const auto& p) { return p.view == view; });
    ASSERT_NE(caret, places.carets.end()) << "no caret drawn";
    const ui::Rect expected = view->convertRect(
        {ui::TextView::kLinePadding + c.after, ui::TextView::kTextInset + c.line * line, 2, line}, nullptr);
    EXPECT_NEAR(caret->device.minX(), expected.minX(), 0.5);
    EXPECT_NEAR(caret->device.minY(), expected.minY(), 0.5);
    EXPECT_NEAR(caret->device.height(), line, 0.5);
    const auto picture = ui::ScreenPainter::paintScreen({1, false});
    const ui::Color tint = view->tintColor();
    const Channels ink = channelsAt(picture, static_cast<int>(expected.minX()) + 1, static_cast<int>(expected.midY()));
    EXPECT_NEAR(ink.r, tint.red * 255, 3);
    EXPECT_NEAR(ink.g, tint.green * 255, 3);
    EXPECT_NEAR(ink.b, tint.blue * 255, 3);
    view->resignFirstResponder();
    runPending();
    const auto after = ui::painting::placesOnScreen(1);
    EXPECT_EQ(std::count_if(after.carets.begin(), after.carets.end(), [&](const auto& p) { return p.view == view; }), 0);
  }
}

// The bar narrows a title view wider than the room its items leave, but what the view holds keeps
// its frame: a field as wide as the screen inside it runs past the screen's right edge.
TEST_F(KeyboardPaintingTest, ATitleViewIsMeasuredWhereTheBarPutsItAndWhatRunsPastTheScreenCounts) {
  struct Case {
    const char* what;
    double width;
    bool past;
  };
  const Case cases[] = {{"a field as wide as the screen", 320, true}, {"a field that fits the room", 200, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto holder = std::make_shared<ui::View>(ui::Rect{0, 0, c.width, 30});
    auto title = std::make_shared<ui::TextField>(ui::Rect{0, 0, c.width, 30});
    title->setText("九霄云梦录 稀有极品破军刀 暴击加成全属性强化 +15");
    holder->addSubview(title);
    controller->navigationItem()->setTitleView(holder);
    controller->navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle("取消", ui::BarButtonItemStyle::Plain));
    ASSERT_TRUE(title->becomeFirstResponder());
    runPending();
    const auto places = ui::painting::placesOnScreen(1);
    const auto placed = std::find_if(places.views.begin(), places.views.end(), [&](const auto& p) { return p.view == title; });
    ASSERT_NE(placed, places.views.end());
    EXPECT_EQ(placed->bar, navigation->navigationBar().get());
    EXPECT_EQ(placed->device.maxX() > 320.5, c.past) << "its right edge at " << placed->device.maxX();
    const auto caret = std::find_if(places.carets.begin(), places.carets.end(), [&](const auto& p) { return p.view == title; });
    ASSERT_NE(caret, places.carets.end());
    EXPECT_EQ(caret->device.maxX() > 320.5, c.past) << "its caret at " << caret->device.maxX();
    const auto inks = ui::measureShownInk({title});
    const auto ink = std::find_if(inks.begin(), inks.end(), [&](const auto& i) { return i.view == title && i.what.empty(); });
    ASSERT_NE(ink, inks.end());
    EXPECT_GT(ink->drawnPixels, 100u) << "its text shows on the bar";
    EXPECT_EQ(ink->offScreenPixels > 0, c.past);
    title->resignFirstResponder();
  }
}

}  // namespace
