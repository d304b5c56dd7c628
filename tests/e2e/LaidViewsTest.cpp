// The views the app lays straight onto its window, the first-run guide, the launch advertisement, a
// picture browser and the news share sheet, as vorn meets them against the local marketplace: while
// one lies over the screen, the finger's shortcuts and the screen's bar items are refused, saying
// what lies over them, and nothing changes; once a link's screen is presented over it, it lies
// under that screen for `show`, `show --json`, the names on the picture and the finger alike.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "RunningAppTest.h"
#include "platform/drive/Renderer.h"
#include "platform/outside/ServiceAddress.h"
#include "platform/ui/CurrentScreen.h"
#include "platform/ui/View.h"

namespace vorn::test {
namespace {

// How the run that shows the laid view starts.
enum class Start { First, SecondAtOnce, Later };

struct Laid {
  const char* view;  // its line, as show lists it over the screen
  Start start;
  std::function<std::string(const std::string& origin)> road;  // from the start, on the marketplace at `origin`
  // A command a finger stands for, and what its refusal says lies over what it touches.
  std::vector<std::pair<const char*, const char*>> refused;
};

class LaidViewsTest : public RunningAppTest {
 protected:
  // The error a line fails with; empty when it ran.
  std::string refusal(const std::string& line) {
    err.str("");
    return interpreter->runLine(line) ? std::string() : err.str();
  }
  // What the screen shows now, without what went from it a moment ago.
  std::string standing() {
    std::string kept;
    for (const auto& line : lines(run("show")))
      if (line.rfind("(gone) ", 0) != 0) kept += line + "\n";
    return kept;
  }
  static std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < text.size();) {
      const auto end = text.find('\n', at);
      out.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
      if (end == std::string::npos) break;
      at = end + 1;
    }
    return out;
  }
};

TEST_F(LaidViewsTest, WhatIsLaidOnTheWindowIsListedTouchedAndPaintedByTheOneOrder) {
  const Laid cases[] = {
      {"over: IntroductionViewController View\n", Start::First, [](const std::string&) { return std::string(); },
       {{"search", "search: IndexStartViewController lies under scrollView of IntroductionViewController, which takes every touch"},
        {"login", "login: IndexStartViewController lies under scrollView of IntroductionViewController, which takes every touch"},
        {"tap QRItem", "tap: QRItem is under scrollView of IntroductionViewController, which takes the touch"},
        {"tab 3", "tab: the tab bar is under scrollView of IntroductionViewController, which takes the touch"}}},
      {"over: View touchView tag=1111\n", Start::SecondAtOnce, [](const std::string&) { return std::string(); },
       {{"search", "search: IndexStartViewController lies under touchView, which takes every touch"},
        {"login", "login: IndexStartViewController lies under touchView, which takes every touch"},
        {"tap QRItem", "tap: QRItem is under touchView, which takes the touch"}}},
      {"over: EquipmentView equipmentView tag=211\n", Start::Later,
       [](const std::string&) {
         return std::string("tab 分类; tap tableView/百炼星途; tap 华南大区; tap 谷雨; tap +12 寒霜战刃 附魔完成; "
                            "tap Row[0,0]/equipmentImage");
       },
       {{"back", "back: CommodityDetailViewController lies under imageView, which takes every touch"},
        {"tap footmarkItem", "tap: footmarkItem is under imageView, which takes the touch"},
        {"search", "search: CommodityDetailViewController lies under imageView, which takes every touch"},
        {"login", "login: CommodityDetailViewController lies under imageView, which takes every touch"}}},
      {"over: UMShareView UMShareView\n", Start::Later,
       [](const std::string& origin) { return "tap 资讯; link webView " + origin + "/news/article/3; tap shareItem"; },
       {{"back", "back: NewsDetailViewController lies under UMShareView, which takes every touch"},
        {"tap shareItem", "tap: shareItem is under UMShareView, which takes the touch"},
        {"search", "search: NewsDetailViewController lies under UMShareView, which takes every touch"},
        {"login", "login: NewsDetailViewController lies under UMShareView, which takes every touch"}}},
  };
  bool first = true;
  for (const auto& laid : cases) {
    SCOPED_TRACE(laid.view);
    if (!first) quit();
    first = false;
    launch(320, laid.start != Start::SecondAtOnce);
    // The advertisement stays 3 seconds: every command of its case returns at once.
    interpreter->setAtOnce(laid.start == Start::SecondAtOnce);
    run(laid.road(platform::outside::originOf(marketplace->baseAddress())));
    const std::string before = standing();
    ASSERT_TRUE(has(before, laid.view)) << before;
    const auto laidViews = ui::CurrentScreen::capture().overViews;

    // Under it no finger reaches the screen: its shortcuts, bar items and tabs are refused.
    for (const auto& [command, said] : laid.refused) {
      SCOPED_TRACE(command);
      EXPECT_TRUE(has(refusal(command), said)) << err.str();
      EXPECT_EQ(standing(), before) << "the screen under it changed";
    }

    // A link's screen presented over it: listed, named and touched, the laid view under it none of that.
    run("open \"bVorn://GoodDetail?id=YX26010024&ServiceType=1\"");
    const std::string presented = run("show");
    EXPECT_EQ(presented.rfind("screen: CommodityDetailViewController\n", 0), 0u) << presented;
    EXPECT_FALSE(has(presented, "over: ")) << presented;
    const auto json = nlohmann::json::parse(run("show --json"), nullptr, false);
    ASSERT_FALSE(json.is_discarded());
    EXPECT_TRUE(json["over"].empty()) << json["over"].dump();
    for (const auto* named : ui::Renderer::listedViews())
      for (const auto& view : laidViews)
        EXPECT_FALSE(named == view.get() || named->isDescendantOfView(view.get())) << "a name of the laid view on the picture";
    run("tap 立即购买");
    const std::string form = run("show");
    EXPECT_EQ(form.rfind("screen: OrderFillViewController\n", 0), 0u) << form;
  }
}

}  // namespace
}  // namespace vorn::test
