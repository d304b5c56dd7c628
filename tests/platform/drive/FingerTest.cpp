// What a user can see and touch, as the Driver and the renderer tell it: views off the screen are
// neither shown nor reached; a touch of any kind goes to the topmost view at its point that takes
// touches; rows below the fold are swiped into view first, and show --all reads the rows a table
// has not made; geometry holds for views added while their parent was being made; a screen
// covered by a presentation goes back where it was; addresses on the app's server show relative
// to it.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/NotificationCenter.h"
#include "platform/drive/Driver.h"
#include "platform/drive/Renderer.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Gesture.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/OnScreen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A pager of three pages, a button under its label, a cell that adds its label while it is
// being made, and a list of rows.
class PagesScreen : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  std::shared_ptr<ui::ScrollView> pager = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, 320, 100});
  std::shared_ptr<ui::Button> loginButton = std::make_shared<ui::Button>(ui::Rect{0, 100, 320, 60});
  std::shared_ptr<ui::Label> prompt = std::make_shared<ui::Label>(ui::Rect{90, 110, 200, 22});
  std::shared_ptr<ui::TableView> list = std::make_shared<ui::TableView>(ui::Rect{0, 200, 320, 300});
  int logins = 0;
  long selected = -1;

  void viewDidLoad() override {
    pager->setName("pager");
    pager->setPagingEnabled(true);
    pager->setContentSize({960, 100});
    for (int i = 0; i < 3; ++i) {
      auto page = std::make_shared<ui::Label>(ui::Rect{320.0 * i, 0, 320, 100});
      page->setText("第" + std::to_string(i + 1) + "页");
      pager->addSubview(page);
    }
    loginButton->setName("loginButton");
    loginButton->addTarget(this, &PagesScreen::login, ui::ControlEvent::TouchUpInside);
    prompt->setText("登录/注册");
    list->setName("list");
    list->setDataSource(shared(this));
    list->setDelegate(shared(this));
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{pager, loginButton, prompt, list}) view()->addSubview(v);
  }
  void login(ui::Button&) { ++logins; }

  long numberOfRowsInSection(ui::TableView&, long) override { return 3; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override {
    // The label goes into the cell while the cell is being made, as a cell's constructor adds it.
    struct Cell : ui::TableViewCell {
      explicit Cell(const std::string& text) : ui::TableViewCell(ui::TableViewCellStyle::Default, "") {
        auto label = std::make_shared<ui::Label>(ui::Rect{60, 0, 180, 44});
        label->setText(text);
        addSubview(label);
      }
    };
    return std::make_shared<Cell>(std::string("行") + std::to_string(indexPath.row));
  }
  void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override { selected = indexPath.row; }
};

// A list of 20 rows of which 5 show, whose cells come from a registered kind and count how many
// were made, raised above the keyboard while it is up, as a form raises itself so that the field
// typed into shows; and a drawing pad that follows a finger.
class LongListScreen : public ui::ViewController,
                       public ui::TableViewDataSource,
                       public ui::TableViewDelegate,
                       public ui::TextFieldDelegate {
 public:
  struct Cell : ui::TableViewCell {
    Cell(ui::TableViewCellStyle style, const std::string& id) : ui::TableViewCell(style, id) {
      ++made;
      contentView()->addSubview(field);
    }
    std::shared_ptr<ui::TextField> field = std::make_shared<ui::TextField>(ui::Rect{250, 7, 60, 30});
    static inline int made = 0;
  };
  std::shared_ptr<ui::TableView> list = std::make_shared<ui::TableView>(ui::Rect{0, 300, 320, 220});
  std::shared_ptr<ui::View> pad = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 300});
  long selected = -1;
  int drags = 0;
  int displayed = 0;
  std::vector<ui::Point> drawn;
  std::map<long, std::string> notes;

  void viewDidLoad() override {
    Cell::made = 0;
    list->setName("list");
    list->registerClass<Cell>("row");
    list->setDataSource(shared(this));
    list->setDelegate(shared(this));
    pad->setName("pad");
    for (int i = 0; i < 2; ++i) {
      auto point = std::make_shared<ui::View>(ui::Rect{40.0 + 200 * i, 100, 40, 40});
      point->setName("point" + std::to_string(i));
      pad->addSubview(point);
    }
    auto pan = std::make_shared<ui::PanGestureRecognizer>();
    pan->addTarget([this](ui::GestureRecognizer& g) { drawn.push_back(g.locationInView(nullptr)); });
    pad->addGestureRecognizer(pan);
    view()->addSubview(pad);
    view()->addSubview(list);
    auto& center = platform::NotificationCenter::defaultCenter();
    center.addObserver(this, ui::kKeyboardWillShowNotification,
                       [this](const platform::Notification&) { list->setFrame({0, ui::Keyboard::frame().minY() - 220, 320, 220}); });
    center.addObserver(this, ui::kKeyboardWillHideNotification,
                       [this](const platform::Notification&) { list->setFrame({0, 300, 320, 220}); });
  }
  ~LongListScreen() override { platform::NotificationCenter::defaultCenter().removeObserver(this); }
  long numberOfRowsInSection(ui::TableView&, long) override { return 20; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath) override {
    auto cell = std::static_pointer_cast<Cell>(table.dequeueReusableCellWithIdentifier("row", indexPath));
    cell->textLabel()->setText("第" + std::to_string(indexPath.row) + "行");
    cell->field->setName("field" + std::to_string(indexPath.row));
    cell->field->setDelegate(shared(this));
    cell->field->setText(notes[indexPath.row]);
    return cell;
  }
  void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override { selected = indexPath.row; }
  bool shouldChangeCharactersInRange(ui::TextField& field, ui::Range range, const std::string& text) override {
    notes[std::stol(field.name().substr(5))] = field.text() + text;
    return true;
  }
  void scrollViewWillBeginDragging(ui::ScrollView&) override { ++drags; }
  void willDisplayCell(ui::TableView&, ui::TableViewCell&, ui::IndexPath) override { ++displayed; }
};

