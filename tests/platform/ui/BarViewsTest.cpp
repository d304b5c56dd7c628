// The views a navigation bar shows (a screen's title view, its items' custom views) are narrowed to
// the room the bar has for them, as the phone's bar narrows them, at every phone width, after a push
// and a pop and whenever the screen asks for a size of its own; and a text field among them that is
// being edited shows the end of a long text and its caret on the screen.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/render/ViewPainting.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace {

constexpr int kPhoneWidths[] = {320, 375, 414};

ui::Rect onWindow(const ui::View& view) { return view.convertRect(view.bounds(), nullptr); }

std::string rectText(const ui::Rect& r) {
  return "x " + std::to_string(r.minX()) + "–" + std::to_string(r.maxX()) + " y " + std::to_string(r.minY()) + "–" +
         std::to_string(r.maxY());
}

bool within(const ui::Rect& inner, const ui::Rect& outer) {
  constexpr double kSlack = 1e-6;
  return inner.minX() >= outer.minX() - kSlack && inner.maxX() <= outer.maxX() + kSlack &&
         inner.minY() >= outer.minY() - kSlack && inner.maxY() <= outer.maxY() + kSlack;
}

// A screen that puts what a case asks for on its navigation item when it loads, and may ask again
// as it is about to appear (as the result list lays its search field out at the screen's width).
class ItemScreen : public ui::ViewController {
 public:
  std::function<void(ItemScreen&)> onLoad;
  std::function<void(ItemScreen&)> onWillAppear;

  void viewDidLoad() override {
    if (onLoad) onLoad(*this);
  }
  void viewWillAppear(bool animated) override {
    if (onWillAppear) onWillAppear(*this);
  }
};

class BarViewsTest : public vorn::test::AppTest {
 protected:
  void TearDown() override {
    if (window) window->setHidden(true);
    ui::Screen::mainScreen().reset();
    AppTest::TearDown();
  }
  // A root titled "首页" in a key window at that width, with `top` pushed onto it.
  std::shared_ptr<ui::NavigationController> stackAt(int width, const std::shared_ptr<ItemScreen>& top) {
    EXPECT_TRUE(ui::Screen::mainScreen().setWidth(width));
    auto root = std::make_shared<ItemScreen>();
    root->setTitle("首页");
    auto nav = ui::NavigationController::withRoot(root);
    if (window) window->setHidden(true);
    window = ui::Window::makeKeyWindowWithRoot(nav);
    runPending();
    nav->pushViewController(top, false);
    runPending();
    return nav;
  }
  std::shared_ptr<ui::Window> window;
};

// "首页" is 34 points in the bar's font: the back item takes 8 + 15 + 34, then a gap of 8; "取消"
// on the right takes 34 points and its gap, 8 from the bar's end.
constexpr double kAfterBack = 65;
constexpr double kBeforeCancel = 50;

TEST_F(BarViewsTest, ATitleViewIsNarrowedToTheRoomBetweenTheItemsAndCentredWhereItFits) {
  struct Case {
    const char* what;
    double wanted;          // the title view's width as the screen asks for it (negative: the screen's width less that)
    bool cancelItem;        // a "取消" item on the right
    bool askedOnAppearing;  // the screen sets the size again as it is about to appear
    double left;            // where the title view starts; negative: centred
    double rightMargin;     // how far from the screen's right edge it ends when narrowed
  };
  const Case cases[] = {
      {"as wide as the screen, beside the back item", 0, false, false, kAfterBack, 8},
      {"as wide as the screen, between the back item and an item", 0, true, false, kAfterBack, kBeforeCancel},
      {"as wide as the screen, set again as the screen appears", 0, false, true, kAfterBack, 8},
      {"narrower than the screen but wider than the room", -40, true, false, kAfterBack, kBeforeCancel},
      {"small enough for the middle of the bar", 120, true, false, -1, 0},
  };
  for (const int width : kPhoneWidths) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(width) + ": " + c.what);
      const double wanted = c.wanted > 0 ? c.wanted : width + c.wanted;
      auto field = std::make_shared<ui::TextField>(ui::Rect{0, 5, wanted, 32});
      auto top = std::make_shared<ItemScreen>();
      top->onLoad = [&](ItemScreen& screen) {
        screen.navigationItem()->setTitleView(field);
        if (c.cancelItem) screen.navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle("取消", ui::BarButtonItemStyle::Plain));
      };
      if (c.askedOnAppearing) top->onWillAppear = [&](ItemScreen&) { field->setFrame({0, 5, wanted, 32}); };
      auto nav = stackAt(width, top);
      const ui::Rect bar = onWindow(*nav->navigationBar());
      const ui::Rect shown = onWindow(*field);
      EXPECT_TRUE(within(shown, bar)) << rectText(shown) << " leaves the bar " << rectText(bar);
      EXPECT_EQ(shown.height(), 32);
      EXPECT_EQ(shown.midY(), bar.midY());
      if (c.left < 0) {
        EXPECT_EQ(shown.width(), wanted);
        EXPECT_EQ(shown.midX(), width / 2.0);
      } else {
        EXPECT_EQ(shown.minX(), c.left);
        EXPECT_EQ(shown.maxX(), width - c.rightMargin);
      }
      // What the painter draws there is what the frame says.
      const auto places = nav->navigationBar()->places();
      EXPECT_EQ(nav->navigationBar()->convertRect(places.title, nullptr), shown);
    }
  }
}

