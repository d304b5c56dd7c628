// What screens show down to their foot, at each phone width, by the frames `vorn show --json`
// gives: a page dropped down from a list's bar, a list's last row and a sheet end where the screen
// ends, above the tab bar where one shows; a card stands in the middle of what lies between the
// bars, a web page's progress bar just below the navigation bar, and a message list opens at its
// newest message.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ShownFrames.h"
#include "sim/MarketplaceState.h"
#include "store/DBManger.h"

namespace vorn::test {
namespace {

using nlohmann::json;

// How many rows a table has, by its line's "N rows".
int footRowCount(const json& table) {
  for (const auto& detail : table["details"]) {
    const std::string text = detail.get<std::string>();
    if (text.find(" row") != std::string::npos) return std::stoi(text);
  }
  return -1;
}

// The last row of a table of one section.
std::string footLastRow(const json& table) { return "Row [0," + std::to_string(footRowCount(table) - 1) + "]"; }

// The rows of a table as `show --json` lists them (those on the screen), in order.
std::vector<const json*> footRows(const json& table) {
  std::vector<const json*> rows;
  for (const auto& child : table["children"]) {
    if (child["kind"].get<std::string>().rfind("Row [", 0) == 0) rows.push_back(&child);
  }
  return rows;
}

// The leaves of a search body's query tree with that field.
void footLeaves(const json& node, const std::string& field, std::vector<json>& out) {
  if (node.is_array()) {
    for (const auto& child : node) footLeaves(child, field, out);
    return;
  }
  if (!node.is_object()) return;
  if (node.contains("field") && node["field"] == field) out.push_back(node);
  for (const auto& [key, value] : node.items()) {
    if (value.is_array() || value.is_object()) footLeaves(value, field, out);
  }
}

class ScreenListsFootTest : public ScreenFramesTest {
 protected:
  // Offer footprints of the home's store, newest last, each a row of the footprints and history.
  static void keepOfferFootprints(int count) {
    for (int n = 1; n <= count; ++n) {
      const std::string id = std::string(n < 10 ? "YX2601000" : "YX260100") + std::to_string(n);
      DBManger::shareDBManager()->cacheZujiWith(
          platform::Json{{"Id", id}, {"ServiceType", 1}, {"Name", "足迹 " + id}, {"Price", "1.00"}}, 2);
    }
  }

};

// The home page offers a game's goods list (商品列表2: the banner has the first) and a game's
// search result (搜索结果) beside the goods chooser (选择商品), as a layout of the marketplace may.
class SiftRoadsTest : public ScreenListsFootTest {
 protected:
  void SetUp() override {
    ScreenListsFootTest::SetUp();
    marketplace->withState([](sim::MarketplaceState& state) {
      json& entries = state.collection("homelayout")["BizResult"][1]["Element"];
      entries[1] = {{"Action", 133}, {"PicUrl", "index_entry_goods"}, {"GameId", "106"}, {"GameName", "九霄云梦录"}};
      entries[3] = {{"Action", 149}, {"PicUrl", "index_entry_goods"}, {"GameId", "106"}, {"GameName", "九霄云梦录"}};
    });
  }
};

TEST_F(SiftRoadsTest, TheSiftPageEndsWhereTheListEndsAndItsRangeReloadsTheList) {
  constexpr const char* kGoodsMethod = "zamet.trade.bizoffer.get";
  constexpr const char* kSearchMethod = "zamet.mobileservice.search.post";
  struct Road {
    const char* what;
    const char* commands;  // from the home tab, to the list with its sift page open
    const char* screen;
    bool tabBar;
  };
  const Road roads[] = {
      {"the goods list of a home entry", "tap 商品列表2; tap 筛选", "CommodityListController", true},
      {"a game's list from the category tab", "tab 分类; tap tableView/阿露娜远航; tap 电信一区; tap 星港码头; tap 筛选",
       "SearchDetailViewController", true},
      {"a game's list from the home's goods chooser", "tap 选择商品; tap tableView/九霄云梦录; tap 全区; tap 筛选",
       "SearchDetailViewController", true},
      {"a search result of a home entry", "tap 搜索结果; tap 筛选", "SearchDetailViewController", true},
      {"a keyword search, without the tab bar",
       "tap searchBar; type searchTextField 九; type searchTextField 霄; select notesTableView 0 0; tap 筛选",
       "SearchDetailViewController", false},
  };
  for (const int width : kPhoneWidths) {
    for (const auto& road : roads) {
      SCOPED_TRACE(std::string(road.what) + " at " + std::to_string(width));
      startAt(width);
      run(road.commands);
      const json open = shownJson();
      ASSERT_EQ(open["screen"], road.screen) << open.dump(1);
      const BarsArea area = barsArea();
      EXPECT_EQ(!open["tabs"].is_null(), road.tabBar);
      const auto* confirm = shownView(open["views"], "confirmBtn");
      if (!confirm) {
        ADD_FAILURE() << "the confirm button does not show\n" << run("show");
        continue;
      }
      // The page reaches down to the foot of the list, its confirm button the last thing on it.
      EXPECT_NEAR(shownFrame(*confirm).maxY(), area.foot, 0.01) << confirm->dump();
      const auto* cover = shownView(open["views"], "coverView");
      ASSERT_TRUE(cover);
      EXPECT_NEAR(shownFrame(*cover).maxY(), area.foot, 0.01) << "the dimmed cover ends with the list";

      const bool goods = std::string(road.screen) == "CommodityListController";
      const std::size_t before = sent(goods ? kGoodsMethod : kSearchMethod).size();
      run("tap 100-200元; tap 确定");
      const auto reloads = sent(goods ? kGoodsMethod : kSearchMethod);
      ASSERT_EQ(reloads.size(), before + 1) << "the list is asked for again once";
      if (goods) {
        EXPECT_EQ(reloads.back()["lp"], "100") << reloads.back().dump();
        EXPECT_EQ(reloads.back()["hp"], "200") << reloads.back().dump();
      } else {
        std::vector<json> range;
        footLeaves(reloads.back(), "unitprice", range);
        ASSERT_EQ(range.size(), 1u) << reloads.back().dump();
        EXPECT_EQ(range[0]["startValue"], "1000000") << range[0].dump();
        EXPECT_EQ(range[0]["endValue"], "2000000") << range[0].dump();
      }
      EXPECT_EQ(shownView(shownJson()["views"], "confirmBtn"), nullptr) << "the page closed";
    }
  }
}

// With the tab bar (the home's entry) and without (the me tab pushes it hiding the tab bar).
TEST_F(ScreenListsFootTest, TheLastFootprintCanBeSwipedFullyIntoView) {
  constexpr int kFootprints = 9;
  struct Road {
    const char* what;
    const char* commands;
    bool tabBar;
  };
  const Road roads[] = {{"from the home tab", "tap 浏览记录", true}, {"from the me tab", "tab 我的; tap 浏览足迹", false}};
  for (const int width : kPhoneWidths) {
    for (const auto& road : roads) {
      SCOPED_TRACE(std::string(road.what) + " at " + std::to_string(width));
      startAt(width);
      logIn();
      keepOfferFootprints(kFootprints);
      run(road.commands);
      run("swipe tableView up 5000");
      const json screen = shownJson();
      ASSERT_EQ(screen["screen"], "FootmarkController");
      EXPECT_EQ(!screen["tabs"].is_null(), road.tabBar);
      const BarsArea area = barsArea();
      const auto* table = shownView(screen["views"], "tableView");
      ASSERT_TRUE(table);
      EXPECT_NEAR(shownFrame(*table).maxY(), area.foot, 0.01) << table->dump();
      const auto rows = footRows(*table);
      ASSERT_FALSE(rows.empty());
      EXPECT_EQ(footRowCount(*table), kFootprints);
      EXPECT_EQ((*rows.back())["kind"], footLastRow(*table));
      EXPECT_LE(shownFrame(*rows.back()).maxY(), area.foot + 0.01) << rows.back()->dump();
      EXPECT_GT(shownFrame(*rows.back()).maxY(), area.foot - 1) << "the list's foot is its last row's";
    }
  }
}

// The offer opened from the footprints of the home tab (with the tab bar) or from a link
// (presented, without it).
struct OfferRoad {
  const char* what;
  const char* commands;
  bool tabBar;
};
const OfferRoad kOfferRoads[] = {
    {"pushed on the home tab", "tap 浏览记录; select tableView 0 0", true},
    {"opened from a link", "open \"bVorn://GoodDetail?id=YX26010024&ServiceType=1\"", false},
};

TEST_F(ScreenListsFootTest, TheHistorySheetEndsWithTheDetailAndItsLastOfferSwipesFullyIntoView) {
  for (const int width : kPhoneWidths) {
    for (const auto& road : kOfferRoads) {
      SCOPED_TRACE(std::string(road.what) + " at " + std::to_string(width));
      startAt(width);
      // The offer to open last: the first row of the footprints, the history's newest.
      keepOfferFootprints(8);
      DBManger::shareDBManager()->cacheZujiWith(platform::Json{{"Id", "YX26010024"}, {"ServiceType", 1}}, 2);
      run(road.commands);
      run("tap footmarkItem; swipe commodityAccessoryView/tableView up 5000");
      const json screen = shownJson();
      ASSERT_EQ(screen["screen"], "CommodityDetailViewController");
      EXPECT_EQ(!screen["tabs"].is_null(), road.tabBar);
      const BarsArea area = barsArea();
      const auto* sheet = shownView(screen["views"], "commodityAccessoryView");
      ASSERT_TRUE(sheet);
      EXPECT_NEAR(shownFrame(*sheet).maxY(), area.foot, 0.01) << sheet->dump();
      const json* list = nullptr;
      for (const auto& child : (*sheet)["children"]) {
        if (child["name"] == "tableView") list = &child;
      }
      ASSERT_TRUE(list) << sheet->dump(1);
      EXPECT_LE(shownFrame(*list).maxY(), area.foot + 0.01) << "the list ends with the sheet\n" << list->dump();
      const auto rows = footRows(*list);
      ASSERT_FALSE(rows.empty());
      EXPECT_GE(footRowCount(*list), 9);
      EXPECT_EQ((*rows.back())["kind"], footLastRow(*list));
      EXPECT_LE(shownFrame(*rows.back()).maxY(), area.foot + 0.01) << rows.back()->dump();
    }
  }
}

TEST_F(ScreenListsFootTest, TheGuaranteeAndDescriptionCardsStandInTheMiddleOfTheDetail) {
  struct Card {
    const char* row;  // the detail's row that opens it
    const char* title;
  };
  const Card cards[] = {{"2 0", "帐号保障服务"}, {"1 0", "商品描述"}};
  for (const int width : kPhoneWidths) {
    for (const auto& road : kOfferRoads) {
      startAt(width);
      DBManger::shareDBManager()->cacheZujiWith(platform::Json{{"Id", "YX26010024"}, {"ServiceType", 1}}, 2);
      run(road.commands);
      for (const auto& card : cards) {
        SCOPED_TRACE(std::string(card.title) + ", " + road.what + " at " + std::to_string(width));
        run(std::string("select tableView ") + card.row);
        const json screen = shownJson();
        const auto* panel = shownView(screen["views"], "commodityAccessoryView");
        ASSERT_TRUE(panel) << screen.dump(1);
        const auto* title = shownView((*panel)["children"], "accessoryViewTitle");
        ASSERT_TRUE(title);
        EXPECT_EQ((*title)["text"], card.title);
        const BarsArea area = barsArea();
        EXPECT_NEAR(shownFrame(*panel).midY(), (area.top + area.foot) / 2, 0.01) << panel->dump();
        run("tap commodityAccessoryBottomView");
      }
    }
  }
}

TEST_F(ScreenListsFootTest, AWebPagesProgressBarLiesJustBelowTheNavigationBar) {
  struct Road {
    const char* what;
    const char* commands;
    bool loggedIn;
    bool tabBar;
  };
  const Road roads[] = {
      {"the home's page, pushed with the tab bar", "tap 网页2", false, true},
      {"the lucky draw of the me tab", "tab 我的; tap 幸运抽奖", true, false},
  };
  for (const int width : kPhoneWidths) {
    for (const auto& road : roads) {
      SCOPED_TRACE(std::string(road.what) + " at " + std::to_string(width));
      startAt(width);
      if (road.loggedIn) logIn();
      run(road.commands);
      const json screen = shownJson();
      ASSERT_EQ(screen["screen"], "BaseWebViewController");
      EXPECT_EQ(!screen["tabs"].is_null(), road.tabBar);
      const auto* bar = shownView(screen["views"], "progressView");
      ASSERT_TRUE(bar) << screen.dump(1);
      EXPECT_NEAR(shownFrame(*bar).y, barsArea().top, 0.01) << bar->dump();
    }
  }
}

// Five order messages fill more than a screen: the list opens at the newest, the second time too.
TEST_F(ScreenListsFootTest, AMessageListOpensAtItsNewestMessageEachTime) {
  for (const int width : kPhoneWidths) {
    SCOPED_TRACE(width);
    startAt(width);
    logIn();
    run("tab 消息");
    for (int n = 1; n <= 5; ++n) {
      const std::string id = std::to_string(n);
      const std::string message = std::to_string(width * 10 + n);
      run(R"(push {"aps":{"alert":{"title":"订单消息","body":"您的订单已付款)" + id +
          R"("}},"msgCategory":2,"msgId":"foot-order-)" + message + R"(","orderId":"O2026011510001)" + id +
          R"(","serverType":1,"type":2,"updateTime":"2026/01/15 17:5)" + id + R"(:00"})");
    }
    for (const char* time : {"first", "again"}) {
      SCOPED_TRACE(time);
      run("tap 订单消息");
      const json screen = shownJson();
      ASSERT_EQ(screen["screen"], "MessageListViewController");
      const auto* table = shownView(screen["views"], "tableView");
      ASSERT_TRUE(table);
      const auto rows = footRows(*table);
      ASSERT_FALSE(rows.empty());
      EXPECT_EQ((*rows.back())["kind"], footLastRow(*table));
      EXPECT_NEAR(shownFrame(*rows.back()).maxY(), barsArea().foot, 0.01) << rows.back()->dump();
      run("back");
    }
  }
}

