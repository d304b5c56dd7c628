// The platform's own texts show as the phone shows them: a subtitle row's text label stands
// centred in the row when no detail text is under it (reused cells included), and a text view's
// content follows its text, so that a text longer than the view scrolls to its last line.
#include <gtest/gtest.h>

#include "platform/drive/Driver.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace {

// Rows of a subtitle table: a name, and under it a detail where one is given.
class SubtitleRows : public ui::TableViewDataSource {
 public:
  std::vector<std::pair<std::string, std::string>> rows;  // text, detail ("" none)
  bool touchDetail = true;                                // the row asks for its detail label even when empty

  long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(rows.size()); }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath ip) override {
    auto cell = table.dequeueReusableCellWithIdentifier("subtitle");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Subtitle, "subtitle");
    const auto& [text, detail] = rows[static_cast<std::size_t>(ip.row)];
    cell->textLabel()->setText(text);
    if (!detail.empty() || touchDetail) cell->detailTextLabel()->setText(detail);
    return cell;
  }
};

class StyleTextsTest : public vorn::test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    window = std::make_shared<ui::Window>();
    window->makeKeyAndVisible();
  }
  std::shared_ptr<ui::Window> window;
};

// Where a row's text label lies in the row's content, and whether it shows its text there.
void expectCentredAlone(ui::TableViewCell& cell, const std::string& what) {
  SCOPED_TRACE(what);
  const ui::Rect content = cell.contentView()->bounds();
  const ui::Rect text = cell.textLabel()->frame();
  EXPECT_GT(text.width(), 0) << "the text label is laid out";
  EXPECT_GE(text.height(), ui::TextMetrics::lineHeight(cell.textLabel()->font()) - 1) << "one line of its font";
  EXPECT_NEAR(text.midY(), content.midY(), 0.5) << "centred in the row";
  EXPECT_GE(text.minY(), content.minY());
  EXPECT_LE(text.maxY(), content.maxY());
}

TEST_F(StyleTextsTest, ASubtitleRowWithoutADetailCentresItsTextLabel) {
  for (const bool touchDetail : {false, true}) {
    SCOPED_TRACE(touchDetail ? "an empty detail set" : "no detail label made");
    auto rows = std::make_shared<SubtitleRows>();
    rows->touchDetail = touchDetail;
    rows->rows = {{"九霄云梦录", ""}, {"幻境方舟", "12 个区"}, {"阿露娜远航", ""}};
    auto table = std::make_shared<ui::TableView>(ui::Rect{0, 0, 320, 400});
    table->setDataSource(rows);
    table->setRowHeight(50);
    window->addSubview(table);
    table->reloadData();
    table->layoutIfNeeded();

    expectCentredAlone(*table->cellForRowAtIndexPath({0, 0}), "a name alone");
    expectCentredAlone(*table->cellForRowAtIndexPath({0, 2}), "a name alone after a row with a detail");
    // With a detail the two stand one above the other about the middle, as before.
    auto withDetail = table->cellForRowAtIndexPath({0, 1});
    const ui::Rect text = withDetail->textLabel()->frame();
    const ui::Rect detail = withDetail->detailTextLabel()->frame();
    EXPECT_GT(text.width(), 0);
    EXPECT_LE(text.maxY(), detail.minY() + 1e-9) << "the detail under the text";
    EXPECT_GT(detail.height(), 0);
    table->removeFromSuperview();
  }
}

TEST_F(StyleTextsTest, AReusedSubtitleRowIsLaidOutForWhatItShowsNow) {
  auto rows = std::make_shared<SubtitleRows>();
  for (int i = 0; i < 40; ++i) rows->rows.push_back({"第" + std::to_string(i) + "行", i % 3 == 0 ? "说明" : ""});
  auto table = std::make_shared<ui::TableView>(ui::Rect{0, 0, 320, 200});
  table->setDataSource(rows);
  table->setRowHeight(50);
  window->addSubview(table);
  table->reloadData();
  table->layoutIfNeeded();
  // Rows with and without a detail take each other's cells as the list scrolls.
  for (double offset : {150.0, 600.0, 1200.0, 300.0}) {
    table->setContentOffset({0, offset});
    table->layoutIfNeeded();
    for (const auto& path : table->indexPathsForVisibleRows()) {
      auto cell = table->cellForRowAtIndexPath(path);
      ASSERT_TRUE(cell);
      if (rows->rows[static_cast<std::size_t>(path.row)].second.empty()) {
        expectCentredAlone(*cell, "row " + path.description());
      } else {
        EXPECT_LE(cell->textLabel()->frame().maxY(), cell->detailTextLabel()->frame().minY() + 1e-9)
            << "row " << path.description();
        EXPECT_GT(cell->detailTextLabel()->frame().height(), 0) << "row " << path.description();
      }
    }
  }
}

