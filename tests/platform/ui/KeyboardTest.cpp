// Who holds the keyboard as screens come and go: only a field in a window takes it (a field on a
// navigation bar counts where the bar in the window shows it), and the field being edited gives it
// up when it leaves the window, whether its view is removed or the bar stops showing it, so that
// the keyboard never types into a field nobody sees.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/core/NotificationCenter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace {

// A screen with a search field as its title view, or as the custom view of its right bar item;
// `onWillAppear` runs as it is about to appear.
class FieldScreen : public ui::ViewController {
 public:
  explicit FieldScreen(bool onItem = false) : onItem_(onItem) {}
  std::shared_ptr<ui::TextField> field = std::make_shared<ui::TextField>(ui::Rect{0, 5, 200, 30});
  std::function<void(FieldScreen&)> onWillAppear;

  void viewDidLoad() override {
    if (onItem_) {
      navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(field));
    } else {
      navigationItem()->setTitleView(field);
    }
  }
  void viewWillAppear(bool) override {
    if (onWillAppear) onWillAppear(*this);
  }

 private:
  bool onItem_;
};

class KeyboardTest : public vorn::test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    fresh();
  }
  void TearDown() override {
    window->setHidden(true);
    AppTest::TearDown();
  }
  // A new window whose stack holds `root` alone, the keyboard down: where each case starts.
  void fresh() {
    if (auto responder = ui::Keyboard::firstResponder()) responder->forceResignFirstResponder();
    if (window) window->setHidden(true);
    root = std::make_shared<FieldScreen>();
    nav = ui::NavigationController::withRoot(root);
    window = ui::Window::makeKeyWindowWithRoot(nav);
    runPending();
  }

  std::shared_ptr<FieldScreen> root;
  std::shared_ptr<ui::NavigationController> nav;
  std::shared_ptr<ui::Window> window;
};

