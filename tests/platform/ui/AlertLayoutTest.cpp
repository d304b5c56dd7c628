// Where an alert's and an action sheet's parts lie: inside the screen at every phone's width, the
// text that does not fit scrolling under a title and over buttons that stay put.
#include <gtest/gtest.h>

#include "Recording.h"
#include "platform/drive/Driver.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertLayout.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace {

using vorn::test::CallLog;

// Serves as root view controller and as delegate of both alerts and sheets, writing each click to
// the shared log as "alert N" or "sheet N", so a test can tell which kind answered and with which
// button index.
class Answers : public ui::ViewController, public ui::AlertViewDelegate, public ui::ActionSheetDelegate {
 public:
  explicit Answers(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
  void clickedButtonAtIndex(ui::AlertView&, int index) override { log_->add("alert " + std::to_string(index)); }
  void clickedButtonAtIndex(ui::ActionSheet&, int index) override { log_->add("sheet " + std::to_string(index)); }

 private:
  std::shared_ptr<CallLog> log_;
};

// Release notes of `count` lines, each long enough to wrap once in an alert.
std::string notes(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    // The newline goes before each note but the first, so `count` notes hold count - 1 newlines
    // and the text has no empty line at its end, which would upset the line counts below.
    text += (i > 1 ? "\n" : "") + std::to_string(i) + ".优化了商品详情页的图片加载速度并修复了若干已知问题";
  }
  return text;
}

// The slack of 1e-6 lets edges that touch pass even when sums such as 20.4 + 15.6 are off in their
// last binary digits.
bool inside(const ui::Rect& outer, const ui::Rect& inner) {
  return inner.minX() >= outer.minX() - 1e-6 && inner.maxX() <= outer.maxX() + 1e-6 &&
         inner.minY() >= outer.minY() - 1e-6 && inner.maxY() <= outer.maxY() + 1e-6;
}

class AlertLayoutTest : public vorn::test::AppTest {
 protected:
  // A test calls this itself, rather than SetUp doing it, because the width differs from test to
  // test and within a loop. The width is set before the window is made. The ASSERT leaves this
  // helper and not the calling test, and the log is shared by each screen opened in one test.
  void open(double width) {
    ASSERT_TRUE(ui::Screen::mainScreen().setWidth(width));
    screen = std::make_shared<Answers>(log);
    window = ui::Window::makeKeyWindowWithRoot(screen);
    runPending();
  }
  std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
  std::shared_ptr<Answers> screen;
  std::shared_ptr<ui::Window> window;
};

TEST_F(AlertLayoutTest, AShortAlertSitsInTheMiddleAsItIsWithNothingToScroll) {
  open(320);
  auto alert = ui::AlertView::make("支付成功", "订单已付款", screen, "确定");
  alert->show();
  // A layout is a picture of the moment it is taken: after scrolling, the tests call `of` again
  // instead of reading the old one.
  const auto layout = ui::AlertLayout::of(*alert);
  // 20 + 20.4 (title) + 4 + 15.6 (message) + 20, over one 44-point button.
  EXPECT_EQ(layout.box, (ui::Rect{25, 222, 270, 124}));
  // The text is inset 16 points on either side of the box: 25 + 16 = 41 and 270 - 32 = 238. Its
  // top is 222 + 20 = 242.
  EXPECT_EQ(layout.title.rect, (ui::Rect{41, 242, 238, 20.4}));
  // The message starts 4 points under the title: 242 + 20.4 + 4 = 266.4.
  EXPECT_EQ(layout.message.rect, (ui::Rect{41, 266.4, 238, 15.6}));
  ASSERT_EQ(layout.buttons.size(), 1u);
  // The text part is 80 points high, so the button starts at 222 + 80 = 302 and ends at 346, the
  // foot of the box. It spans the full 270 points, without the inset of the text.
  EXPECT_EQ(layout.buttons[0].rect, (ui::Rect{25, 302, 270, 44}));
  EXPECT_FALSE(layout.scrolls());
  EXPECT_EQ(alert->renderLine(), "alert: \"支付成功\" \"订单已付款\" [确定]");
  // scrollBy returns how far the text really moved, which is 0 when everything fits.
  EXPECT_EQ(alert->scrollBy(100), 0);

  // Two buttons side by side, the cancel button on the left; three one under another, it last.
  auto two = ui::AlertView::make("", "m", screen, "取消", {"升级"});
  // This alert is never shown: a layout can be taken from one that is merely made.
  const auto pair = ui::AlertLayout::of(*two);
  ASSERT_EQ(pair.buttons.size(), 2u);
  EXPECT_EQ(pair.buttons[0].index, 0);
  EXPECT_EQ(pair.buttons[0].rect.maxX(), pair.buttons[1].rect.minX());
  EXPECT_TRUE(pair.buttons[1].lineLeft);
  auto three = ui::AlertView::make("", "m", screen, "取消", {"一", "二"});
  const auto stacked = ui::AlertLayout::of(*three);
  ASSERT_EQ(stacked.buttons.size(), 3u);
  // A button's place in the list and its index differ here: the cancel button stands last but
  // keeps index 0, the number its delegate is told.
  EXPECT_EQ(stacked.buttons[2].index, 0);
  EXPECT_EQ(stacked.buttons[2].rect.minY(), stacked.buttons[1].rect.maxY());
}