// A form whose field raises the keyboard (its top at 352 on this 568-point screen) over what lies
// beneath: a button wholly under it and one only partly, a list whose last row lies under it and
// the row before only partly, and a page that scrolls a button under it; above it, a counter whose
// right segment a badge of its own covers.
class CoveredScreen : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
 public:
  std::shared_ptr<ui::TextField> field = std::make_shared<ui::TextField>(ui::Rect{15, 70, 290, 30});
  std::shared_ptr<ui::SegmentedControl> counter =
      std::make_shared<ui::SegmentedControl>(std::vector<std::string>{"-", "1", "+"}, ui::Rect{15, 110, 290, 30});
  std::shared_ptr<ui::ScrollView> page = std::make_shared<ui::ScrollView>(ui::Rect{0, 150, 100, 370});
  std::shared_ptr<ui::TableView> list = std::make_shared<ui::TableView>(ui::Rect{110, 230, 100, 176});
  std::map<std::string, int> taps;
  long selected = -1;

  void viewDidLoad() override {
    field->setName("field");
    counter->setName("counter");
    auto badge = std::make_shared<ui::View>(ui::Rect{208, 110, 97, 30});
    badge->setName("badge");
    page->setName("page");
    page->setContentSize({100, 600});
    page->addSubview(button("pageButton", {10, 250, 80, 44}));
    list->setName("list");
    list->setDataSource(shared(this));
    list->setDelegate(shared(this));
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{
             field, counter, badge, page, list, button("halfButton", {220, 330, 90, 44}), button("payButton", {220, 500, 90, 44})})
      view()->addSubview(v);
  }
  long numberOfRowsInSection(ui::TableView&, long) override { return 4; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "");
    cell->textLabel()->setText("第" + std::to_string(indexPath.row) + "行");
    return cell;
  }
  void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override { selected = indexPath.row; }

 private:
  std::shared_ptr<ui::Button> button(const std::string& name, const ui::Rect& frame) {
    auto made = std::make_shared<ui::Button>(frame);
    made->setName(name);
    made->addTarget([this, name](ui::Control&) { ++taps[name]; }, ui::ControlEvent::TouchUpInside);
    return made;
  }
};

class FingerTest : public vorn::test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    screen = std::make_shared<PagesScreen>();
    window = ui::Window::makeKeyWindowWithRoot(screen);
    runPending();
  }
  std::shared_ptr<PagesScreen> screen;
  std::shared_ptr<ui::Window> window;
};

