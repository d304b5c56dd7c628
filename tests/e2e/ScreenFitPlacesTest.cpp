// The screens' check fails where it should on where texts and fields lie: a button's title cut
// short (or, cut by design, with no "…") or drawn past its button, a view on a bar past the bar or
// the screen, the field being edited under the keyboard, a row's text beyond its row. Each planted
// fault is named, by its view and its rule; the same views placed well draw no complaint.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PlantedScreenTest.h"
#include "ScreenFitRules.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

namespace vorn::test {
namespace {

// Rows of 44 points whose cells are made once and reused: the second row, laid out as for a name
// of three lines, puts its price 60 points down, and a cell reused for another row keeps that
// frame.
class StalePriceRows : public ui::TableViewDataSource {
 public:
  long numberOfRowsInSection(ui::TableView&, long) override { return 3; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override {
    auto cell = table.dequeueReusableCellWithIdentifier("price");
    if (!cell) {
      cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "price");
      auto price = std::make_shared<ui::Label>(ui::Rect{15, 12, 200, 20});
      price->setName("planted");
      cell->contentView()->addSubview(price);
    }
    auto price = std::static_pointer_cast<ui::Label>(cell->contentView()->subviews().back());
    if (indexPath.row == 1 && tall) price->setFrame({15, 60, 200, 20});
    price->setText("单价 ￥" + std::to_string(12 + indexPath.row) + ".00");
    return cell;
  }
  bool tall = true;
};

class ScreenFitPlacesTest : public PlantedScreenTest {
 public:
  std::shared_ptr<StalePriceRows> priceRows;

