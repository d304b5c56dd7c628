/*
 * Drives a table view through its public calls and checks what it asks for, shows and reports.
 * Recorder acts as data source and delegate at once and writes the calls it gets into one log, so
 * the order across both roles can be compared. A test usually sets the recorder's rows, calls
 * reloadData, which asks for counts and heights, then lets a layout pass ask for the cells. take()
 * empties the log between steps, so an expectation covers just the calls since the last one. The
 * last tests put static cells into table view controllers and check selection and keyboard insets.
 */
#include <gtest/gtest.h>

#include "platform/core/NotificationCenter.h"
#include "platform/drive/Driver.h"
#include "platform/drive/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/OnScreen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace {

using ui::IndexPath;

// A data source and delegate that logs every call it gets, with rows and heights set per test.
class Recorder : public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  std::vector<std::vector<std::string>> rows;  // the row texts, per section
  // The automatic value leaves the height to the table, which in these tests gives a row 44
  // points. A test that wants another height replaces the function before it calls reloadData,
  // since that is when the heights are asked for.
  std::function<double(IndexPath)> rowHeight = [](IndexPath) { return ui::kTableViewAutomaticDimension; };
  std::function<double(long)> headerHeight = [](long) { return ui::kTableViewAutomaticDimension; };
  // Indexed by section. A section past the end of the list gets no title (nullopt), whereas an
  // empty string in the list is handed to the table as a title.
  std::vector<std::string> headerTitles;
  std::vector<std::string> indexTitles;
  // Returning nullopt refuses the selection; the default lets the tapped row through unchanged.
  std::function<std::optional<IndexPath>(IndexPath)> willSelect = [](IndexPath ip) { return ip; };
  // Holds positions, not contents: once a row is deleted, the same path stands for the row that
  // moved up into its place.
  std::set<IndexPath> editable;
  std::optional<std::string> deleteTitle;
  std::vector<std::string> log;
  // Counts just the cells built because the reuse queue had none to give, so an unchanged count
  // after scrolling proves that cells were reused.
  int cellsMade = 0;
  // Silences the calls about cells, header views and their display when a test cares for other
  // calls. Counts, heights, titles and selection are logged whatever its value.
  bool logLayout = true;
  bool withFields = false;  // each new cell holds a text field named "field"

  void add(const std::string& call) { log.push_back(call); }
  static std::string at(IndexPath ip) { return ip.description(); }

  long numberOfSectionsInTableView(ui::TableView&) override {
    add("sections");
    return static_cast<long>(rows.size());
  }
  long numberOfRowsInSection(ui::TableView&, long s) override {
    add("rows " + std::to_string(s));
    return static_cast<long>(rows[static_cast<std::size_t>(s)].size());
  }
  // Sets both labels on every call, because a dequeued cell still carries the texts of the row it
  // showed before. Without the empty string for odd rows, a cell moving from row 0 to row 11 would
  // keep the detail "even". The optional text field is added when the cell is made, so reuse does
  // not stack a second one on it.
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, IndexPath ip) override {
    if (logLayout) add("cell " + at(ip));
    auto cell = table.dequeueReusableCellWithIdentifier("row");
    if (!cell) {
      cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Value1, "row");
      if (withFields) {
        auto field = std::make_shared<ui::TextField>(ui::Rect{100, 7, 200, 30});
        field->setName("field");
        cell->contentView()->addSubview(field);
      }
      ++cellsMade;
    }
    cell->textLabel()->setText(rows[static_cast<std::size_t>(ip.section)][static_cast<std::size_t>(ip.row)]);
    cell->detailTextLabel()->setText(ip.row % 2 == 0 ? "even" : "");
    return cell;
  }
  std::optional<std::string> titleForHeaderInSection(ui::TableView&, long s) override {
    add("title " + std::to_string(s));
    if (s < static_cast<long>(headerTitles.size())) return headerTitles[static_cast<std::size_t>(s)];
    return std::nullopt;
  }
  std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView&) override {
    add("index");
    return indexTitles;
  }
  long sectionForSectionIndexTitle(ui::TableView&, const std::string& title, long index) override {
    add("index " + title);
    return index;
  }
  bool canEditRowAtIndexPath(ui::TableView&, IndexPath ip) override {
    add("canEdit " + at(ip));
    return editable.count(ip) > 0;
  }
  // The row leaves the data first and the table is told afterwards, because the table compares the
  // source's new count with its old count less the deletions. With 3 rows before, the source must
  // already answer 2 when deleteRowsAtIndexPaths asks.
  void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style, IndexPath ip) override {
    add("commit " + std::to_string(static_cast<int>(style)) + " " + at(ip));
    auto& list = rows[static_cast<std::size_t>(ip.section)];
    list.erase(list.begin() + ip.row);
    table.deleteRowsAtIndexPaths({ip}, ui::TableViewRowAnimation::Fade);
  }

  double heightForRowAtIndexPath(ui::TableView&, IndexPath ip) override {
    add("height " + at(ip));
    return rowHeight(ip);
  }
  double heightForHeaderInSection(ui::TableView&, long s) override {
    add("header height " + std::to_string(s));
    return headerHeight(s);
  }
  // A footer so thin that it cannot be seen but is not zero. Each section therefore adds 0.0000001
  // to the positions below it, and the exact sums in the tests have to include it.
  double heightForFooterInSection(ui::TableView&, long s) override {
    add("footer height " + std::to_string(s));
    return 0.0000001;
  }
  // With no view returned, the table falls back to the title, which is why a "title" call follows
  // each "header view" call in the layout log.
  std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView&, long s) override {
    if (logLayout) add("header view " + std::to_string(s));
    return nullptr;
  }
  void willDisplayCell(ui::TableView&, ui::TableViewCell&, IndexPath ip) override {
    if (logLayout) add("willDisplay " + at(ip));
  }
  void didEndDisplayingCell(ui::TableView&, ui::TableViewCell&, IndexPath ip) override {
    if (logLayout) add("didEndDisplaying " + at(ip));
  }
  bool shouldHighlightRowAtIndexPath(ui::TableView&, IndexPath ip) override {
    add("shouldHighlight " + at(ip));
    return true;
  }
  std::optional<IndexPath> willSelectRowAtIndexPath(ui::TableView&, IndexPath ip) override {
    add("willSelect " + at(ip));
    return willSelect(ip);
  }
  void didSelectRowAtIndexPath(ui::TableView&, IndexPath ip) override { add("didSelect " + at(ip)); }
  std::optional<IndexPath> willDeselectRowAtIndexPath(ui::TableView&, IndexPath ip) override {
    add("willDeselect " + at(ip));
    return ip;
  }
  void didDeselectRowAtIndexPath(ui::TableView&, IndexPath ip) override { add("didDeselect " + at(ip)); }
  std::optional<std::string> titleForDeleteConfirmationButtonForRowAtIndexPath(ui::TableView&, IndexPath ip) override {
    add("deleteTitle " + at(ip));
    return deleteTitle;
  }
  void willBeginEditingRowAtIndexPath(ui::TableView&, IndexPath ip) override { add("willBeginEditing " + at(ip)); }
  void didEndEditingRowAtIndexPath(ui::TableView&, std::optional<IndexPath> ip) override {
    add("didEndEditing " + (ip ? at(*ip) : std::string("none")));
  }
};

