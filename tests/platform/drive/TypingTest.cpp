// A finger's typing as the Driver does it: the tap, the screen's answer (the caller's pace) before
// the first key, then each key with a turn of the run loop after it; and nothing typed where a
// user could not type: a field that does not begin editing, one the screen's answer takes the
// keyboard from, one hidden under the keyboard or cut off by what holds it, a text view whose
// line being typed lies under the keyboard, keys after one that brings up an alert. Clearing and
// the return key ready the field the same way.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/drive/Driver.h"
#include "platform/ui/AlertStack.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace {

// A form on a 568-point screen (the keyboard's top at 352) whose fields tell what each key met. It
// answers the keyboard as some screens do: a moment after it rises (a delay it posts), the field
// `droppedField` goes, and `handingField` hands the editing on to `nameField`.
class FormScreen : public ui::ViewController, public ui::TextFieldDelegate {
 public:
  std::vector<std::string>* events = nullptr;

  std::shared_ptr<ui::TextField> field(const std::string& name, const ui::Rect& frame) {
    auto made = std::make_shared<ui::TextField>(frame);
    made->setName(name);
    made->setDelegate(shared(this));
    view()->addSubview(made);
    return made;
  }
  void viewDidLoad() override {
    field("nameField", {15, 100, 290, 40});
    field("underField", {15, 490, 290, 40});
    field("refusingField", {15, 150, 290, 40});
    dropped = field("droppedField", {15, 200, 290, 40});
    handing = field("handingField", {15, 50, 290, 40});
    auto clip = std::make_shared<ui::View>(ui::Rect{15, 250, 290, 20});
    clip->setClipsToBounds(true);
    view()->addSubview(clip);
    auto cut = std::make_shared<ui::TextField>(ui::Rect{0, 0, 290, 40});
    cut->setName("cutField");
    clip->addSubview(cut);
    auto notes = std::make_shared<ui::TextView>(ui::Rect{15, 280, 290, 200});
    notes->setName("notesView");
    view()->addSubview(notes);
    platform::NotificationCenter::defaultCenter().addObserver(this, ui::kKeyboardWillShowNotification,
                                                               [this](const platform::Notification&) {
                                                                 std::weak_ptr<ui::TextField> weak = dropped;
                                                                 std::weak_ptr<ui::TextField> weakHanding = handing;
                                                                 std::weak_ptr<ui::View> weakView = view();
                                                                 platform::RunLoop::main().post_delayed(0.25, [=] {
                                                                   if (auto f = weak.lock(); f && f->isEditing())
                                                                     f->removeFromSuperview();
                                                                   auto h = weakHanding.lock();
                                                                   auto v = weakView.lock();
                                                                   if (h && v && h->isEditing())
                                                                     v->find<ui::TextField>("nameField")->becomeFirstResponder();
                                                                 });
                                                               });
  }
  ~FormScreen() override { platform::NotificationCenter::defaultCenter().removeObserver(this); }

  bool textFieldShouldBeginEditing(ui::TextField& f) override { return f.name() != "refusingField"; }
  bool shouldChangeCharactersInRange(ui::TextField& f, ui::Range, const std::string& text) override {
    if (events) events->push_back(text + (ui::Keyboard::isVisible() ? " (keyboard up)" : ""));
    if (text == "!") ui::AlertView::make("格式错误", "请只输入字母", nullptr, "确定")->show();
    return true;
  }

  std::shared_ptr<ui::TextField> dropped;
  std::shared_ptr<ui::TextField> handing;
};

class TypingTest : public vorn::test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    screen = std::make_shared<FormScreen>();
    screen->events = &events;
    window = ui::Window::makeKeyWindowWithRoot(screen);
    runPending();
  }
  void TearDown() override {
    for (const auto& alert : ui::AlertStack::shown()) alert->dismissWithClickedButtonIndex(0, false);
    AppTest::TearDown();
  }

 public:  // A finger's pace that says when the app had its turns; the answer to the tap lets half a
  // second pass, as vorn lets the screen's delays run out.
  ui::Driver::Pace pace() {
    return {[this] {
              events.push_back("answered");
              clock().advance(0.5);
              runPending();
              return true;
            },
            [this] {
              events.push_back("turn");
              runPending();
              return true;
            }};
  }
  std::shared_ptr<ui::TextField> field(const std::string& name) { return screen->view()->find<ui::TextField>(name); }

  std::vector<std::string> events;
  std::string target;  // what a case types into
  std::shared_ptr<FormScreen> screen;
  std::shared_ptr<ui::Window> window;
};