TEST_F(FingerTest, PagesBesideTheOneShownAreNeitherShownNorReached) {
  const std::string shown = ui::Renderer::render();
  EXPECT_TRUE(has(shown, "Label \"第1页\"\n")) << shown;
  EXPECT_FALSE(has(shown, "第2页")) << shown;
  EXPECT_TRUE(has(ui::Renderer::render(true), "Label \"第2页\" off-screen\n"));
  const auto offPage = ui::Driver::tap("第3页");
  EXPECT_FALSE(offPage);
  EXPECT_EQ(offPage.error,
            "第3页 lies off the screen on PagesScreen (swipe to bring it into view; show --all lists what lies off the "
            "screen)");
  // Turned to the second page, the first is the one away.
  screen->pager->setContentOffset({320, 0});
  EXPECT_TRUE(ui::Driver::findOnScreen("第2页"));
  EXPECT_FALSE(ui::Driver::findOnScreen("第1页"));
}

TEST_F(FingerTest, ATouchGoesToTheTopmostViewAtItsPointThatTakesTouches) {
  // The label lets the touch through to its button.
  ASSERT_TRUE(ui::Driver::tap("登录/注册"));
  EXPECT_EQ(screen->logins, 1);
  // A row's text selects its row.
  ASSERT_TRUE(ui::Driver::tap("行1"));
  runPending();
  EXPECT_EQ(screen->selected, 1);
  // A view over the screen that takes touches covers what lies under it; one that takes none
  // does not.
  auto guide = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 568});
  guide->setName("guide");
  window->addSubview(guide);
  const auto covered = ui::Driver::tap("loginButton");
  EXPECT_FALSE(covered);
  EXPECT_EQ(covered.error, "loginButton is under guide, which takes the touch a finger there would make");
  EXPECT_FALSE(ui::Driver::selectRow("list", 0, 2));
  EXPECT_EQ(screen->logins, 1);
  guide->setUserInteractionEnabled(false);
  ASSERT_TRUE(ui::Driver::tap("loginButton"));
  EXPECT_EQ(screen->logins, 2);
}

// A text with a clear button laid over it to take its taps (a skip button's): a finger on the text
// taps the button, and so does a tap by the text. A text that something drawn over it hides (a
// picture over the screen) is not seen there, and no tap reaches it.
TEST_F(FingerTest, AFingerOnATextTouchesWhatIsLaidOverItWhereTheTextShowsThroughIt) {
  auto layer = std::make_shared<ui::View>(window->bounds());
  layer->setName("touchLayer");
  int layerTaps = 0;
  layer->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([&](ui::GestureRecognizer&) { ++layerTaps; }));
  auto skipText = std::make_shared<ui::Label>(ui::Rect{240, 40, 50, 30});
  skipText->setText("跳过");
  skipText->setBackgroundColor(ui::Color::lightGrayColor());
  auto skip = std::make_shared<ui::Button>(ui::Rect{240, 40, 50, 30});
  skip->setName("skipButton");
  skip->setBackgroundColor(ui::Color::clearColor());
  int skips = 0;
  skip->addTarget([&](ui::Control&) { ++skips; }, ui::ControlEvent::TouchDown);
  layer->addSubview(skipText);
  layer->addSubview(skip);
  window->addSubview(layer);

  ASSERT_TRUE(ui::Driver::tap("跳过"));
  EXPECT_EQ(skips, 1);
  EXPECT_EQ(layerTaps, 0);

  // Under a picture over the whole screen, with a clear view over it that takes every touch: the
  // text does not show, and stays out of reach.
  layer->removeFromSuperview();
  auto picture = std::make_shared<ui::View>(window->bounds());
  picture->setBackgroundColor(ui::Color::whiteColor());
  picture->setUserInteractionEnabled(false);
  auto cover = std::make_shared<ui::View>(window->bounds());
  cover->setName("cover");
  int coverTaps = 0;
  cover->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([&](ui::GestureRecognizer&) { ++coverTaps; }));
  window->addSubview(layer);
  window->addSubview(picture);
  window->addSubview(cover);
  const auto hidden = ui::Driver::tap("跳过");
  EXPECT_FALSE(hidden);
  EXPECT_EQ(hidden.error, "跳过 is under cover, which takes the touch a finger there would make");
  EXPECT_EQ(coverTaps, 0);
  // The picture gone, the text shows through the clear view, which takes the finger on it.
  picture->removeFromSuperview();
  ASSERT_TRUE(ui::Driver::tap("跳过"));
  EXPECT_EQ(coverTaps, 1);
  EXPECT_EQ(skips, 1);
  EXPECT_EQ(layerTaps, 0);
  // A button itself under something that takes its touches is not touched: a finger on it meets
  // that instead, and the tap says so.
  const auto button = ui::Driver::tap("skipButton");
  EXPECT_FALSE(button);
  EXPECT_EQ(button.error, "skipButton is under cover, which takes the touch a finger there would make");
}