// Builds numbered row texts: texts("row ", 30) gives "row 0" to "row 29", so a cell's text tells
// which row filled it.
std::vector<std::string> texts(const std::string& prefix, int n) {
  std::vector<std::string> out;
  for (int i = 0; i < n; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

// Gives each test a key window with one plain table named "list", 200 points high, whose data
// source and delegate are the same recorder. SetUp does not load any rows; a test fills the
// recorder and then calls reloadData itself.
class TableTest : public vorn::test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    window = std::make_shared<ui::Window>();
    window->makeKeyAndVisible();
    recorder = std::make_shared<Recorder>();
    table = std::make_shared<ui::TableView>(ui::Rect{0, 0, 320, 200});
    table->setName("list");
    table->setDataSource(recorder);
    table->setDelegate(recorder);
    window->addSubview(table);
  }
  std::vector<std::string> take() {
    // A moved-from vector is valid but its contents are unspecified, so the clear() that follows
    // is what guarantees an empty log for the next step.
    auto out = std::move(recorder->log);
    recorder->log.clear();
    return out;
  }
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<Recorder> recorder;
  std::shared_ptr<ui::TableView> table;
};

TEST_F(TableTest, AsksItsDataSourceInThePlatformsOrderAndKeepsHeightsExactly) {
  recorder->rows = {{"a", "b", "c"}, {"d"}};
  recorder->headerTitles = {"", "Second"};
  // Section 0 has a fixed height and section 1 an automatic one. Working out the automatic height
  // needs the title, so "title 1" appears in the reload log while "title 0" first appears in the
  // layout log.
  recorder->headerHeight = [](long s) { return s == 0 ? 12.0 : ui::kTableViewAutomaticDimension; };
  // Row 1 exists in section 0 alone, so [0,1] is the one thin row; the others come out at 44
  // points.
  recorder->rowHeight = [](IndexPath ip) { return ip.row == 1 ? 0.0000001 : ui::kTableViewAutomaticDimension; };
  table->reloadData();
  EXPECT_EQ(take(),
            (std::vector<std::string>{"sections", "rows 0", "header height 0", "footer height 0", "height [0,0]",
                                      "height [0,1]", "height [0,2]", "rows 1", "header height 1", "title 1",
                                      "footer height 1", "height [1,0]", "index"}));
  runPending();  // the layout pass
  EXPECT_EQ(take(), (std::vector<std::string>{"header view 0", "title 0", "cell [0,0]", "willDisplay [0,0]",
                                              "cell [0,1]", "willDisplay [0,1]", "cell [0,2]", "willDisplay [0,2]",
                                              "header view 1", "title 1", "cell [1,0]", "willDisplay [1,0]"}));
  // Exact sums: 12 + 44 + 0.0000001 + 44 + 0.0000001 (a footer) + 22 (the titled plain header).
  EXPECT_EQ(table->rectForRowAtIndexPath({0, 2}).y(), 12 + 44 + 0.0000001);
  EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}).height(), 0.0000001);
  // The second header starts after the first section's header, three rows and footer, at about 100
  // points. The terms are added from top to bottom because floating-point sums can depend on the
  // order, and EXPECT_EQ compares without tolerance.
  EXPECT_EQ(table->rectForHeaderInSection(1), (ui::Rect{0, 12 + 44 + 0.0000001 + 44 + 0.0000001, 320, 22}));
  EXPECT_EQ(table->contentSize().height, 12 + 44 + 0.0000001 + 44 + 0.0000001 + 22 + 44 + 0.0000001);
  // The content is about 166 points high and the table 200, so all four rows fit, the thin one
  // included.
  EXPECT_EQ(table->visibleCells().size(), 4u);
  EXPECT_TRUE(take().empty()) << "nothing is asked again while nothing changes";
}