TEST_F(TypingTest, TheScreenAnswersTheTapBeforeTheFirstKeyAndTheRunLoopTurnsAfterEachKey) {
  const auto typed = ui::Driver::type("nameField", "九霄", pace());
  ASSERT_TRUE(typed) << typed.error;
  EXPECT_EQ(events, (std::vector<std::string>{"answered", "九 (keyboard up)", "turn", "霄 (keyboard up)", "turn"}));
  EXPECT_EQ(field("nameField")->text(), "九霄");
  // Being edited already: no tap, so nothing to answer.
  events.clear();
  ASSERT_TRUE(ui::Driver::type("nameField", "云", pace()));
  EXPECT_EQ(events, (std::vector<std::string>{"云 (keyboard up)", "turn"}));
  // The return key and clearing a field being edited take no tap either; clearing is a key.
  events.clear();
  ASSERT_TRUE(ui::Driver::clear("nameField", pace()));
  EXPECT_EQ(field("nameField")->text(), "");
  EXPECT_EQ(events, (std::vector<std::string>{" (keyboard up)", "turn"}));
}

TEST_F(TypingTest, NothingIsTypedWhereAUserCouldNotTypeAndTheFailureSaysWhy) {
  using Call = std::function<ui::Driver::Result(TypingTest&)>;
  const Call type = [](TypingTest& t) { return ui::Driver::type(t.target, "abc", t.pace()); };
  const Call clear = [](TypingTest& t) { return ui::Driver::clear(t.target, t.pace()); };
  const Call pressReturn = [](TypingTest& t) { return ui::Driver::pressReturn(t.target, t.pace()); };
  struct Case {
    const char* what;
    const char* target;
    Call call;
    std::string error;
  };
  const Case cases[] = {
      {"a field whose delegate refuses the editing", "refusingField", type, "refusingField does not begin editing at a tap"},
      {"a field the screen's answer to the keyboard takes away", "droppedField", type,
       "droppedField began editing at the tap, but gave it up while the screen answered: the keyboard went down"},
      {"a field the screen's answer takes the editing from", "handingField", type,
       "handingField began editing at the tap, but gave it up while the screen answered: the keyboard stayed up for "
       "nameField of FormScreen"},
      {"a field under the keyboard", "underField", type,
       "underField is being edited, but lies at y 490–530 (x 15–305), under the keyboard at y 352–568 (x 0–320): a user "
       "would type blind"},
      {"a field of which the view holding it shows half", "cutField", type,
       "cutField is being edited, but lies at y 250–290 (x 15–305), of which what holds it shows only y 250–270 (x "
       "15–305): a user would type blind"},
      {"a text view whose line being typed lies under the keyboard", "notesView", type,
       "notesView is being edited, but has the line being typed at y 446.4–460.8 (x 15–305), under the keyboard at y "
       "352–568 (x 0–320): a user would type blind"},
      {"clearing a field under the keyboard", "underField", clear, "under the keyboard"},
      {"the return key of a field under the keyboard", "underField", pressReturn, "under the keyboard"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (auto editing = ui::Keyboard::firstResponder()) editing->resignFirstResponder();
    runPending();
    target = c.target;
    auto entry = screen->view()->find(c.target);
    ASSERT_TRUE(entry);
    if (auto f = std::dynamic_pointer_cast<ui::TextField>(entry)) f->setText("xy");
    if (auto v = std::dynamic_pointer_cast<ui::TextView>(entry))
      v->setText("第一行\n第二行\n第三行\n第四行\n第五行\n第六行\n第七行\n第八行\n第九行\n第十行\n十一\n十二");
    events.clear();
    const auto result = c.call(*this);
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
    for (const auto& e : events) EXPECT_TRUE(e == "answered") << "a key reached " << c.target << ": " << e;
  }
}

TEST_F(TypingTest, NoKeyFollowsOneThatBringsUpAnAlert) {
  const auto typed = ui::Driver::type("nameField", "a!bc", pace());
  EXPECT_FALSE(typed);
  EXPECT_EQ(typed.error, "an alert came up: alert: \"格式错误\" \"请只输入字母\" [确定] after 2 of the 4 keys were typed");
  EXPECT_EQ(field("nameField")->text(), "a!");
}

// A finger types only what the keyboard the field asks for has: a text with any other character is
// not typed at all, nor the field tapped, and the failure names the key and the keyboard.
TEST_F(TypingTest, OnlyKeysTheKeyboardHasAreTypedAndATextWithAnyOtherIsNotTypedAtAll) {
  struct Case {
    ui::KeyboardType keyboard;
    const char* text;
    std::string error;  // empty: typed
  };
  const std::string pad = "nameField is typed on the ";
  const Case cases[] = {
      {ui::KeyboardType::NumberPad, "0123456789", ""},
      {ui::KeyboardType::NumberPad, "pw123",
       pad + "number pad, which has no key \"p\" (it has the digits 0 to 9): nothing was typed"},
      {ui::KeyboardType::NumberPad, "12.5", pad + "number pad, which has no key \".\""},
      {ui::KeyboardType::PhonePad, "+86*#139", ""},
      {ui::KeyboardType::PhonePad, "139abc", pad + "phone pad, which has no key \"a\" (it has the digits 0 to 9, + * and #)"},
      {ui::KeyboardType::DecimalPad, "12.50", ""},
      {ui::KeyboardType::DecimalPad, "12,5", pad + "decimal pad, which has no key \",\""},
      {ui::KeyboardType::Default, "九霄Az9@# \xF0\x9F\x98\x80", ""},
      {ui::KeyboardType::Default, "a\tb", pad + "letters keyboard, which has no key \"\\t\""},
      {ui::KeyboardType::Default, "a\nb", pad + "letters keyboard, which has no key \"\\n\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    if (auto editing = ui::Keyboard::firstResponder()) editing->resignFirstResponder();
    runPending();
    auto field = this->field("nameField");
    field->setText("");
    field->setKeyboardType(c.keyboard);
    events.clear();
    const auto typed = ui::Driver::type("nameField", c.text, pace());
    if (c.error.empty()) {
      ASSERT_TRUE(typed) << typed.error;
      EXPECT_EQ(field->text(), c.text);
      continue;
    }
    EXPECT_FALSE(typed);
    EXPECT_EQ(typed.error.rfind(c.error, 0), 0u) << typed.error;
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(field->isEditing()) << "not tapped";
    EXPECT_TRUE(events.empty()) << "nothing reached the field";
  }
}

// The number, phone and decimal pads have no return key: `return` on a field edited on one is
// refused untouched, as a key the keyboard lacks is; every keyboard of letters has it.
TEST_F(TypingTest, TheReturnKeyIsPressedOnlyOnAKeyboardThatHasOne) {
  using ui::KeyboardType;
  struct Case {
    KeyboardType keyboard;
    std::string error;  // empty: pressed
  };
  const std::string pad = "nameField is edited on the ";
  const Case cases[] = {
      {KeyboardType::NumberPad, pad + "number pad, which has no return key (it has the digits 0 to 9): nothing was pressed"},
      {KeyboardType::PhonePad, pad + "phone pad, which has no return key (it has the digits 0 to 9, + * and #)"},
      {KeyboardType::DecimalPad, pad + "decimal pad, which has no return key (it has the digits 0 to 9 and the point)"},
      {KeyboardType::Default, ""},
      {KeyboardType::ASCIICapable, ""},
      {KeyboardType::NumbersAndPunctuation, ""},
      {KeyboardType::URL, ""},
      {KeyboardType::NamePhonePad, ""},
      {KeyboardType::EmailAddress, ""},
      {KeyboardType::Twitter, ""},
      {KeyboardType::WebSearch, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(ui::keyboardTypeName(c.keyboard)));
    if (auto editing = ui::Keyboard::firstResponder()) editing->resignFirstResponder();
    runPending();
    auto field = this->field("nameField");
    field->setKeyboardType(c.keyboard);
    events.clear();
    const auto pressed = ui::Driver::pressReturn("nameField", pace());
    if (c.error.empty()) {
      EXPECT_TRUE(pressed) << pressed.error;
      continue;
    }
    EXPECT_FALSE(pressed);
    EXPECT_EQ(pressed.error.rfind(c.error, 0), 0u) << pressed.error;
    EXPECT_FALSE(field->isEditing()) << "not tapped";
    EXPECT_TRUE(events.empty()) << "nothing reached the field";
    // Nor the return key of the field being edited on it.
    ASSERT_TRUE(ui::Driver::type("nameField", "1", pace()));
    const auto editing = ui::Driver::pressReturn({}, pace());
    EXPECT_FALSE(editing);
    EXPECT_EQ(editing.error.rfind("nameField of FormScreen is edited on the ", 0), 0u) << editing.error;
    EXPECT_TRUE(field->isEditing());
  }
}

TEST_F(TypingTest, TheReturnKeyGivesATextViewANewLine) {
  ASSERT_TRUE(ui::Driver::type("notesView", "第一行", pace()));
  ASSERT_TRUE(ui::Driver::pressReturn("notesView", pace()));
  ASSERT_TRUE(ui::Driver::type("notesView", "第二行", pace()));
  ASSERT_TRUE(ui::Driver::pressReturn({}, pace())) << "the return key of the view being edited";
  EXPECT_EQ(screen->view()->find<ui::TextView>("notesView")->text(), "第一行\n第二行\n");
  // Typed, a new line is the return key's too.
  ASSERT_TRUE(ui::Driver::type("notesView", "三\n四", pace()));
  EXPECT_EQ(screen->view()->find<ui::TextView>("notesView")->text(), "第一行\n第二行\n三\n四");
}

}  // namespace