TEST_F(AlertLayoutTest, ALongMessageScrollsBetweenItsTitleAndButtonsOnEveryPhone) {
  struct Case {
    double width;
    int lines;
  };
  // The cases mix the three widths with texts from 20 to 200 notes. Each pass answers its alert at
  // the end, so that the next one starts with none showing.
  for (const Case c : {Case{320, 20}, Case{375, 20}, Case{414, 30}, Case{320, 200}, Case{414, 60}}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.width)) + " points, " + std::to_string(c.lines) + " lines");
    open(c.width);
    auto alert = ui::AlertView::make("发现最新版本:3.3.0", notes(c.lines), screen, "取消", {"升级"});
    alert->show();
    auto layout = ui::AlertLayout::of(*alert);
    const ui::Rect phone = ui::Screen::mainScreen().bounds();
    EXPECT_TRUE(layout.scrolls());
    // contentHeight is the height of the whole text, scrollArea the part of the box it shows
    // through; scrolling is needed when the first exceeds the second.
    EXPECT_LT(layout.scrollArea.height(), layout.contentHeight);
    EXPECT_TRUE(inside(phone, layout.box));
    EXPECT_GE(layout.box.minY(), 20) << "clear of the status bar";
    EXPECT_LE(layout.box.maxY(), phone.maxY() - 8);
    // The flag tells showsWhole whether the part moves with the text. An alert's title does, and
    // is whole here because nothing has been scrolled yet; the buttons below are asked with false.
    EXPECT_TRUE(layout.showsWhole(layout.title.rect, true)) << ui::toString(layout.title.rect);
    EXPECT_GE(layout.message.layout.lines.size(), static_cast<std::size_t>(2 * c.lines)) << "each note wraps";
    ASSERT_EQ(layout.buttons.size(), 2u);
    for (const auto& b : layout.buttons) {
      EXPECT_FALSE(b.scrolls);
      EXPECT_TRUE(layout.showsWhole(b.rect, false)) << ui::toString(b.rect);
      EXPECT_EQ(b.rect.minY(), layout.scrollArea.maxY()) << "at the foot of the box, under the text";
      // A touch is resolved from a point to a button index, so a tap in the middle of each button
      // must find that same button.
      EXPECT_EQ(layout.buttonAt(b.rect.center()), b.index);
    }
    // The text shows from its first line; scrolled to its end, it shows the last line whole, the
    // buttons where they were.
    const auto first = layout.shown();
    // Lines are counted from 1, and `last` is the last one in view, so last < count means there is
    // more below.
    EXPECT_EQ(first.of, "message");
    EXPECT_EQ(first.first, 1u);
    EXPECT_LT(first.last, first.count);
    const auto buttonsBefore = layout.buttons;
    double moved = 0;
    // Each step asks for two thirds of the visible height and gets back what was moved. With 300
    // points visible and 500 to go, the steps would be 200, 200, 100 and then 0, which ends the
    // loop. The limit of 1000 keeps a scroll that never reaches its end from hanging the test.
    for (int swipes = 0; swipes < 1000; ++swipes) {
      const double step = alert->scrollBy(layout.scrollArea.height() * 2 / 3);
      if (step == 0) break;
      moved += step;
    }
    layout = ui::AlertLayout::of(*alert);
    // The steps add up to exactly maxOffset because the last one is cut short at the end of the
    // text.
    EXPECT_DOUBLE_EQ(moved, layout.maxOffset());
    EXPECT_DOUBLE_EQ(layout.offset, layout.maxOffset());
    const auto last = layout.shown();
    EXPECT_EQ(last.last, last.count);
    EXPECT_GT(last.first, 1u);
    EXPECT_FALSE(layout.showsWhole(layout.title.rect, true)) << "the title scrolls away with the text";
    EXPECT_EQ(layout.buttons[1].rect, buttonsBefore[1].rect);
    EXPECT_TRUE(alert->renderLine().ends_with("[升级] (scrolls: message lines " + std::to_string(last.first) + "-" +
                                              std::to_string(last.count) + " of " + std::to_string(last.count) + ")"))
        << alert->renderLine();
    // Back to the top, not past it.
    EXPECT_DOUBLE_EQ(alert->scrollBy(-1e9), -layout.maxOffset());

    // 升级 answers where it shows.
    ASSERT_TRUE(ui::Driver::answerAlert("升级"));
    // Taking the log also empties it, so each pass sees its own answer and not those of the passes
    // before.
    EXPECT_EQ(log->take(), (std::vector<std::string>{"alert 1"}));
    runPending();
  }
}