TEST_F(TableTest, ACellIsReusedForAnotherRowAndShowsOnlyWhatTheCodeSets) {
  recorder->rows = {texts("row ", 30)};
  recorder->logLayout = false;
  table->reloadData();
  // No layout pass has been run by the test at this point; asking for a cell is enough to have the
  // visible rows filled.
  auto first = table->cellForRowAtIndexPath({0, 0});
  ASSERT_TRUE(first);
  EXPECT_EQ(first->textLabel()->text(), "row 0");
  ASSERT_TRUE(table->tapRow({0, 0}));
  EXPECT_TRUE(first->isSelected());
  const int made = recorder->cellsMade;
  EXPECT_EQ(made, 5) << "200 points of 44-point rows";

  // Offset 440 is the top edge of row 10, so exactly five rows show again (10 to 14, the last
  // running from 616 to 660), and the five cells already made are enough.
  table->setContentOffset({0, 44 * 10});
  table->layoutIfNeeded();
  auto later = table->cellForRowAtIndexPath({0, 10});
  ASSERT_TRUE(later);
  EXPECT_EQ(recorder->cellsMade, made) << "the rows that left gave their cells to the rows that came";
  const auto shown = table->visibleCells();
  EXPECT_NE(std::find(shown.begin(), shown.end(), first), shown.end()) << "the same object, reused";
  // Which of the new rows receives the old cell is left open, so the test asks the table for its
  // row and derives the expected texts from the answer.
  auto reused = table->indexPathForCell(*first);
  ASSERT_TRUE(reused);
  EXPECT_EQ(first->textLabel()->text(), "row " + std::to_string(reused->row));
  EXPECT_FALSE(first->isSelected()) << "row 0's selection does not follow its cell";
  EXPECT_EQ(first->detailTextLabel()->text(), reused->row % 2 == 0 ? "even" : "");

  // Back at the top, row 0 may be shown by a different cell, so its selected state has to come
  // from the table's record of the selection and not from the cell that was tapped.
  table->setContentOffset({0, 0});
  table->layoutIfNeeded();
  EXPECT_TRUE(table->cellForRowAtIndexPath({0, 0})->isSelected()) << "the selection stays with the row";
}

