// The search road as a vorn script (scripts/search.vorn), run by the vorn program against the
// local marketplace; the test reads what each `show` printed.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sim/Marketplace.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/SearchMethods.h"
#include "support/AppTest.h"
#include "ScreenText.h"
#include "VornProgram.h"

namespace vorn::test {
namespace {

class SearchScriptTest : public AppTest {};

TEST_F(SearchScriptTest, TheSearchRoadScriptRunsAgainstTheLocalMarketplace) {
  sim::Marketplace marketplace;
  auto base = marketplace.start(0);
  ASSERT_TRUE(base) << marketplace.lastError();
  const VornRun run = runVornScript(std::string(VORN_SCRIPTS) + "/scripts/search.vorn", home(), *base,
                                    marketplace.certificateAuthorities(), home());
  const std::string& out = run.out;
  ASSERT_TRUE(run.exited);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.err, "");

  const auto shown = screens(out);
  ASSERT_EQ(shown.size(), 11u) << out;
  // The keyword entry screen, then suggestions for each keystroke.
  EXPECT_TRUE(has(shown[0], "screen: SearchController\nnav: title-view(TextField searchTextField \"\"")) << shown[0];
  EXPECT_TRUE(has(shown[1], "searchTextField \"九\"") && has(shown[1], "Row [0,0] \"九霄云梦录\"")) << shown[1];
  EXPECT_TRUE(has(shown[2], "searchTextField \"九霄\"") && has(shown[2], "Row [0,1] \"九霄云梦录装备\"")) << shown[2];
  // The result list: a page of 15, then all 60 with the end text.
  EXPECT_TRUE(has(shown[3], "screen: SearchDetailViewController") && has(shown[3], "Table tableView 15 rows")) << shown[3];
  EXPECT_TRUE(has(shown[4], "Table tableView 60 rows")) << shown[4];
  EXPECT_TRUE(has(shown[4], "warning: \"暂无相关商品信息\"")) << shown[4];
  // The chooser's games in their sections, then the area and its servers.
  EXPECT_TRUE(has(shown[5], "index [J]") && has(shown[5], "Row [0,0] \"九霄云梦录\"")) << shown[5];
  EXPECT_TRUE(has(shown[6], "Button gameBtn \"九霄云梦录\"") && has(shown[6], "Button areaBtn \"电信二区\"") &&
              has(shown[6], "Row [0,1] \"凌云渡\""))
      << shown[6];
  // The list of that server, each row with its game and, below it, its area and server.
  EXPECT_TRUE(has(shown[7], "Label gameNameLabel \"九霄云梦录\"\n        Label gameInfoLabel \"电信二区/凌云渡\"")) << shown[7];
  EXPECT_FALSE(has(shown[7], "/望月楼")) << shown[7];
  // Its game gold only.
  EXPECT_TRUE(has(shown[8], "Table tableView 1 row\n") && has(shown[8], "游戏币")) << shown[8];
  // The history: the newest first, ten kept.
  EXPECT_TRUE(has(shown[9], "Table tableViewHistory 10 rows\n      Header [0] \"历史搜索\"\n      Row [0,0] \"词9\"\n"))
      << shown[9];
  EXPECT_TRUE(has(shown[10], "Table tableViewHistory 10 rows\n      Header [0] \"历史搜索\"\n      Row [0,0] \"词10\"\n"))
      << shown[10];
  EXPECT_FALSE(has(shown[10], "九霄云梦录")) << "the oldest went: " << shown[10];
}

TEST_F(SearchScriptTest, AnOfferOfATradingModeTheAppCannotTradeIsRefusedWithItsText) {
  sim::Marketplace marketplace;
  auto base = marketplace.start(0);
  ASSERT_TRUE(base) << marketplace.lastError();
  // Offers of trading modes the app cannot trade come through, as they may from a real server.
  marketplace.withState([](sim::MarketplaceState& state) { sim::search::setTradingModeFilterIgnored(state, true); });
  const auto script = home() / "levelling.vorn";
  std::ofstream(script) << "include " << VORN_SCRIPTS << "/scripts/include/first-run.vorn\n"
                        << "search\ntype searchTextField 代练\nreturn\nselect tableView 0 0\nshow\n";
  const VornRun run = runVornScript(script, home(), *base, marketplace.certificateAuthorities(), home());
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const auto shown = screens(run.out);
  ASSERT_EQ(shown.size(), 1u) << run.out;
  EXPECT_TRUE(has(shown[0], "代练") && has(shown[0], "warning: \"暂不支持该物品交易\"")) << shown[0];
}

}  // namespace
}  // namespace vorn::test