TEST_F(FingerTest, ViewsAddedWhileTheirParentWasMadeLieWhereTheirParentIs) {
  auto row = ui::Driver::findOnScreen("行1");
  ASSERT_TRUE(row);
  ASSERT_TRUE(row->superview());
  const ui::Rect frame = row->convertRect(row->bounds(), nullptr);
  EXPECT_EQ(frame.y(), 200 + 44.0) << "in screen points: the list's top, then one row";
  EXPECT_EQ(frame.x(), 60);
  EXPECT_FALSE(ui::liesOffScreen(*row));
}

TEST_F(FingerTest, ContentThatShrinksBelowTheOffsetTakesTheOffsetBack) {
  screen->pager->setContentOffset({640, 0});
  screen->pager->setContentSize({640, 100});
  EXPECT_EQ(screen->pager->contentOffset().x, 320);
  screen->pager->setContentSize({320, 100});
  EXPECT_EQ(screen->pager->contentOffset().x, 0);
}

TEST_F(FingerTest, AScreenCoveredByAPresentationGoesBackIntoTheContainerItWasShownIn) {
  // The screen in a custom presentation's container, as a custom transition leaves it, then
  // covered by a plain presentation and uncovered again.
  auto container = std::make_shared<ui::TransitionContainerView>(window->bounds());
  window->addSubview(container);
  container->addSubview(screen->view());
  auto cover = std::make_shared<ui::ViewController>();
  screen->presentViewController(cover, false);
  runPending();
  EXPECT_FALSE(screen->view()->superview());
  cover->dismissViewControllerAnimated(false);
  runPending();
  EXPECT_EQ(screen->view()->superview(), container) << "no empty container left over the window";
  ASSERT_TRUE(ui::Driver::tap("loginButton"));
  EXPECT_EQ(screen->logins, 1);
}

TEST_F(FingerTest, AddressesOnTheServerShowRelativeToIt) {
  ui::Renderer::setAddressBase("http://127.0.0.1:41234/");
  screen->prompt->setText("http://127.0.0.1:41234/images/a.png http://127.0.0.1:412345/x http://127.0.0.1:41234");
  const std::string shown = ui::Renderer::render();
  ui::Renderer::setAddressBase("");
  EXPECT_TRUE(has(shown, "\"/images/a.png http://127.0.0.1:412345/x /\"")) << shown;
}

// The keyboard lies over what is under it and takes every touch there, as anything else over a
// view that takes touches does: no finger reaches a view, row or segment wholly under either, and
// the failure says what covers it; a view partly under it is touched where it shows, and one a
// page scrolls under it once the finger has swiped the page up.
TEST_F(FingerTest, NoFingerReachesWhatTheKeyboardOrAnotherViewCovers) {
  auto covered = std::make_shared<CoveredScreen>();
  window->setRootViewController(covered);
  runPending();
  ASSERT_TRUE(covered->field->becomeFirstResponder());
  runPending();
  ASSERT_TRUE(ui::Keyboard::isVisible());

  const auto pay = ui::Driver::tap("payButton");
  EXPECT_FALSE(pay);
  EXPECT_EQ(pay.error, "payButton is under the keyboard, which takes the touch a finger there would make");
  const auto row = ui::Driver::selectRow("list", 0, 3);
  EXPECT_FALSE(row);
  EXPECT_EQ(row.error, "Row [0,3] is under the keyboard, which takes the touch a finger there would make");
  const auto scrolled = ui::Driver::tap("pageButton");
  EXPECT_FALSE(scrolled);
  EXPECT_EQ(scrolled.error, "pageButton is under the keyboard, which takes the touch a finger there would make");
  const auto plus = ui::Driver::tapSegment("counter", "2");
  EXPECT_FALSE(plus);
  EXPECT_EQ(plus.error, "counter's segment + is under badge of CoveredScreen, which takes the touch a finger there would make");
  EXPECT_TRUE(covered->taps.empty());
  EXPECT_EQ(covered->selected, -1);
  EXPECT_EQ(covered->counter->selectedSegmentIndex(), ui::SegmentedControl::kNoSegment);

  ASSERT_TRUE(ui::Driver::tap("halfButton"));
  ASSERT_TRUE(ui::Driver::selectRow("list", 0, 2));
  EXPECT_EQ(covered->selected, 2);
  ASSERT_TRUE(ui::Driver::tapSegment("counter", "0"));
  EXPECT_EQ(covered->counter->selectedSegmentIndex(), 0);
  ASSERT_TRUE(ui::Driver::swipe("page", "up", 100));
  ASSERT_TRUE(ui::Driver::tap("pageButton"));
  EXPECT_TRUE(covered->field->isEditing()) << "nothing touched put the keyboard away";

  covered->field->resignFirstResponder();
  runPending();
  ASSERT_TRUE(ui::Driver::tap("payButton"));
  ASSERT_TRUE(ui::Driver::selectRow("list", 0, 3));
  EXPECT_EQ(covered->taps, (std::map<std::string, int>{{"halfButton", 1}, {"pageButton", 1}, {"payButton", 1}}));
  EXPECT_EQ(covered->selected, 3);
}