TEST_F(TableTest, ATapSelectsThroughTheDelegateAndDeselectsThePreviousRow) {
  recorder->rows = {{"a", "b", "c"}};
  table->reloadData();
  runPending();
  take();
  ASSERT_TRUE(table->tapRow({0, 0}));
  ASSERT_TRUE(table->tapRow({0, 2}));
  // The old row is deselected after the new one has passed willSelect and before didSelect is
  // sent. A delegate that refuses the new row therefore leaves the old selection untouched, as the
  // next step shows.
  EXPECT_EQ(take(), (std::vector<std::string>{"shouldHighlight [0,0]", "willSelect [0,0]", "didSelect [0,0]",
                                              "shouldHighlight [0,2]", "willSelect [0,2]", "willDeselect [0,0]",
                                              "didDeselect [0,0]", "didSelect [0,2]"}));
  EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 2}));

  // The tap still counts as delivered and tapRow returns true, but the refusal ends the sequence
  // after willSelect: nothing is deselected and [0,2] stays selected.
  recorder->willSelect = [](IndexPath) { return std::nullopt; };
  ASSERT_TRUE(table->tapRow({0, 1}));
  EXPECT_EQ(take(), (std::vector<std::string>{"shouldHighlight [0,1]", "willSelect [0,1]"}));
  EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 2}));

  // A path outside the table makes tapRow return false and fill in the error, which begins with
  // the table's name and gives the actual count, here 3 rows or 1 section.
  std::string error;
  EXPECT_FALSE(table->tapRow({0, 3}, &error));
  EXPECT_EQ(error, "list has no row [0,3]: section 0 has 3 rows");
  EXPECT_FALSE(table->tapRow({4, 0}, &error));
  EXPECT_EQ(error, "list has no section 4 (it has 1)");
}

TEST_F(TableTest, ASwipeShowsTheDeleteButtonWithItsTitleAndItsTapCommits) {
  recorder->rows = {{"系统消息", "订单助手", "客服"}};
  recorder->editable = {{0, 0}, {0, 1}};
  recorder->deleteTitle = "清空";
  table->reloadData();
  runPending();
  take();

  std::string error;
  // canEdit is the first question and a refusal ends the swipe there: neither the button's title
  // is asked for nor the start of editing announced.
  EXPECT_FALSE(table->swipeToDelete({0, 2}, &error));
  EXPECT_EQ(error, "row [0,2] of list cannot be deleted");
  EXPECT_EQ(take(), std::vector<std::string>{"canEdit [0,2]"});

  ASSERT_TRUE(table->swipeToDelete({0, 1}));
  EXPECT_EQ(take(), (std::vector<std::string>{"canEdit [0,1]", "deleteTitle [0,1]", "willBeginEditing [0,1]"}));
  auto button = table->cellForRowAtIndexPath({0, 1})->deleteConfirmationButton();
  ASSERT_TRUE(button);
  EXPECT_EQ(button->currentTitle(), "清空");

  // The tap runs through the recorder's commitEditingStyle, which removes the row and calls back
  // into the table while the tap is still being handled.
  ASSERT_TRUE(button->tap());
  auto log = take();
  // The calls in between, made by the update itself, are not pinned down; just the commit at the
  // front and the end of editing at the back are. The size check keeps front() and back() from
  // being called on an empty log.
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log.front(), "commit 1 [0,1]");
  EXPECT_EQ(log.back(), "didEndEditing [0,1]");
  EXPECT_EQ(table->lastUpdateError(), "");
  EXPECT_EQ(table->numberOfRowsInSection(0), 2);
  // "客服" was row 2 and moved up into the deleted row's place, and its cell must not show the
  // button left from the swipe.
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 1})->textLabel()->text(), "客服");
  EXPECT_FALSE(table->cellForRowAtIndexPath({0, 1})->showingDeleteConfirmation());

  // A tap elsewhere while the button shows only puts it away.
  ASSERT_TRUE(table->swipeToDelete({0, 0}));
  take();
  ASSERT_TRUE(table->cellForRowAtIndexPath({0, 1})->tap());
  // The absence of shouldHighlight and willSelect shows that this tap never entered the selection
  // sequence.
  EXPECT_EQ(take(), std::vector<std::string>{"didEndEditing [0,0]"});
  EXPECT_FALSE(table->indexPathForSelectedRow());
}