// The bar keeps the size the screen asked for: room that comes back (an item gone, the screen on
// top again after another one) gives the view back its width, up to what it asked for.
TEST_F(BarViewsTest, ANarrowedTitleViewGrowsBackWhenTheRoomComesBack) {
  const int width = 375;
  auto field = std::make_shared<ui::TextField>(ui::Rect{0, 0, 340, 32});
  auto top = std::make_shared<ItemScreen>();
  top->onLoad = [&](ItemScreen& screen) {
    screen.navigationItem()->setTitleView(field);
    screen.navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withTitle("取消", ui::BarButtonItemStyle::Plain));
  };
  auto nav = stackAt(width, top);
  EXPECT_EQ(field->bounds().width(), width - kAfterBack - kBeforeCancel);
  top->navigationItem()->setRightBarButtonItem(nullptr);
  runPending();
  EXPECT_EQ(field->bounds().width(), width - kAfterBack - 8);

  // Popped and pushed again beneath another screen's wider bar, it takes the room there is.
  nav->popViewControllerAnimated(false);
  runPending();
  top->navigationItem()->setHidesBackButton(true);
  nav->pushViewController(top, false);
  runPending();
  EXPECT_EQ(field->bounds().width(), 340) << "the middle of a bar with nothing beside it holds all of it";
  EXPECT_EQ(onWindow(*field).midX(), width / 2.0);
}

// A custom view of an item is narrowed to what its side of the bar leaves it, and stands where the
// bar draws it; one that fits keeps its size.
TEST_F(BarViewsTest, AnItemsCustomViewIsNarrowedToTheRoomItsSideLeaves) {
  for (const int width : kPhoneWidths) {
    SCOPED_TRACE(width);
    auto wide = std::make_shared<ui::View>(ui::Rect{0, 0, 1000, 60});
    auto small = std::make_shared<ui::View>(ui::Rect{0, 0, 26, 26});
    auto top = std::make_shared<ItemScreen>();
    top->onLoad = [&](ItemScreen& screen) {
      screen.navigationItem()->setRightBarButtonItems(
          {ui::BarButtonItem::withCustomView(small), ui::BarButtonItem::withCustomView(wide)});
    };
    auto nav = stackAt(width, top);
    const ui::Rect bar = onWindow(*nav->navigationBar());
    EXPECT_EQ(small->bounds().size, (ui::Size{26, 26}));
    EXPECT_EQ(onWindow(*small).maxX(), width - 8.0);
    const ui::Rect narrowed = onWindow(*wide);
    EXPECT_TRUE(within(narrowed, bar)) << rectText(narrowed) << " leaves the bar " << rectText(bar);
    EXPECT_EQ(narrowed.minX(), kAfterBack) << "up to the back item";
    EXPECT_EQ(narrowed.maxX(), width - 8.0 - 26 - 8);
    EXPECT_EQ(narrowed.height(), ui::NavigationBar::kHeight);
  }
}

// The search field of a result list, the width of the screen as its screen lays it out, being
// edited with a keyword far longer than it: the caret (drawn in the field's tint) shows on the
// screen, in the field's place beside the back item.
TEST_F(BarViewsTest, ATitleFieldBeingEditedShowsItsCaretOnTheScreen) {
  const ui::Color kCaret = ui::Color::rgb255(255, 0, 255);
  // The caret's pixels: its colour, nothing else on the screen's.
  auto isCaret = [](std::uint32_t argb) {
    const int r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return r > 200 && b > 200 && g < 60;
  };
  for (const int width : kPhoneWidths) {
    SCOPED_TRACE(width);
    auto field = std::make_shared<ui::TextField>(ui::Rect{0, 5, static_cast<double>(width), 32});
    field->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    field->setTintColor(kCaret);
    auto top = std::make_shared<ItemScreen>();
    top->onLoad = [&](ItemScreen& screen) { screen.navigationItem()->setTitleView(field); };
    top->onWillAppear = [&](ItemScreen&) { field->setFrame({0, 5, static_cast<double>(width), 32}); };
    stackAt(width, top);
    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_TRUE(field->typeText("阿露娜远航电信一区星港码头极品装备寒霜战刃附魔完成全服仅此一把"));
    const double scale = 1;
    const ui::Picture screen = ui::painting::paintScreen(scale);
    const ui::Rect place = onWindow(*field);
    std::size_t caret = 0;
    std::size_t inPlace = 0;
    for (int y = 0; y < screen.height(); ++y) {
      for (int x = 0; x < screen.width(); ++x) {
        if (!isCaret(screen.pixel(x, y))) continue;
        ++caret;
        if (place.contains({x + 0.5, y + 0.5})) ++inPlace;
      }
    }
    EXPECT_GT(caret, 0u) << "no caret on the screen";
    EXPECT_EQ(inPlace, caret) << "the caret lies outside the field's place " << rectText(place);
    field->resignFirstResponder();
  }
}

}  // namespace
