// The screens' check fails where it should: one view planted on a screen between a navigation
// bar and a tab bar breaks one rule each, and the check names that view and that rule; a view
// that keeps the rules, or breaks one by design, draws no complaint. The real screens keep the
// rules, so this is what shows the check can still fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PlantedScreenTest.h"
#include "ScreenFitRules.h"
#include "foundation/kit/UIKitHelper.h"
#include "platform/render/PictureFont.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertLayout.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/AttributedLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace vorn::test {
namespace {

// Rows of a list and of a wheel, numbered.
class PlantedRows : public ui::TableViewDataSource, public ui::PickerViewDataSource, public ui::PickerViewDelegate {
 public:
  explicit PlantedRows(long rows, std::string title = "件") : rows_(rows), title_(std::move(title)) {}
  long numberOfRowsInSection(ui::TableView&, long) override { return rows_; }
  // Numbers count from one, so row 0 reads "第1行".
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
    cell->textLabel()->setText("第" + std::to_string(indexPath.row + 1) + "行");
    return cell;
  }
  long numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
  long numberOfRowsInComponent(ui::PickerView&, long) override { return rows_; }
  // The number comes before the title: row 0 of the default rows is "1件", and a title that starts
  // with "planted" is shown as "1planted…".
  std::optional<std::string> titleForRow(ui::PickerView&, long row, long) override { return std::to_string(row + 1) + title_; }

 private:
  long rows_;
  std::string title_;
};

// Rows of a wheel given as views: labels of that width, text and colour.
class ViewRows : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
 public:
  ViewRows(double width, std::string text, ui::Color colour) : width_(width), text_(std::move(text)), colour_(colour) {}
  long numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
  long numberOfRowsInComponent(ui::PickerView&, long) override { return 3; }
  // The view offered for reuse is left alone and a new label is made for each call. Its width is
  // the one given to the constructor, whatever the row's, so a case can make it too wide for the
  // row or too narrow for its text.
  std::shared_ptr<ui::View> viewForRow(ui::PickerView&, long row, long, const std::shared_ptr<ui::View>&) override {
    auto label = std::make_shared<ui::Label>(ui::Rect{0, 0, width_, 24});
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setFont(ui::Font::systemFontOfSize(20));
    label->setTextColor(colour_);
    // The number is part of what has to fit: the first row shows the text followed by "1".
    label->setText(text_ + std::to_string(row + 1));
    return label;
  }

 private:
  double width_;
  std::string text_;
  ui::Color colour_;
};

// One row whose own label shows a text in white, on the row's white.
class WhiteTitledRow : public ui::TableViewDataSource {
 public:
  long numberOfRowsInSection(ui::TableView&, long) override { return 1; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath) override {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
    // The label gets no name here, so the word "planted" is in its text instead.
    cell->textLabel()->setText("planted 白色标题");
    cell->textLabel()->setTextColor(ui::Color::whiteColor());
    return cell;
  }
};

class ScreenFitRulesTest : public PlantedScreenTest {
 public:
  // Held by the fixture because the plant functions return before the check runs, and the list or
  // wheel must still have its rows then. The next case that needs rows replaces them.
  std::shared_ptr<PlantedRows> rows;  // what the planted list or wheel shows
  std::shared_ptr<WhiteTitledRow> whiteRow;
  std::shared_ptr<ViewRows> viewRows;

  // A list 600 points tall across the view, with a caption at `top` of it, scrolled by `offset`,
  // and the screen's own bar at the view's foot over it.
  void listUnderABar(ui::View& v, double top, double offset) {
    // The list is as tall as the view, 455 points, so its 600 points of content scroll by 145 at
    // most. A caption at 420 starts under the bar, which covers 411 to 455, but can be scrolled
    // out to 275. One at 560 has only come up to 415 at the end of the scroll and stays under the
    // bar.
    auto list = std::make_shared<ui::ScrollView>(v.bounds());
    list->setContentSize({320, 600});
    auto caption = std::make_shared<ui::Label>(ui::Rect{15, top, 290, 20});
    caption->setName("planted");
    caption->setText("订单号：2026121300107");
    list->addSubview(caption);
    v.addSubview(list);
    list->setContentOffset({0, offset});
    auto bar = std::make_shared<ui::View>(ui::Rect{0, 411, 320, 44});
    bar->setBackgroundColor(ui::Color::rgb255(247, 247, 247));
    // Added after the list, so the bar is drawn over it.
    v.addSubview(bar);
  }

  // A wheel named "planted", 216 points high across the view, whose rows are labels.
  void wheelOfViews(ui::View& v, double width, const std::string& text, const ui::Color& colour) {
    // The width decides the case: the wheel has one component across 320 points, so labels of 270
    // fit its row and labels of 400 do not.
    viewRows = std::make_shared<ViewRows>(width, text, colour);
    auto wheel = std::make_shared<ui::PickerView>(ui::Rect{0, 200, 320, 216});
    wheel->setName("planted");
    wheel->setDataSource(viewRows);
    wheel->setDelegate(viewRows);
    v.addSubview(wheel);
    // The reload follows the data source and the delegate, as the rows are read through them.
    wheel->reloadAllComponents();
  }
};