// A subtitle row's text label that wraps, alone in a row tall enough, stands in its middle as tall
// as its lines: all of them show.
TEST_F(StyleTextsTest, AWrappingSubtitleTextStandsAsTallAsItsLines) {
  auto rows = std::make_shared<SubtitleRows>();
  rows->touchDetail = false;
  rows->rows = {{"3号星港：银河边境的最后守望者 · 十周年怀旧纪念服（限时开放）", ""}};
  auto table = std::make_shared<ui::TableView>(ui::Rect{0, 0, 320, 400});
  table->setDataSource(rows);
  table->setRowHeight(100);
  window->addSubview(table);
  table->reloadData();
  table->layoutIfNeeded();
  auto cell = table->cellForRowAtIndexPath({0, 0});
  ASSERT_TRUE(cell);
  auto label = cell->textLabel();
  label->setNumberOfLines(0);
  cell->setNeedsLayout();
  cell->layoutIfNeeded();
  const double needed = label->sizeThatFits({label->frame().width(), 0}).height;
  EXPECT_GT(needed, 21) << "three lines at 290 points";
  EXPECT_NEAR(label->frame().height(), needed, 0.5);
  expectCentredAlone(*cell, "a long name");
}

TEST_F(StyleTextsTest, ATextViewsContentFollowsItsText) {
  auto view = std::make_shared<ui::TextView>(ui::Rect{0, 0, 200, 100});
  view->setName("text");
  view->setFont(ui::Font::systemFontOfSize(17));
  window->addSubview(view);
  // Empty: one line's height with the insets, as wide as the view.
  EXPECT_EQ(view->contentSize().width, 200);
  EXPECT_NEAR(view->contentSize().height, 17 * 1.2 + 2 * ui::TextView::kTextInset, 1e-6);

  std::string text;
  for (int i = 0; i < 12; ++i) text += "卖家承诺所售装备来源正当。";
  view->setText(text);
  const double wrapped = ui::TextMetrics::boundingSize(text, view->font(), {200 - 2 * ui::TextView::kLinePadding, 0}).height;
  EXPECT_NEAR(view->contentSize().height, wrapped + 2 * ui::TextView::kTextInset, 1e-6);
  EXPECT_GT(view->contentSize().height, view->bounds().height()) << "longer than the view";

  // A finger brings the last line into view.
  ASSERT_TRUE(ui::Driver::swipe("text", "up", 5000));
  EXPECT_NEAR(view->contentOffset().y, view->contentSize().height - view->bounds().height(), 1e-6);

  // Narrower, the text wraps on more lines; a new font and a user's typing count too.
  const double before = view->contentSize().height;
  view->setFrame({0, 0, 120, 100});
  view->layoutIfNeeded();
  EXPECT_EQ(view->contentSize().width, 120);
  EXPECT_GT(view->contentSize().height, before);
  const double narrow = view->contentSize().height;
  view->setFont(ui::Font::systemFontOfSize(12));
  EXPECT_LT(view->contentSize().height, narrow);
  const double small = view->contentSize().height;
  ASSERT_TRUE(view->becomeFirstResponder());
  ASSERT_TRUE(view->typeText("\n\n\n"));
  EXPECT_NEAR(view->contentSize().height, small + 3 * 12 * 1.2, 1e-6);
  // A short text fits: nothing to swipe.
  view->setText("短");
  view->setContentOffset({0, 0});
  EXPECT_LE(view->contentSize().height, view->bounds().height());
  EXPECT_FALSE(ui::Driver::swipe("text", "up", 200));
}

}  // namespace
