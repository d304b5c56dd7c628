// The screens' check types into every field as a finger does, and fails where a user could not:
// a list that reloads the row being edited with a cell of its own when the keyboard rises (the
// field gives the keyboard up at once), a list of fields filling its screen, as a table view
// controller's, that leaves its rows where the keyboard covers them, a field that takes no key, a
// field only shown that leaves the keyboard up when tapped. Each planted fault is named, by its
// field and its rule; a list that makes room above the keyboard draws no complaint, and every
// field is left as it was found.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PlantedScreenTest.h"
#include "ScreenFitRules.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "support/Settle.h"

namespace vorn::test {
namespace {

// Rows of 44 points, each with a field named for its row ("plantedField3"), a cell made afresh for
// each row asked for. At the keyboard's rise the list answers as it is told: it reloads the row
// being edited, or makes room for the keyboard and scrolls that row into view, or does nothing.
class FieldRows : public ui::TableViewDataSource,
                  public ui::TextFieldDelegate,
                  public std::enable_shared_from_this<FieldRows> {
 public:
  enum class Answer { Nothing, ReloadTheEditedRow, MakeRoom };

  FieldRows(long rows, Answer answer) : rows_(rows), answer_(answer) {}
  ~FieldRows() override { platform::NotificationCenter::defaultCenter().removeObserver(this); }

  std::shared_ptr<ui::TableView> listIn(ui::View& view) {
    table_ = std::make_shared<ui::TableView>(view.bounds());
    table_->setRowHeight(44);
    table_->setDataSource(shared_from_this());
    view.addSubview(table_);
    table_->reloadData();
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, ui::kKeyboardWillShowNotification, [this](const platform::Notification&) { keyboardRises(); });
    center.addObserver(this, ui::kKeyboardWillHideNotification, [this](const platform::Notification&) {
      if (answer_ == Answer::MakeRoom) table_->setFrame(table_->superview()->bounds());
    });
    return table_;
  }
  long numberOfRowsInSection(ui::TableView&, long) override { return rows_; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "");
    auto field = std::make_shared<ui::TextField>(ui::Rect{15, 7, 290, 30});
    field->setName("plantedField" + std::to_string(indexPath.row));
    field->setText(texts_[indexPath.row]);
    field->setDelegate(shared_from_this());
    cell->contentView()->addSubview(field);
    return cell;
  }
  bool shouldChangeCharactersInRange(ui::TextField&, ui::Range, const std::string&) override { return !refusesKeys; }

  bool refusesKeys = false;

 private:
  std::optional<ui::IndexPath> editedRow() const {
    for (const auto& path : table_->indexPathsForVisibleRows()) {
      auto cell = table_->cellForRowAtIndexPath(path);
      if (cell && cell->find<ui::TextField>("plantedField" + std::to_string(path.row))->isEditing()) return path;
    }
    return std::nullopt;
  }
  void keyboardRises() {
    const auto row = editedRow();
    if (!row) return;
    if (answer_ == Answer::ReloadTheEditedRow) table_->reloadRowsAtIndexPaths({*row}, ui::TableViewRowAnimation::None);
    if (answer_ == Answer::MakeRoom) {
      const ui::Rect frame = table_->frame();
      const double top = table_->convertRect(table_->bounds(), nullptr).minY();
      table_->setFrame({frame.x(), frame.y(), frame.width(), ui::Keyboard::frame().minY() - top});
      table_->scrollToRowAtIndexPath(*row, ui::TableViewScrollPosition::None, false);
    }
  }

  long rows_;
  Answer answer_;
  std::shared_ptr<ui::TableView> table_;
  std::map<long, std::string> texts_{{0, "风之子"}, {1, "90"}};
};

// A field shown and never edited: its delegate ends the editing as it begins.
class EndsAsItBegins : public ui::TextFieldDelegate {
 public:
  void textFieldDidBeginEditing(ui::TextField& field) override { field.resignFirstResponder(); }
};

// A field that leaves the keyboard up once its editing has gone: the fault of a platform that shows
// the keyboard though the editing ended as it began.
class KeyboardLeftUp : public ui::TextField {
 public:
  using TextField::TextField;
  bool becomeFirstResponder() override {
    const bool began = TextField::becomeFirstResponder();
    ui::Keyboard::clearFirstResponder(this);
    return began;
  }
};