// The number of lines is left at the label's default of one; a case that wants the text to wrap
// sets it to 0 afterwards.
std::shared_ptr<ui::Label> label(const char* name, const ui::Rect& frame, const std::string& text) {
  auto made = std::make_shared<ui::Label>(frame);
  made->setName(name);
  made->setText(text);
  made->setFixedSize(true);  // placed by its screen: it keeps its frame
  return made;
}

// A label whose frame follows its text, as a storyboard's label without a height of its own.
std::shared_ptr<ui::Label> growing(const char* name, const ui::Rect& frame, const std::string& text, int lines = 0) {
  auto made = std::make_shared<ui::Label>(frame);
  made->setName(name);
  // Zero sets no limit, so the label grows to its whole text; with a limit it stops there and the
  // rest is cut.
  made->setNumberOfLines(lines);
  made->setText(text);
  return made;
}

// It gets no name, as it serves as ground or cover for what is being judged.
std::shared_ptr<ui::View> plainView(const ui::Rect& frame, const ui::Color& colour) {
  auto made = std::make_shared<ui::View>(frame);
  made->setBackgroundColor(colour);
  return made;
}

// A message of five lines and more at 280 points in the system font.
const std::string kLongMessage =
    "您的订单有人购买，但您的游戏帐号因异地登录触发了安全模式，请在八分钟内按提示解除安全模式，"
    "超时未解除的订单将自动取消，货款原路退回买家，如有疑问请联系客服";

// A new version's alert whose notes run to thirty lines.
void thirtyLinesOfNotes() {
  std::string notes;
  // Each line ends in a break, the last one too.
  for (int line = 1; line <= 30; ++line) notes += std::to_string(line) + ".优化了交易流程，修复部分机型上偶发的显示问题\n";
  // The word "planted" opens the title, which is how judgeAlerts names the alert in its
  // complaints.
  ui::AlertView::make("planted 发现最新版本", notes, nullptr, "取消", {"升级"})->show();
}

// An alert or sheet placed as if the screen were tall enough for all of it, in the middle of the
// phone's: one box as tall as its parts, nothing scrolling, as a painter without a cap would draw it.
ui::AlertLayout placedAsTallAsItIs(const ui::AlertBase& alert) {
  const ui::Rect phone = ui::Screen::mainScreen().bounds();
  constexpr double kTall = 4000;
  // The area runs from 2000 points above the phone's middle to 2000 below it, so nothing needs to
  // scroll and what is too tall for the phone sticks out past its edge. The width stays the
  // phone's, so lines break as they would there.
  return ui::AlertLayout::of(alert, {phone.minX(), phone.midY() - kTall / 2, phone.width(), kTall});
}

std::shared_ptr<ui::Button> button(const char* name, const ui::Rect& frame, bool outlet = true) {
  // The two kinds differ in the colour of their title: the plain button's is white, which the case
  // of a white title on white relies on.
  auto made = outlet ? ui::Button::outlet(frame) : std::make_shared<ui::Button>(frame);
  made->setName(name);
  made->setTitle("确定");
  return made;
}

