#pragma once

#include <functional>
#include <vector>

#include "ScreenFitRules.h"

namespace vorn::sim {
class MarketplaceState;
enum class LongTexts;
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

// What the roads meet beside the marketplace's texts lengthened by its rule (sim/LongTexts.h), at
// `size`, as it lengthens what it plants: equipment offers with pictures whose titles just fit one
// line without the picture's sign, the pictures, signs and description of the offer a link opens
// (YX26010016, so that its picture browser opens) and every role field asked of its buyer (so that
// the role editor is at its tallest), a place of delivery on each of the buyer's
// orders, the bought account's data in five rows, and card passwords of 18 and 32 digits. The
// roads' pushes and chats bring long messages of their own.
void plantLongTexts(sim::MarketplaceState& state, sim::LongTexts size);

// The views that break a rule by design (see AsDesigned).
const std::vector<AsDesigned>& viewsAsDesigned();

}  // namespace vorn::test