  // A list of three rows of prices, loaded twice so that its cells are reused.
  void priceList(ui::View& v, bool tall) {
    priceRows = std::make_shared<StalePriceRows>();
    priceRows->tall = tall;
    auto list = std::make_shared<ui::TableView>(ui::Rect{0, 0, 320, 300});
    list->setRowHeight(44);
    list->setDataSource(priceRows);
    v.addSubview(list);
    list->reloadData();
    list->reloadData();
  }
};

std::shared_ptr<ui::Button> titledButton(const ui::Rect& frame, const std::string& title) {
  auto made = ui::Button::outlet(frame);
  made->setName("planted");
  made->setTitle(title);
  return made;
}

// A button too small for its title, whose cut the screen's design names.
std::shared_ptr<ui::Button> designedButton(int lines, ui::LineBreakMode mode) {
  auto made = titledButton({20, 300, 60, lines == 1 ? 44.0 : 40.0}, "确认收货并评价与晒单");
  made->setName("plantedDesigned");
  made->titleLabel()->setNumberOfLines(lines);
  made->titleLabel()->setLineBreakMode(mode);
  return made;
}

// A search field of that width as the bar's title view, beside 取消 on the bar's right.
// A field in a title view of its own width: the bar narrows the title view to the room its items
// leave, but the field inside it keeps its frame and draws past it when it is wider than that room.
void searchFieldOnTheBar(ui::ViewController& screen, double width, bool editing) {
  auto holder = std::make_shared<ui::View>(ui::Rect{0, 0, width, 30});
  auto field = std::make_shared<ui::TextField>(ui::Rect{0, 0, width, 30});
  field->setName("planted");
  field->setText(editing ? "planted 九霄云梦录 稀有极品破军刀 暴击加成全属性强化" : "planted 九霄云梦录");
  holder->addSubview(field);
  screen.navigationItem()->setTitleView(holder);
  screen.navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle("取消", ui::BarButtonItemStyle::Plain));
  if (editing) field->becomeFirstResponder();
}

std::shared_ptr<ui::TextField> fieldAt(ui::View& v, double top) {
  auto field = std::make_shared<ui::TextField>(ui::Rect{15, top, 290, 40});
  field->setName("planted");
  field->setPlaceholder("请输入您的意见");
  v.addSubview(field);
  return field;
}

TEST_F(ScreenFitPlacesTest, APlantedTitleFieldOrRowTextOutOfPlaceIsFoundAndNamed) {
  struct Case {
    const char* what;
    std::function<void(ScreenFitPlacesTest&, ui::View&)> plant;
    char rule;  // the rule broken, or 0 for none
  };
  const Case cases[] = {
      {"a button too narrow for its title",
       [](auto&, ui::View& v) { v.addSubview(titledButton({20, 300, 60, 44}, "确认收货并评价")); }, 'd'},
      {"a button whose long title fits its width",
       [](auto&, ui::View& v) { v.addSubview(titledButton({20, 300, 280, 44}, "确认收货并评价")); }, 0},
      {"a button with a picture that leaves its title too little room",
       [](auto&, ui::View& v) {
         auto b = titledButton({20, 300, 90, 44}, "联系客服");
         b->setImage(ui::Image::imageWithColor(ui::Color::rgb255(255, 102, 0), {40, 40}));
         v.addSubview(b);
       },
       'd'},
      {"a button whose title its insets push past its side",
       [](auto&, ui::View& v) {
         auto b = titledButton({20, 300, 100, 44}, "查看详情");
         b->setTitleEdgeInsets({0, 160, 0, 0});
         v.addSubview(b);
       },
       'd'},
      {"a button of any number of lines whose title needs more than its height holds",
       [](auto&, ui::View& v) {
         auto b = titledButton({20, 300, 120, 44}, "新战网通行证的密保问题与答案（请填写完整的问题与答案）");
         b->titleLabel()->setNumberOfLines(0);
         v.addSubview(b);
       },
       'e'},
      {"a button of two lines that hold its title",
       [](auto&, ui::View& v) {
         auto b = titledButton({20, 300, 120, 50}, "新战网通行证的密保问题");
         b->titleLabel()->setNumberOfLines(2);
         v.addSubview(b);
       },
       0},
      {"a button cut by design, its title cut in the middle as the phone cuts it",
       [](auto&, ui::View& v) { v.addSubview(designedButton(1, ui::LineBreakMode::TruncatingMiddle)); }, 0},
      {"a button cut by design whose title is clipped with no \"…\"",
       [](auto&, ui::View& v) { v.addSubview(designedButton(1, ui::LineBreakMode::Clipping)); }, 'd'},
      {"a button of two lines cut by design, its last line ending in \"…\"",
       [](auto&, ui::View& v) { v.addSubview(designedButton(2, ui::LineBreakMode::TruncatingTail)); }, 0},
      {"a button of two lines cut by design whose last line stops with no \"…\"",
       [](auto&, ui::View& v) { v.addSubview(designedButton(2, ui::LineBreakMode::WordWrapping)); }, 'e'},
      {"a disabled button too narrow for its title: its title still reads",
       [](auto&, ui::View& v) {
         auto b = titledButton({20, 300, 60, 44}, "确认收货并评价");
         b->setEnabled(false);
         v.addSubview(b);
       },
       'd'},
      {"a title field as wide as the screen, wider than the room the bar leaves it: past the screen's right edge",
       [](ScreenFitPlacesTest& t, ui::View&) { searchFieldOnTheBar(*t.screen, 320, false); }, 'i'},
      {"the same field being edited: its caret lies off the screen",
       [](ScreenFitPlacesTest& t, ui::View&) { searchFieldOnTheBar(*t.screen, 320, true); }, 'i'},
      {"a title view that fits the room the bar leaves it, being edited",
       [](ScreenFitPlacesTest& t, ui::View&) { searchFieldOnTheBar(*t.screen, 200, true); }, 0},
      {"a bar item's view holding a button taller than the bar",
       [](ScreenFitPlacesTest& t, ui::View&) {
         auto holder = std::make_shared<ui::View>(ui::Rect{0, 0, 60, 30});
         holder->addSubview(titledButton({0, 0, 60, 60}, "筛选"));
         t.screen->navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(holder));
       },
       'i'},
      {"a field being edited under the keyboard",
       [](auto&, ui::View& v) { fieldAt(v, 380)->becomeFirstResponder(); }, 'j'},
      {"a field being edited above the keyboard", [](auto&, ui::View& v) { fieldAt(v, 100)->becomeFirstResponder(); }, 0},
      {"a field under the keyboard, another being edited", [](auto&, ui::View& v) {
         fieldAt(v, 380);
         fieldAt(v, 100)->becomeFirstResponder();
       },
       0},
      {"a text view being edited whose line being typed lies under the keyboard",
       [](auto&, ui::View& v) {
         auto text = std::make_shared<ui::TextView>(ui::Rect{15, 200, 290, 250});
         text->setName("planted");
         text->setScrollEnabled(false);
         v.addSubview(text);
         text->becomeFirstResponder();
         text->setText("请描述您遇到的问题\n\n\n\n\n\n\n\n\n\n\n\n\n最后一行");
       },
       'j'},
      {"a small list whose reused cell keeps a tall frame",
       [](ScreenFitPlacesTest& t, ui::View& v) { t.priceList(v, true); }, 'k'},
      {"a small list whose cells lay out for their rows",
       [](ScreenFitPlacesTest& t, ui::View& v) { t.priceList(v, false); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto view = screenInTabs();
    c.plant(*this, *view);
    runPending();
    const std::string screenClass = screen->className();
    expectFound(misfitsOnScreen({{'d', screenClass.c_str(), "plantedDesigned", "cut on purpose"},
                                 {'e', screenClass.c_str(), "plantedDesigned", "cut on purpose"}}),
                c.rule);
  }
}

}  // namespace
}  // namespace vorn::test