class LongListTest : public vorn::test::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    screen = std::make_shared<LongListScreen>();
    window = ui::Window::makeKeyWindowWithRoot(screen);
    runPending();
  }
  std::shared_ptr<LongListScreen> screen;
  std::shared_ptr<ui::Window> window;
};

TEST_F(LongListTest, ARowBelowTheFoldIsSwipedIntoViewBeforeATapAndTheNoteSaysSo) {
  ASSERT_FALSE(ui::Driver::findOnScreen("第15行"));
  const auto tapped = ui::Driver::tap("第15行");
  ASSERT_TRUE(tapped) << tapped.error;
  runPending();
  EXPECT_EQ(screen->selected, 15);
  // A finger's swipe, told to the delegate as one, of as much as brings the row to the list's foot.
  EXPECT_GE(screen->drags, 1);
  EXPECT_EQ(screen->list->contentOffset().y, 16 * 44.0 - 220);
  EXPECT_EQ(tapped.note, "swiped list up 484 points to bring 第15行 into view");
  // Back above the fold, and a row by its number; what shows needs no swipe.
  const auto up = ui::Driver::selectRow("list", 0, 1);
  ASSERT_TRUE(up) << up.error;
  EXPECT_EQ(up.note, "swiped list down 440 points to bring Row [0,1] into view");
  EXPECT_EQ(screen->list->contentOffset().y, 44);
  const auto shown = ui::Driver::tap("第2行");
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown.note, "");
  // A field in a row below the fold, typed into.
  const auto typed = ui::Driver::type("field12", "abc");
  ASSERT_TRUE(typed) << typed.error;
  EXPECT_EQ(typed.note, "swiped list up 308 points to bring field12 into view");
  EXPECT_EQ(screen->notes[12], "abc");
}