TEST_F(TableTest, UpdatesKeepTheCellsShownAndCatchCountsThatDoNotAddUp) {
  recorder->rows = {{"a", "b"}};
  recorder->logLayout = true;
  table->reloadData();
  runPending();
  // The cell objects are held so that the update can be checked by identity: equal texts alone
  // would not show whether the cells were kept or made again.
  auto a = table->cellForRowAtIndexPath({0, 0});
  auto b = table->cellForRowAtIndexPath({0, 1});
  take();
  // The data changes before the table is told, so that the source already counts 3 rows when the
  // update is checked against 2 before it plus 1 inserted.
  recorder->rows[0].insert(recorder->rows[0].begin(), "new");
  table->insertRowsAtIndexPaths({{0, 0}}, ui::TableViewRowAnimation::Automatic);
  table->layoutIfNeeded();
  auto log = take();
  // rfind with position 0 matches a prefix, so this counts the "cell " calls. One is expected, for
  // the new row; the cells of a and b move down to rows 1 and 2 without being asked for again.
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("cell ", 0) == 0; }), 1);
  EXPECT_NE(std::find(log.begin(), log.end(), "cell [0,0]"), log.end());
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 1}), a);
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 2}), b);

  // Four rows now stand in the source, while the deletion announced below leads the table to
  // expect 3 - 1 + 0 = 2. The table records the mismatch in lastUpdateError and reloads instead of
  // applying the update; four rows take 176 points, so all of them show.
  recorder->rows[0].push_back("unannounced");
  table->deleteRowsAtIndexPaths({{0, 0}}, ui::TableViewRowAnimation::Automatic);
  EXPECT_EQ(table->lastUpdateError(),
            "section 0 has 4 rows after the update, but 3 rows before it less 1 deleted plus 0 inserted");
  EXPECT_EQ(table->visibleCells().size(), 4u) << "shown again from the data source";
}

// The cell of the field being edited stays in the table while its row lies out of view, as on the
// phone: the field keeps the keyboard and takes keys, the cell is neither shown nor reused, a reader
// of the whole list meets it once, it follows an update above it, and it shows again as it was
// when its row comes back.
TEST_F(TableTest, TheEditedCellStaysWhileItsRowLiesOutOfViewAndShowsAgainAsItWas) {
  recorder->rows = {texts("row ", 30)};
  recorder->withFields = true;
  table->reloadData();
  runPending();
  auto edited = table->cellForRowAtIndexPath({0, 1});
  auto field = edited->find<ui::TextField>("field");
  ASSERT_TRUE(field->tap());
  ASSERT_TRUE(field->isEditing());
  take();

  // Row 1 lies between 44 and 88 points, well above the new top edge at 440, so an ordinary cell
  // there would go back for reuse.
  table->setContentOffset({0, 44 * 10});
  runPending();
  EXPECT_TRUE(field->isEditing()) << "the field keeps the keyboard";
  EXPECT_TRUE(ui::Keyboard::isVisible());
  EXPECT_EQ(edited->superview(), table);
  EXPECT_FALSE(ui::onScreenRect(*field)) << "out of view";
  // Looking up by path or by cell still finds the kept cell, although the lists of visible rows
  // and cells leave it out.
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 1}), edited);
  EXPECT_EQ(table->indexPathForCell(*edited), (IndexPath{0, 1}));
  const auto rows = table->indexPathsForVisibleRows();
  EXPECT_EQ(std::count(rows.begin(), rows.end(), IndexPath{0, 1}), 0);
  const auto cells = table->visibleCells();
  EXPECT_EQ(std::count(cells.begin(), cells.end(), edited), 0) << "neither shown nor reused";
  auto log = take();
  EXPECT_EQ(std::count(log.begin(), log.end(), "didEndDisplaying [0,1]"), 0);
  ASSERT_TRUE(field->typeText("7"));
  // Returns false because the row still has its own live cell, so no other cell is filled to read
  // it.
  EXPECT_FALSE(table->readRowOutOfView({0, 1}, [](ui::TableViewCell&) {}));
  // Adds up both ways of meeting the row: as a view in the tree and as a row read out of view. A
  // sum of 1 means that it is listed by one of them and not by both.
  int listed = 0;
  ui::Renderer::forEachView(
      *table, [&](const ui::View& view) { listed += &view == edited.get(); },
      [&](ui::TableViewCell&, IndexPath path) { listed += path == IndexPath{0, 1}; });
  EXPECT_EQ(listed, 1) << "what show --all lists";

  // The insertion at the top pushes the edited row from 1 to 2, and from here on the same cell
  // must answer to [0,2].
  recorder->rows[0].insert(recorder->rows[0].begin(), "new");
  table->insertRowsAtIndexPaths({{0, 0}}, ui::TableViewRowAnimation::Automatic);
  runPending();
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 2}), edited) << "an update above moves it";
  EXPECT_TRUE(field->isEditing());
  take();

  table->setContentOffset({0, 0});
  runPending();
  EXPECT_EQ(table->cellForRowAtIndexPath({0, 2}), edited);
  EXPECT_EQ(edited->frame(), table->rectForRowAtIndexPath({0, 2}));
  log = take();
  EXPECT_EQ(std::count(log.begin(), log.end(), "cell [0,2]"), 0) << "shown as it was, not asked again";
  EXPECT_EQ(std::count(log.begin(), log.end(), "willDisplay [0,2]"), 0);
  EXPECT_TRUE(field->isEditing());
  // The recorder does not touch the field's text when it fills a cell, so the "7" typed out of
  // view shows that the same field came back with its state.
  EXPECT_EQ(field->text(), "7");
}