class ScreenFitTypingTest : public PlantedScreenTest {
 public:
  // A list of fields filling the planted screen (64 to 519: ten rows and a part), answering the
  // keyboard so.
  std::shared_ptr<FieldRows> plantList(long rows, FieldRows::Answer answer) {
    rows_ = std::make_shared<FieldRows>(rows, answer);
    rows_->listIn(*screenInTabs());
    runPending();
    return rows_;
  }
  // A finger's pace, as vorn's: the screen's delays run out after the tap, the run loop turned
  // after each key.
  ui::Driver::Pace pace() {
    return {[this] { return static_cast<bool>(settleDelays(clock())); }, [this] {
              runPending();
              return true;
            }};
  }

 private:
  std::shared_ptr<FieldRows> rows_;
};

TEST_F(ScreenFitTypingTest, AFieldAUserCannotTypeIntoIsFoundAndNamedAndEachIsLeftAsFound) {
  using Answer = FieldRows::Answer;
  struct Case {
    const char* what;
    std::function<void(ScreenFitTypingTest&)> plant;
    char rule;  // the rule broken, or 0 for none
  };
  const Case cases[] = {
      {"a list whose data source reloads the row being edited with a new cell at the keyboard's rise",
       [](ScreenFitTypingTest& t) { t.plantList(3, Answer::ReloadTheEditedRow); }, 'l'},
      {"a list of fields filling its screen that leaves its rows under the keyboard",
       [](ScreenFitTypingTest& t) { t.plantList(10, Answer::Nothing); }, 'j'},
      {"the same list making room above the keyboard and scrolling the row being edited into view",
       [](ScreenFitTypingTest& t) { t.plantList(10, Answer::MakeRoom); }, 0},
      {"a list whose rows lie above the keyboard, doing nothing about it",
       [](ScreenFitTypingTest& t) { t.plantList(5, Answer::Nothing); }, 0},
      {"a field whose delegate takes no key", [](ScreenFitTypingTest& t) { t.plantList(1, Answer::Nothing)->refusesKeys = true; },
       'l'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.plant(*this);
    expectFound(misfitsOfTyping({}, pace()), c.rule);
    // Left as it was found: nothing being edited, every text as it was.
    EXPECT_FALSE(ui::Keyboard::firstResponder());
    for (const auto& [row, text] : std::map<long, std::string>{{0, "风之子"}, {1, "90"}}) {
      auto field = screen->view()->find<ui::TextField>("plantedField" + std::to_string(row));
      if (field) {
        EXPECT_EQ(field->text(), text) << field->name();
      }
    }
  }
}

// A field the design keeps from typing is tapped all the same: one that leaves the keyboard up with
// nothing being edited is named by the typing's check, and the keyboard itself by the screens'
// check on the screen it is left over; a field that ends its editing as it begins leaves none.
TEST_F(ScreenFitTypingTest, AKeyboardLeftUpWithNothingBeingEditedIsNamed) {
  auto endsAsItBegins = std::make_shared<EndsAsItBegins>();
  struct Case {
    const char* what;
    std::function<std::shared_ptr<ui::TextField>()> make;
    bool leftUp;
  };
  const Case cases[] = {
      {"a field that leaves the keyboard up as its editing ends at the tap",
       [] { return std::make_shared<KeyboardLeftUp>(ui::Rect{15, 100, 290, 30}); }, true},
      {"a field whose delegate ends its editing as it begins",
       [&] {
         auto field = std::make_shared<ui::TextField>(ui::Rect{15, 100, 290, 30});
         field->setDelegate(endsAsItBegins);
         return field;
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto view = screenInTabs();
    auto field = c.make();
    field->setName("plantedShown");
    field->setText("139****0002");
    view->addSubview(field);
    runPending();
    const std::string screenClass = screen->className();
    const std::vector<AsDesigned> designs = {{'l', screenClass.c_str(), "plantedShown", "shown, never edited"}};
    expectFound(misfitsOfTyping(designs, pace()), c.leftUp ? 'j' : 0);
    EXPECT_EQ(field->text(), "139****0002");
    std::string found;
    for (const auto& misfit : misfitsOnScreen(designs)) found += describe(misfit) + "\n";
    if (c.leftUp) {
      EXPECT_NE(found.find("the keyboard"), std::string::npos) << found;
      EXPECT_NE(found.find("while nothing is being edited"), std::string::npos) << found;
    } else {
      EXPECT_EQ(found, "");
    }
  }
}

}  // namespace
}  // namespace vorn::test
