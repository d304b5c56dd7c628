/*
 * Drives scroll views, a pager, a table, a page control and a progress bar by simulated touches
 * and direct calls, and checks where each comes to rest. The fixture puts a 320 by 400 scroll view
 * with 1000 points of content in a window, so its vertical offset rests between 0 and 600. Its
 * delegate writes each callback as a line of text, letting a test compare both the order and the
 * offsets. Some effects are checked straight after a call; others, such as the end of deceleration
 * or of an animated scroll, come only once runPending has run.
 */
#include <gtest/gtest.h>

#include "platform/drive/Driver.h"
#include "platform/ui/Nib.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace {

// A delegate that turns each callback into one string, so that a whole gesture can be compared as
// a list. Tests clear the log between gestures, or the lines of an earlier one would count as
// well.
class ScrollLog : public ui::ScrollViewDelegate {
 public:
  std::vector<std::string> log;
  // When set, replaces the resting place the scroll view proposes. It stays in force for every
  // later drag until it is reset.
  std::optional<ui::Point> steer;
  // Gives both coordinates, x first, cut to whole numbers: an offset of (0, 50.7) reads "0,50".
  static std::string y(const ui::ScrollView& s) {
    return std::to_string(static_cast<int>(s.contentOffset().x)) + "," +
           std::to_string(static_cast<int>(s.contentOffset().y));
  }
  void scrollViewDidScroll(ui::ScrollView& s) override { log.push_back("didScroll " + y(s)); }
  void scrollViewWillBeginDragging(ui::ScrollView&) override { log.push_back("willBeginDragging"); }
  void scrollViewWillEndDragging(ui::ScrollView&, ui::Point velocity, ui::Point& target) override {
    // The proposed target is logged before the steering below changes it, so the log shows what
    // the scroll view had chosen by itself.
    log.push_back("willEndDragging " + std::to_string(static_cast<int>(velocity.y)) + " " +
                  std::to_string(static_cast<int>(target.y)));
    if (steer) target = *steer;
  }
  void scrollViewDidEndDragging(ui::ScrollView&, bool decelerate) override {
    log.push_back(std::string("didEndDragging ") + (decelerate ? "decelerate" : "still"));
  }
  void scrollViewWillBeginDecelerating(ui::ScrollView&) override { log.push_back("willBeginDecelerating"); }
  void scrollViewDidEndDecelerating(ui::ScrollView& s) override { log.push_back("didEndDecelerating " + y(s)); }
  void scrollViewDidEndScrollingAnimation(ui::ScrollView& s) override {
    log.push_back("didEndScrollingAnimation " + y(s));
  }
};

class ScrollViewTest : public vorn::test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    window = std::make_shared<ui::Window>();
    window->makeKeyAndVisible();
    scroll = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, 320, 400});
    // The name is how Driver::swipe finds this view in the first test.
    scroll->setName("scroller");
    scroll->setContentSize({320, 1000});
    recorder = std::make_shared<ScrollLog>();
    scroll->setDelegate(recorder);
    window->addSubview(scroll);
  }
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<ui::ScrollView> scroll;
  std::shared_ptr<ScrollLog> recorder;
};

// Follows three gestures on one scroll view, each starting at the offset where the last one ended:
// 0, then 200, then 600.
TEST_F(ScrollViewTest, ADragTellsTheDelegateEachStepAndComesToRestBeforeDecelerationEnds) {
  // The finger moves up, so the offset grows: 200 points arrive as four steps of 50. Without
  // paging or steering the target is 200, where the drag already stands, so the drag ends "still"
  // in spite of its velocity.
  ASSERT_TRUE(scroll->drag({0, -200}, ui::Point{0, -800}));
  EXPECT_EQ(recorder->log,
            (std::vector<std::string>{"willBeginDragging", "didScroll 0,50", "didScroll 0,100", "didScroll 0,150",
                                      "didScroll 0,200", "willEndDragging -800 200", "didEndDragging still"}));
  recorder->log.clear();

  // Past the end: the content bounces back to the last offset it may rest at.
  ASSERT_TRUE(ui::Driver::swipe("scroller", "up", 500));
  // The swipe asks for 200 + 500 = 700, beyond the last resting offset of 1000 - 400 = 600. The
  // return to 600 is reported at once, while the scroll view counts as decelerating until the
  // pending work has run.
  EXPECT_EQ(recorder->log.back(), "didScroll 0,600");
  EXPECT_NE(std::find(recorder->log.begin(), recorder->log.end(), "didEndDragging decelerate"), recorder->log.end());
  EXPECT_TRUE(scroll->isDecelerating());
  runPending();
  EXPECT_EQ(recorder->log.back(), "didEndDecelerating 0,600");
  EXPECT_FALSE(scroll->isDecelerating());

  // The delegate may choose where it rests.
  recorder->log.clear();
  recorder->steer = ui::Point{0, 100};
  // The drag alone would leave the offset at 600 - 50 = 550; the steered target of 100 wins, and
  // the view decelerates to it.
  scroll->drag({0, 50});
  runPending();
  EXPECT_EQ(recorder->log.back(), "didEndDecelerating 0,100");
  EXPECT_EQ(scroll->contentOffset().y, 100);
}

