// A view laid straight onto the app's window (the first-run guide, a picture browser) lies where
// the window's order puts it: over the screen shown as it was laid, under a screen presented after
// it. `show`, its JSON, the names on the picture and the finger go by that one order; and what
// lies over the screen and takes its touches keeps them from the screen's shortcuts, its bar items,
// its back item, its tab bar and the swipe that would bring a row into view, as far as it covers
// them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Json.h"
#include "platform/drive/Driver.h"
#include "platform/drive/Renderer.h"
#include "platform/drive/ScreenPainter.h"
#include "platform/render/Picture.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace {

bool shows(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A list longer than the screen, with a bar item.
class ListScreen : public ui::ViewController, public ui::TableViewDataSource {
 public:
  std::shared_ptr<ui::TableView> list = std::make_shared<ui::TableView>(ui::Rect{0, 64, 320, 400});
  int edits = 0;
  void viewDidLoad() override {
    list->setName("list");
    list->setDataSource(shared(this));
    view()->addSubview(list);
    auto item = ui::BarButtonItem::withTitle("编辑", ui::BarButtonItemStyle::Plain, [this](ui::BarButtonItem&) { ++edits; });
    item->setName("editItem");
    navigationItem()->setRightBarButtonItem(item);
  }
  long numberOfRowsInSection(ui::TableView&, long) override { return 30; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "");
    cell->textLabel()->setText("行" + std::to_string(indexPath.row));
    return cell;
  }
};

// A screen of one button, white over the whole screen.
class ButtonScreen : public ui::ViewController {
 public:
  explicit ButtonScreen(std::string name, ui::Rect frame) : name_(std::move(name)), frame_(frame) {}
  int taps = 0;
  void viewDidLoad() override {
    view()->setBackgroundColor(ui::Color::whiteColor());
    auto button = std::make_shared<ui::Button>(frame_);
    button->setName(name_);
    button->setBackgroundColor(ui::Color::blueColor());
    button->addTarget([this](ui::Control&) { ++taps; }, ui::ControlEvent::TouchUpInside);
    view()->addSubview(button);
  }

 private:
  std::string name_;
  ui::Rect frame_;
};

class LaidOverScreenTest : public vorn::test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    auto home = std::make_shared<ui::ViewController>();
    home->setTitle("首页");
    stack = ui::NavigationController::withRoot(home);
    tabs = std::make_shared<ui::TabBarController>();
    tabs->setViewControllers({stack, std::make_shared<ui::ViewController>()});
    window = ui::Window::makeKeyWindowWithRoot(tabs);
    stack->pushViewController(screen, false);
    runPending();
  }

 public:
  std::shared_ptr<ListScreen> screen = std::make_shared<ListScreen>();
  std::shared_ptr<ui::NavigationController> stack;
  std::shared_ptr<ui::TabBarController> tabs;
  std::shared_ptr<ui::Window> window;
};

TEST_F(LaidOverScreenTest, WhatCoversTheScreenKeepsItsShortcutsBarItemsAndListsFromAFinger) {
  using Touch = ui::Driver::Touch;
  // What lies over the screen: laid as each lays it, taken away again.
  struct Case {
    const char* cover;
    std::function<std::function<void()>(LaidOverScreenTest&)> lay;
    // What a finger meets on the screen, the bar item, the back item and the tab bar, and on the
    // list a row below the fold is swiped into view by (empty: it reaches them). `back` is held to
    // the screen's rule first.
    std::string screen, item, back, tabs, list;
  };
  const std::string takes = ", which takes the touch a finger there would make";
  const Case cases[] = {
      {"a view laid on the window over the whole screen",
       [](LaidOverScreenTest& t) {
         auto guide = std::make_shared<ui::View>(t.window->bounds());
         guide->setName("guide");
         t.window->addSubview(guide);
         return std::function<void()>([guide] { guide->removeFromSuperview(); });
       },
       "ListScreen lies under guide, which takes every touch", "editItem is under guide" + takes,
       "首页 is under guide" + takes, "the tab bar is under guide" + takes, "list is under guide" + takes},
      {"a progress overlay over the navigation stack, which keeps its touches",
       [](LaidOverScreenTest& t) {
         auto overlay = ui::ProgressOverlay::showOnView(t.stack->view(), false);
         return std::function<void()>([overlay] { overlay->hide(false); });
       },
       "ListScreen lies under ProgressOverlay of NavigationController, which takes every touch",
       "editItem is under ProgressOverlay of NavigationController" + takes,
       "首页 is under ProgressOverlay of NavigationController" + takes, "",
       "list is under ProgressOverlay of NavigationController" + takes},
      {"a progress overlay over the screen's own view, under its bars",
       [](LaidOverScreenTest& t) {
         auto overlay = ui::ProgressOverlay::showOnView(t.screen->view(), false);
         return std::function<void()>([overlay] { overlay->hide(false); });
       },
       "", "", "", "", "list is under ProgressOverlay of ListScreen" + takes},
      {"the shared progress overlay, which lets the touches through",
       [](LaidOverScreenTest&) {
         ui::ProgressOverlay::show();
         return std::function<void()>([] { ui::ProgressOverlay::dismiss(); });
       },
       "", "", "", "", ""},
  };
  const auto said = [](const ui::Driver::Result& result) { return result ? std::string() : result.error; };
  const double top = screen->list->contentOffset().y;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cover);
    const auto takeAway = c.lay(*this);
    runPending();
    EXPECT_EQ(said(ui::Driver::reach({Touch::On::Screen})), c.screen);
    EXPECT_EQ(said(ui::Driver::reach({Touch::On::Key, "editItem"})), c.item);
    EXPECT_EQ(said(ui::Driver::reach({Touch::On::Key, "首页"})), c.back);
    EXPECT_EQ(said(ui::Driver::reach({Touch::On::Tabs})), c.tabs);
    // The calls keep it: nothing covered is touched, popped or swiped.
    if (!c.item.empty()) EXPECT_EQ(said(ui::Driver::tap("editItem")), c.item);
    if (!c.back.empty()) EXPECT_EQ(said(ui::Driver::back()), c.screen.empty() ? c.back : c.screen);
    if (!c.list.empty()) EXPECT_EQ(said(ui::Driver::tap("行25")), c.list);
    EXPECT_EQ(screen->edits, 0);
    EXPECT_EQ(stack->topViewController(), screen);
    EXPECT_EQ(screen->list->contentOffset().y, top);
    takeAway();
    runPending();
  }
  // Nothing over it: all of it takes the finger again.
  ASSERT_TRUE(ui::Driver::tap("editItem"));
  EXPECT_EQ(screen->edits, 1);
  ASSERT_TRUE(ui::Driver::tap("行25"));
  EXPECT_GT(screen->list->contentOffset().y, top);
  ASSERT_TRUE(ui::Driver::back());
  EXPECT_NE(stack->topViewController(), screen);
}