TEST_F(AlertLayoutTest, TheRendererSaysWhereALongMessageStands) {
  open(320);
  auto alert = ui::AlertView::make("发现最新版本:3.3.0", notes(20), screen, "取消", {"升级"});
  alert->show();
  const auto layout = ui::AlertLayout::of(*alert);
  const auto shown = layout.shown();
  // Twenty notes of two lines each make the 40 lines. The renderer prints the full message
  // whatever part is in view, and adds the range of lines that shows.
  EXPECT_EQ(alert->renderLine(), "alert: \"发现最新版本:3.3.0\" " + ui::quoted(notes(20)) + " [取消] [升级] (scrolls: message lines 1-" +
                                     std::to_string(shown.last) + " of 40)");
  // A swipe up moves the text the finger's way, by two thirds of what shows unless told.
  ASSERT_TRUE(ui::Driver::swipe("alert", "up", 100));
  EXPECT_DOUBLE_EQ(ui::AlertLayout::of(*alert).offset, 100);
  // Without a distance the swipe goes two thirds of the visible height. That covers the 100 points
  // scrolled before, and the offset stops at 0 instead of going below it.
  ASSERT_TRUE(ui::Driver::swipe("alert", "down"));
  EXPECT_DOUBLE_EQ(ui::AlertLayout::of(*alert).offset, 0);
  auto sideways = ui::Driver::swipe("alert", "left");
  EXPECT_FALSE(sideways);
  EXPECT_EQ(sideways.error, "an alert's text is swiped up or down, not left");

  // The long alert is still up. This one is shown over it, and the error names "提示" because a
  // swipe goes to the alert on top.
  auto fits = ui::AlertView::make("提示", "很抱歉", screen, "确定");
  fits->show();
  auto nothing = ui::Driver::swipe("alert", "up");
  EXPECT_FALSE(nothing);
  EXPECT_EQ(nothing.error, "the alert \"提示\" shows all it holds: there is nothing to scroll");
}