// Seven unlock requests at once, more than a screen holds: the order assistant's alert opens
// their list, presented without the tab bar, at the newest.
TEST_F(ScreenListsFootTest, TheOrderAssistantListOpensAtItsNewestRequest) {
  for (const int width : kPhoneWidths) {
    SCOPED_TRACE(width);
    startAt(width);
    logIn("seller-login.vorn");
    for (int n = 1; n <= 7; ++n) {
      const std::string id = std::to_string(width * 10 + n);
      run(R"(push {"aps":{"alert":{"title":"订单助手","body":"您的订单有人购买"}},"msgCategory":5,"msgId":"foot-oa-)" +
          id + R"(","userId":"10002","unlockType":1,"orderId":"O2026011510002)" + id +
          R"(","gameName":"九霄云梦录","gameAccount":"acct10002"})");
    }
    run("alert 确定");
    const json screen = shownJson();
    ASSERT_EQ(screen["screen"], "MessageListViewController");
    EXPECT_TRUE(screen["tabs"].is_null());
    const auto* table = shownView(screen["views"], "tableView");
    ASSERT_TRUE(table);
    const auto rows = footRows(*table);
    ASSERT_FALSE(rows.empty());
    EXPECT_NE((*rows.front())["kind"], "Row [0,0]") << "the list is longer than the screen";
    EXPECT_EQ((*rows.back())["kind"], footLastRow(*table));
    EXPECT_NEAR(shownFrame(*rows.back()).maxY(), barsArea().foot, 0.01) << rows.back()->dump();
  }
}

}  // namespace
}  // namespace vorn::test