// Every call that names a view or a row brings it into view first, the whole row it lies in:
// a row half under the fold as one below it, whatever the call.
TEST_F(LongListTest, EveryCallThatNamesAViewBringsItsWholeRowIntoViewFirst) {
  using Result = ui::Driver::Result;
  struct Case {
    const char* what;
    std::function<Result()> call;
    double offset;  // the list's, after it
    std::string note;
  };
  // From half a row down: rows 0 and 5 show half each.
  const Case cases[] = {
      {"a tap on a row half below", [] { return ui::Driver::tap("第5行"); }, 44,
       "swiped list up 22 points to bring 第5行 into view"},
      {"typing into a field of it", [] { return ui::Driver::type("field5", "x"); }, 44,
       "swiped list up 22 points to bring field5 into view"},
      {"its return key", [] { return ui::Driver::pressReturn("field5"); }, 44,
       "swiped list up 22 points to bring field5 into view"},
      {"a row selected half above", [] { return ui::Driver::selectRow("list", 0, 0); }, 0,
       "swiped list down 22 points to bring Row [0,0] into view"},
      {"a row below the fold swiped aside", [] { return ui::Driver::swipeRow("list", 0, 7, "right"); }, 132,
       "swiped list up 110 points to bring Row [0,7] into view"},
      {"a swipe on a view of a row below the fold", [] { return ui::Driver::swipe("第19行", "left"); }, 660,
       "swiped list up 638 points to bring 第19行 into view"},
      {"a swipe on the list itself", [] { return ui::Driver::swipe("list", "up", 10); }, 32, ""},
      {"a tap on a row that shows whole", [] { return ui::Driver::tap("第3行"); }, 22, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    screen->list->setContentOffset({0, 22});
    ui::Window::layoutAndDisplayAll();
    const Result result = c.call();
    runPending();
    EXPECT_TRUE(result) << result.error;
    EXPECT_EQ(result.note, c.note);
    EXPECT_EQ(screen->list->contentOffset().y, c.offset);
  }
  EXPECT_EQ(screen->notes[5], "x");
}

// Where no swipe brings it, a call says where the view lies; where nothing answers, that nothing
// does. A path through a row out of view reaches it, as its id in show --all --json says.
TEST_F(LongListTest, WhatNoSwipeReachesIsSaidToLieThere) {
  std::string error;
  EXPECT_FALSE(ui::Driver::findOnScreen("第19行", &error));
  EXPECT_EQ(error, "第19行 lies below the fold of list (swipe list up to bring it into view)");
  const auto nowhere = ui::Driver::swipe("第20行", "left");
  EXPECT_FALSE(nowhere);
  EXPECT_EQ(nowhere.error, "nothing named or titled \"第20行\" on LongListScreen, nor below the fold");
  screen->list->setScrollEnabled(false);
  const auto fixed = ui::Driver::tap("Row[0,19]");
  EXPECT_FALSE(fixed);
  EXPECT_EQ(fixed.error, "Row[0,19] lies below the fold of list, which does not scroll it into view");
  EXPECT_EQ(screen->list->contentOffset().y, 0) << "nothing moved the list";
  EXPECT_EQ(screen->drags, 0);
  screen->list->setScrollEnabled(true);
  ASSERT_TRUE(ui::Driver::tap("Row[0,19]"));
  runPending();
  EXPECT_EQ(screen->selected, 19);
}

// A list whose foot lies below the screen brings its last row only partly up: the note says how
// much of it shows rather than that it is in view.
TEST_F(LongListTest, ARowTheListBringsOnlyPartlyIntoViewIsSaidToShowInPart) {
  screen->list->setFrame({0, 360, 320, 220});  // 12 points below the screen's foot
  ui::Window::layoutAndDisplayAll();
  const auto selected = ui::Driver::selectRow("list", 0, 19);
  ASSERT_TRUE(selected) << selected.error;
  EXPECT_EQ(selected.note, "swiped list up 660 points to bring Row [0,19] as far into view as list goes (32 of its 44 "
                           "points show)");
  const auto again = ui::Driver::tap("第19行");
  EXPECT_EQ(again.note, "第19行 lies as far into view as list goes (32 of its 44 points show)");
  const auto whole = ui::Driver::tap("第18行");
  EXPECT_EQ(whole.note, "") << "a row above it shows whole";
}

TEST_F(LongListTest, ShowAllReadsTheRowsTheTableHasNotMadeAndPutsTheirCellsBack) {
  const int made = LongListScreen::Cell::made;
  const int displayed = screen->displayed;
  EXPECT_FALSE(has(ui::Renderer::render(), "第5行"));
  const std::string all = ui::Renderer::render(true);
  EXPECT_TRUE(has(all, "      Row [0,4] \"第4行\"\n        TextField field4 \"\"\n      Row [0,5] \"第5行\" off-screen\n        "
                       "TextField field5 \"\" off-screen\n")) << all;
  EXPECT_TRUE(has(all, "      Row [0,19] \"第19行\" off-screen\n")) << all;
  // One cell, made once and taken back after each row, served every row read; the delegate was
  // told of no row shown, and what shows is as it was.
  EXPECT_EQ(LongListScreen::Cell::made, made + 1);
  EXPECT_EQ(screen->displayed, displayed);
  EXPECT_EQ(screen->list->visibleCells().size(), 5u);
  bool read = false;
  EXPECT_FALSE(screen->list->readRowOutOfView({0, 2}, [&](ui::TableViewCell&) { read = true; })) << "a row that shows";
  EXPECT_FALSE(screen->list->readRowOutOfView({0, 20}, [&](ui::TableViewCell&) { read = true; })) << "no such row";
  EXPECT_FALSE(read);
}

TEST_F(LongListTest, ATraceGoesWhereAFingerWouldAsATapDoes) {
  ASSERT_TRUE(ui::Driver::trace("pad", {"point0", "point1"}));
  EXPECT_FALSE(screen->drawn.empty());
  screen->drawn.clear();
  // A pad that takes no touches lets the finger through to the screen beneath it, which draws
  // nothing.
  screen->pad->setUserInteractionEnabled(false);
  const auto refused = ui::Driver::trace("pad", {"point0", "point1"});
  EXPECT_FALSE(refused);
  EXPECT_EQ(refused.error, "pad takes no touches, and View of LongListScreen beneath it takes no trace");
  EXPECT_TRUE(screen->drawn.empty());
  // One lying over it takes the finger first.
  screen->pad->setUserInteractionEnabled(true);
  auto cover = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 300});
  cover->setName("cover");
  screen->view()->addSubview(cover);
  const auto covered = ui::Driver::trace("pad", {"point0", "point1"});
  EXPECT_FALSE(covered);
  EXPECT_TRUE(screen->drawn.empty());
}