TEST_F(TableTest, TheEditedCellKeptOutOfViewGoesTheUsualWayOnceItsEditingOrItsRowEnds) {
  // Each case ends the keeping in a different way; the steps before and the checks after are
  // shared by all of them.
  struct Case {
    const char* name;
    std::function<void(ui::TextField& field)> end;
  };
  const Case cases[] = {
      {"the editing ends", [](ui::TextField& field) { field.resignFirstResponder(); }},
      {"its row is deleted",
       [this](ui::TextField&) {
         // The source drops the row before the table hears of it, as in any deletion, or the
         // counts would not agree.
         recorder->rows[0].erase(recorder->rows[0].begin() + 1);
         table->deleteRowsAtIndexPaths({{0, 1}}, ui::TableViewRowAnimation::Automatic);
       }},
      {"its row is reloaded",
       [this](ui::TextField&) { table->reloadRowsAtIndexPaths({{0, 1}}, ui::TableViewRowAnimation::Automatic); }},
      {"the table reloads", [this](ui::TextField&) { table->reloadData(); }},
  };
  recorder->withFields = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The deletion case leaves 29 rows and every case leaves the table scrolled down, so rows and
    // offset are set afresh for each one.
    recorder->rows = {texts("row ", 30)};
    table->reloadData();
    table->setContentOffset({0, 0});
    runPending();
    auto edited = table->cellForRowAtIndexPath({0, 1});
    auto field = edited->find<ui::TextField>("field");
    ASSERT_TRUE(field->tap());
    table->setContentOffset({0, 44 * 10});
    runPending();
    ASSERT_EQ(edited->superview(), table);
    take();

    c.end(*field);
    runPending();
    EXPECT_FALSE(field->isEditing());
    EXPECT_FALSE(ui::Keyboard::isVisible());
    // Both outcomes pass: no path at all when the cell waits for reuse, or the path of another row
    // when it has already been taken.
    EXPECT_NE(table->indexPathForCell(*edited), std::optional<IndexPath>(IndexPath{0, 1}))
        << "it waits for reuse, or shows another row";
    const auto log = take();
    // The call held back while the field was edited is made up for exactly once, under the path
    // that the row had, even where that row has been deleted.
    EXPECT_EQ(std::count(log.begin(), log.end(), "didEndDisplaying [0,1]"), 1);
  }
}

TEST_F(TableTest, SectionTitlesIndexAndTheTableHeaderViewShowInOrder) {
  recorder->rows = {texts("A", 3), texts("B", 3), texts("C", 3)};
  recorder->headerTitles = {"A", "B", "C"};
  recorder->indexTitles = {"A", "B", "C"};
  // Title calls are logged in spite of this flag, hence the take() before the index is tapped.
  recorder->logLayout = false;
  auto banner = std::make_shared<ui::Label>(ui::Rect{0, 0, 320, 40});
  banner->setText("您当前网络状况不佳，无法访问页面");
  table->setTableHeaderView(banner);
  table->reloadData();
  runPending();
  take();
  auto lines = std::vector<std::string>{};
  ui::Renderer::renderTree(*table, 0, lines);
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], "Table list 9 rows index [A B C]");
  EXPECT_EQ(lines[1], "  Label \"您当前网络状况不佳，无法访问页面\"");
  EXPECT_EQ(lines[2], "  Header [0] \"A\"");
  EXPECT_EQ(lines[3], "  Row [0,0] \"A0\" detail \"even\"");
  // Row 1 has an empty detail text, and the printed line leaves the detail part out altogether.
  EXPECT_EQ(lines[4], "  Row [0,1] \"A1\"");

  ASSERT_TRUE(table->tapSectionIndexTitle("C"));
  EXPECT_EQ(take(), std::vector<std::string>{"index C"});
  // Section C starts at 40 + 2 * (22 + 3 * 44) = 348 points, but the content is about 502 high and
  // the table 200, so the offset stops at about 302. Section B starts at about 194, within reach,
  // which is why the next tap lands exactly on its header.
  EXPECT_EQ(table->contentOffset().y, table->maximumContentOffset().y) << "as far as the content goes";
  ASSERT_TRUE(table->tapSectionIndex(1));
  EXPECT_EQ(table->contentOffset().y, 40 + 22 + 44 + 44 + 44 + 0.0000001);
  EXPECT_FALSE(table->tapSectionIndexTitle("Z"));

  table->setTableHeaderView(nullptr);
  runPending();
  EXPECT_EQ(table->rectForHeaderInSection(0).y(), 0);
}

