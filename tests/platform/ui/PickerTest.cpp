/*
 * Checks what a picker asks of its data source and delegate, when it reports a selection, and how
 * the Renderer prints the selected row. One object plays both roles and logs the calls in order,
 * so a test can compare the whole conversation. Selections made in code are set against those made
 * through the Driver, and rows with a title against a row that supplies a view.
 */
#include <gtest/gtest.h>

#include "platform/drive/Driver.h"
#include "platform/drive/Renderer.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace {

// Rows are read afresh at each call, so a test may change them and then reload the picker. The row
// height is answered without a log entry, which keeps it out of the compared logs.
class Wheel : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
 public:
  std::vector<std::string> rows = {"10元", "20元", "30元", "50元", "100元"};
  std::vector<std::string> log;
  long numberOfComponentsInPickerView(ui::PickerView&) override {
    log.push_back("components");
    return 1;
  }
  long numberOfRowsInComponent(ui::PickerView&, long c) override {
    log.push_back("rows " + std::to_string(c));
    return static_cast<long>(rows.size());
  }
  double rowHeightForComponent(ui::PickerView&, long) override { return 45; }
  std::optional<std::string> titleForRow(ui::PickerView&, long row, long) override {
    log.push_back("title " + std::to_string(row));
    // The index is not checked: row must lie between 0 and rows.size() - 1. After shortening rows,
    // reload the picker before it asks for titles again.
    return rows[static_cast<std::size_t>(row)];
  }
  void didSelectRow(ui::PickerView&, long row, long component) override {
    log.push_back("didSelect " + std::to_string(row) + " " + std::to_string(component));
  }
};

class PickerTest : public vorn::test::AppTest {};

TEST_F(PickerTest, AsksForTheRowsAroundTheSelectionAndTellsOnlyAUsersTurn) {
  auto window = std::make_shared<ui::Window>();
  window->makeKeyAndVisible();
  auto picker = std::make_shared<ui::PickerView>(ui::Rect{0, 352, 320, 216});
  picker->setName("pickerView");
  auto wheel = std::make_shared<Wheel>();
  picker->setDataSource(wheel);
  picker->setDelegate(wheel);
  window->addSubview(picker);
  runPending();
  // Only three of the five titles are asked for. 216 / 45 = 4.8 rows fit in the picker, so with
  // row 0 in the middle about two show below it, and there are none above.
  EXPECT_EQ(wheel->log, (std::vector<std::string>{"components", "rows 0", "title 0", "title 1", "title 2"}));
  EXPECT_EQ(picker->selectedRowInComponent(0), 0) << "shown first, but no selection was made";
  EXPECT_EQ(picker->rowSizeForComponent(0), (ui::Size{320, 45}));
  // Emptied so that the next check sees only what selectRow() causes.
  wheel->log.clear();

  picker->selectRow(2, 0, false);
  EXPECT_TRUE(wheel->log.empty()) << "a selection in code tells nobody";
  ASSERT_TRUE(ui::Driver::selectRow("pickerView", 0, 3));
  EXPECT_EQ(wheel->log.back(), "didSelect 3 0");
  // Calls count rows from 0 and the print counts from 1, so row 3 of five reads 4/5.
  EXPECT_EQ(ui::Renderer::viewLine(*picker), "Picker pickerView [\"50元\" 4/5]");

  // With five rows the last is 4, so 5 is the first index out of range; the Driver answers with an
  // error.
  auto bad = ui::Driver::selectRow("pickerView", 0, 5);
  EXPECT_EQ(bad.error, "pickerView has no row 5 in component 0 (it has 5)");
  wheel->rows.clear();
  // The new count is taken up by this reload. With no rows left the selection becomes -1 and the
  // brackets print empty.
  picker->reloadAllComponents();
  EXPECT_EQ(picker->selectedRowInComponent(0), -1);
  EXPECT_EQ(ui::Renderer::viewLine(*picker), "Picker pickerView []");
}

// A wheel whose first row is a view of two shown labels and a hidden one; the others have titles.
class ViewWheel : public Wheel {
 public:
  std::shared_ptr<ui::View> viewForRow(ui::PickerView&, long row, long, const std::shared_ptr<ui::View>&) override {
    // Returning null sends the picker to titleForRow() for that row. Row 0 has a title as well,
    // 10元, so the test also shows that a view takes precedence over it.
    if (row != 0) return nullptr;
    auto view = std::make_shared<ui::View>(ui::Rect{0, 0, 270, 30});
    for (const char* text : {"您父亲的名字是？", "隐藏", "(必选)"}) {
      auto label = std::make_shared<ui::Label>(ui::Rect{0, 0, 100, 30});
      label->setText(text);
      label->setHidden(std::string(text) == "隐藏");
      view->addSubview(label);
    }
    return view;
  }
};

TEST_F(PickerTest, ARowGivenAViewReadsAsTheTextsItShows) {
  auto window = std::make_shared<ui::Window>();
  window->makeKeyAndVisible();
  auto picker = std::make_shared<ui::PickerView>(ui::Rect{0, 352, 320, 216});
  picker->setName("pickerView");
  auto wheel = std::make_shared<ViewWheel>();
  picker->setDataSource(wheel);
  picker->setDelegate(wheel);
  window->addSubview(picker);
  runPending();
  // The shown labels' texts are joined by a space in the order they were added, and the hidden one
  // between them leaves no trace.
  EXPECT_EQ(ui::Renderer::viewLine(*picker), "Picker pickerView [\"您父亲的名字是？ (必选)\" 1/5]");
  ASSERT_TRUE(ui::Driver::selectRow("pickerView", 0, 1));
  EXPECT_EQ(ui::Renderer::viewLine(*picker), "Picker pickerView [\"20元\" 2/5]") << "a row without a view shows its title";
}

}  // namespace
