#pragma once

#include <functional>
#include <vector>

#include "ScreenFitRules.h"

namespace vorn::sim {
class MarketplaceState;
}

namespace vorn::test {

// Who is logged in when a road starts.
enum class Login { None, Buyer, Seller };

// How a user reaches a screen (or a panel, sheet or wheel a screen opens): vorn commands from the
// home tab of a start after the first run, logged in as the road needs.
struct ScreenRoad {
  const char* screen;    // the class of the screen shown at the road's end
  const char* commands;  // the road
  Login login;
  bool tabBar;  // whether the tab bar shows at the road's end (a screen pushed on a tab's stack keeps it)
  // How the user leaves the screen at the road's end, as vorn spells it: "back", "tap 取消",
  // "alert 确定", "tab 分类" (see misfitsOfWayOut).
  const char* wayOut;
  // A scene ("STORYBOARD/IDENTIFIER") pushed at the road's end on the navigation stack shown, as
  // its opener pushes it, where no seeded data leads to it.
  const char* scene = nullptr;
  // The road is the start itself, seen before its delays run out (the advertisement's stay).
  bool atLaunch = false;
};

// The roads of one part of the app, walked by one test case.
struct RoadGroup {
  const char* name;
  std::vector<ScreenRoad> roads;
  // What the marketplace answers from the first road of the group on, besides the long texts
  // (one a start shows at once, such as a new version's notes): set after the first run's guide.
  void (*market)(sim::MarketplaceState&) = nullptr;
};

// Every screen the app's scenes show, with and without the tab bar where a screen can be both,
// and the panels, sheets and wheels they open, grouped into parts that each take a while.
const std::vector<RoadGroup>& screenRoads();

// Texts longer than the frames that show them, where the marketplace sends them: an offer's
// description and titles (the offer a link opens, YX26010016, also gets pictures, so that its
// picture browser opens), equipment offers with pictures whose titles just fit one line without
// the picture's sign, the names of a game and of the first game's areas and servers, the buyer's
// order names, the bought account's data (a long security answer and mailbox), card passwords of
// 18 and 32 digits, the broadcasts and the news. The roads' pushes and chats bring long messages
// of their own.
void plantLongTexts(sim::MarketplaceState& state);

// The views that break a rule by design (see AsDesigned).
const std::vector<AsDesigned>& viewsAsDesigned();

}  // namespace vorn::test
