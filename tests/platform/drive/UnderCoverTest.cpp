// A window laid over the whole screen (a lock) takes every touch: no call of the Driver that stands
// for a finger touches anything under it, its bars, tabs, lists, wheels and pages no more than its
// buttons, while the cover's own views take theirs.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/drive/Driver.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace {

// A screen with something of every kind a finger touches: a button, a bar item, segments, a field,
// a wheel, a page with a link and a list longer than the screen.
class UnderScreen : public ui::ViewController,
                    public ui::TableViewDataSource,
                    public ui::PickerViewDataSource,
                    public ui::PickerViewDelegate {
 public:
  std::shared_ptr<ui::Button> button = std::make_shared<ui::Button>(ui::Rect{0, 70, 100, 40});
  // Built from its titles without a frame, which viewDidLoad gives it.
  std::shared_ptr<ui::SegmentedControl> segments = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{"甲", "乙"});
  std::shared_ptr<ui::TextField> field = std::make_shared<ui::TextField>(ui::Rect{110, 70, 200, 40});
  std::shared_ptr<ui::PickerView> wheel = std::make_shared<ui::PickerView>(ui::Rect{0, 160, 320, 100});
  std::shared_ptr<ui::WebView> page = std::make_shared<ui::WebView>(ui::Rect{0, 260, 320, 60});
  std::shared_ptr<ui::TableView> list = std::make_shared<ui::TableView>(ui::Rect{0, 320, 320, 160});
  // Counts the button and the bar item together, so a single 0 shows that neither was touched.
  int touches = 0;

  void viewDidLoad() override {
    button->setName("button");
    button->addTarget(this, &UnderScreen::touched, ui::ControlEvent::TouchUpInside);
    segments->setName("segments");
    segments->setFrame({0, 120, 320, 30});
    field->setName("field");
    wheel->setName("wheel");
    // The screen is both data source and delegate of the wheel: the first gives the counts, the
    // second the titles.
    wheel->setDataSource(shared(this));
    wheel->setDelegate(shared(this));
    page->setName("page");
    list->setName("list");
    list->setDataSource(shared(this));
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{button, segments, field, wheel, page, list})
      view()->addSubview(v);
    // The item reports through a closure and the button through a member function, but both raise
    // the same counter.
    auto item = ui::BarButtonItem::withTitle("编辑", ui::BarButtonItemStyle::Plain, [this](ui::BarButtonItem&) { ++touches; });
    item->setName("editItem");
    navigationItem()->setRightBarButtonItem(item);
  }
  void touched(ui::Button&) { ++touches; }

  // Enough rows that 20 and 25 exist but lie below the fold of a list 160 points high. A refusal
  // to touch them is then owed to the cover and not to a missing row.
  long numberOfRowsInSection(ui::TableView&, long) override { return 30; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "");
    // The text carries the row's index, so "行25" in the cases names row 25.
    cell->textLabel()->setText("行" + std::to_string(indexPath.row));
    return cell;
  }
  long numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
  // Row 3, which a case asks for, is within these five.
  long numberOfRowsInComponent(ui::PickerView&, long) override { return 5; }
  std::optional<std::string> titleForRow(ui::PickerView&, long row, long) override { return "第" + std::to_string(row) + "项"; }
};

// The cover's own screen: a button that takes its touch.
class CoverScreen : public ui::ViewController {
 public:
  // Kept apart from UnderScreen's counter, so a touch can be told to have landed on the cover or
  // beneath it.
  int touches = 0;
  void viewDidLoad() override {
    auto own = std::make_shared<ui::Button>(ui::Rect{100, 300, 120, 44});
    own->setName("coverButton");
    own->addTarget(this, &CoverScreen::touched, ui::ControlEvent::TouchUpInside);
    view()->addSubview(own);
  }
  void touched(ui::Button&) { ++touches; }
};

// Shows UnderScreen on a stack in the first of two tabs with its page loaded. The cover is left to
// the test, which lays it with layCover once the keyboard is up.
class UnderCoverTest : public vorn::test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    // A plain controller at the root, so that UnderScreen is pushed over it and going back would
    // have something to pop.
    stack = ui::NavigationController::withRoot(std::make_shared<ui::ViewController>());
    tabs = std::make_shared<ui::TabBarController>();
    // The second tab gives the "tab" case somewhere to go: index 1 exists, so only the cover can
    // refuse it.
    tabs->setViewControllers({stack, std::make_shared<ui::ViewController>()});
    window = ui::Window::makeKeyWindowWithRoot(tabs);
    stack->pushViewController(under, false);
    runPending();
    // Registered before the request is made, so that the load finds the page. Its URL is the one
    // the test expects to be unchanged at the end.
    ui::WebPages::registerPage("http://m.vorn.test/page", {.title = "活动"});
    under->page->loadRequest(ui::URLRequest("http://m.vorn.test/page"));
    runPending();
  }
  void layCover() {
    cover = std::make_shared<ui::Window>();
    cover->setWindowLevel(ui::kWindowLevelCover);
    cover->setRootViewController(coverScreen);
    // Shown without being made the key window: covering the screen is a matter of its level and of
    // being visible.
    cover->setHidden(false);
    runPending();
  }
  std::shared_ptr<UnderScreen> under = std::make_shared<UnderScreen>();
  std::shared_ptr<CoverScreen> coverScreen = std::make_shared<CoverScreen>();
  std::shared_ptr<ui::NavigationController> stack;
  std::shared_ptr<ui::TabBarController> tabs;
  std::shared_ptr<ui::Window> window;
  // Null until layCover runs.
  std::shared_ptr<ui::Window> cover;
};

