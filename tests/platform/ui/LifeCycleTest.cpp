/*
 * Checks the order in which screens are told that they load, appear, disappear and go away, as
 * stacks, presentations, tabs and windows change. Screens and delegates write short strings into
 * one shared log, and a test compares what `take` hands back with an exact list, so a missing,
 * extra or misplaced call fails it. The "will" entries are expected as soon as the change is made,
 * the "did" entries only after `runPending`. A test therefore takes the log once before and once
 * after that call, or once after it when only the overall order matters.
 */
#include <gtest/gtest.h>

#include "Recording.h"
#include "platform/ui/CurrentScreen.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "support/AppTest.h"

namespace {

using Calls = std::vector<std::string>;
using vorn::test::CallLog;
using vorn::test::RecordingScreen;

// The screens a test makes write to the same log, which is what lets one list show the order of
// calls between two screens.
class LifeCycleTest : public vorn::test::AppTest {
 protected:
  std::shared_ptr<RecordingScreen> screen(const std::string& name) { return std::make_shared<RecordingScreen>(name, log); }
  std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
};

// Its entries are built from the screen's title, not from the name handed to `screen`, so a test
// that uses it sets both to the same text, as with "A" and "B".
class DidShowRecorder : public ui::NavigationControllerDelegate {
 public:
  explicit DidShowRecorder(std::shared_ptr<CallLog> log) : log_(std::move(log)) {}
  void willShowViewController(ui::NavigationController&, ui::ViewController& vc, bool) override {
    log_->add("willShow " + vc.title());
  }
  void didShowViewController(ui::NavigationController&, ui::ViewController& vc, bool) override {
    log_->add("didShow " + vc.title());
  }

