// What lies over what on the screen is one order: the windows by level, the keyboard, the notices,
// the alerts, then a window laid over everything (a lock) with its own keyboard and alerts; `show`
// lists in it and a finger meets it from the top. No window lies above the lock's level.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/drive/Driver.h"
#include "platform/drive/Renderer.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Stacking.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toast.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace {

// A screen with a field and a button, named after whose it is.
class FieldScreen : public ui::ViewController, public ui::AlertViewDelegate {
 public:
  explicit FieldScreen(std::string whose) : whose_(std::move(whose)) {}
  std::shared_ptr<ui::TextField> field = std::make_shared<ui::TextField>(ui::Rect{20, 100, 280, 40});
  std::shared_ptr<ui::Button> button = std::make_shared<ui::Button>(ui::Rect{20, 460, 280, 60});
  void viewDidLoad() override {
    field->setName(whose_ + "Field");
    button->setName(whose_ + "Button");
    view()->addSubview(field);
    view()->addSubview(button);
  }

 private:
  std::string whose_;
};

// The screen of a lock laid over everything.
class LockScreen : public FieldScreen {
 public:
  LockScreen() : FieldScreen("lock") {}
};

std::shared_ptr<ui::Window> smallWindow(double level, const std::string& name) {
  auto window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 20});
  window->setWindowLevel(level);
  auto label = std::make_shared<ui::Label>(ui::Rect{0, 0, 320, 20});
  label->setName(name);
  label->setText(name);
  window->addSubview(label);
  window->setHidden(false);
  return window;
}

// What lies on the screen, bottom to top, each named.
std::vector<std::string> stacked(const std::vector<std::pair<const ui::Window*, std::string>>& windows) {
  std::vector<std::string> names;
  for (const auto& item : ui::Stacking::items()) {
    switch (item.kind) {
      case ui::Stacking::Item::Kind::Window: {
        std::string name = "a window";
        for (const auto& [window, called] : windows)
          if (window == item.window.get()) name = called;
        names.push_back(name);
        break;
      }
      case ui::Stacking::Item::Kind::Keyboard: names.push_back("keyboard"); break;
      case ui::Stacking::Item::Kind::Notices: names.push_back("notices"); break;
      case ui::Stacking::Item::Kind::Alert: names.push_back("alert " + item.alert->title()); break;
    }
  }
  return names;
}

// Where each of these lines comes among the lines show prints (npos: it does not).
std::size_t lineOf(const std::vector<std::string>& lines, const std::string& part) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find(part) != std::string::npos) return i;
  return std::string::npos;
}

using StackingTest = vorn::test::AppTest;

