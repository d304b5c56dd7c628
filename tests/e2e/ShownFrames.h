#pragma once
// The frames `vorn show --json` gives, and the area between the bars they are judged against: what
// the screen tests of where views lie share.
#include <algorithm>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "RunningAppTest.h"
#include "platform/drive/Renderer.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

namespace vorn::test {

// The phone widths a screen is laid out for, in points.
inline constexpr int kPhoneWidths[] = {320, 375, 414};

// The view `show --json` gives with that id, or of that kind, depth first.
inline const nlohmann::json* shownView(const nlohmann::json& views, const std::string& id) {
  for (const auto& view : views) {
    if (view["id"].is_string() && view["id"].get<std::string>() == id) return &view;
    if (const auto* found = shownView(view["children"], id)) return found;
  }
  return nullptr;
}
inline const nlohmann::json* shownKind(const nlohmann::json& views, const std::string& kind) {
  for (const auto& view : views) {
    if (view["kind"] == kind) return &view;
    if (const auto* found = shownKind(view["children"], kind)) return found;
  }
  return nullptr;
}

// A view's frame in window points.
struct ShownFrame {
  double x, y, width, height;
  double maxY() const { return y + height; }
  double midY() const { return y + height / 2; }
};
inline ShownFrame shownFrame(const nlohmann::json& view) {
  const auto& f = view["frame"];
  return {f["x"].get<double>(), f["y"].get<double>(), f["width"].get<double>(), f["height"].get<double>()};
}

// A shown view's frame in window points; whether one lies within another (to half a point); a
// frame as a person reads it: "x 15.0–305.0 y 64.0–108.0".
inline ui::Rect inWindow(const ui::View& view) { return view.convertRect(view.bounds(), nullptr); }
inline bool within(const ui::Rect& inner, const ui::Rect& outer) {
  constexpr double kSlack = 0.5;
  return inner.minX() >= outer.minX() - kSlack && inner.maxX() <= outer.maxX() + kSlack &&
         inner.minY() >= outer.minY() - kSlack && inner.maxY() <= outer.maxY() + kSlack;
}
inline std::string rectText(const ui::Rect& r) {
  char text[96];
  std::snprintf(text, sizeof text, "x %.1f–%.1f y %.1f–%.1f", r.minX(), r.maxX(), r.minY(), r.maxY());
  return text;
}

// The text of the view with that id; "(none)" when it shows none.
inline std::string shownText(const nlohmann::json& screen, const std::string& id) {
  const auto* view = shownView(screen["views"], id);
  return view && view->contains("text") && view->at("text").is_string() ? view->at("text").get<std::string>()
                                                                       : std::string("(none)");
}

// The area between the bars that show, in window points: below the navigation bar (opaque or
// not: what lies under it cannot be read; the status bar's foot without one), above the tab bar
// (the screen's foot without one).
struct BarsArea {
  double top;
  double foot;
};
inline BarsArea barsArea() {
  auto screen = ui::CurrentScreen::capture();
  BarsArea area{20, screen.window ? screen.window->bounds().height() : 0};
  if (screen.navigation) {
    auto bar = screen.navigation->navigationBar();
    area.top = bar->convertRect(bar->bounds(), nullptr).maxY();
  }
  if (screen.tabs) {
    auto bar = screen.tabs->tabBar();
    area.foot = std::min(area.foot, bar->convertRect(bar->bounds(), nullptr).minY());
  }
  return area;
}

// The app started at each phone width in one home, read by the frames it shows.
class ScreenFramesTest : public RunningAppTest {
 protected:
  // Starts the app at that width, in the same home as before (the first start passes the guide).
  void startAt(int width) {
    if (app) quit();
    launch(width);
    if (!guideSeen_) run("include " + std::string(VORN_SCRIPTS) + "/scripts/include/first-run.vorn");
    guideSeen_ = true;
  }
  void logIn(const char* who = "buyer-login.vorn") {
    run("tab 我的; include " + std::string(VORN_SCRIPTS) + "/scripts/include/" + who + "; tab 0");
  }
  // Runs the road, then what `show --json` gives.
  nlohmann::json shownJson(const std::string& road = "") {
    if (!road.empty()) run(road);
    return nlohmann::json::parse(run("show --json"));
  }

 private:
  bool guideSeen_ = false;
};

}  // namespace vorn::test
