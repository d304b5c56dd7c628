// Every screen the app's scenes show fits the phone at 320, 375 and 414 points wide, with the
// tab bar and without it where a screen can be both, and so do the panels, sheets and wheels
// they open and the screens the platform presents for the system (the photo pickers, the camera,
// the people picker, the message composer, the share sheet): what a finger touches and each
// wheel's chosen row lie between the bars (or a swipe brings them there), each list's last row
// can be swiped into view, every title and text (a field's and a wheel's rows included) stands out
// from what lies beneath it and shows ink of its own in one painting of the screen (the keyboard
// drawn where it is up), under no other view of its screen, every text shows whole (only the
// labels whose size and cut the design fixes may end in "…"), buttons' titles as labels do, and
// so does what the platform draws of its own: the tab bar's titles, a wheel's chosen rows, a
// toast, every alert and action sheet where the platform places it, scrolling where it scrolls,
// each with ink of its own. The views on the navigation bar lie within the bar and the screen,
// the field being edited and its caret lie above the keyboard, and a row's texts within their
// row. Then a finger types into each text field and text view a screen shows (swiped into view
// where the screen scrolls): tapped, the screen let answer, it is being edited, lies with its caret
// above the keyboard and takes a key; each is left as it was found. Last, each screen offers the
// way out its road names, and taking it leaves the screen, alert or sheet. The marketplace serves every free text lengthened by its rule
// (sim/LongTexts.h): very long at 320 and 414 points, a little longer at 375; the roads plant
// what the rule does not make, the alerts' server words included. A road that breaks a rule says
// the screen, the road, the width, the view and the rule.
#include <set>
#include <string>
#include <ostream>
#include <vector>

#include "RunningAppTest.h"
#include "foundation/app/GlobalCoordinator.h"
#include "shell/ShellScenes.h"
#include "sim/LongTexts.h"
#include "sim/MarketplaceState.h"
#include "ScreenFitRules.h"
#include "ScreenRoads.h"
#include "platform/drive/Renderer.h"
#include "platform/render/PictureFont.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/OnScreen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"
#include "support/AppScenes.h"

namespace vorn::test {
namespace {

const char* whoIsLoggedIn(Login login) {
  switch (login) {
    case Login::None: return "logged out";
    case Login::Buyer: return "buyer01";
    case Login::Seller: return "seller02";
  }
  return "";
}

// Whether the screen's controller is the one named, or holds it (a page of it).
bool controllerHolds(const ui::ViewController& controller, const std::string& name) {
  if (controller.className() == name) return true;
  for (const auto& child : controller.childViewControllers()) {
    if (child->isViewLoaded() && ui::onScreenRect(*child->view()) && controllerHolds(*child, name)) return true;
  }
  return false;
}

// Whether the screen shown is the road's: the current screen, a page of it that shows, a container
// it lies in, or a screen that lies over it (the gesture lock, the launch screen under the
// advertisement).
bool endsOn(const ui::CurrentScreen& screen, const std::string& name) {
  if (screen.controller && controllerHolds(*screen.controller, name)) return true;
  for (auto c = screen.controller ? screen.controller->parentViewController() : nullptr; c; c = c->parentViewController()) {
    if (c->className() == name) return true;
  }
  for (const auto& over : screen.overViews) {
    if (auto owner = over->viewController(); owner && owner->className() == name) return true;
  }
  return false;
}

// One part of the app's roads at one width, with the marketplace's texts lengthened by its rule at
// one size: what one test case walks.
struct PartAtWidth {
  std::string part;
  int width;
  sim::LongTexts size;
};

const char* sizeName(sim::LongTexts size) { return size == sim::LongTexts::Very ? "very" : "little"; }

void PrintTo(const PartAtWidth& p, std::ostream* out) {
  *out << p.part << " at " << p.width << " with " << sizeName(p.size) << " long texts";
}

class ScreensFitTest : public RunningAppTest, public ::testing::WithParamInterface<PartAtWidth> {
 protected:
  void SetUp() override {
    // Without the one font every text is drawn with, no text can be measured: say why.
    ASSERT_EQ(ui::pictureFontProblem(), "");
    RunningAppTest::SetUp();
    // Every free text the marketplace serves lengthened by its rule.
    sim::Marketplace::Options options;
    options.longTexts = GetParam().size;
    ASSERT_TRUE(startMarketplace(marketplace, base, options));
    // A buyer of some standing: a score of five digits, as a year of sign-ins gathers, where the
    // seed's three digits would hide a score label too narrow for it.
    marketplace->withState([](sim::MarketplaceState& state) {
      for (auto& record : state.collection("scores"))
        if (record.value("UserID", "") == "10001") record["Score"] = 12860;
      if (auto* buyer = state.userById("10001")) (*buyer)["Score"] = 12860;
      plantLongTexts(state, GetParam().size);
    });
  }