 private:
  std::shared_ptr<CallLog> log_;
};

TEST_F(LifeCycleTest, ViewLoadsOnceOnFirstUseAndRootAppearsWithTheWindow) {
  auto a = screen("A");
  EXPECT_FALSE(a->isViewLoaded());
  // Asked for twice, yet the log holds one `viewDidLoad`: the second call finds the view already
  // loaded.
  a->view();
  a->view();
  EXPECT_EQ(log->take(), (Calls{"A.viewDidLoad"}));

  auto window = ui::Window::makeKeyWindowWithRoot(a);
  EXPECT_EQ(log->take(), (Calls{"A.viewWillAppear"}));
  runPending();
  EXPECT_EQ(log->take(), (Calls{"A.viewDidAppear"}));
  EXPECT_EQ(a->view()->window(), window);
}

TEST_F(LifeCycleTest, PushAndPopCallWillAtOnceAndDidOnTheNextTurnThenThePoppedScreenIsDestroyed) {
  auto a = screen("A");
  a->setTitle("A");
  auto nav = ui::NavigationController::withRoot(a);
  auto delegate = std::make_shared<DidShowRecorder>(log);
  nav->setDelegate(delegate);
  auto window = ui::Window::makeKeyWindowWithRoot(nav);
  runPending();
  // Drops the entries of the first showing, so that the next list starts with the push.
  log->take();

  auto b = screen("B");
  b->setTitle("B");
  // Watches B's lifetime without prolonging it; a shared pointer kept here would put off the
  // "B.destroyed" entry expected below.
  std::weak_ptr<RecordingScreen> weakB = b;
  ASSERT_TRUE(nav->pushViewController(b, true));
  EXPECT_TRUE(b->isMovingToParentViewController());
  EXPECT_EQ(log->take(), (Calls{"B.viewDidLoad", "willShow B", "A.viewWillDisappear", "B.viewWillAppear"}));
  runPending();
  EXPECT_EQ(log->take(), (Calls{"A.viewDidDisappear", "B.viewDidAppear", "didShow B"}));
  EXPECT_FALSE(b->isMovingToParentViewController());
  EXPECT_EQ(b->navigationController(), nav);
  // A refused push must also log nothing: the next `take` is expected to begin with "willShow A".
  EXPECT_FALSE(nav->pushViewController(b, true)) << "the same screen twice on one stack";

  // The test lets go of its own reference before the pop and of `popped` after it, so from then on
  // only the framework can be keeping B alive.
  b.reset();
  auto popped = nav->popViewControllerAnimated(true);
  EXPECT_EQ(popped.get(), weakB.lock().get());
  EXPECT_TRUE(popped->isMovingFromParentViewController());
  EXPECT_EQ(log->take(), (Calls{"willShow A", "B.viewWillDisappear", "A.viewWillAppear"}));
  popped.reset();
  EXPECT_FALSE(weakB.expired()) << "kept until its disappearance has run";
  runPending();
  // The destruction comes last, after the delegate has heard "didShow A": B is held until the
  // whole turn of "did" calls is over.
  EXPECT_EQ(log->take(), (Calls{"B.viewDidDisappear", "A.viewDidAppear", "didShow A", "B.destroyed"}));
  EXPECT_TRUE(weakB.expired());
  EXPECT_EQ(nav->popViewControllerAnimated(true), nullptr) << "the first screen stays";
}

// B lies between the top and the root, already covered by C, so it gets no appearance call on the
// way out and its only entry is its destruction.
TEST_F(LifeCycleTest, PopToRootTellsOnlyTheTopAndTheRootAndReleasesEveryPoppedScreen) {
  auto a = screen("A");
  auto nav = ui::NavigationController::withRoot(a);
  auto window = ui::Window::makeKeyWindowWithRoot(nav);
  nav->pushViewController(screen("B"), false);
  nav->pushViewController(screen("C"), false);
  runPending();
  log->take();

  auto popped = nav->popToRootViewControllerAnimated(true);
  ASSERT_EQ(popped.size(), 2u);
  EXPECT_EQ(log->take(), (Calls{"C.viewWillDisappear", "A.viewWillAppear"}));
  // The returned list owns B and C; unless it is emptied before the turn runs, neither "destroyed"
  // entry would be in the next `take`.
  popped.clear();
  runPending();
  auto calls = log->take();
  EXPECT_EQ(calls, (Calls{"C.viewDidDisappear", "A.viewDidAppear", "B.destroyed", "C.destroyed"}));
  EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(LifeCycleTest, PresentAndDismissWithCompletionsAfterTheDidCallsAndTheDismissedFlowIsDestroyed) {
  auto a = screen("A");
  auto nav = ui::NavigationController::withRoot(a);
  auto window = ui::Window::makeKeyWindowWithRoot(nav);
  runPending();
  log->take();

  auto c = screen("C");
  std::weak_ptr<RecordingScreen> weakC = c;
  auto flow = ui::NavigationController::withRoot(c);
  std::weak_ptr<ui::NavigationController> weakFlow = flow;
  ASSERT_TRUE(a->presentViewController(flow, true, [this] { log->add("presented"); }));
  EXPECT_EQ(log->take(), (Calls{"C.viewDidLoad", "A.viewWillDisappear", "C.viewWillAppear"}));
  // The call was made on A, but A sits inside `nav`, so `nav` is recorded as the presenter, while
  // A still answers for what is presented.
  EXPECT_EQ(flow->presentingViewController(), nav) << "the outermost controller presents";
  EXPECT_EQ(a->presentedViewController(), flow);
  EXPECT_EQ(c->presentingViewController(), nav);
  // The view has left the window already, before A's `viewDidDisappear` has run.
  EXPECT_FALSE(a->view()->window()) << "a full-screen presentation covers the presenter";
  runPending();
  EXPECT_EQ(log->take(), (Calls{"A.viewDidDisappear", "C.viewDidAppear", "presented"}));

  EXPECT_FALSE(a->presentViewController(screen("D"), true)) << "already presenting";
  // Clears whatever the refused D left in the log, since the dismissal below is compared with an
  // exact list.
  log->take();

  // With both references gone the presentation alone owns the flow, so the expired pointers at the
  // end show that dismissing released it.
  flow.reset();
  c.reset();
  // A presented screen dismisses its own flow.
  weakC.lock()->dismissViewControllerAnimated(true, [this] { log->add("dismissed"); });
  EXPECT_EQ(log->take(), (Calls{"C.viewWillDisappear", "A.viewWillAppear"}));
  EXPECT_TRUE(a->view()->window()) << "the presenter is back on screen";
  runPending();
  EXPECT_EQ(log->take(), (Calls{"C.viewDidDisappear", "A.viewDidAppear", "dismissed", "C.destroyed"}));
  EXPECT_TRUE(weakC.expired());
  EXPECT_TRUE(weakFlow.expired());
  EXPECT_EQ(a->presentedViewController(), nullptr);
}

// Dismissed from its presenter, a chain of two full-screen presentations goes at once, and the
// presenter, which the first covered, is back on screen beneath whatever the window holds over it.
TEST_F(LifeCycleTest, AChainDismissedAtOnceLeavesThePresenterOnScreen) {
  for (const bool animated : {false, true}) {
    SCOPED_TRACE(animated ? "animated" : "not animated");
    auto a = screen("A");
    auto window = ui::Window::makeKeyWindowWithRoot(a);
    auto laidOver = std::make_shared<ui::View>(ui::Rect{0, 0, 10, 10});
    runPending();
    auto b = screen("B");
    auto c = screen("C");
    ASSERT_TRUE(a->presentViewController(b, false));
    ASSERT_TRUE(b->presentViewController(c, false));
    window->addSubview(laidOver);  // a view over everything (a lock, say)
    runPending();
    ASSERT_FALSE(b->view()->window()) << "C covers B";
    // B's own disappearance, caused by C covering it, is dropped here; that is why B is absent
    // from the list expected after the dismissal.
    log->take();

    a->dismissViewControllerAnimated(animated, [this] { log->add("dismissed"); });
    EXPECT_EQ(a->view()->superview(), window) << "the presenter is back on the window";
    // The last subview is the frontmost. Simply adding A's view at the end on its return would put
    // it over `laidOver` and fail here.
    EXPECT_EQ(window->subviews().back(), laidOver) << "beneath what lies over the screens";
    EXPECT_FALSE(b->view()->window());
    EXPECT_FALSE(c->view()->window());
    runPending();
    // No "destroyed" entries, because `b` and `c` are still held by this pass of the loop.
    EXPECT_EQ(log->take(), (Calls{"C.viewWillDisappear", "A.viewWillAppear", "C.viewDidDisappear", "A.viewDidAppear",
                                  "dismissed"}));
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(ui::CurrentScreen::capture().controller, a);
  }
}

// With the custom style A's view stays in the window, so neither presenting nor dismissing gives A
// an entry.
TEST_F(LifeCycleTest, CustomPresentationLeavesThePresenterWithoutAppearanceCalls) {
  auto a = screen("A");
  auto window = ui::Window::makeKeyWindowWithRoot(a);
  runPending();
  log->take();

  auto sheet = screen("S");
  sheet->setModalPresentationStyle(ui::ModalPresentationStyle::Custom);
  ASSERT_TRUE(a->presentViewController(sheet, true));
  runPending();
  EXPECT_EQ(log->take(), (Calls{"S.viewDidLoad", "S.viewWillAppear", "S.viewDidAppear"}));
  EXPECT_TRUE(a->view()->window());
  a->dismissViewControllerAnimated(true);
  runPending();
  EXPECT_EQ(log->take(), (Calls{"S.viewWillDisappear", "S.viewDidDisappear"}));
}

TEST_F(LifeCycleTest, PresentingFromAScreenOffTheWindowIsRefused) {
  auto offScreen = screen("X");
  EXPECT_FALSE(offScreen->presentViewController(screen("Y"), false));
  EXPECT_EQ(offScreen->presentedViewController(), nullptr);
}

// `allow` is the answer given when a tap asks for leave; `didSelect` counts the selections
// reported back.
class ShouldSelect : public ui::TabBarControllerDelegate {
 public:
  bool allow = true;
  int didSelect = 0;
  bool shouldSelectViewController(ui::TabBarController&, ui::ViewController&) override { return allow; }
  void didSelectViewController(ui::TabBarController&, ui::ViewController&) override { ++didSelect; }
};

TEST_F(LifeCycleTest, TabChangeMovesAppearanceBetweenTabsAndAsksTheDelegateOnTaps) {
  auto home = screen("Home");
  auto me = screen("Me");
  auto homeNav = ui::NavigationController::withRoot(home);
  auto tabs = std::make_shared<ui::TabBarController>();
  tabs->setViewControllers({homeNav, me});
  auto delegate = std::make_shared<ShouldSelect>();
  tabs->setDelegate(delegate);
  auto window = ui::Window::makeKeyWindowWithRoot(tabs);
  runPending();
  EXPECT_EQ(log->take(), (Calls{"Home.viewDidLoad", "Home.viewWillAppear", "Home.viewDidAppear"}));
  EXPECT_EQ(home->tabBarController(), tabs);

  // Me loads its view only now, on its first selection; at the start only Home was loaded.
  ASSERT_TRUE(tabs->tapTab(1));
  EXPECT_EQ(log->take(), (Calls{"Me.viewDidLoad", "Home.viewWillDisappear", "Me.viewWillAppear"}));
  runPending();
  EXPECT_EQ(log->take(), (Calls{"Home.viewDidDisappear", "Me.viewDidAppear"}));
  EXPECT_EQ(delegate->didSelect, 1);

  delegate->allow = false;
  // True although the delegate refuses: the result says that the tab exists, not that it was
  // selected. The empty log and the index still at 1 show the refusal.
  ASSERT_TRUE(tabs->tapTab(0));
  runPending();
  EXPECT_TRUE(log->take().empty());
  EXPECT_EQ(tabs->selectedIndex(), 1u);

  // Choosing in code asks nobody.
  tabs->setSelectedIndex(0);
  // `allow` is still false, yet the tab changes, and `didSelect` stays at 1: a selection made in
  // code is neither asked about nor reported.
  runPending();
  EXPECT_EQ(log->take(), (Calls{"Me.viewWillDisappear", "Home.viewWillAppear", "Me.viewDidDisappear", "Home.viewDidAppear"}));
  EXPECT_EQ(delegate->didSelect, 1);

  std::string error;
  // There are two tabs, 0 and 1, so 5 is out of range: the tap fails and the message names the
  // index.
  EXPECT_FALSE(tabs->tapTab(5, &error));
  EXPECT_NE(error.find("no tab 5"), std::string::npos) << error;
}

TEST_F(LifeCycleTest, TappingTheSelectedTabReturnsItsStackToTheFirstScreen) {
  auto home = screen("Home");
  auto homeNav = ui::NavigationController::withRoot(home);
  auto tabs = std::make_shared<ui::TabBarController>();
  tabs->setViewControllers({homeNav, screen("Me")});
  auto window = ui::Window::makeKeyWindowWithRoot(tabs);
  homeNav->pushViewController(screen("Detail"), false);
  runPending();
  log->take();
  // Tab 0 is already selected, so the tap pops its stack instead of changing tabs. Only the stack
  // owned Detail, hence its destruction at the end.
  tabs->tapTab(0);
  runPending();
  EXPECT_EQ(log->take(), (Calls{"Detail.viewWillDisappear", "Home.viewWillAppear", "Detail.viewDidDisappear",
                                "Home.viewDidAppear", "Detail.destroyed"}));
}

TEST_F(LifeCycleTest, ScreenPutStraightOntoTheWindowAppearsAndDisappearsWithItsView) {
  auto base = screen("Base");
  auto window = ui::Window::makeKeyWindowWithRoot(base);
  runPending();
  log->take();
  auto lock = screen("Lock");
  // No controller presents or contains Lock; its view entering and leaving the window is enough to
  // bring the calls.
  window->addSubview(lock->view());
  runPending();
  EXPECT_EQ(log->take(), (Calls{"Lock.viewDidLoad", "Lock.viewWillAppear", "Lock.viewDidAppear"}));
  lock->view()->removeFromSuperview();
  runPending();
  EXPECT_EQ(log->take(), (Calls{"Lock.viewWillDisappear", "Lock.viewDidDisappear"}));
}

TEST_F(LifeCycleTest, ScreensPushedOntoAStackNotOnScreenGetNoAppearanceCalls) {
  auto nav = ui::NavigationController::withRoot(screen("A"));
  nav->pushViewController(screen("B"), false);
  runPending();
  // Not even a `viewDidLoad`: without a window the stack grows to two screens and loads neither
  // view.
  EXPECT_TRUE(log->take().empty());
  EXPECT_EQ(nav->viewControllers().size(), 2u);
}

}  // namespace