// Each case names the rule its planted view breaks. The cases with rule 0 matter as much as the
// others: many are near twins of a faulty one, with a single thing changed, and keep the check
// from complaining about what is fine. A new rule needs a case of both kinds here.
TEST_F(ScreenFitRulesTest, APlantedFaultOfEachRuleIsFoundAndNamedAndNothingElseIs) {
  struct Case {
    // Shown in the test's trace, so a failure tells which row of the table it came from.
    const char* what;
    // Given the fixture as well as the view, for cases that keep rows alive in it or need the
    // screen's navigation item or controller.
    std::function<void(ScreenFitRulesTest&, ui::View&)> plant;
    char rule;                  // the rule broken, or 0 for none
    AlertPlacing placing = {};  // where the check takes alerts to lie (none: where the platform places them)
  };
  // Frames are in the view's own points: its top is the foot of the navigation bar and its foot,
  // at 455, is the top of the tab bar. A button at 430 that is 44 high ends at 474, so its lower
  // 19 points are under the tab bar.
  const Case cases[] = {
      {"a button between the bars", [](auto&, ui::View& v) { v.addSubview(button("planted", {20, 300, 280, 44})); }, 0},
      {"a button under the tab bar", [](auto&, ui::View& v) { v.addSubview(button("planted", {20, 430, 280, 44})); }, 'a'},
      {"a disabled button under the tab bar: nothing a finger does",
       [](auto&, ui::View& v) {
         // From 460 to 504 it lies wholly under the tab bar, further than the button before it,
         // yet being disabled it draws no complaint.
         auto b = button("planted", {20, 460, 280, 44});
         b->setEnabled(false);
         v.addSubview(b);
       },
       0},
      {"a wheel whose chosen row lies under the tab bar",
       [](ScreenFitRulesTest& t, ui::View& v) {
         t.rows = std::make_shared<PlantedRows>(9);
         // The wheel's middle, where its chosen row lies, is at 300 + 160 = 460, already past the
         // view's foot at 455.
         auto wheel = std::make_shared<ui::PickerView>(ui::Rect{0, 300, 320, 320});  // as placed from the screen's height
         wheel->setName("planted");
         wheel->setUserInteractionEnabled(false);  // only its chosen row is judged here
         wheel->setDataSource(t.rows);
         wheel->setDelegate(t.rows);
         v.addSubview(wheel);
         wheel->reloadAllComponents();
         // Chosen after the reload, when the wheel has its nine rows; row 4 is the middle one.
         wheel->selectRow(4, 0, false);
       },
       'a'},
      {"a list as high as the screen below the navigation bar, over the tab bar",
       [](ScreenFitRulesTest& t, ui::View& v) {
         t.rows = std::make_shared<PlantedRows>(6);
         // Six rows of 84 make 504, exactly the list's height, so it has nothing to scroll. Its
         // last 49 points lie under the tab bar and cannot be brought out.
         auto list = std::make_shared<ui::TableView>(ui::Rect{0, 0, 320, 504});
         list->setName("planted");
         list->setRowHeight(84);
         list->setDataSource(t.rows);
         v.addSubview(list);
         list->reloadData();
       },
       'b'},
      {"a list that fits the area", [](ScreenFitRulesTest& t, ui::View& v) {
         t.rows = std::make_shared<PlantedRows>(6);
         // The same six rows in a list of 455 points: it scrolls by the 49 that are missing, and
         // the last row can be seen whole.
         auto list = std::make_shared<ui::TableView>(v.bounds());
         list->setName("planted");
         list->setRowHeight(84);
         list->setDataSource(t.rows);
         v.addSubview(list);
         list->reloadData();
       },
       0},
      {"a white title on white", [](auto&, ui::View& v) { v.addSubview(button("planted", {20, 300, 280, 44}, false)); }, 'c'},
      {"a text written across another text",
       [](auto&, ui::View& v) {
         // Each is written across the other.
         v.addSubview(label("planted", {20, 100, 280, 30}, "订单号：2026121300107 订单号：2026121300107"));
         // It has the same frame as the label before it, so the two lines of text run through each
         // other.
         auto over = label("planted", {20, 100, 280, 30}, "您的订单有人购买，请点击进入");
         over->setTextColor(ui::Color::rgb255(255, 102, 0));
         v.addSubview(over);
       },
       'c'},
      {"a label too narrow for a score", [](auto&, ui::View& v) { v.addSubview(label("planted", {20, 100, 60, 30}, "集分：12860")); }, 'd'},
      {"a label cut on purpose, listed as designed",
       [](auto&, ui::View& v) { v.addSubview(label("designed", {20, 100, 60, 30}, "集分：12860")); }, 0},
      {"a caption in the view's own black on a black bar",
       [](auto&, ui::View& v) {
         auto bar = plainView({0, 400, 320, 48}, ui::Color::blackColor());
         // No colour is set, so the text keeps the label's default black on the bar's black. The
         // frame is in the bar's points, which puts the caption well inside it.
         auto caption = label("planted", {15, 14, 45, 20}, "总价：");
         caption->setFont(ui::Font::systemFontOfSize(14));
         bar->addSubview(caption);
         v.addSubview(bar);
       },
       'c'},
      {"a screen's title in white on a white navigation bar",
       [](ScreenFitRulesTest& t, ui::View&) {
         t.screen->navigationItem()->setTitle("planted 标题");
         // The bar belongs to the navigation controller, and the title is taken from the screen's
         // own navigation item; judgeBarTitle looks at both.
         auto bar = t.screen->navigationController()->navigationBar();
         bar->setBarTintColor(ui::Color::whiteColor());
         bar->setTitleTextColor(ui::Color::whiteColor());
       },
       'c'},
      {"a screen's title in black on the bar's light grey",
       [](ScreenFitRulesTest& t, ui::View&) { t.screen->navigationItem()->setTitle("planted 标题"); }, 0},
      {"a row's own label in white on the row's white",
       [](ScreenFitRulesTest& t, ui::View& v) {
         t.whiteRow = std::make_shared<WhiteTitledRow>();
         auto list = std::make_shared<ui::TableView>(ui::Rect{0, 0, 320, 200});
         // The list is named, but the text at fault is the row's own label, which has no name.
         list->setName("plantedList");
         list->setDataSource(t.whiteRow);
         v.addSubview(list);
         list->reloadData();
       },
       'c'},
      {"an attributed label in light grey on light grey",
       [](auto&, ui::View& v) {
         // The ground is 235 and the text 225, so the text is there but hardly differs from what
         // is behind it.
         auto ground = plainView({0, 100, 320, 60}, ui::Color::rgb255(235, 235, 235));
         auto text = std::make_shared<ui::AttributedLabel>(ui::Rect{15, 10, 290, 40});
         text->setName("planted");
         text->setTextColor(ui::Color::rgb255(225, 225, 225));
         text->setText("卖家已发货，请注意查收");
         ground->addSubview(text);
         v.addSubview(ground);
       },
       'c'},
      {"a message card that keeps its height while its row grows with the message",
       [](auto&, ui::View& v) {
         // The label starts 60 points down a card of 120, which leaves it 60. The message takes
         // five lines and more, so the label grows out past the card's foot.
         auto card = plainView({10, 10, 300, 120}, ui::Color::whiteColor());
         card->addSubview(growing("planted", {10, 60, 280, 50}, kLongMessage));
         v.addSubview(card);
       },
       'e'},
      {"an instruction that grows only down to the button below it",
       [](auto&, ui::View& v) {
         std::string instruction = "请您使用 139****0002 的手机号\n\n发送内容 ";
         // Three long messages are far more than the 140 points between the label's top at 20 and
         // the button at 160, so the text runs on beneath the button.
         for (int i = 0; i < 3; ++i) instruction += kLongMessage;
         instruction += " 到号码 1069 0571 8888 6666";
         v.addSubview(growing("planted", {15, 20, 290, 120}, instruction));
         v.addSubview(button("plantedButton", {15, 160, 290, 44}));
       },
       'e'},
      {"a message drawn on one line in a frame of three",
       [](auto&, ui::View& v) { v.addSubview(growing("planted", {10, 100, 280, 60}, kLongMessage, 1)); }, 'd'},
      {"a row's title of a fixed size, one line in the middle of a frame of two",
       [](auto&, ui::View& v) { v.addSubview(label("planted", {15, 100, 290, 44}, kLongMessage)); }, 'd'},
      {"a row's title of a fixed size, one line ending in an ellipsis, listed as designed",
       [](auto&, ui::View& v) { v.addSubview(label("designed", {15, 100, 290, 44}, kLongMessage)); }, 0},
      {"a title cut at its edge without an ellipsis, though listed as designed",
       [](auto&, ui::View& v) {
         // The name is among the designs under rule 'd', and the complaint is still expected: a
         // listing excuses a text that ends in an ellipsis, not one clipped at its edge. The case
         // before it differs in just that and draws none.
         auto clipped = label("plantedDesigned", {15, 100, 290, 44}, kLongMessage);
         clipped->setLineBreakMode(ui::LineBreakMode::Clipping);
         v.addSubview(clipped);
       },
       'd'},
      {"a description in a scroll view whose content holds none of it",
       [](auto&, ui::View& v) {
         // No content size is set, so the scroll view has nothing to scroll to and the end of the
         // text cannot be reached.
         auto scroller = std::make_shared<ui::ScrollView>(ui::Rect{20, 20, 280, 300});
         // Four long messages are well over twenty lines, too many for a frame of 260 points.
         auto description = label("planted", {15, 10, 250, 260}, kLongMessage + kLongMessage + kLongMessage + kLongMessage);
         description->setNumberOfLines(0);
         scroller->addSubview(description);
         v.addSubview(scroller);
       },
       'e'},
      {"a text view that does not scroll to its text's end",
       [](auto&, ui::View& v) {
         auto text = std::make_shared<ui::TextView>(ui::Rect{20, 20, 280, 120});
         text->setName("planted");
         text->setEditable(false);
         // With scrolling off, the lines beyond the view's 120 points cannot be brought into
         // sight.
         text->setScrollEnabled(false);
         text->setText(kLongMessage + kLongMessage + kLongMessage + kLongMessage);
         v.addSubview(text);
       },
       'e'},
      {"a text whose last lines a button drawn after it covers",
       [](auto&, ui::View& v) {
         // The text spans 100 to 210 and the button, drawn after it, covers 160 to 204, so the
         // lower lines are lost though the label itself has room for them.
         auto text = label("planted", {20, 100, 280, 110}, kLongMessage);
         text->setNumberOfLines(0);
         v.addSubview(text);
         v.addSubview(button("plantedButton", {20, 160, 280, 44}));
       },
       'e'},
      {"a text of a fixed size that ends in an ellipsis at its frame's foot",
       [](auto&, ui::View& v) {
         // A frame of 41 points cannot hold the message's five lines and more. With wrapping
         // allowed it breaks rule 'e', where the one-line titles above break 'd'.
         auto text = label("planted", {20, 100, 280, 41}, kLongMessage);
         text->setNumberOfLines(0);
         v.addSubview(text);
       },
       'e'},
      {"a text of a fixed size that ends in an ellipsis at its frame's foot, listed as designed",
       [](auto&, ui::View& v) {
         // The same text and frame as the case before; only the name differs, and that is what the
         // designs list excuses.
         auto text = label("designed", {20, 100, 280, 41}, kLongMessage);
         text->setNumberOfLines(0);
         v.addSubview(text);
       },
       0},
      {"a title that grows to its limit of two lines and ends there",
       [](auto&, ui::View& v) { v.addSubview(growing("planted", {20, 100, 280, 20}, kLongMessage, 2)); }, 'e'},
      {"an attributed title of two lines in a frame of one, with no ellipsis, though listed as designed",
       [](auto&, ui::View& v) {
         auto title = std::make_shared<ui::AttributedLabel>(ui::Rect{20, 100, 187, 22});
         // Listed under 'e' as well, but without an ellipsis the listing does not excuse it.
         title->setName("plantedDesigned");
         title->setText("极品破军刀 暴击加成 全属性满强化 +15");
         v.addSubview(title);
       },
       'e'},
      {"an attributed title of one line cut at its end",
       [](auto&, ui::View& v) {
         auto title = std::make_shared<ui::AttributedLabel>(ui::Rect{20, 100, 150, 22});
         title->setName("planted");
         // The limit of one line moves the complaint from 'e' in the case before to 'd' here.
         title->setNumberOfLines(1);
         title->setText("极品破军刀 暴击加成 全属性满强化 +15");
         v.addSubview(title);
       },
       'd'},
      {"a message that grows to its whole text",
       [](auto&, ui::View& v) { v.addSubview(growing("planted", {20, 100, 280, 20}, kLongMessage)); }, 0},
      {"a count whose leading spaces lie under the number drawn over it",
       [](auto&, ui::View& v) {
         // The number's label covers x 5 to 25 of this one, where the centred text has only its
         // leading spaces. Hidden spaces are no loss, so no complaint may come.
         auto count = label("planted", {5, 100, 70, 20}, "    of 3");
         count->setTextAlignment(ui::TextAlignment::Center);
         v.addSubview(count);
         auto number = label("plantedNumber", {5, 100, 20, 20}, "1");
         // An opaque ground, so that whatever lies beneath the number really is covered.
         number->setBackgroundColor(ui::Color::rgb255(230, 230, 230));
         v.addSubview(number);
       },
       0},
      {"a text cut at its frame in a scroll view, listed as designed",
       [](auto&, ui::View& v) {
         auto scroller = std::make_shared<ui::ScrollView>(ui::Rect{20, 20, 280, 300});
         // The frame of 60 points cuts the message as in the scroll view case above, but the name
         // is a listed one and the text ends in an ellipsis.
         auto description = label("designed", {15, 10, 250, 60}, kLongMessage);
         description->setNumberOfLines(0);
         scroller->addSubview(description);
         v.addSubview(scroller);
       },
       0},
      {"a one-line value whose text is wider than the screen: a bought account's mailbox",
       [](auto&, ui::View& v) {
         // The frame is 205 points wide and lies on the screen; it is the text that is too long
         // for it.
         v.addSubview(label("planted", {100, 100, 205, 44}, "aluna.ranger.ninety.sail.backup.mailbox.2026@seafarers-guild-mail.example.com"));
       },
       'd'},
      {"black text on the black of a message composer",
       [](auto&, ui::View& v) {
         auto composer = plainView({0, 0, 320, 400}, ui::Color::blackColor());
         // Neither label is given a colour, so both are black on the composer's black.
         composer->addSubview(growing("planted", {10, 70, 300, 24}, "1069 0571 8888 6666"));
         composer->addSubview(growing("plantedBody", {10, 100, 300, 80}, kLongMessage));
         v.addSubview(composer);
       },
       'g'},
      {"a text field's text in black on a black bar",
       [](auto&, ui::View& v) {
         auto bar = plainView({0, 100, 320, 50}, ui::Color::blackColor());
         auto field = std::make_shared<ui::TextField>(ui::Rect{15, 5, 290, 40});
         field->setName("planted");
         // The field's text keeps its default colour, black, and so vanishes into the bar.
         field->setText("13912345678");
         bar->addSubview(field);
         v.addSubview(bar);
       },
       'g'},
      {"a text field's placeholder, and another's text, on white",
       [](auto&, ui::View& v) {
         // The placeholder is paler than typed text by nature, so an empty field and a filled one
         // are both shown to pass.
         auto empty = std::make_shared<ui::TextField>(ui::Rect{15, 100, 290, 40});
         empty->setName("planted");
         empty->setPlaceholder("请输入手机号");
         v.addSubview(empty);
         auto typed = std::make_shared<ui::TextField>(ui::Rect{15, 150, 290, 40});
         typed->setName("plantedTyped");
         typed->setText("13912345678");
         v.addSubview(typed);
       },
       0},
      {"a text field whose text has a character no font has",
       [](auto&, ui::View& v) {
         auto field = std::make_shared<ui::TextField>(ui::Rect{15, 100, 290, 40});
         field->setName("planted");
         // U+0378 is a code point Unicode has not assigned, so it serves here and in the cases
         // below as a character without a glyph.
         field->setText("更多内容\u0378");
         v.addSubview(field);
       },
       'g'},
      {"a text view's text in white on white",
       [](auto&, ui::View& v) {
         auto text = std::make_shared<ui::TextView>(ui::Rect{20, 20, 280, 120});
         text->setName("planted");
         // No background is set, so the text is white on the view's own white.
         text->setTextColor(ui::Color::whiteColor());
         text->setText(kLongMessage);
         v.addSubview(text);
       },
       'g'},
      {"a wheel whose rows are views in white on its white",
       [](ScreenFitRulesTest& t, ui::View& v) { t.wheelOfViews(v, 270, "您父亲的名字是？", ui::Color::whiteColor()); }, 'g'},
      {"a wheel whose rows are views that fit them", [](ScreenFitRulesTest& t, ui::View& v) {
         // Eight full-width characters at 20 points take 160, and with the row's number still fit
         // the label's 270.
         t.wheelOfViews(v, 270, "您父亲的名字是？", ui::Color::blackColor());
       },
       0},
      {"a wheel whose rows are views wider than the row",
       [](ScreenFitRulesTest& t, ui::View& v) { t.wheelOfViews(v, 400, "您父亲的名字是？", ui::Color::blackColor()); }, 'f'},
      {"a wheel whose rows are labels too narrow for their questions",
       [](ScreenFitRulesTest& t, ui::View& v) {
         // Sixteen full-width characters at 20 points take 320 before the row's number is added,
         // more than the label's 270. The label itself fits the row, so judgeWheelRowView
         // complains of its text and not of its size.
         t.wheelOfViews(v, 270, "您小学三年级班主任的全名是什么？", ui::Color::blackColor());
       },
       'f'},
      {"a wheel whose rows' titles have a character no font has",
       [](ScreenFitRulesTest& t, ui::View& v) {
         // The character ends each title, so the chosen row has it whichever row that is.
         t.rows = std::make_shared<PlantedRows>(3, "区\u0378");
         auto wheel = std::make_shared<ui::PickerView>(ui::Rect{0, 200, 320, 216});
         wheel->setName("planted");
         wheel->setDataSource(t.rows);
         wheel->setDelegate(t.rows);
         v.addSubview(wheel);
         wheel->reloadAllComponents();
       },
       'g'},
      {"a character drawn as the box that names one no font has",
       [](auto&, ui::View& v) { v.addSubview(growing("planted", {20, 100, 280, 30}, "更多内容敬请期待\u0378")); }, 'g'},
      {"a saved picture that draws nothing",
       [](auto&, ui::View& v) {
         // The picture has a size and a frame like a real one, but its pixels are clear, so
         // nothing appears where it lies.
         auto picture = std::make_shared<ui::ImageView>(ui::Image::imageWithColor(ui::Color::clearColor(), {320, 300}, 2));
         picture->setName("planted");
         picture->setFrame({0, 0, 320, 300});
         v.addSubview(picture);
       },
       'g'},
      {"a picture of one colour", [](auto&, ui::View& v) {
         // A flat picture, here a line one point high, is a proper one: a single colour must not
         // be taken for an empty picture.
         auto picture = std::make_shared<ui::ImageView>(ui::Image::imageWithColor(ui::Color::rgb255(255, 102, 0), {320, 1}));
         picture->setName("planted");
         picture->setFrame({0, 100, 320, 1});
         v.addSubview(picture);
       },
       0},
      {"an alert whose thirty lines of notes are more than the screen holds, placed as the platform places it: they scroll",
       [](auto&, ui::View&) { thirtyLinesOfNotes(); }, 0},
      {"the same alert placed as one box as tall as its text, past the screen's top and foot",
       [](auto&, ui::View&) { thirtyLinesOfNotes(); }, 'f', placedAsTallAsItIs},
      {"an alert of a few lines", [](auto&, ui::View&) { ui::AlertView::make("planted 提示", kLongMessage, nullptr, "确定")->show(); }, 0},
      {"an action sheet of more choices than the screen holds, placed as the platform places it: they scroll",
       [](ScreenFitRulesTest& t, ui::View&) {
         std::vector<std::string> choices;
         // Fourteen choices and the cancel button are taller than the screen, so the buttons are
         // judged after being scrolled into view.
         for (int i = 1; i <= 14; ++i) choices.push_back("第" + std::to_string(i) + "个区");
         ui::ActionSheet::make("planted 选择区服", nullptr, "取消", "", choices)->showInView(t.screen->view());
       },
       0},
      {"the same sheet placed as one panel as tall as its choices, past the screen's top",
       [](ScreenFitRulesTest& t, ui::View&) {
         std::vector<std::string> choices;
         // The same sheet as before, on purpose: the change of verdict comes from the placing
         // alone.
         for (int i = 1; i <= 14; ++i) choices.push_back("第" + std::to_string(i) + "个区");
         ui::ActionSheet::make("planted 选择区服", nullptr, "取消", "", choices)->showInView(t.screen->view());
       },
       'f', placedAsTallAsItIs},
      {"a caption under an action sheet's panel: the sheet is what shows there",
       [](ScreenFitRulesTest& t, ui::View& v) {
         // The caption spans 400 to 420, where the sheet comes up over the screen. Being covered
         // by a sheet is no fault of the caption's.
         v.addSubview(label("planted", {15, 400, 290, 20}, "请选择充值方式"));
         ui::ActionSheet::make("planted 充值方式", nullptr, "取消", "", {"客服快充", "自动充值"})->showInView(t.screen->view());
       },
       0},
      {"an action sheet whose choice is wider than its button",
       [](ScreenFitRulesTest& t, ui::View&) {
         // The sheet itself is placed well; it is judgeOneLine that finds the choice too wide for
         // its button less the insets.
         ui::ActionSheet::make("planted 分享", nullptr, "取消", "",
                               {"保存到相册并分享给微信好友、朋友圈、QQ好友与QQ空间"})
             ->showInView(t.screen->view());
       },
       'f'},
      {"a toast whose subtitle is wider than the screen",
       [](auto&, ui::View&) {
         ui::ToastOptions toast;
         toast.kind = ui::ToastKind::NavigationBar;
         toast.text = "保存失败";
         // Only the subtitle is too wide, and it alone carries the word "planted"; the text above
         // it is short and passes.
         toast.subtitleText = "planted 请在设置->隐私->照片 中开启对照片的访问权限，并在相册中允许保存图片，然后重试";
         ui::Toast::showNotification(toast);
       },
       'f'},
      {"a warning whose message runs past the bar's two lines",
       [](ScreenFitRulesTest& t, ui::View&) {
         // Two long messages in a row are over ten lines, far past the two that the bar shows.
         UIKitHelper::showWarningTopAlertNavViewOfMessage("planted " + kLongMessage + kLongMessage, 2.0);
         // Called once the warning is up and before the check looks at the screen; the toasts
         // shown through ui::Toast do without it.
         t.slideIn();
       },
       'e'},
      {"a warning of one line",
       [](ScreenFitRulesTest& t, ui::View&) {
         // The same call with a short message, to show that it is the length that is complained of
         // and not the warning.
         UIKitHelper::showWarningTopAlertNavViewOfMessage("planted 请复制卡密信息后确认收货", 2.0);
         t.slideIn();
       },
       0},
      {"an alert whose message, a server's text, holds a character no font has",
       [](auto&, ui::View&) { ui::AlertView::make("planted 请注意", "planted 该手机号今日获取验证码次数已达上限\u0378", nullptr, "确定")->show(); },
       'g'},
      {"an action sheet whose choice holds a character no font has",
       [](ScreenFitRulesTest& t, ui::View&) {
         // The title is drawable, so the complaint has to come from the choice.
         ui::ActionSheet::make("planted 选择区服", nullptr, "取消", "", {"planted 电信一区\u0378"})->showInView(t.screen->view());
       },
       'g'},
      {"a toast whose text holds a character no font has",
       [](auto&, ui::View&) {
         ui::ToastOptions toast;
         toast.kind = ui::ToastKind::NavigationBar;
         // The text is short enough for its line, which leaves the missing glyph as its one fault.
         toast.text = "planted 已复制\u0378";
         ui::Toast::showNotification(toast);
       },
       'g'},
      {"a tab whose title holds a character no font has",
       [](ScreenFitRulesTest& t, ui::View&) { t.screen->navigationController()->setTitle("planted 我的\u0378"); }, 'g'},
      {"a label wholly under a card drawn after the card that holds it",
       [](auto&, ui::View& v) {
         auto card = plainView({0, 100, 320, 60}, ui::Color::whiteColor());
         // In the view's points the label spans 120 to 140. The cover added after the card spans
         // 110 to 150, so no part of the text is left to see.
         card->addSubview(label("planted", {15, 20, 200, 20}, "卖家已发货，请注意查收"));
         v.addSubview(card);
         v.addSubview(plainView({0, 110, 320, 40}, ui::Color::rgb255(239, 239, 244)));
       },
       'g'},
      {"a button whose title a view drawn after it covers",
       [](auto&, ui::View& v) {
         v.addSubview(button("planted", {20, 300, 280, 44}));
         // The cover reaches 10 points past the button above and below, and the button's title is
         // hidden whole.
         v.addSubview(plainView({0, 290, 320, 64}, ui::Color::whiteColor()));
       },
       'g'},
      {"a row's caption under a panel presented over a dimmed screen",
       [](auto&, ui::View& v) {
         auto row = plainView({0, 280, 320, 60}, ui::Color::whiteColor());
         row->addSubview(label("planted", {15, 20, 290, 20}, "请选择充值方式"));
         v.addSubview(row);
         // The dimming layer spans the whole view and the panel comes after it. The caption, at
         // 300 to 320, is under both, but this is a panel presented over the screen, so the text
         // beneath it is not counted as lost.
         v.addSubview(plainView(v.bounds(), ui::Color::rgba(0, 0, 0, 0.4)));
         v.addSubview(plainView({0, 250, 320, 205}, ui::Color::whiteColor()));
       },
       0},
      {"a row's caption under a wheel's panel raised from the foot",
       [](ScreenFitRulesTest& t, ui::View& v) {
         auto row = plainView({0, 280, 320, 60}, ui::Color::whiteColor());
         row->addSubview(label("planted", {15, 20, 290, 20}, "流量大小"));
         v.addSubview(row);
         // The panel spans 239 to 455, down to the view's foot, and covers the caption at 300 to
         // 320. Nothing is dimmed here: it is the raised panel with its wheel that has to be
         // recognised.
         auto panel = plainView({0, 239, 320, 216}, ui::Color::whiteColor());
         t.rows = std::make_shared<PlantedRows>(3);
         auto wheel = std::make_shared<ui::PickerView>(ui::Rect{0, 0, 320, 216});
         wheel->setDataSource(t.rows);
         wheel->setDelegate(t.rows);
         panel->addSubview(wheel);
         v.addSubview(panel);
         wheel->reloadAllComponents();
       },
       0},
      {"a caption under the screen's own bar, from under which its list scrolls",
       [](ScreenFitRulesTest& t, ui::View& v) { t.listUnderABar(v, 420, 0); }, 0},
      {"the last caption of a list scrolled to its end under the screen's own bar, past which it does not scroll",
       [](ScreenFitRulesTest& t, ui::View& v) { t.listUnderABar(v, 560, 145); }, 'g'},
      {"a caption scrolled beneath the navigation bar",
       [](auto&, ui::View& v) {
         // A list under an opaque bar that reaches up beneath it, scrolled by 50 points.
         auto scroller = std::make_shared<ui::ScrollView>(ui::Rect{0, -64, 320, 519});
         scroller->setContentSize({320, 1000});
         // In the view's points the caption lies at -64 + 70 - 50 = -44, above the view's top and
         // so beneath the navigation bar. Scrolling back brings it out again, and so it draws no
         // complaint.
         scroller->addSubview(label("planted", {15, 70, 290, 20}, "商品详情"));
         v.addSubview(scroller);
         scroller->setContentOffset({0, 50});
       },
       0},
      {"a tab whose title is wider than its tab",
       [](ScreenFitRulesTest& t, ui::View&) { t.screen->navigationController()->setTitle("planted 我的订单与收藏与浏览足迹记录"); }, 'f'},
      {"a wheel whose chosen title is wider than its row",
       [](ScreenFitRulesTest& t, ui::View& v) {
         // A title and not a view, so judgeWheels measures it itself, in the wheel's own title
         // font, against the row less four points at each side.
         t.rows = std::make_shared<PlantedRows>(3, "planted 阿露娜远航 电信一区 星港码头 满级战士");
         auto wheel = std::make_shared<ui::PickerView>(ui::Rect{0, 200, 320, 216});
         wheel->setName("planted");
         wheel->setDataSource(t.rows);
         wheel->setDelegate(t.rows);
         v.addSubview(wheel);
         wheel->reloadAllComponents();
       },
       'f'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a screen of its own, so a view planted by one is not there for the next.
    auto view = screenInTabs();
    c.plant(*this, *view);
    // Kept in a variable because the designs are built from pointers into it, and it has to live
    // until the check has run.
    const std::string screenClass = screen->className();
    // Both names are listed under 'd' and 'e', so a cut text called "designed" passes whether it
    // has one line or several. "plantedDesigned" is listed just the same and is used where the
    // listing must not help.
    const std::vector<AsDesigned> designs = {{'d', screenClass.c_str(), "designed", "cut on purpose"},
                                             {'e', screenClass.c_str(), "designed", "cut on purpose"},
                                             {'d', screenClass.c_str(), "plantedDesigned", "cut on purpose"},
                                             {'e', screenClass.c_str(), "plantedDesigned", "cut on purpose"}};
    // An empty placing leaves alerts where the platform puts them, and rule 0 asks for no
    // complaint.
    expectFound(misfitsOnScreen(designs, c.placing), c.rule);
  }
}

}  // namespace
}  // namespace vorn::test