TEST_F(ScrollViewTest, WithoutBouncesTheContentStopsAtItsEndsAndAnAnimatedOffsetEndsNextTurn) {
  scroll->setBounces(false);
  // Pulling down by 300 from the top would give an offset of -300; without bounces it is held at
  // 0.
  scroll->drag({0, 300});
  EXPECT_EQ(scroll->contentOffset().y, 0);
  recorder->log.clear();
  // An animated change sets the offset and reports a single didScroll immediately. Only the notice
  // that the animation ended waits for the next turn.
  scroll->setContentOffset({0, 120}, true);
  EXPECT_EQ(recorder->log, std::vector<std::string>{"didScroll 0,120"});
  runPending();
  EXPECT_EQ(recorder->log.back(), "didEndScrollingAnimation 0,120");
  scroll->scrollRectToVisible({0, 700, 320, 50}, false);
  // The rectangle ends at 750, and 750 - 400 = 350 is the smallest offset that shows its lower
  // edge.
  EXPECT_EQ(scroll->contentOffset().y, 350);

  // Content 300 high in a view 400 high leaves nothing to scroll, and drag reports this by
  // returning false.
  scroll->setContentSize({320, 300});
  EXPECT_FALSE(scroll->drag({0, -100})) << "content that fits does not scroll";
}

// As the phone shows a rectangle: one that fits by the least move, within the content insets; one
// taller (wider) than what shows with its bottom (right) edge at the bottom (right) of what shows,
// wherever it begins (a form's "show the content from its top to its end" shows its end).
TEST_F(ScrollViewTest, ARectThatFitsShowsByTheLeastMoveAndALargerOneByItsFarEdge) {
  struct Case {
    const char* name;
    ui::Point start;
    ui::Rect rect;
    double bottomInset;
    ui::Point expected;
  };
  // With an inset of 216 only 400 - 216 = 184 points show, so a rectangle ending at 350 needs 350
  // - 184 = 166, and the furthest offset grows from 600 to 816. The wide one gives 700 - 320 =
  // 380. The last would need 1500 - 400 = 1100 and is held at 600.
  const Case cases[] = {
      {"below", {0, 0}, {0, 700, 320, 50}, 0, {0, 350}},
      {"above", {0, 500}, {0, 100, 320, 50}, 0, {0, 100}},
      {"shown already", {0, 100}, {0, 200, 320, 50}, 0, {0, 100}},
      {"below, over the inset", {0, 0}, {0, 300, 320, 50}, 216, {0, 166}},
      {"the whole content, scrolled down", {0, 300}, {0, 0, 320, 1000}, 0, {0, 600}},
      {"the whole content, over the inset", {0, 0}, {0, 0, 320, 1000}, 216, {0, 816}},
      {"taller, from the top", {0, 0}, {0, 0, 320, 600}, 0, {0, 200}},
      {"wider, from the left", {0, 0}, {0, 0, 700, 10}, 0, {380, 0}},
      {"past the content's end", {0, 0}, {0, 900, 320, 600}, 0, {0, 600}},
  };
  // The fixture's content is only as wide as the view; 960 gives the sideways case room to move.
  scroll->setContentSize({960, 1000});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    scroll->setContentInset({0, 0, c.bottomInset, 0});
    scroll->setContentOffset(c.start);
    scroll->scrollRectToVisible(c.rect, false);
    EXPECT_EQ(scroll->contentOffset(), c.expected);
  }
}

TEST_F(ScrollViewTest, APagerComesToRestOnAWholePage) {
  auto pager = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, 320, 150});
  pager->setContentSize({960, 150});
  pager->setPagingEnabled(true);
  pager->setName("pager");
  window->addSubview(pager);
  struct Case {
    double dx;
    double vx;
    double page;
  };
  // The cases build on each other, each starting from the page where the previous one stopped: 0,
  // 0, 1, 2, 2. The flick reaches 320 + 40 = 360, nearest to page 1, yet its velocity carries it
  // to page 2. The last drag reaches 640 - 500 = 140, nearest to page 0, but may turn back only as
  // far as page 1.
  const Case cases[] = {
      {-50, 0, 0},      // a short, slow drag springs back
      {-200, 0, 1},     // more than half a page
      {-40, -400, 2},   // a short flick still turns a page
      {-300, -900, 2},  // never past the last page
      {500, 900, 1},    // one page at a time, back
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dx);
    ASSERT_TRUE(pager->drag({c.dx, 0}, ui::Point{c.vx, 0}));
    EXPECT_EQ(pager->contentOffset().x, c.page * 320);
  }
}