TEST_F(KeyboardTest, AViewOutsideTheWindowTakesNoKeyboard) {
  struct Case {
    const char* name;
    // Makes the view that is asked to take the keyboard.
    std::function<std::shared_ptr<ui::View>()> make;
  };
  const Case cases[] = {
      {"a field never added", [] { return std::make_shared<ui::TextField>(ui::Rect{0, 0, 100, 30}); }},
      {"a text view never added", [] { return std::make_shared<ui::TextView>(ui::Rect{0, 0, 100, 60}); }},
      {"a field removed from the screen",
       [this] {
         auto field = std::make_shared<ui::TextField>(ui::Rect{0, 100, 100, 30});
         root->view()->addSubview(field);
         field->removeFromSuperview();
         return std::shared_ptr<ui::View>(field);
       }},
      {"a field in a view not yet added",
       [] {
         auto holder = std::make_shared<ui::View>(ui::Rect{0, 0, 200, 200});
         auto field = std::make_shared<ui::TextField>(ui::Rect{0, 100, 100, 30});
         holder->addSubview(field);
         return std::shared_ptr<ui::View>(field);
       }},
      {"the title field of a screen pushed over",
       [this] {
         nav->pushViewController(std::make_shared<FieldScreen>(), false);
         runPending();
         return std::shared_ptr<ui::View>(root->field);
       }},
      {"the bar item's field of a screen pushed over",
       [this] {
         auto lower = std::make_shared<FieldScreen>(true);
         nav->pushViewController(lower, false);
         nav->pushViewController(std::make_shared<FieldScreen>(), false);
         runPending();
         return std::shared_ptr<ui::View>(lower->field);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    auto view = c.make();
    EXPECT_FALSE(view->becomeFirstResponder());
    EXPECT_FALSE(view->isFirstResponder());
    EXPECT_FALSE(ui::Keyboard::isVisible());
  }
}

// A field asked to take the keyboard before it is in a window (its screen loading, its row not
// yet in the table) takes it as it comes into one, unless it was told to resign or another took it.
TEST_F(KeyboardTest, AFieldAskedBeforeItIsInAWindowTakesTheKeyboardAsItComes) {
  struct Case {
    const char* name;
    std::function<void(const std::shared_ptr<ui::TextField>& asked, const std::shared_ptr<ui::TextField>& other)> meanwhile;
    bool takes;
  };
  const Case cases[] = {
      {"nothing else", [](auto&, auto&) {}, true},
      {"then told to resign", [](auto& asked, auto&) { asked->resignFirstResponder(); }, false},
      {"then another field took it", [](auto&, auto& other) { other->becomeFirstResponder(); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    auto other = std::make_shared<ui::TextField>(ui::Rect{0, 200, 100, 30});
    root->view()->addSubview(other);
    auto holder = std::make_shared<ui::View>(ui::Rect{0, 0, 200, 200});
    auto asked = std::make_shared<ui::TextField>(ui::Rect{0, 100, 100, 30});
    holder->addSubview(asked);
    EXPECT_FALSE(asked->becomeFirstResponder());
    c.meanwhile(asked, other);
    root->view()->addSubview(holder);
    EXPECT_EQ(asked->isFirstResponder(), c.takes);
  }
  // A screen's field asked as the screen loads has the keyboard once the screen shows.
  fresh();
  auto top = std::make_shared<ui::ViewController>();
  auto field = std::make_shared<ui::TextField>(ui::Rect{0, 100, 100, 30});
  top->view()->addSubview(field);
  EXPECT_FALSE(field->becomeFirstResponder());
  nav->pushViewController(top, false);
  EXPECT_TRUE(field->isFirstResponder());
  EXPECT_TRUE(ui::Keyboard::isVisible());
}

TEST_F(KeyboardTest, AFieldTheTopScreensBarShowsTakesTheKeyboard) {
  for (const bool onItem : {false, true}) {
    SCOPED_TRACE(onItem ? "on a bar item" : "as the title view");
    auto top = std::make_shared<FieldScreen>(onItem);
    nav->pushViewController(top, false);
    runPending();
    EXPECT_TRUE(top->field->becomeFirstResponder());
    EXPECT_TRUE(ui::Keyboard::isVisible());
    top->field->resignFirstResponder();
    nav->popViewControllerAnimated(false);
    runPending();
  }
}

TEST_F(KeyboardTest, TheFieldBeingEditedOnTheBarGivesUpTheKeyboardWhenItsScreenStopsShowing) {
  struct Case {
    const char* name;
    std::function<void()> leave;
  };
  const Case cases[] = {
      {"a screen pushed over it", [this] { nav->pushViewController(std::make_shared<ui::ViewController>(), false); }},
      {"a screen pushed over it, animated",
       [this] { nav->pushViewController(std::make_shared<ui::ViewController>(), true); }},
      {"a screen presented over it",
       [this] { nav->presentViewController(std::make_shared<ui::ViewController>(), false); }},
      {"the bar given another title view",
       [this] { root->navigationItem()->setTitleView(std::make_shared<ui::View>(ui::Rect{0, 0, 50, 30})); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    int ended = 0;
    root->field->addTarget([&](ui::Control&) { ++ended; }, ui::ControlEvent::EditingDidEnd);
    ASSERT_TRUE(root->field->becomeFirstResponder());
    c.leave();
    clock().advance(1);
    runPending();
    EXPECT_FALSE(root->field->isFirstResponder());
    EXPECT_FALSE(root->field->isEditing());
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(ui::Keyboard::isVisible());
  }
}

TEST_F(KeyboardTest, TheFieldOfAPoppedScreenGivesUpTheKeyboard) {
  auto top = std::make_shared<FieldScreen>();
  nav->pushViewController(top, false);
  runPending();
  ASSERT_TRUE(top->field->becomeFirstResponder());
  nav->popViewControllerAnimated(false);
  runPending();
  EXPECT_FALSE(top->field->isFirstResponder());
  EXPECT_FALSE(ui::Keyboard::isVisible());
}

TEST_F(KeyboardTest, AScreenComingOverTakesTheKeyboardAsItAppears) {
  struct Case {
    const char* name;
    std::function<void(const std::shared_ptr<FieldScreen>&)> show;
  };
  const Case cases[] = {
      {"pushed", [this](const std::shared_ptr<FieldScreen>& s) { nav->pushViewController(s, false); }},
      {"presented in a stack of its own",
       [this](const std::shared_ptr<FieldScreen>& s) {
         nav->presentViewController(ui::NavigationController::withRoot(s), false);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    ASSERT_TRUE(root->field->becomeFirstResponder());
    auto coming = std::make_shared<FieldScreen>();
    coming->onWillAppear = [](FieldScreen& s) { s.field->becomeFirstResponder(); };
    c.show(coming);
    runPending();
    EXPECT_FALSE(root->field->isFirstResponder());
    EXPECT_TRUE(coming->field->isFirstResponder());
    EXPECT_TRUE(ui::Keyboard::isVisible());
  }
}

// A field shown and never edited: its delegate ends the editing as it begins.
class EndsAsItBegins : public ui::TextFieldDelegate {
 public:
  void textFieldDidBeginEditing(ui::TextField& field) override { field.resignFirstResponder(); }
};

// The keyboard shows only while a field or text view is being edited: however the editing ends,
// or the view being edited goes, the keyboard goes down with it and stays down until another view
// begins editing.
TEST_F(KeyboardTest, TheKeyboardShowsOnlyWhileAFieldOrTextViewIsBeingEdited) {
  auto endsAsItBegins = std::make_shared<EndsAsItBegins>();
  struct Case {
    const char* name;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"a field that ends its editing as it begins",
       [&] {
         auto shown = std::make_shared<ui::TextField>(ui::Rect{0, 100, 100, 30});
         shown->setDelegate(endsAsItBegins);
         root->view()->addSubview(shown);
         shown->becomeFirstResponder();
       }},
      {"the same, tapped while another field is being edited",
       [&] {
         auto other = std::make_shared<ui::TextField>(ui::Rect{0, 150, 100, 30});
         auto shown = std::make_shared<ui::TextField>(ui::Rect{0, 100, 100, 30});
         shown->setDelegate(endsAsItBegins);
         root->view()->addSubview(other);
         root->view()->addSubview(shown);
         ASSERT_TRUE(other->becomeFirstResponder());
         shown->becomeFirstResponder();
         EXPECT_FALSE(other->isEditing());
       }},
      {"a text view whose editing ends as it is announced",
       [&] {
         auto text = std::make_shared<ui::TextView>(ui::Rect{0, 100, 100, 60});
         root->view()->addSubview(text);
         int observer = 0;
         platform::NotificationCenter::defaultCenter().addObserver(
             &observer, ui::kTextViewTextDidBeginEditingNotification,
             [text](const platform::Notification&) { text->resignFirstResponder(); });
         text->becomeFirstResponder();
         platform::NotificationCenter::defaultCenter().removeObserver(&observer);
       }},
      {"a text view being edited, removed from its screen",
       [&] {
         auto text = std::make_shared<ui::TextView>(ui::Rect{0, 100, 100, 60});
         root->view()->addSubview(text);
         ASSERT_TRUE(text->becomeFirstResponder());
         text->removeFromSuperview();
       }},
      {"the window of the field being edited hidden and let go",
       [&] {
         auto screen = std::make_shared<ui::ViewController>();
         auto field = std::make_shared<ui::TextField>(ui::Rect{0, 100, 100, 30});
         screen->view()->addSubview(field);
         auto other = ui::Window::makeKeyWindowWithRoot(screen);
         ASSERT_TRUE(field->becomeFirstResponder());
         other->setHidden(true);
         other.reset();
         screen.reset();
         field.reset();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    c.act();
    clock().advance(1);
    runPending();
    ui::Window::layoutAndDisplayAll();
    EXPECT_FALSE(ui::Keyboard::firstResponder());
    EXPECT_FALSE(ui::Keyboard::isVisible());
  }
}

}  // namespace

namespace {

// A window laid over the app's over the whole screen, above the alerts, as a lock lies.
std::shared_ptr<ui::Window> coverWindow() {
  auto cover = std::make_shared<ui::Window>();
  cover->setWindowLevel(ui::kWindowLevelAlert + 1);
  cover->setRootViewController(std::make_shared<ui::ViewController>());
  cover->setHidden(false);
  return cover;
}

TEST_F(KeyboardTest, AWindowEndsTheEditingOfTheFieldsItsBarShows) {
  for (bool onItem : {false, true}) {
    SCOPED_TRACE(onItem ? "a bar item's field" : "the title view's field");
    root = std::make_shared<FieldScreen>(onItem);
    nav = ui::NavigationController::withRoot(root);
    window->setRootViewController(nav);
    runPending();
    ASSERT_TRUE(root->field->becomeFirstResponder());
    ASSERT_TRUE(ui::Keyboard::isVisible());
    EXPECT_TRUE(window->endEditing(true));
    EXPECT_FALSE(root->field->isFirstResponder());
    EXPECT_FALSE(ui::Keyboard::isVisible());
  }
}

// Under a window that covers the screen no field is edited: the one being edited gives up the
// keyboard as the cover comes, and one asked meanwhile takes it as the cover goes.
TEST_F(KeyboardTest, NoFieldUnderACoverIsEdited) {
  ASSERT_TRUE(root->field->becomeFirstResponder());
  auto cover = coverWindow();
  EXPECT_FALSE(root->field->isFirstResponder());
  EXPECT_FALSE(ui::Keyboard::isVisible());
  EXPECT_FALSE(root->field->becomeFirstResponder()) << "asked under the cover, it waits";
  EXPECT_FALSE(ui::Keyboard::isVisible());
  cover->setHidden(true);
  EXPECT_TRUE(root->field->isFirstResponder()) << "the cover gone, the field asked takes the keyboard";
  EXPECT_TRUE(ui::Keyboard::isVisible());
}

}  // namespace
