// Every seeded order of buyer01 as the user meets it: in one of the four lists of "my orders" (none
// dated after the seed's moment, where no list would show it), its detail opened from there, and
// the delivered card orders' cards read on their card page.
#include <map>
#include <regex>
#include <set>
#include <string>

#include "RunningAppTest.h"
#include "ScreenText.h"
#include "sim/MarketplaceState.h"

namespace vorn::test {
namespace {

constexpr const char* kNoSellerOrder = "2026121300105";

class SeededOrdersTest : public RunningAppTest {
 protected:
  // The number of rows of the list shown ("Table tableView 5 rows").
  static long rowsOf(const std::string& screen) {
    std::smatch match;
    static const std::regex rows("Table tableView ([0-9]+) rows?\n");
    return std::regex_search(screen, match, rows) ? std::stol(match[1]) : -1;
  }
  static std::string orderIdOf(const std::string& screen) {
    std::smatch match;
    static const std::regex id("Label orderIDLabel \"([^\"]+)\"");
    return std::regex_search(screen, match, id) ? match[1].str() : "";
  }
};

TEST_F(SeededOrdersTest, EachSeededOrderIsInAListOfMyOrdersAndOpens) {
  std::set<std::string> seeded;
  marketplace->withState([&](sim::MarketplaceState& state) {
    for (const auto& order : state.collection("orders"))
      if (order.value("BuyerId", "") == "10001") seeded.insert(order.value("OrderId", ""));
  });
  ASSERT_GE(seeded.size(), 14u);

  launch();
  run("include " + std::string(VORN_SCRIPTS) + "/scripts/include/first-run.vorn");
  run("tab 我的; include " + std::string(VORN_SCRIPTS) + "/scripts/include/buyer-login.vorn");
  run("tap orderButton200");
  // The delivered card-secret orders: their first card's number and secret.
  const std::map<std::string, std::pair<std::string, std::string>> kCards = {
      {"DK2601150003", {"10120260301", "3307-6215-8840"}},
      {"2026121300107", {"12345678901234567890123", "5501-7743-2019-8866"}},
  };
  std::set<std::string> listed;
  for (const char* list : {"待付款", "已付款", "交易成功", "交易取消"}) {
    SCOPED_TRACE(list);
    const long rows = rowsOf(run(std::string("tap ") + list + "; show"));
    ASSERT_GT(rows, 0) << out.str();
    // Each order is a section of its own.
    for (long section = 0; section < rows; ++section) {
      const std::string detail = run("select tableView " + std::to_string(section) + " 0; show");
      ASSERT_TRUE(has(detail, "screen: OrderDetailViewController")) << detail;
      // A long detail holds its number below the fold: the user scrolls down to it.
      std::string id = orderIdOf(detail);
      if (id.empty()) id = orderIdOf(run("swipe tableView up; show"));
      // The order that names no seller cannot be paid: its detail says so instead of showing it.
      if (id.empty() && has(detail, "\"抱歉，该订单您无法支付\"")) id = kNoSellerOrder;
      EXPECT_TRUE(listed.insert(id).second) << id << " is in two lists";
      if (auto card = kCards.find(id); card != kCards.end()) {
        const std::string cards = run("tap orderStatusButton; show; back");
        EXPECT_TRUE(has(cards, "screen: PointSecretReceController")) << cards;
        EXPECT_TRUE(has(cards, "Label cardSecretInfo \"" + card->second.first + "\"")) << cards;
        EXPECT_TRUE(has(cards, "Label cardSecretInfo \"" + card->second.second + "\"")) << cards;
        EXPECT_FALSE(has(cards, "卡密未获取到")) << cards;
      }
      run("back");
    }
  }
  EXPECT_EQ(listed, seeded);
}

// The pictures of the seeded orders are the marketplace's own, fetched wherever it runs: the
// delivery place in an unpaid order's detail and the screenshots' thumbnail in a bought account's
// show as themselves, not as their placeholders.
TEST_F(SeededOrdersTest, TheOrdersPicturesShow) {
  launch();
  run("include " + std::string(VORN_SCRIPTS) + "/scripts/include/first-run.vorn");
  run("tab 我的; include " + std::string(VORN_SCRIPTS) + "/scripts/include/buyer-login.vorn");
  const std::string unpaid = run("tap orderButton200; select tableView 0 0; show; back");
  ASSERT_EQ(orderIdOf(unpaid), "DD2601150001") << unpaid;
  EXPECT_TRUE(has(unpaid, "ImageView deliverPlaceImageUrl image \"/images/place1.png\"")) << unpaid;
  const std::string account = run("tap 已付款; select tableView 2 0; show");
  ASSERT_TRUE(has(account, "Label goodTitleInfoLabel \"极品 90级 游侠 稀有坐骑\"")) << account;
  EXPECT_TRUE(has(account, "ImageView orderStatusPromptImage image \"/images/role1_t.png\"")) << account;
}

}  // namespace
}  // namespace vorn::test