// A view laid on the window before a screen was presented over it lies under that screen: show, its
// JSON, the names on the picture and the finger leave it out. One laid after lies over the screen.
TEST_F(LaidOverScreenTest, AViewLaidOnTheWindowLiesUnderAScreenPresentedAfterIt) {
  auto guide = std::make_shared<ui::View>(window->bounds());
  guide->setName("guide");
  auto page = std::make_shared<ui::Button>(ui::Rect{20, 100, 100, 40});
  page->setName("guidePage");
  page->setBackgroundColor(ui::Color::blueColor());
  guide->addSubview(page);
  window->addSubview(guide);
  auto presented = std::make_shared<ButtonScreen>("ownButton", ui::Rect{20, 300, 100, 40});
  ASSERT_TRUE(tabs->presentViewController(presented, false));
  runPending();

  const std::string shown = ui::Renderer::render();
  EXPECT_TRUE(shows(shown, "screen: ButtonScreen\n")) << shown;
  EXPECT_FALSE(shows(shown, "guide")) << shown;
  const auto json = platform::parseJson(ui::Renderer::renderJson());
  ASSERT_TRUE(json);
  EXPECT_TRUE((*json)["over"].empty()) << json->dump();
  EXPECT_EQ((*json)["stacking"], platform::Json::parse(R"(["overlays"])")) << json->dump();
  for (const auto* listed : ui::Renderer::listedViews())
    EXPECT_NE(listed, page.get()) << "the guide's page is no name of the picture";
  // No name tag on the guide's page: the presented screen shows white there.
  const auto names = ui::ScreenPainter::paintScreen({1, true});
  EXPECT_EQ(names.pixel(24, 103) & 0xFFFFFF, 0xFFFFFFu);
  const std::uint32_t tag = names.pixel(24, 303);
  EXPECT_TRUE((tag >> 16 & 0xFF) > 200 && (tag >> 8 & 0xFF) > 180 && (tag & 0xFF) < 120)
      << "the presented screen's button has its name on a tag";
  const auto guideTap = ui::Driver::tap("guidePage");
  EXPECT_FALSE(guideTap);
  EXPECT_TRUE(shows(guideTap.error, "nothing named or titled \"guidePage\"")) << guideTap.error;
  ASSERT_TRUE(ui::Driver::reach({ui::Driver::Touch::On::Screen}));
  ASSERT_TRUE(ui::Driver::tap("ownButton"));
  EXPECT_EQ(presented->taps, 1);

  // Laid after the presentation, it lies over the presented screen, takes its touches and is listed.
  guide->removeFromSuperview();
  window->addSubview(guide);
  const std::string over = ui::Renderer::render();
  EXPECT_TRUE(shows(over, "over: View guide\n  Button guidePage")) << over;
  const auto covered = ui::Driver::tap("ownButton");
  EXPECT_FALSE(covered);
  EXPECT_EQ(covered.error, "ownButton is under guide, which takes the touch a finger there would make");
  EXPECT_EQ(ui::Driver::reach({ui::Driver::Touch::On::Screen}).error,
            "ButtonScreen lies under guide, which takes every touch");
  EXPECT_EQ(presented->taps, 1);
}

}  // namespace