// A finger goes through only the points it can see and touch: one under the keyboard is out of its
// reach, as it is for a tap.
TEST_F(LongListTest, ATraceThroughAPointUnderTheKeyboardIsRefused) {
  screen->pad->setFrame({0, 0, 320, 568});
  auto point1 = screen->pad->find("point1");
  ASSERT_TRUE(point1);
  point1->setFrame({240, 420, 40, 40});  // under the keyboard, whose top is at 352
  auto field = screen->view()->find("field0");
  ASSERT_TRUE(field);
  ui::Keyboard::setFirstResponder(field);
  ui::Keyboard::show();
  const auto refused = ui::Driver::trace("pad", {"point0", "point1"});
  EXPECT_FALSE(refused);
  EXPECT_TRUE(has(refused.error, "point1")) << refused.error;
  EXPECT_TRUE(has(refused.error, "the keyboard")) << refused.error;
  EXPECT_TRUE(screen->drawn.empty());
  EXPECT_FALSE(ui::Driver::tap("point1")) << "a tap there is refused the same way";
  ui::Keyboard::setFirstResponder(nullptr);
  ui::Keyboard::hide();
}

// A press is held where a finger would land, as a tap is, and for as long as the long press it
// meets asks, on the time its caller lets pass; what no long press takes is left untouched.
TEST_F(LongListTest, APressIsHeldWhereAFingerWouldLandForAsLongAsItsLongPressAsks) {
  std::vector<ui::GestureRecognizerState> states;
  auto press = std::make_shared<ui::LongPressGestureRecognizer>([&](ui::GestureRecognizer& r) { states.push_back(r.state()); });
  press->setMinimumPressDuration(1);
  screen->list->addGestureRecognizer(press);
  std::vector<double> held;
  const auto pass = [&](double seconds) {
    held.push_back(seconds);
    clock().advance(seconds);
    return true;
  };
  // The row's text takes no touches: the finger meets the row, in the list that watches it.
  const auto pressed = ui::Driver::press("第15行", pass);
  ASSERT_TRUE(pressed) << pressed.error;
  runPending();
  EXPECT_EQ(pressed.note, "swiped list up 484 points to bring 第15行 into view");
  EXPECT_EQ(held, std::vector<double>{1}) << "the second its long press asks";
  EXPECT_EQ(states, (std::vector{ui::GestureRecognizerState::Began, ui::GestureRecognizerState::Ended}));
  EXPECT_EQ(screen->selected, -1) << "a press that began is no tap on the row";

  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string error;
  };
  auto cover = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 300});
  cover->setName("cover");
  const Case kRefused[] = {
      {"a view no long press watches", [] {}, "pad takes no long press"},
      {"a view under another", [&] { screen->view()->addSubview(cover); },
       "pad is under cover of LongListScreen, which takes the touch a finger there would make"},
      {"behind an alert", [] { ui::AlertView::make("格式错误", "请只输入字母", nullptr, "确定")->show(); },
       "an alert is on screen: alert: \"格式错误\" \"请只输入字母\" [确定]"},
  };
  for (const auto& c : kRefused) {
    SCOPED_TRACE(c.what);
    c.arrange();
    held.clear();
    const auto refused = ui::Driver::press("pad", pass);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.error, c.error);
    EXPECT_TRUE(held.empty()) << "no finger was held";
  }
  EXPECT_EQ(states.size(), 2u);
  EXPECT_TRUE(screen->drawn.empty()) << "the pad was not touched";
}

}  // namespace
