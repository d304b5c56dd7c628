// Alerts and action sheets are drawn where their layout puts them: inside the screen, a long text
// cut to the part of it scrolled into view.
#include <gtest/gtest.h>

#include "platform/render/Picture.h"
#include "platform/drive/ScreenPainter.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertLayout.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace {

struct AlertPixel {
  int r, g, b;
};

AlertPixel alertPixel(const ui::Picture& p, int x, int y) {
  const std::uint32_t v = p.pixel(x, y);
  return {static_cast<int>((v >> 16) & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>(v & 0xFF)};
}

// How many pixels of the rectangle (points, at scale 1) are of each kind of ink: black text, the
// buttons' blue, and any darker than the light panels.
struct Inks {
  int black = 0;
  int blue = 0;
  int dark = 0;
};
Inks inksIn(const ui::Picture& p, const ui::Rect& r) {
  Inks inks;
  for (int y = static_cast<int>(r.minY()); y < static_cast<int>(r.maxY()); ++y) {
    for (int x = static_cast<int>(r.minX()); x < static_cast<int>(r.maxX()); ++x) {
      const AlertPixel c = alertPixel(p, x, y);
      if (c.r < 110 && c.g < 110 && c.b < 110) ++inks.black;
      if (c.b > 180 && c.r < 120 && c.g < 200) ++inks.blue;
      if (c.r < 200 && c.g < 200 && c.b < 200) ++inks.dark;
    }
  }
  return inks;
}

// White dimmed by the 0.4 black that lies under every alert.
bool dimmed(const ui::Picture& p, int x, int y) {
  const AlertPixel c = alertPixel(p, x, y);
  return std::abs(c.r - 153) <= 3 && std::abs(c.g - 153) <= 3 && std::abs(c.b - 153) <= 3;
}

std::string notes(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    text += (i > 1 ? "\n" : "") + std::to_string(i) + ".优化了商品详情页的图片加载速度并修复了若干已知问题";
  }
  return text;
}

class AlertPaintingTest : public vorn::test::AppTest {
 protected:
  void open(double width) {
    ASSERT_TRUE(ui::Screen::mainScreen().setWidth(width));
    controller = std::make_shared<ui::ViewController>();
    window = ui::Window::makeKeyWindowWithRoot(controller);
    controller->view()->setBackgroundColor(ui::Color::whiteColor());
    runPending();
  }
  std::shared_ptr<ui::ViewController> controller;
  std::shared_ptr<ui::Window> window;
};

TEST_F(AlertPaintingTest, ALongAlertKeepsItsTitleAndButtonsOnTheScreenAndScrollsItsText) {
  for (double width : {320.0, 375.0, 414.0}) {
    SCOPED_TRACE(width);
    open(width);
    auto alert = ui::AlertView::make("发现最新版本:3.3.0", notes(width == 414 ? 30 : 20), nullptr, "取消", {"升级"});
    alert->show();
    const auto top = ui::ScreenPainter::paintScreen({1, false});
    const int w = top.width();
    const int h = top.height();
    // The dimmed screen shows above the box (under the status bar) and below it.
    EXPECT_TRUE(dimmed(top, w / 2, 10));
    EXPECT_TRUE(dimmed(top, w / 2, h - 4));
    const auto layout = ui::AlertLayout::of(*alert);
    EXPECT_GT(inksIn(top, layout.title.rect).black, 100) << "the title shows";
    for (const auto& b : layout.buttons) {
      const Inks inks = inksIn(top, b.rect.insetBy(1, 1));
      EXPECT_GT(inks.blue, 20) << alert->buttonTitleAtIndex(b.index);
      EXPECT_EQ(inks.black, 0) << "no text runs over " << alert->buttonTitleAtIndex(b.index);
    }

    // Scrolled to its end: other lines show in the same area, still none over the buttons.
    alert->scrollBy(1e9);
    const auto end = ui::ScreenPainter::paintScreen({1, false});
    EXPECT_TRUE(dimmed(end, w / 2, 10));
    const auto scrolled = ui::AlertLayout::of(*alert);
    const ui::Rect text = scrolled.scrollArea.insetBy(0, 1);
    EXPECT_GT(inksIn(end, text).black, 1000);
    int differ = 0;
    for (int y = static_cast<int>(text.minY()); y < static_cast<int>(text.maxY()); ++y) {
      for (int x = static_cast<int>(text.minX()); x < static_cast<int>(text.maxX()); ++x) differ += top.pixel(x, y) != end.pixel(x, y);
    }
    EXPECT_GT(differ, 1000);
    for (const auto& b : scrolled.buttons) EXPECT_EQ(inksIn(end, b.rect.insetBy(1, 1)).black, 0);
    alert->dismissWithClickedButtonIndex(0, false);
    runPending();
  }
}

TEST_F(AlertPaintingTest, ALongSheetKeepsItsTitleAndCancelButtonOnTheScreen) {
  open(320);
  std::vector<std::string> choices;
  for (int i = 1; i <= 16; ++i) choices.push_back("区服" + std::to_string(i));
  auto sheet = ui::ActionSheet::make("请选择区服", nullptr, "取消", "", choices);
  sheet->showInView(controller->view());
  const auto p = ui::ScreenPainter::paintScreen({1, false});
  EXPECT_TRUE(dimmed(p, 160, 10));
  const auto layout = ui::AlertLayout::of(*sheet);
  EXPECT_GT(inksIn(p, layout.title.rect).dark, 20) << "the title shows";
  const auto* cancel = layout.button(sheet->cancelButtonIndex());
  ASSERT_NE(cancel, nullptr);
  EXPECT_GT(inksIn(p, cancel->rect).blue, 20);
  // The title's band holds no choice drawn past the top of the scrolling choices.
  EXPECT_EQ(inksIn(p, {layout.box.minX(), layout.box.minY(), layout.box.width(), layout.scrollArea.minY() - layout.box.minY()}).blue, 0);
}

}  // namespace