TEST_F(TableTest, AGroupedTableTakesAZeroSectionHeightAsItsDefault) {
  auto grouped = std::make_shared<ui::TableView>(ui::Rect{0, 0, 320, 400}, ui::TableViewStyle::Grouped);
  grouped->setDataSource(recorder);
  grouped->setDelegate(recorder);
  recorder->rows = {{"a"}, {"b"}};
  // Zero is replaced by the grouped default while 0.001 is kept as given, so a screen that wants
  // no visible gap has to return a tiny height instead of 0.
  recorder->headerHeight = [](long s) { return s == 0 ? 0.0 : 0.001; };
  grouped->reloadData();
  EXPECT_EQ(grouped->rectForHeaderInSection(0).height(), ui::TableView::kDefaultGroupedSectionHeight);
  EXPECT_EQ(grouped->rectForHeaderInSection(1).height(), 0.001);
}

// A message card whose text decides its height.
class CardCell : public ui::TableViewCell {
 public:
  CardCell(ui::TableViewCellStyle style, const std::string& id) : TableViewCell(style, id) {
    // Zero lines means no limit, so the label can wrap and the text can drive the cell's height.
    // The label itself exists before this body runs, because member initializers come first.
    messageContent->setNumberOfLines(0);
    messageContent->setFont(ui::Font::systemFontOfSize(15));
    contentView()->addSubview(messageContent);
  }
  std::shared_ptr<ui::Label> messageContent = std::make_shared<ui::Label>(ui::Rect{10, 10, 300, 20});
};

TEST_F(TableTest, TheSelfSizingHelperMeasuresATemplateCellAndKeepsRowHeights) {
  table->registerClass<CardCell>("MessageOrderAssistantCell");
  int filled = 0;
  auto fill = [&](const std::string& text) {
    // The text is captured by value because the returned function outlives the parameter; the
    // counter is captured by reference so that all the fills add to one total.
    return [&filled, text](ui::TableViewCell& cell) {
      ++filled;
      static_cast<CardCell&>(cell).messageContent->setText(text);
    };
  };
  // 10 points above, 10 below; 15-point text is 18 points a line; 60 narrow characters make 2 lines of 300.
  EXPECT_EQ(table->heightForCellWithIdentifier("MessageOrderAssistantCell", fill("短")), 10 + 18 + 10);
  EXPECT_EQ(table->heightForCellWithIdentifier("MessageOrderAssistantCell", {0, 3}, fill(std::string(60, 'x'))),
            10 + 2 * 18 + 10);
  // The height stored for [0,3] wins over the new, shorter text: 56 points instead of 38. The fill
  // function is not run, so the count stays at 2, one for the call without a path and one for the
  // first call with it.
  EXPECT_EQ(table->heightForCellWithIdentifier("MessageOrderAssistantCell", {0, 3}, fill("短")), 10 + 2 * 18 + 10)
      << "kept for the row";
  EXPECT_EQ(filled, 2);
  // An identifier with no registered class gives 0, and the fill, whose cast needs a CardCell, is
  // not called.
  EXPECT_EQ(table->heightForCellWithIdentifier("Unregistered", fill("x")), 0);
}

// Serves two fixed cells from sections given once in viewDidLoad. It overrides one header height
// and the selection callback and leaves the other questions to the base class.
class StaticScreen : public ui::TableViewController {
 public:
  StaticScreen() : TableViewController(ui::TableViewStyle::Grouped) {}
  // The height of the frame given here becomes the row's height, 50 points for this cell.
  std::shared_ptr<ui::TableViewCell> phoneCell = std::make_shared<ui::TableViewCell>(ui::Rect{0, 0, 320, 50});
  std::shared_ptr<ui::TableViewCell> priceCell = std::make_shared<ui::TableViewCell>(ui::Rect{0, 0, 320, 60});
  std::vector<IndexPath> picked;
  void viewDidLoad() override {
    phoneCell->textLabel()->setText("手机号");
    priceCell->textLabel()->setText("面值");
    setStaticSections(
        {{"充值", std::nullopt, 30, ui::kTableViewAutomaticDimension, {phoneCell}}, {{}, {}, 12, 12, {priceCell}}});
  }
  // Section 1 is listed with a height of 12 but gets 40 from here; section 0 passes through to the
  // base and keeps its 30.
  double heightForHeaderInSection(ui::TableView& table, long section) override {
    return section == 1 ? 40 : TableViewController::heightForHeaderInSection(table, section);
  }
  void didSelectRowAtIndexPath(ui::TableView&, IndexPath ip) override { picked.push_back(ip); }
};