TEST_F(StackingTest, PaintingListingAndTheFingerGoByOneOrderOfWhatLiesOverWhat) {
  auto app = std::make_shared<FieldScreen>("app");
  auto window = ui::Window::makeKeyWindowWithRoot(app);
  auto status = smallWindow(ui::kWindowLevelStatusBar, "statusText");
  auto popover = smallWindow(ui::kWindowLevelAlert, "popoverText");
  runPending();
  ASSERT_TRUE(app->field->becomeFirstResponder());
  ui::Toast::showNotification({.text = "已保存"});
  ui::AlertView::make("应用的", "", nullptr, "确定")->show();
  const std::vector<std::pair<const ui::Window*, std::string>> names = {
      {window.get(), "app"}, {status.get(), "status"}, {popover.get(), "popover"}};
  EXPECT_EQ(stacked(names), (std::vector<std::string>{"app", "status", "popover", "keyboard", "notices", "alert 应用的"}));

  // A lock over everything: the field under it gives the keyboard up; its own alert lies over it.
  auto lock = std::make_shared<FieldScreen>("lock");
  auto cover = std::make_shared<ui::Window>();
  cover->setWindowLevel(ui::kWindowLevelCover);
  cover->setRootViewController(lock);
  cover->setHidden(false);
  runPending();
  auto all = names;
  all.push_back({cover.get(), "lock"});
  EXPECT_EQ(stacked(all), (std::vector<std::string>{"app", "status", "popover", "notices", "alert 应用的", "lock"}));
  ASSERT_TRUE(lock->field->becomeFirstResponder()) << "the lock's own field is edited over everything";
  ui::AlertView::make("锁的", "", lock, "取消")->show();
  EXPECT_EQ(stacked(all),
            (std::vector<std::string>{"app", "status", "popover", "notices", "alert 应用的", "lock", "keyboard", "alert 锁的"}));

  // show lists in that order: the keyboard over the lock, the lock's alert over the keyboard.
  const auto lines = ui::Renderer::renderLines();
  const std::size_t appAlert = lineOf(lines, "alert: \"应用的\"");
  const std::size_t lockField = lineOf(lines, "lockField");
  const std::size_t keyboard = lineOf(lines, "keyboard: ");
  const std::size_t lockAlert = lineOf(lines, "alert: \"锁的\"");
  ASSERT_NE(keyboard, std::string::npos) << ui::Renderer::render();
  EXPECT_LT(lineOf(lines, "statusText"), appAlert) << ui::Renderer::render();
  EXPECT_LT(appAlert, lockField) << ui::Renderer::render();
  EXPECT_LT(lockField, keyboard) << ui::Renderer::render();
  EXPECT_LT(keyboard, lockAlert) << ui::Renderer::render();
  // show --json says the same: what lies over the screen, bottom to top, each of "over" where it
  // lies among the keyboard, the notices and the alerts; the top alert is the lock's, uncovered.
  auto json = platform::parseJson(ui::Renderer::renderJson());
  ASSERT_TRUE(json);
  EXPECT_EQ((*json)["stacking"], platform::Json::parse(R"(["over", "over", "overlays", "alert", "over", "keyboard", "alert"])"))
      << json->dump();
  ASSERT_EQ((*json)["over"].size(), 3u);
  EXPECT_EQ((*json)["over"][0]["name"], "statusText");
  EXPECT_EQ((*json)["over"][1]["name"], "popoverText");
  EXPECT_EQ((*json)["over"][2]["children"][0]["name"], "lockField");
  EXPECT_EQ((*json)["alert"]["title"], "锁的");
  EXPECT_EQ((*json)["alert"]["covered"], false);

  // A finger meets the lock's alert first, over everything: it takes every touch.
  const auto over = ui::Driver::coverOf(lock->button);
  ASSERT_TRUE(over);
  EXPECT_EQ(std::dynamic_pointer_cast<ui::AlertBase>(over), ui::AlertStack::top());
  ASSERT_TRUE(ui::Driver::answerAlert("取消"));
  // The app's alert is on top of the alerts now, under the lock: covered.
  json = platform::parseJson(ui::Renderer::renderJson());
  ASSERT_TRUE(json);
  EXPECT_EQ((*json)["alert"]["title"], "应用的");
  EXPECT_EQ((*json)["alert"]["covered"], true);
  EXPECT_EQ((*json)["stacking"], platform::Json::parse(R"(["over", "over", "overlays", "alert", "over", "keyboard"])"));
  // Then the keyboard, over the lock's button.
  lock->button->setFrame(ui::Keyboard::frame());
  const auto keyboardOver = ui::Driver::coverOf(lock->button);
  ASSERT_TRUE(keyboardOver);
  EXPECT_EQ(keyboardOver->name(), "the keyboard");
}

TEST_F(StackingTest, NoWindowLiesAboveTheLocksLevel) {
  auto window = std::make_shared<ui::Window>();
  window->setWindowLevel(ui::kWindowLevelCover + 1000);
  EXPECT_LT(window->windowLevel(), ui::kWindowLevelCover) << "held just under the lock's level";
  EXPECT_GT(window->windowLevel(), ui::kWindowLevelAlert);
  const auto errors = platform::takeLoggedErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors.front(), "a window asked for level 3001, above the cover's (2001): nothing may lie over a lock laid "
                            "over everything");
  window->setWindowLevel(ui::kWindowLevelCover);
  EXPECT_EQ(window->windowLevel(), ui::kWindowLevelCover);
  EXPECT_TRUE(platform::takeLoggedErrors().empty());

  // Nor at it: a window set to the lock's level and shown after the lock lies under the lock, which
  // covers it, as one held under that level does; show lists them under the lock.
  auto app = ui::Window::makeKeyWindowWithRoot(std::make_shared<FieldScreen>("app"));
  auto lockScreen = std::make_shared<FieldScreen>("lock");
  auto lock = std::make_shared<ui::Window>();
  lock->setWindowLevel(ui::kWindowLevelCover);
  lock->setRootViewController(lockScreen);
  lock->setHidden(false);
  auto atTheLevel = smallWindow(ui::kWindowLevelCover, "atTheLevelText");
  auto held = smallWindow(ui::kWindowLevelCover + 1000, "heldText");
  EXPECT_EQ(platform::takeLoggedErrors().size(), 1u) << "the one asked above the lock's level";
  runPending();
  const std::vector<std::pair<const ui::Window*, std::string>> names = {
      {lock.get(), "lock"}, {atTheLevel.get(), "at the level"}, {held.get(), "held"}};
  EXPECT_EQ(stacked(names), (std::vector<std::string>{"a window", "notices", "held", "at the level", "lock"}));
  EXPECT_EQ(ui::Stacking::coverOver(*atTheLevel).get(), lock.get());
  EXPECT_EQ(ui::Stacking::coverOver(*held).get(), lock.get());
  EXPECT_EQ(ui::Stacking::coverOver(*lock).get(), nullptr);
  const auto lines = ui::Renderer::renderLines();
  EXPECT_LT(lineOf(lines, "heldText"), lineOf(lines, "lockField")) << ui::Renderer::render();
  EXPECT_LT(lineOf(lines, "atTheLevelText"), lineOf(lines, "lockField")) << ui::Renderer::render();

  // A second window laid over the whole screen at that level is a fault of the program: the lock,
  // there first, stays over it.
  auto second = std::make_shared<ui::Window>();
  second->setWindowLevel(ui::kWindowLevelCover);
  second->setHidden(false);
  const auto errors2 = platform::takeLoggedErrors();
  ASSERT_EQ(errors2.size(), 1u);
  EXPECT_EQ(errors2.front(), "a second window laid over the whole screen at the cover's level (2001): the one there "
                                   "first stays over it");
  EXPECT_EQ(stacked(names).back(), "lock");
  EXPECT_EQ(ui::Stacking::coverOver(*second).get(), lock.get());
}