TEST_F(ScrollViewTest, ATableScrollsARowToWhereItIsAsked) {
  // Fifty rows and no height given for them; the sums below rest on rows of 44 points, so the
  // content is 2200 high.
  class Rows : public ui::TableViewDataSource {
   public:
    long numberOfRowsInSection(ui::TableView&, long) override { return 50; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& t, ui::IndexPath ip) override {
      return t.dequeueReusableCellWithIdentifier("RowCell", ip);
    }
  };
  auto rows = std::make_shared<Rows>();
  auto table = std::make_shared<ui::TableView>(ui::Rect{0, 0, 320, 440});
  table->setDataSource(rows);
  table->registerClass<ui::TableViewCell>("RowCell");
  window->addSubview(table);
  table->scrollToRowAtIndexPath({0, 20}, ui::TableViewScrollPosition::Top, false);
  EXPECT_EQ(table->contentOffset().y, 20 * 44);
  table->scrollToRowAtIndexPath({0, 20}, ui::TableViewScrollPosition::Middle, false);
  // The row's middle, 880 + 22 = 902, is brought to the middle of the 440 point view, giving 682.
  EXPECT_EQ(table->contentOffset().y, 20 * 44 + 22 - 220);
  table->scrollToRowAtIndexPath({0, 20}, ui::TableViewScrollPosition::Bottom, false);
  EXPECT_EQ(table->contentOffset().y, 21 * 44 - 440);
  table->scrollToRowAtIndexPath({0, 49}, ui::TableViewScrollPosition::Top, false);
  // Row 49 begins at 2156, but the furthest offset is 2200 - 440 = 1760. Since 1760 / 44 = 40,
  // exactly the ten rows 40 to 49 show.
  EXPECT_EQ(table->contentOffset().y, 50 * 44 - 440) << "no further than the end";
  auto paths = table->indexPathsForVisibleRows();
  ASSERT_EQ(paths.size(), 10u);
  EXPECT_EQ(paths.front(), (ui::IndexPath{0, 40}));
  EXPECT_EQ(table->visibleCells().front()->reuseIdentifier(), "RowCell");
  // Under a translucent bar (64) and over the keyboard (216) the row goes where it shows.
  table->setContentInset({64, 0, 216, 0});
  table->scrollToRowAtIndexPath({0, 20}, ui::TableViewScrollPosition::Top, false);
  EXPECT_EQ(table->contentOffset().y, 20 * 44 - 64);
  table->scrollToRowAtIndexPath({0, 20}, ui::TableViewScrollPosition::Bottom, false);
  EXPECT_EQ(table->contentOffset().y, 21 * 44 - 440 + 216);
  table->scrollToRowAtIndexPath({0, 25}, ui::TableViewScrollPosition::None, false);
  // At the previous offset of 700 the clear part runs from 764 to 924. Row 25 ends at 1144, so it
  // lies below and moves up just until its foot touches the keyboard: 1144 - 224 = 920.
  EXPECT_EQ(table->contentOffset().y, 26 * 44 - 440 + 216) << "the least move that shows it above the keyboard";
  table->setContentInset({});

  // Cells from a nib, and a kind nobody registered.
  ui::Nib::registerView<ui::TableViewCell>("OrderListCell");
  table->registerNib("OrderListCell", "OrderListCell");
  EXPECT_EQ(table->dequeueReusableCellWithIdentifier("OrderListCell", {0, 0})->reuseIdentifier(), "OrderListCell");
  // Nibs are registered through static calls, not on the table, so the name is taken back here and
  // does not outlast the test.
  ui::Nib::unregisterNib("OrderListCell");
  // An identifier without a registration yields no cell, and the table keeps a message naming the
  // identifier and the row.
  EXPECT_FALSE(table->dequeueReusableCellWithIdentifier("Unknown", {0, 1}));
  EXPECT_EQ(table->lastUpdateError(), "no cell is registered for \"Unknown\" (row [0,1])");
}

TEST_F(ScrollViewTest, APageControlTurnsByHalvesAndAProgressBarKeepsToItsRange) {
  auto dots = std::make_shared<ui::PageControl>(ui::Rect{100, 420, 120, 37});
  dots->setNumberOfPages(3);
  int changes = 0;
  dots->addTarget([&](ui::Control&) { ++changes; }, ui::ControlEvent::ValueChanged);
  window->addSubview(dots);
  // The point is in the control's own coordinates: 100 lies in the right half of its 120 points,
  // so each tap asks for the next page, 0 to 1 to 2. The third tap is still received, but changes
  // nothing and sends no event.
  ASSERT_TRUE(dots->tapAt({100, 18}));
  ASSERT_TRUE(dots->tapAt({100, 18}));
  ASSERT_TRUE(dots->tapAt({100, 18}));
  EXPECT_EQ(dots->currentPage(), 2);
  EXPECT_EQ(changes, 2) << "no change past the last page";
  ASSERT_TRUE(dots->tapAt({10, 18}));
  EXPECT_EQ(dots->currentPage(), 1);

  ui::ProgressView bar(ui::ProgressViewStyle::Bar);
  // Values outside 0 to 1 are held at the nearer end, and the new value reads back at once even
  // when its change is animated.
  bar.setProgress(1.4, true);
  EXPECT_EQ(bar.progress(), 1.0);
  bar.setProgress(-1);
  EXPECT_EQ(bar.progress(), 0.0);
}

}  // namespace