TEST_F(TableTest, ATableScreenServesItsStaticCellsAndClearsTheSelectionWhenItAppears) {
  window->setHidden(true);
  auto screen = std::make_shared<StaticScreen>();
  auto main = ui::Window::makeKeyWindowWithRoot(screen);
  runPending();
  auto list = screen->tableView();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->cellForRowAtIndexPath({1, 0}), screen->priceCell);
  // The first row starts right below the 30-point header of its section.
  EXPECT_EQ(list->rectForRowAtIndexPath({0, 0}), (ui::Rect{0, 30, 320, 50}));
  EXPECT_EQ(list->rectForHeaderInSection(1).height(), 40) << "the subclass overrides, the base serves the rest";
  auto selected = ui::Driver::selectRow("", 1, 0);
  ASSERT_TRUE(selected) << selected.error;
  EXPECT_EQ(screen->picked, (std::vector<IndexPath>{IndexPath{1, 0}}));
  // Called directly to stand for the screen coming back into view, which is when the selection is
  // dropped.
  screen->viewWillAppear(false);
  EXPECT_FALSE(list->indexPathForSelectedRow());
}

// A table screen of twelve 50-point rows, each holding a field ("field0" ...).
class FormScreen : public ui::TableViewController {
 public:
  // In row order, so fields[9] is the field in row 9.
  std::vector<std::shared_ptr<ui::TextField>> fields;
  void viewDidLoad() override {
    StaticSection section{{}, {}, 0.001, 0.001, {}};
    for (int i = 0; i < 12; ++i) {
      auto cell = std::make_shared<ui::TableViewCell>(ui::Rect{0, 0, 320, 50});
      auto field = std::make_shared<ui::TextField>(ui::Rect{100, 10, 200, 30});
      field->setName("field" + std::to_string(i));
      cell->contentView()->addSubview(field);
      section.cells.push_back(cell);
      fields.push_back(field);
    }
    setStaticSections({section});
  }
};

// As the phone's, a table screen in a window moves its content above the keyboard (the part of the
// table the keyboard covers added to its bottom insets) and scrolls the row being edited into view,
// so that a swipe brings up the last row too; the keyboard's going takes the part off again. A
// subclass that stops watching the keyboard itself stops nothing of this; a table screen in no
// window is left alone.
TEST_F(TableTest, ATableScreenKeepsTheRowBeingEditedAboveTheKeyboard) {
  window->setHidden(true);
  auto screen = std::make_shared<FormScreen>();
  auto main = ui::Window::makeKeyWindowWithRoot(screen);
  // Asking for its table loads this screen's view without putting it into a window; it serves as
  // the counterexample that must keep its insets.
  auto hidden = std::make_shared<FormScreen>();
  ASSERT_TRUE(hidden->tableView());
  runPending();
  platform::NotificationCenter::defaultCenter().removeObserver(screen.get());
  auto list = screen->tableView();
  const double keyboardTop = ui::Keyboard::frame().minY();
  auto inWindow = [](const ui::View& view) { return view.convertRect(view.bounds(), nullptr); };

  ASSERT_TRUE(screen->fields[9]->tap());
  runPending();
  ASSERT_TRUE(screen->fields[9]->isEditing());
  // The covered part is the table's height less the keyboard's top edge in window coordinates,
  // which holds because the table starts at the top of the window.
  const double covered = list->bounds().height() - keyboardTop;
  EXPECT_EQ(list->contentInset().bottom, covered);
  EXPECT_EQ(list->scrollIndicatorInsets().bottom, covered);
  EXPECT_LE(inWindow(*list->cellForRowAtIndexPath({0, 9})).maxY(), keyboardTop) << "the row being edited comes up";
  EXPECT_EQ(hidden->tableView()->contentInset().bottom, 0) << "a table screen in no window";

  // The last row's field, swiped into view and tapped, lies above the keyboard too.
  ASSERT_TRUE(list->drag({0, -1000}));
  runPending();
  ASSERT_TRUE(screen->fields[11]->tap());
  runPending();
  EXPECT_TRUE(screen->fields[11]->isEditing());
  EXPECT_LE(inWindow(*screen->fields[11]).maxY(), keyboardTop);

  screen->fields[11]->resignFirstResponder();
  runPending();
  EXPECT_EQ(list->contentInset().bottom, 0);
  EXPECT_EQ(list->scrollIndicatorInsets().bottom, 0);
  // Without the inset the offset reached above would lie past the end of the content, so it has to
  // be pulled back to the largest allowed one.
  EXPECT_EQ(list->contentOffset().y, list->maximumContentOffset().y) << "back within the content";
}

}  // namespace