TEST_F(UnderCoverTest, NoFingerCallTouchesWhatLiesUnderACoverAndTheCoversOwnViewsTakeTheirs) {
  // The field edited as the cover comes gives the keyboard up.
  ASSERT_TRUE(ui::Driver::tap("field"));
  // Makes sure the keyboard was up first; otherwise finding it down after layCover would prove
  // nothing.
  ASSERT_TRUE(ui::Keyboard::isVisible());
  layCover();
  EXPECT_FALSE(ui::Keyboard::isVisible());

  // The common end of each expected error. What stands before it is the target's name, or
  // UnderScreen where the call names no target.
  const std::string lies = " lies under the window of CoverScreen, which takes every touch";
  struct Case {
    const char* call;
    // Held as a function so that the touch happens inside the loop, under the trace that names its
    // case.
    std::function<ui::Driver::Result()> touch;
    std::string said;
  };
  // Each call would have something to act on if the cover were not there, so the expected error
  // can only come from the cover. The calls without a target of their own, such as back, tab and
  // an empty list name, are refused in the name of the screen.
  const Case cases[] = {
      {"tap", [] { return ui::Driver::tap("button"); }, "button" + lies},
      {"tap of a bar item", [] { return ui::Driver::tap("editItem"); }, "editItem" + lies},
      {"tap of a row below the fold", [] { return ui::Driver::tap("行25"); }, "行25" + lies},
      {"segment", [] { return ui::Driver::tapSegment("segments", "乙"); }, "segments" + lies},
      {"type", [] { return ui::Driver::type("field", "12"); }, "field" + lies},
      {"clear", [] { return ui::Driver::clear("field"); }, "field" + lies},
      {"return", [] { return ui::Driver::pressReturn("field"); }, "field" + lies},
      {"return of the field being edited", [] { return ui::Driver::pressReturn(); }, "UnderScreen" + lies},
      {"select of a row", [] { return ui::Driver::selectRow("list", 0, 20); }, "list" + lies},
      {"select of the first list", [] { return ui::Driver::selectRow("", 0, 1); }, "UnderScreen" + lies},
      {"select of a wheel's row", [] { return ui::Driver::selectRow("wheel", 0, 3); }, "wheel" + lies},
      {"swipe", [] { return ui::Driver::swipe("list", "up"); }, "list" + lies},
      {"swipe of a row", [] { return ui::Driver::swipeRow("list", 0, 2, "left"); }, "list" + lies},
      {"trace", [] { return ui::Driver::trace("button", {"button"}); }, "button" + lies},
      {"press", [] { return ui::Driver::press("button"); }, "button" + lies},
      {"link", [] { return ui::Driver::followLink("page", "http://m.vorn.test/other"); }, "page" + lies},
      {"back", [] { return ui::Driver::back(); }, "UnderScreen" + lies},
      {"tab", [] { return ui::Driver::tab(std::size_t{1}); }, "UnderScreen" + lies},
  };
  // The checks are EXPECTs, so one call that gets through does not keep the remaining ones from
  // being tried.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    const auto result = c.touch();
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error, c.said);
    EXPECT_EQ(result.note, "") << "nothing under the cover was swiped first";
  }
  // A refusal alone is not enough: the state is read back after all the calls, to show that none
  // acted and then reported failure.
  EXPECT_EQ(under->touches, 0);
  EXPECT_EQ(stack->topViewController(), under) << "not popped";
  EXPECT_EQ(tabs->selectedIndex(), 0u);
  // -1 means no segment is selected; had the tap on 乙 got through, this would be 1.
  EXPECT_EQ(under->segments->selectedSegmentIndex(), -1);
  // Still the first row, where the wheel's case asked for row 3.
  EXPECT_EQ(under->wheel->selectedRowInComponent(0), 0);
  EXPECT_EQ(under->page->pageURL(), "http://m.vorn.test/page");
  // Selecting row 20, tapping 行25 or swiping up would each have had to scroll the list, so an
  // offset of 0 rules out all three.
  EXPECT_EQ(under->list->contentOffset().y, 0);
  EXPECT_EQ(under->field->text(), "");

  // The cover's own view takes its touch; as the cover goes, what lay under it does again.
  ASSERT_TRUE(ui::Driver::tap("coverButton"));
  EXPECT_EQ(coverScreen->touches, 1);
  cover->setHidden(true);
  ASSERT_TRUE(ui::Driver::tap("button"));
  // Exactly one: the taps refused earlier were dropped, not kept and delivered once the cover had
  // gone.
  EXPECT_EQ(under->touches, 1);
  // The same call that was refused under the cover now succeeds, with the stack's root to go back
  // to.
  ASSERT_TRUE(ui::Driver::back());
}

}  // namespace