TEST_F(AlertLayoutTest, ALongSheetScrollsItsChoicesOverItsCancelButton) {
  for (double width : {320.0, 375.0, 414.0}) {
    SCOPED_TRACE(width);
    open(width);
    std::vector<std::string> choices;
    for (int i = 1; i <= 16; ++i) choices.push_back("区服" + std::to_string(i));
    auto sheet = ui::ActionSheet::make("请选择您要进入的游戏区服", screen, "取消", "", choices);
    sheet->showInView(screen->view());
    auto layout = ui::AlertLayout::of(*sheet);
    const ui::Rect phone = ui::Screen::mainScreen().bounds();
    EXPECT_TRUE(layout.scrolls());
    EXPECT_TRUE(inside(phone, layout.box));
    EXPECT_GE(layout.box.minY(), 20);
    // Unlike an alert's title, a sheet's title stays put here, so the choices scroll beneath it
    // and showsWhole is asked with false.
    EXPECT_FALSE(layout.title.scrolls);
    EXPECT_TRUE(layout.showsWhole(layout.title.rect, false));
    EXPECT_GE(layout.scrollArea.minY(), layout.title.rect.maxY());
    // This is the cancel button before the swipe. The layout taken afterwards goes into a variable
    // of its own, so that the two places can be compared at the end.
    const auto* cancel = layout.button(sheet->cancelButtonIndex());
    ASSERT_NE(cancel, nullptr);
    EXPECT_FALSE(cancel->scrolls);
    EXPECT_TRUE(layout.showsWhole(cancel->rect, false));
    // The cancel button lies below the box that holds the choices, not in it, so the check that
    // the box is inside the phone does not cover it.
    EXPECT_GE(cancel->rect.minY(), layout.box.maxY());
    const auto shown = layout.shown();
    EXPECT_EQ(shown.of, "choices");
    EXPECT_EQ(shown.first, 1u);
    EXPECT_LT(shown.last, 16u);
    EXPECT_TRUE(sheet->renderLine().ends_with("[区服16] [取消] (scrolls: choices 1-" + std::to_string(shown.last) + " of 16)"))
        << sheet->renderLine();

    // The last choice is swiped into view and tapped; the cancel button stays where it was.
    auto answered = ui::Driver::answerAlert("区服16");
    ASSERT_TRUE(answered) << answered.error;
    EXPECT_NE(answered.note.find("swiped the alert up"), std::string::npos) << answered.note;
    // Indices start at 0 and there is no destructive button before the choices, so the sixteenth
    // choice answers as 15.
    EXPECT_EQ(log->take(), (std::vector<std::string>{"sheet 15"}));
    const auto scrolled = ui::AlertLayout::of(*sheet);
    EXPECT_EQ(scrolled.shown().last, 16u);
    EXPECT_EQ(scrolled.button(sheet->cancelButtonIndex())->rect, cancel->rect);
    runPending();
  }
}

TEST_F(AlertLayoutTest, APartMeantToStayPutScrollsTooWhenItWouldTakeMostOfTheRoom) {
  open(320);
  // An alert of many buttons: they scroll with its text, and a tap brings the one asked for into view.
  std::vector<std::string> many;
  // With the cancel button this makes 13 buttons. At 44 points each they would need 572 points,
  // more than the 568-point height of this phone, so they cannot stay put under the text.
  for (int i = 1; i <= 12; ++i) many.push_back("选项" + std::to_string(i));
  auto alert = ui::AlertView::make("请选择", notes(3), screen, "取消", many);
  alert->show();
  const auto layout = ui::AlertLayout::of(*alert);
  EXPECT_TRUE(layout.scrolls());
  EXPECT_TRUE(inside(ui::Screen::mainScreen().bounds(), layout.box));
  EXPECT_TRUE(layout.buttons.back().scrolls);
  EXPECT_EQ(layout.buttons.back().index, 0) << "the cancel button last";
  // The rect says where the button would lie in the scrolled content, but that place is out of
  // view, so a touch there finds no button and gives -1.
  EXPECT_EQ(layout.buttonAt(layout.buttons.back().rect.center()), -1) << "below the fold: no finger reaches it";
  auto answered = ui::Driver::answerAlert("取消");
  ASSERT_TRUE(answered) << answered.error;
  EXPECT_NE(answered.note.find("to bring [取消] into view"), std::string::npos) << answered.note;
  EXPECT_EQ(log->take(), (std::vector<std::string>{"alert 0"}));

  // A sheet whose title would take most of the room: the title scrolls with the choices.
  std::string title;
  // Sixty times ten characters make a title of 600.
  for (int i = 0; i < 60; ++i) title += "请确认您要删除的内容";
  auto sheet = ui::ActionSheet::make(title, screen, "取消", "删除", {"保存"});
  sheet->showInView(screen->view());
  const auto sheetLayout = ui::AlertLayout::of(*sheet);
  EXPECT_TRUE(sheetLayout.scrolls());
  EXPECT_TRUE(sheetLayout.title.scrolls);
  EXPECT_TRUE(inside(ui::Screen::mainScreen().bounds(), sheetLayout.box));
  ASSERT_TRUE(ui::Driver::answerAlert("删除"));
  // The destructive button comes first in a sheet, so 删除 answers as 0, before 保存 and the cancel
  // button.
  EXPECT_EQ(log->take(), (std::vector<std::string>{"sheet 0"}));
}

}  // namespace
