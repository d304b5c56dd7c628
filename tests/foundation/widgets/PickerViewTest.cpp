/*
 * Exercises a panel with a wheel, a cancel button and a confirm button. A test sets the flags and
 * the kind of row, offers a list, turns the wheel or presses a button through the driver, and then
 * reads what the delegate was told. The panel does not hide itself: the usual delegate here does
 * so in each answer, and the panel is then shown again for the next step. Offering a new list
 * forgets the earlier choice, while showing the panel again keeps it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "WidgetsTest.h"
#include "foundation/widgets/PickerView.h"
#include "recharge/records/DataGameCategoryModel.h"
#include "platform/drive/Driver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Nib.h"

namespace vorn {
namespace {

// The screen side of the panel: records what the panel tells it and hides it, as screens do.
class Answers : public PickerViewdDelegate {
 public:
  std::vector<std::string> log;
  // Weak, as the fixture owns the panel.
  std::weak_ptr<PickerView> panel;

  // Tests for a text first; what is left is taken as a record, and a null one is written as none.
  static std::string describe(const PickerViewRow& row) {
    if (const auto* text = std::get_if<std::string>(&row)) return "text " + *text;
    const auto& model = std::get<std::shared_ptr<DataGameCategoryModel>>(row);
    return "record " + (model ? model->CateName.stringValue() + "/" + model->Name.stringValue() : "none");
  }
  void sureButtonClick(const PickerViewRow& choice) override { close("sure " + describe(choice)); }
  void sureButtonTypeClick(const PickerViewRow& choice) override { close("sureType " + describe(choice)); }
  void cancelButtonClick() override { close("cancel"); }
  void QQsureButtonClick() override { close("qqSure"); }

 private:
  // Hides the panel after noting the answer, so with this delegate a panel still visible after a
  // tap means that nothing was sent.
  void close(std::string what) {
    log.push_back(std::move(what));
    if (auto p = panel.lock()) p->setHidden(true);
  }
};

// Fills the record by key. CateIdOfNoRecord names no property and is dropped, which a test below
// checks.
std::shared_ptr<DataGameCategoryModel> record(const char* gameName, const char* name, const char* cateName) {
  auto model = std::make_shared<DataGameCategoryModel>();
  model->setValuesForKeysWithDictionary(
      platform::Value(nlohmann::json{{"GameName", gameName}, {"Name", name}, {"CateName", cateName}, {"CateIdOfNoRecord", 7}}));
  return model;
}

class PickerViewTest : public test::WidgetsTest {
 protected:
  void SetUp() override {
    WidgetsTest::SetUp();
    // A failed ASSERT in here ends the setup, and the test body is then not run with a missing
    // panel.
    auto views = ui::Nib::loadNibNamed("PickerView", screen);
    ASSERT_EQ(views.size(), 1u);
    panel = std::dynamic_pointer_cast<PickerView>(views.back());
    ASSERT_TRUE(panel);
    panel->setName("pickerPanel");
    panel->setFrame({0, 248, 320, 320});
    panel->setHidden(true);
    answers = std::make_shared<Answers>();
    answers->panel = panel;
    panel->delegate = answers;
    view()->addSubview(panel);
  }
  // What a screen does before offering a list: the rows, a reload, the panel shown.
  void offer(std::vector<PickerViewRow> rows) {
    // The order matters: the reload makes the wheel take in the new rows before the panel is
    // shown.
    panel->pickerData = std::move(rows);
    panel->pickerView.lock()->reloadAllComponents();
    panel->showPickView();
    runPending();
  }
  // Component 0 is the wheel's one column; rows count from 0.
  static ui::Driver::Result turnTo(long row) { return ui::Driver::selectRow("pickerView", 0, row); }

  std::shared_ptr<PickerView> panel;
  std::shared_ptr<Answers> answers;
};

TEST_F(PickerViewTest, TheNibWiresAWheelOf45PointRowsAsWideAsThePanelWithCancelAndConfirm) {
  auto wheel = panel->pickerView.lock();
  ASSERT_TRUE(wheel);
  EXPECT_TRUE(wheel->showsSelectionIndicator());
  EXPECT_EQ(panel->borderWidth(), 0.5);
  EXPECT_EQ(panel->borderColor(), ui::Color::grayColor());
  EXPECT_EQ(panel->cancelBtn.lock()->currentTitle(), "取消");
  EXPECT_EQ(panel->successBtn.lock()->currentTitle(), "确定");

  panel->modelType = "Number";
  offer({std::string("1"), std::string("2"), std::string("3")});
  EXPECT_EQ(wheel->numberOfComponents(), 1);
  // The width is the panel's 320 and the height the fixed 45.
  EXPECT_EQ(wheel->rowSizeForComponent(0), (ui::Size{320, 45}));
  EXPECT_EQ(wheel->frame().y(), PickerView::kButtonBarHeight);
  // The dump counts rows from 1, so 1/3 is the first of three.
  EXPECT_NE(shown().find("  PickerView pickerPanel\n"
                         "      Picker pickerView [\"1\" 1/3]\n"
                         "      Button cancelBtn \"取消\"\n"
                         "      Button successBtn \"确定\"\n"),
            std::string::npos)
      << shown();
}

TEST_F(PickerViewTest, TextRowsConfirmTheTurnedToTextAndCancelClosesWithoutOne) {
  panel->modelType = "Number";
  offer({std::string("1"), std::string("2"), std::string("3"), std::string("4")});
  // Index 2 is the third row, so the choice is the text 3 and the dump shows 3/4.
  ASSERT_TRUE(turnTo(2));
  EXPECT_EQ(panel->seletedData, "3");
  EXPECT_NE(shown().find("Picker pickerView [\"3\" 3/4]"), std::string::npos);
  ASSERT_TRUE(ui::Driver::tap("successBtn"));
  EXPECT_EQ(answers->log, (std::vector<std::string>{"sure text 3"}));
  EXPECT_TRUE(panel->isHidden()) << "the screen hid it";
  EXPECT_EQ(shown().find("pickerPanel"), std::string::npos);

  // The last answer hid the panel, so it is shown again before the next tap.
  panel->showPickView();
  ASSERT_TRUE(ui::Driver::tap("取消"));
  EXPECT_EQ(answers->log.back(), "cancel");

  // With `type` the confirmed text goes to the other answer.
  panel->type = true;
  panel->showPickView();
  ASSERT_TRUE(turnTo(0));
  ASSERT_TRUE(ui::Driver::tap("确定"));
  EXPECT_EQ(answers->log.back(), "sureType text 1");
}

TEST_F(PickerViewTest, ConfirmingAtOnceTakesTheRowTheWheelShows) {
  struct Case {
    const char* modelType;
    bool type;
    bool qqType;
    const char* answer;
  };
  // The wheel is not turned by the driver in these cases. The type flag picks which answer is
  // sent, and qqType makes no difference while the list has rows.
  const Case cases[] = {
      {"Number", false, false, "sure text 10元"},
      {"Number", true, false, "sureType text 10元"},
      {"DataGameCategoryModel", false, false, "sure record 一区/10元"},
      {"DataGameCategoryModel", false, true, "sure record 一区/10元"},
      {"DataGameCategoryModel", true, false, "sureType record 一区/10元"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.modelType) + (c.type ? " type" : "") + (c.qqType ? " qq" : ""));
    // The cases share one delegate, so the log starts empty each time.
    answers->log.clear();
    panel->modelType = c.modelType;
    panel->type = c.type;
    panel->qqType = c.qqType;
    if (std::string(c.modelType) == "Number") {
      offer({std::string("10元"), std::string("20元")});
    } else {
      offer({record("梦幻西游", "10元", "一区"), record("梦幻西游", "20元", "二区")});
    }
    // Sets row 0 on the wheel itself, not through the driver; the arguments are row, component and
    // animation.
    panel->pickerView.lock()->selectRow(0, 0, false);
    ASSERT_TRUE(ui::Driver::tap("successBtn"));
    EXPECT_EQ(answers->log, (std::vector<std::string>{c.answer}));
  }
}

TEST_F(PickerViewTest, RecordRowsAreTitledByTheFlagsAndConfirmHandsBackTheRecordItself) {
  auto first = record("梦幻西游", "10元", "一区");
  auto second = record("大话西游", "20元", "二区");
  panel->modelType = "DataGameCategoryModel";
  offer({first, second});
  auto wheel = panel->pickerView.lock();
  EXPECT_EQ(wheel->titleForRow(1, 0), "二区");
  // The flags are not reset between the checks, so they show the precedence: CateName with none
  // set, Name with pointType, and GameName once type is set, even though pointType still is.
  panel->pointType = true;
  EXPECT_EQ(wheel->titleForRow(1, 0), "20元");
  panel->type = true;
  EXPECT_EQ(wheel->titleForRow(1, 0), "大话西游");

  // Overrides just the answer that the type flag selects; the flag is still true from above.
  struct Chosen : PickerViewdDelegate {
    std::shared_ptr<DataGameCategoryModel> got;
    void sureButtonTypeClick(const PickerViewRow& choice) override {
      got = std::get<std::shared_ptr<DataGameCategoryModel>>(choice);
    }
  };
  auto chosen = std::make_shared<Chosen>();
  panel->delegate = chosen;
  ASSERT_TRUE(turnTo(1));
  EXPECT_EQ(panel->gameCateModel, second);
  ASSERT_TRUE(ui::Driver::tap("successBtn"));
  EXPECT_EQ(chosen->got, second) << "the very record, unchanged";
  EXPECT_EQ(chosen->got->valueForKey("CateIdOfNoRecord"), platform::Value()) << "no property: ignored by key-value filling";
}

TEST_F(PickerViewTest, AnEmptyListCancelsOrInTheQqCaseSendsQqSure) {
  panel->modelType = "Number";
  offer({});
  EXPECT_NE(shown().find("Picker pickerView []"), std::string::npos);
  ASSERT_TRUE(ui::Driver::tap("successBtn"));
  EXPECT_EQ(answers->log.back(), "cancel");

  panel->modelType = "DataGameCategoryModel";
  // The list is still the empty one from above; just the kind of row changes.
  panel->showPickView();
  ASSERT_TRUE(ui::Driver::tap("successBtn"));
  EXPECT_EQ(answers->log.back(), "cancel");
  panel->qqType = true;
  panel->showPickView();
  ASSERT_TRUE(ui::Driver::tap("successBtn"));
  // With qqType an empty list of records gets its own answer instead of a cancel.
  EXPECT_EQ(answers->log.back(), "qqSure");

  // An empty text is no choice either.
  panel->modelType = "Number";
  offer({std::string("")});
  // The qqType flag is still set, yet this cancels: the qq answer belongs to records and not to
  // texts.
  ASSERT_TRUE(ui::Driver::tap("successBtn"));
  EXPECT_EQ(answers->log.back(), "cancel");
}

TEST_F(PickerViewTest, AChoiceFromAnEarlierListIsNeverConfirmedForANewOne) {
  panel->modelType = "Number";
  offer({std::string("50元"), std::string("100元"), std::string("200元")});
  ASSERT_TRUE(turnTo(2));
  ASSERT_TRUE(ui::Driver::tap("取消"));
  EXPECT_EQ(panel->seletedData, "200元") << "kept across a cancel, the wheel still shows it";

  // Shown without a new list, so the turned-to 200元 still counts.
  panel->showPickView();
  ASSERT_TRUE(ui::Driver::tap("确定"));
  EXPECT_EQ(answers->log.back(), "sure text 200元");

  // New rows: the old turn is forgotten, the wheel's row counts.
  offer({std::string("1"), std::string("2")});
  EXPECT_EQ(panel->seletedData, "");
  panel->pickerView.lock()->selectRow(0, 0, false);
  ASSERT_TRUE(ui::Driver::tap("确定"));
  // 200元 was the last turned-to choice; had it survived the new list, it would be sent here
  // although no row shows it.
  EXPECT_EQ(answers->log.back(), "sure text 1");

  // Records too: a record of the old list is not confirmed for the new one.
  panel->modelType = "DataGameCategoryModel";
  auto old = record("梦幻西游", "10元", "一区");
  offer({old});
  ASSERT_TRUE(turnTo(0));
  EXPECT_EQ(panel->gameCateModel, old);
  // An empty list also has to drop the record, or confirming would hand back one that is no longer
  // offered.
  offer({});
  EXPECT_EQ(panel->gameCateModel, nullptr);
  ASSERT_TRUE(ui::Driver::tap("确定"));
  EXPECT_EQ(answers->log.back(), "cancel");
}

TEST_F(PickerViewTest, OtherKindsShowEmptyRowsAndConfirmDoesNothing) {
  panel->modelType = "Flow";
  offer({std::string("1G"), std::string("2G")});
  // The rows are counted but have no titles, since Flow is neither Number nor
  // DataGameCategoryModel.
  EXPECT_NE(shown().find("Picker pickerView [\"\" 1/2]"), std::string::npos);
  ASSERT_TRUE(turnTo(1));
  ASSERT_TRUE(ui::Driver::tap("确定"));
  EXPECT_TRUE(answers->log.empty());
  // No answer was sent, so nobody hid the panel.
  EXPECT_FALSE(panel->isHidden());
  ASSERT_TRUE(ui::Driver::tap("取消"));
  EXPECT_EQ(answers->log, (std::vector<std::string>{"cancel"}));
}

TEST_F(PickerViewTest, ADelegateWithOnlySomeAnswersOrNoneIsSkipped) {
  // Leaves the other answers to the base class and does not hide the panel, so both buttons can be
  // tapped in a row.
  struct OnlySure : PickerViewdDelegate {
    int sure = 0;
    void sureButtonClick(const PickerViewRow&) override { ++sure; }
  };
  auto only = std::make_shared<OnlySure>();
  panel->delegate = only;
  panel->modelType = "Number";
  offer({std::string("1")});
  ASSERT_TRUE(ui::Driver::tap("取消"));
  ASSERT_TRUE(ui::Driver::tap("确定"));
  EXPECT_EQ(only->sure, 1);
  // Drops the last strong pointer; the panel does not keep its delegate alive.
  only.reset();
  ASSERT_TRUE(ui::Driver::tap("确定")) << "the delegate is gone: nothing to tell";
  // The text stays on the panel although there was nobody left to take it.
  EXPECT_EQ(panel->seletedData, "1");
}

}  // namespace
}  // namespace vorn
