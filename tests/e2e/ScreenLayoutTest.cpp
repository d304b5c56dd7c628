// Every screen lies where the phone puts it under its bars, by the frames `vorn show --json`
// gives: below an opaque navigation bar (the first thing a user reads there too), under the
// scanner's see-through bar; a screen pushed with the tab bar hidden has no tab bar drawn over its
// foot.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "ShownFrames.h"
#include "platform/drive/Driver.h"
#include "platform/drive/Renderer.h"
#include "platform/drive/ScreenPainter.h"
#include "platform/render/Picture.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"

namespace vorn::test {
namespace {

using nlohmann::json;

double topOf(const json& view) { return view["frame"]["y"].get<double>(); }

class ScreenLayoutTest : public ScreenFramesTest {
 protected:
  void SetUp() override {
    ScreenFramesTest::SetUp();
    startAt(320);
  }
  // Starts the app again in the same home (the guide seen, a login kept), at the home tab.
  void relaunch() { startAt(320); }
  // The foot of the navigation bar that shows, in window points, and whether it is opaque.
  static std::optional<std::pair<double, bool>> navigationBar() {
    auto screen = ui::CurrentScreen::capture();
    if (!screen.navigation) return std::nullopt;
    auto bar = screen.navigation->navigationBar();
    return std::make_pair(bar->convertRect(bar->bounds(), nullptr).maxY(), !bar->isTranslucent());
  }
};

TEST_F(ScreenLayoutTest, EachScreenLiesBelowAnOpaqueNavigationBarAndWhatItShowsFirstBelowAnyBar) {
  struct Road {
    const char* what;
    const char* commands;  // from the home tab of a fresh start
    bool loggedIn;
    const char* screen;
    // Where the screen's first view starts: below the bar (64), or from the top of the screen
    // under a translucent bar that it reaches under, its list inset by the bar.
    double top;
    const char* firstRead;  // the view a user reads first, below the bar whatever it is; none: the scanner's
  };
  const Road roads[] = {
      {"the login screen", "tab 我的; login", false, "MeLoginController", 64, "userName"},
      {"an offer", "open \"bVorn://GoodDetail?id=YX26010016&ServiceType=1\"; wait 1", false,
       "CommodityDetailViewController", 64, "equipmentTitle"},
      {"the goods list of a server", "tab 分类; tap 阿露娜远航; tap 电信一区; tap 星港码头; wait 1", false,
       "SearchDetailViewController", 64, "orderBtn0"},
      {"the game chooser of the category tab", "tab 分类", false, "ChooseGoodsViewController", 64, "cateBtn"},
      {"the point-card page", "tap 点卡充值", false, "PointRechageController", 0, "游戏"},
      {"the point-card order form", "tap 点卡快充", false, "PointOrderFillController", 64, "Row[0,0]/pointCommodityTitle"},
      {"the phone recharge", "tap 话费充值", false, "MobileRechargeController", 64, "phoneRechargeButton"},
      {"the home after a screen that made its bar opaque", "tap 话费充值; back", false, "IndexStartViewController", 64,
       "Row[0,0]"},
      {"the news, pushed without the tab bar", "tap 资讯", false, "NewsIndexViewController", 64, "NewsItems"},
      // Its history list shows once something was searched.
      {"the search", "tap searchBar; type searchTextField 九; select notesTableView 0 0; back", false,
       "SearchController", 64, "tableViewHistory"},
      {"the scanner under its see-through bar", "camera on; tap QRItem", false, "QRViewController", 0, nullptr},
      {"the message centre", "tab 消息", true, "MessageViewController", 64, "Row[0,0]/mainTitle"},
      {"my orders", "tab 我的; tap orderButton200", true, "OrderViewController", 64, "titleView"},
      {"an order", "tab 我的; tap orderButton200; tap 待付款; select tableView 0 0", true, "OrderDetailViewController", 64,
       "orderStatusImage"},
      {"the chat, pushed without the tab bar", "tab 消息; tap 客服", true, "ChatDetailViewController", 64, "chatTableView"},
      {"the settings", "tab 我的; select tableView 3 2", true, "SettingVC", 64, "tableView"},
  };
  bool loggedIn = false;
  for (const auto& road : roads) {
    SCOPED_TRACE(road.what);
    relaunch();
    if (road.loggedIn && !loggedIn) {
      logIn();
      loggedIn = true;
    }
    const json screen = shownJson(road.commands);
    ASSERT_EQ(screen["screen"], road.screen) << screen.dump(1);
    const auto bar = navigationBar();
    ASSERT_TRUE(bar) << "a navigation bar shows";
    const auto [barFoot, opaque] = *bar;
    EXPECT_EQ(barFoot, 64);
    ASSERT_FALSE(screen["views"].empty());
    const double top = topOf(screen["views"][0]);
    EXPECT_EQ(top, road.top) << screen["views"][0].dump();
    if (opaque) {
      EXPECT_GE(top, barFoot) << "an opaque bar puts the screen below it";
    }
    if (!road.firstRead) continue;
    const auto* first = shownView(screen["views"], road.firstRead);
    ASSERT_TRUE(first) << road.firstRead << " is not shown\n" << screen.dump(1);
    EXPECT_GE(topOf(*first), barFoot) << first->dump();
  }
}

TEST_F(ScreenLayoutTest, TheChatPushedWithTheTabBarHiddenHasNoneDrawnOverItsInputBar) {
  logIn();
  const std::string shown = run("tab 消息; tap 客服; show");
  ASSERT_TRUE(has(shown, "screen: ChatDetailViewController")) << shown;
  EXPECT_FALSE(has(shown, "tabs:")) << shown;
  const json screen = json::parse(run("show --json"));
  const auto* input = shownView(screen["views"], "chatInputView");
  ASSERT_TRUE(input) << screen.dump(1);
  const auto& frame = (*input)["frame"];
  EXPECT_EQ(frame["y"].get<double>() + frame["height"].get<double>(), 568) << "at the foot of the screen";

  // The screen's picture shows the input bar as the bar alone is drawn: nothing lies over it.
  auto bar = ui::Driver::findOnScreen("chatInputView");
  ASSERT_TRUE(bar);
  const ui::Picture whole = ui::ScreenPainter::paintScreen({1, false});
  const ui::Picture alone = ui::ScreenPainter::paintView(*bar, 1);
  const ui::Rect at = bar->convertRect(bar->bounds(), nullptr);
  int compared = 0;
  int differing = 0;
  for (int y = 0; y < alone.height(); ++y) {
    for (int x = 0; x < alone.width(); ++x) {
      const std::uint32_t own = alone.pixel(x, y);
      if ((own >> 24) != 0xFF) continue;  // where the bar is clear, what lies beneath it shows
      ++compared;
      const std::uint32_t drawn = whole.pixel(static_cast<int>(at.minX()) + x, static_cast<int>(at.minY()) + y);
      for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>((own >> shift) & 0xFF);
        const int b = static_cast<int>((drawn >> shift) & 0xFF);
        if (std::abs(a - b) > 24) {
          ++differing;
          break;
        }
      }
    }
  }
  EXPECT_GT(compared, 320 * 40);
  EXPECT_EQ(differing, 0) << "of " << compared << " pixels of the input bar";
}

}  // namespace
}  // namespace vorn::test