// A window laid over the whole screen that asked to lie above the lock, shown before the lock, lies
// under it all the same: the lock is seen, listed and touched, the other covered.
TEST_F(StackingTest, AWindowAskedAboveTheLockLiesUnderItWhicheverCameFirst) {
  auto app = ui::Window::makeKeyWindowWithRoot(std::make_shared<FieldScreen>("app"));
  auto asked = std::make_shared<FieldScreen>("asked");
  auto above = std::make_shared<ui::Window>();
  above->setWindowLevel(ui::kWindowLevelCover + 1);
  above->setRootViewController(asked);
  above->setHidden(false);
  auto lockScreen = std::make_shared<LockScreen>();
  auto lock = std::make_shared<ui::Window>();
  lock->setWindowLevel(ui::kWindowLevelCover);
  lock->setRootViewController(lockScreen);
  lock->setHidden(false);
  runPending();
  EXPECT_EQ(platform::takeLoggedErrors().size(), 1u) << "the level asked above the lock's, and no second cover";

  EXPECT_EQ(stacked({{above.get(), "asked above"}, {lock.get(), "lock"}}).back(), "lock");
  EXPECT_EQ(ui::Stacking::coverOver(*above).get(), lock.get());
  const auto lines = ui::Renderer::renderLines();
  EXPECT_LT(lineOf(lines, "askedField"), lineOf(lines, "lockField")) << ui::Renderer::render();
  EXPECT_TRUE(ui::Driver::tap("lockButton"));
  const auto covered = ui::Driver::tap("askedButton");
  EXPECT_FALSE(covered);
  EXPECT_EQ(covered.error, "askedButton lies under the window of LockScreen, which takes every touch");
}

// The app's screens lie in its window, whatever window is key: while a popover's window, which holds
// no screen, is key under the lock, an alert raised with no screen of its own goes with the app's
// screen and lies under the lock with it, and no finger reaches that screen.
TEST_F(StackingTest, WhileAWindowWithoutAScreenIsKeyTheAppsScreenIsTheOneUnderTheLock) {
  auto app = std::make_shared<FieldScreen>("app");
  auto window = ui::Window::makeKeyWindowWithRoot(app);
  auto lockScreen = std::make_shared<LockScreen>();
  auto lock = std::make_shared<ui::Window>();
  lock->setWindowLevel(ui::kWindowLevelCover);
  lock->setRootViewController(lockScreen);
  lock->setHidden(false);
  auto popover = std::make_shared<ui::Window>();
  popover->setWindowLevel(ui::kWindowLevelAlert);
  popover->setHidden(false);
  window->addSubview(popover);
  popover->makeKeyWindow();
  runPending();

  const auto reached = ui::Driver::reach({ui::Driver::Touch::On::Screen});
  EXPECT_FALSE(reached);
  EXPECT_EQ(reached.error, "FieldScreen lies under the window of LockScreen, which takes every touch");
  EXPECT_TRUE(ui::Driver::reach({ui::Driver::Touch::On::Key, "lockButton"})) << "the lock's own view is reached";

  auto alert = ui::AlertView::make("无主", "", nullptr, "确定");
  alert->show();
  runPending();
  EXPECT_EQ(alert->raiser().screen.lock().get(), app.get());
  EXPECT_EQ(alert->level(), ui::kWindowLevelAlert);
  EXPECT_EQ(ui::Stacking::coverOver(*alert).get(), lock.get());
  EXPECT_EQ(ui::AlertStack::inFront().get(), nullptr);
  EXPECT_TRUE(ui::Driver::reach({ui::Driver::Touch::On::Key, "lockButton"})) << "the alert under the lock blocks nothing";
}

}  // namespace
