/*
 * Types into a text field through taps and key calls and checks the text, the caret and the order
 * of everything the field reports. Delegate calls, control events and keyboard notifications all
 * go into one shared CallLog, so their order relative to each other can be compared. The fixture
 * places the field in a key window, since focus and the keyboard are part of what is checked. The
 * delegate's flags let a test refuse a step and see what stays as it was. The last test paints the
 * screen and looks for the caret's pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "Recording.h"
#include "platform/core/NotificationCenter.h"
#include "platform/render/ViewPainting.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace {

using Calls = std::vector<std::string>;
using vorn::test::CallLog;

// Logs each delegate call with the text the field holds at that moment.
class LoggingDelegate : public ui::TextFieldDelegate {
 public:
  explicit LoggingDelegate(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
  bool allowBegin = true;
  bool allowEnd = true;
  bool allowClear = true;
  // Left empty, it accepts every change; a test sets it to judge the range and the new text.
  std::function<bool(ui::Range, const std::string&)> allowChange;

  // The comma runs note first and then yields the flag, so a refused call is logged as well.
  bool textFieldShouldBeginEditing(ui::TextField& f) override { return note("shouldBegin", f), allowBegin; }
  void textFieldDidBeginEditing(ui::TextField& f) override { note("didBegin", f); }
  bool textFieldShouldEndEditing(ui::TextField& f) override { return note("shouldEnd", f), allowEnd; }
  void textFieldDidEndEditing(ui::TextField& f) override { note("didEnd", f); }
  bool shouldChangeCharactersInRange(ui::TextField& f, ui::Range r, const std::string& s) override {
    // Gives for instance shouldChange(1,1,"") text=ab when the b of "ab" is about to be deleted:
    // location, length and replacement, then the text before the change.
    note("shouldChange(" + std::to_string(r.location) + "," + std::to_string(r.length) + ",\"" + s + "\")", f);
    return allowChange ? allowChange(r, s) : true;
  }
  bool textFieldShouldClear(ui::TextField& f) override { return note("shouldClear", f), allowClear; }
  bool textFieldShouldReturn(ui::TextField& f) override { return note("shouldReturn", f), true; }

 private:
  void note(const std::string& call, ui::TextField& f) { log_->add(call + " text=" + f.text()); }
  std::shared_ptr<CallLog> log_;
};

class TextFieldTest : public vorn::test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    root = std::make_shared<ui::ViewController>();
    window = ui::Window::makeKeyWindowWithRoot(root);
    field = std::make_shared<ui::TextField>(ui::Rect{10, 100, 200, 30});
    root->view()->addSubview(field);
    delegate = std::make_shared<LoggingDelegate>(log);
    field->setDelegate(delegate);
    // These three targets write to the same log as the delegate. EditingChanged also records the
    // text, which shows that the event comes after the change, while shouldChange comes before it.
    field->addTarget([this](ui::Control& c) { log->add("EditingChanged text=" + static_cast<ui::TextField&>(c).text()); },
                     ui::ControlEvent::EditingChanged);
    field->addTarget([this](ui::Control&) { log->add("EditingDidBegin"); }, ui::ControlEvent::EditingDidBegin);
    field->addTarget([this](ui::Control&) { log->add("EditingDidEnd"); }, ui::ControlEvent::EditingDidEnd);
    for (const char* name : {ui::kKeyboardWillShowNotification, ui::kKeyboardWillHideNotification}) {
      platform::NotificationCenter::defaultCenter().addObserver(this, name, [this, name](const platform::Notification&) {
        log->add(name);
      });
    }
    runPending();
  }

  // Created with the fixture, before SetUp runs, because SetUp hands it to the delegate.
  std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
  std::shared_ptr<ui::ViewController> root;
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<ui::TextField> field;
  std::shared_ptr<LoggingDelegate> delegate;
};

TEST_F(TextFieldTest, DelegateCallsComeInThePlatformOrderWithTheTextBeforeAndAfterEachChange) {
  ASSERT_TRUE(field->tap());
  field->typeText("ab");
  field->deleteBackward();
  field->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
  field->tapClearButton();
  field->pressReturn();
  field->resignFirstResponder();
  // Compared as a whole list, so an extra or repeated call fails too. Clearing asks shouldClear
  // and not shouldChange, and Return alone neither changes the text nor ends the editing; that
  // comes from resignFirstResponder.
  EXPECT_EQ(log->take(), (Calls{
                             "shouldBegin text=",
                             "didBegin text=",
                             "EditingDidBegin",
                             "KeyboardWillShowNotification",
                             "shouldChange(0,0,\"a\") text=",
                             "EditingChanged text=a",
                             "shouldChange(1,0,\"b\") text=a",
                             "EditingChanged text=ab",
                             "shouldChange(1,1,\"\") text=ab",
                             "EditingChanged text=a",
                             "shouldClear text=a",
                             "EditingChanged text=",
                             "shouldReturn text=",
                             "shouldEnd text=",
                             "didEnd text=",
                             "EditingDidEnd",
                             "KeyboardWillHideNotification",
                         }));
  EXPECT_FALSE(ui::Keyboard::isVisible());
}

TEST_F(TextFieldTest, RangesCountUtf16UnitsSoAnEmojiIsTwoAndAChineseCharacterOne) {
  field->tap();
  log->take();
  field->typeText("中😀x");
  field->deleteBackward();
  field->deleteBackward();
  auto calls = log->take();
  Calls changes;
  for (const auto& c : calls) {
    // Keeps the range requests and cuts off the text that follows, so the comparison is about
    // positions and lengths alone.
    if (c.rfind("shouldChange", 0) == 0) changes.push_back(c.substr(0, c.find(" text=")));
  }
  // The emoji takes units 1 and 2, so x goes in at 3, and deleting the emoji removes the range
  // (1,2) in one step.
  EXPECT_EQ(changes, (Calls{"shouldChange(0,0,\"中\")", "shouldChange(1,0,\"😀\")", "shouldChange(3,0,\"x\")",
                            "shouldChange(3,1,\"\")", "shouldChange(1,2,\"\")"}));
  EXPECT_EQ(field->text(), "中");
}

TEST_F(TextFieldTest, TypingAtTheEndOrWithinKeepsTextCaretAndLengthsTogether) {
  field->setText(std::string("a\xFF"));  // set by code with a byte that is not UTF-8
  field->tap();
  field->typeText("中");
  // The three escaped bytes are U+FFFD in UTF-8, the replacement character that takes the place of
  // the byte that could not be read.
  EXPECT_EQ(field->text(), "a\xEF\xBF\xBD中") << "the first keystroke reads the text afresh";
  field->typeText("😀b");
  // a, the replacement character and 中 count one unit each, 😀 two and b one: 6 in all.
  EXPECT_EQ(field->selectedRange().location, 6u);
  field->setSelectedRange({1, 0});
  field->typeText("x");
  EXPECT_EQ(field->text(), "ax\xEF\xBF\xBD中😀b");
  field->setSelectedRange({99, 0});
  EXPECT_EQ(field->selectedRange().location, 7u) << "held to the length";
  field->typeText("y");
  field->deleteBackward();
  field->deleteBackward();
  EXPECT_EQ(field->text(), "ax\xEF\xBF\xBD中😀");
  EXPECT_EQ(field->selectedRange().location, 6u);
  // Setting the text also moves the caret, so the next key goes in at 0 and not at the old
  // position 6.
  field->setText("");
  field->typeText("z");
  EXPECT_EQ(field->text(), "z");
  EXPECT_EQ(field->selectedRange().location, 1u);
}

TEST_F(TextFieldTest, RefusedKeystrokesLeaveTheTextAndSendNoChange) {
  // Accepts digits and the empty replacement, which is what a deletion sends. Each character is
  // asked about separately, so refusing the a does not stop the 2 after it.
  delegate->allowChange = [](ui::Range, const std::string& s) { return s.empty() || (s[0] >= '0' && s[0] <= '9'); };
  field->tap();
  field->typeText("1a2");
  EXPECT_EQ(field->text(), "12");
  int changed = 0;
  for (const auto& c : log->take()) changed += c.rfind("EditingChanged", 0) == 0;
  EXPECT_EQ(changed, 2);
}

TEST_F(TextFieldTest, RefusingToBeginOrEndKeepsTheFocusWhereItWas) {
  delegate->allowBegin = false;
  EXPECT_TRUE(field->tap()) << "the tap itself lands";
  EXPECT_FALSE(field->isEditing());
  std::string error;
  EXPECT_FALSE(field->insertText("a", &error));
  EXPECT_NE(error.find("not being edited"), std::string::npos);

  delegate->allowBegin = true;
  field->tap();
  delegate->allowEnd = false;
  // The delegate's refusal holds for an ordinary resign, which returns false and leaves the focus;
  // endEditing(true) below overrides it.
  EXPECT_FALSE(field->resignFirstResponder());
  EXPECT_TRUE(field->isFirstResponder());
  EXPECT_TRUE(root->view()->endEditing(true)) << "forced";
  EXPECT_FALSE(field->isFirstResponder());
}

TEST_F(TextFieldTest, SecureFieldReplacesItsTextOnTheFirstKeystrokeAfterEditingBeginsAgain) {
  field->setSecureTextEntry(true);
  field->tap();
  field->typeText("secret");
  field->resignFirstResponder();
  log->take();
  field->tap();
  field->typeText("x");
  EXPECT_EQ(field->text(), "x");
  bool sawWholeRange = false;
  // "secret" has 6 units, so (0,6) is the whole text: the x replaces everything instead of being
  // added at the end.
  for (const auto& c : log->take()) sawWholeRange |= c.rfind("shouldChange(0,6,\"x\")", 0) == 0;
  EXPECT_TRUE(sawWholeRange);
}

// The keyboard stays up and is announced again for the field that took it (never hidden between),
// so that a screen brings that field above it as it did the first.
TEST_F(TextFieldTest, MovingTheFocusToAnotherFieldEndsTheFirstAndAnnouncesTheKeyboardAgainWithoutHidingIt) {
  // Has no delegate and no targets, so its own start of editing leaves no trace in the log; the
  // entries come from the first field and from the keyboard.
  auto second = std::make_shared<ui::TextField>(ui::Rect{10, 150, 200, 30});
  root->view()->addSubview(second);
  field->tap();
  log->take();
  second->tap();
  EXPECT_EQ(log->take(), (Calls{"shouldEnd text=", "didEnd text=", "EditingDidEnd", "KeyboardWillShowNotification"}));
  second->tap();  // a tap on the field being edited announces nothing
  EXPECT_TRUE(log->take().empty());
  EXPECT_TRUE(second->isFirstResponder());
  EXPECT_TRUE(ui::Keyboard::isVisible());
}

TEST_F(TextFieldTest, ReturnEndsEditingOnlyWhenSomethingListensToEndOnExit) {
  field->tap();
  // The delegate answers true to shouldReturn, and that alone does not end the editing; a target
  // for EditingDidEndOnExit is needed.
  field->pressReturn();
  EXPECT_TRUE(field->isEditing());
  field->addTarget([this](ui::Control&) { log->add("EndOnExit"); }, ui::ControlEvent::EditingDidEndOnExit);
  log->take();
  field->pressReturn();
  EXPECT_FALSE(field->isEditing());
  // Entry 0 is shouldReturn, so the event comes right after it and before the calls that end the
  // editing.
  EXPECT_EQ(log->take()[1], "EndOnExit");
}

TEST_F(TextFieldTest, ADisabledFieldOrOneLeavingTheWindowTakesNoTyping) {
  field->setEnabled(false);
  std::string error;
  // A disabled field fails the tap itself and gives an error, unlike a refusal by the delegate,
  // where the tap succeeds and editing just does not begin.
  EXPECT_FALSE(field->tap(&error));
  EXPECT_NE(error.find("disabled"), std::string::npos);
  field->setEnabled(true);
  field->tap();
  field->removeFromSuperview();
  EXPECT_FALSE(field->isFirstResponder());
  EXPECT_FALSE(ui::Keyboard::isVisible());
}

TEST_F(TextFieldTest, SettingTheTextInCodeCallsNothing) {
  field->setText("preset");
  EXPECT_TRUE(log->take().empty());
  // The caret goes behind the last of the 6 characters, with nothing selected.
  EXPECT_EQ(field->selectedRange(), (ui::Range{6, 0}));
}

// A text far longer than the field, being edited: the text scrolls so that the caret shows inside
// the field, at the end while the caret is there and at the left of the text's area when the caret
// stands three characters in, with a border (whose text area is inset by 7 points) and without.
TEST_F(TextFieldTest, TheCaretShowsInsideTheFieldWhereverItStandsInALongText) {
  struct Case {
    const char* what;
    ui::TextBorderStyle border;
    std::size_t caretAt;  // UTF-16 units into the text (the field keeps one past the end at its end)
    double from, to;      // where the caret's pixels lie across the field, in its points
  };
  const std::string kLong = "阿露娜远航电信一区星港码头极品装备寒霜战刃附魔完成全服仅此一把";  // 31 characters
  // The field is 200 points wide and the caret 2. With the 7-point inset the text area runs from 7
  // to 193, so the caret lies at 191 to 193 at the end and at 7 to 9 at the left; without a border
  // these become 198 to 200 and 0 to 2.
  const Case cases[] = {
      {"rounded, at the end", ui::TextBorderStyle::RoundedRect, 100, 191, 193},
      {"rounded, three characters in", ui::TextBorderStyle::RoundedRect, 3, 7, 9},
      {"borderless, at the end", ui::TextBorderStyle::None, 100, 198, 200},
      {"borderless, three characters in", ui::TextBorderStyle::None, 3, 0, 2},
  };
  // The caret drawn in a colour nothing else on the screen has.
  field->setTintColor(ui::Color::rgb255(255, 0, 255));
  // Takes the channels from an ARGB value and accepts a range around magenta, so that slightly
  // blended edge pixels still count.
  auto isCaret = [](std::uint32_t argb) {
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return r > 200 && b > 200 && g < 60;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    field->setBorderStyle(c.border);
    ASSERT_TRUE(field->becomeFirstResponder());
    field->setText(kLong);
    field->setSelectedRange({c.caretAt, 0});
    // Painted at scale 1, so a pixel column can be compared directly with a position in points.
    const ui::Picture screen = ui::painting::paintScreen(1);
    const ui::Rect place = field->convertRect(field->bounds(), nullptr);
    // The starting values lie outside the search, so without a caret most stays at -1 and the
    // assertion after the loops stops the case.
    int least = screen.width();
    int most = -1;
    for (int y = 0; y < screen.height(); ++y) {
      for (int x = 0; x < screen.width(); ++x) {
        if (!isCaret(screen.pixel(x, y))) continue;
        least = std::min(least, x);
        // One past the pixel, making most the caret's right edge: a caret in columns 208 and 209
        // gives 210, which is 200 points into a field that starts at 10.
        most = std::max(most, x + 1);
      }
    }
    ASSERT_GE(most, 0) << "no caret on the screen";
    EXPECT_GE(least, place.minX() + c.from - 0.5);
    EXPECT_LE(most, place.minX() + c.to + 0.5) << "the caret reaches " << most - place.minX() << " points into the field";
    // Ends the editing so that the next case gains the focus anew with its own border style.
    field->resignFirstResponder();
  }
}

}  // namespace