  // Walks each road of the group at the width, from a new start each, and judges the screen it
  // ends on.
  void walk(const RoadGroup& group, int width) {
    bool firstRun = true;
    if (group.market) {
      // The first run's guide before what the marketplace answers changes.
      launch(width);
      run("include " + std::string(VORN_SCRIPTS) + "/scripts/include/first-run.vorn");
      marketplace->withState(group.market);
      firstRun = false;
    }
    for (const auto& road : group.roads) {
      SCOPED_TRACE(std::string(road.screen) + " by «" + road.commands + "» at " + std::to_string(width));
      start(width, firstRun, road);
      firstRun = false;
      if (*road.commands) run(road.commands);
      if (road.scene) pushScene(road.scene);
      const auto screen = ui::CurrentScreen::capture();
      if (!endsOn(screen, road.screen)) {
        ADD_FAILURE() << "the road ends on " << (screen.controller ? screen.controller->className() : "(none)")
                      << ", not " << road.screen << "\n"
                      << run("show");
        continue;
      }
      EXPECT_EQ(static_cast<bool>(screen.tabs), road.tabBar) << "the tab bar " << (road.tabBar ? "shows" : "is hidden");
      std::vector<Misfit> misfits = misfitsOnScreen(viewsAsDesigned());
      // Then a finger's typing into each field, which leaves the screen as it found it.
      for (auto& misfit : misfitsOfTyping(viewsAsDesigned(), interpreter->typingPace())) misfits.push_back(std::move(misfit));
      // Last, as it leaves the screen: the way out the road names.
      if (!road.wayOut) {
        misfits.push_back({'h', road.screen, "names no way out on its road"});
      } else {
        for (auto& misfit : misfitsOfWayOut(road.wayOut, [this] { interpreter->settle(); })) misfits.push_back(std::move(misfit));
      }
      for (const auto& misfit : misfits) {
        ADD_FAILURE() << road.screen << ", road «" << (*road.commands ? road.commands : "the start") << "» ("
                      << (road.tabBar ? "with the tab bar" : "without the tab bar") << ", " << whoIsLoggedIn(road.login)
                      << "), " << width << " points wide:\n  " << describe(misfit);
      }
    }
  }

 private:
  // A start at that width in the same home (the first one through the first-run guide), with the
  // road's user logged in.
  void start(int width, bool firstRun, const ScreenRoad& road) {
    if (app) quit();
    if (firstRun) {
      launch(width);
      run("include " + std::string(VORN_SCRIPTS) + "/scripts/include/first-run.vorn");
    } else {
      launch(width, !road.atLaunch);
    }
    if (road.atLaunch) return;
    if (road.login == loggedIn_) return;
    // The logout leaves the login screen shown; the login scripts present it otherwise.
    if (loggedIn_ != Login::None) run("tab 我的; select tableView 3 2; tap logOutBtn");
    const std::string scripts = std::string(VORN_SCRIPTS) + "/scripts/include/";
    if (road.login == Login::Buyer) run("include " + scripts + "buyer-login.vorn");
    if (road.login == Login::Seller) run("include " + scripts + "seller-login.vorn");
    loggedIn_ = road.login;
    quit();
    launch(width);
  }
  // Pushes the scene on the navigation stack shown, as its opener does.
  void pushScene(const std::string& scene) {
    const auto slash = scene.find('/');
    auto made = ui::Storyboard::storyboardWithName(scene.substr(0, slash))->instantiateViewControllerWithIdentifier(scene.substr(slash + 1));
    ASSERT_TRUE(made) << ui::Storyboard::lastError();
    const auto screen = ui::CurrentScreen::capture();
    ASSERT_TRUE(screen.navigation) << "no navigation stack shows to push " << scene << " on";
    screen.navigation->pushViewController(made, true);
    interpreter->settle();
  }

  Login loggedIn_ = Login::None;
};

TEST_P(ScreensFitTest, EachScreenOfThePartFitsThePhone) {
  for (const auto& group : screenRoads()) {
    if (GetParam().part == group.name) return walk(group, GetParam().width);
  }
  FAIL() << "no roads named " << GetParam().part;
}

// Each part at each width is a case of its own, so that they run side by side: very long texts on
// the narrowest and the widest phone, a little longer ones between.
std::vector<PartAtWidth> partsAtWidths() {
  std::vector<PartAtWidth> cases;
  for (const auto& group : screenRoads()) {
    cases.push_back({group.name, 320, sim::LongTexts::Very});
    cases.push_back({group.name, 375, sim::LongTexts::Little});
    cases.push_back({group.name, 414, sim::LongTexts::Very});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Widths, ScreensFitTest, ::testing::ValuesIn(partsAtWidths()), [](const auto& info) {
  return info.param.part + "_" + sizeName(info.param.size) + "_" + std::to_string(info.param.width);
});

// Each scene the app registers is the end of a road above (or pushed at one's end): a new scene
// joins the check by a road of its own.
class ScreensFitRoads : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    registerAllScenes();
    GlobalCoordinator::sharedInstance();  // made at start-up, as the scenes are
  }
};

TEST_F(ScreensFitRoads, EveryRegisteredSceneIsShownByARoad) {
  std::set<std::string> reached;
  for (const auto& group : screenRoads())
    for (const auto& road : group.roads) reached.insert(road.screen);
  for (const auto& scene : appScenes()) {
    SCOPED_TRACE(std::string(scene.storyboard) + "/" + scene.identifier);
    auto made = ui::Storyboard::storyboardWithName(scene.storyboard)->instantiateViewControllerWithIdentifier(scene.identifier);
    ASSERT_TRUE(made) << ui::Storyboard::lastError();
    EXPECT_TRUE(reached.count(made->className())) << made->className() << " is the end of no road";
  }
}

}  // namespace
}  // namespace vorn::test
