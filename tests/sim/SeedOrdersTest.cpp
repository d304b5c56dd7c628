// The seeded orders are consistent with the seed's moment: none made or paid after it (such an
// order lies in the future and no list shows it), and every delivered card-secret order holds the
// cards its card page reads.
#include <string>

#include <nlohmann/json.hpp>

#include "MarketplaceFixture.h"
#include "sim/MarketplaceState.h"

namespace vorn::test {
namespace {

class SeedOrders : public AppTest {};

TEST_F(SeedOrders, EveryOrderWasMadeAndPaidBeforeTheSeedsMomentAndDeliveredCardsAreThere) {
  sim::Marketplace market;
  ASSERT_TRUE(market.start(0)) << market.lastError();
  nlohmann::json orders;
  market.withState([&](sim::MarketplaceState& state) { orders = state.collection("orders"); });
  ASSERT_GE(orders.size(), 15u);
  // The seed is written around 2026-01-15 10:00:00; its dates are wall times of that form.
  constexpr const char* kMoment = "2026/01/15 10:00:00";
  for (const auto& order : orders) {
    const std::string id = order.value("OrderId", "");
    SCOPED_TRACE(id);
    for (const char* key : {"CreatedDate", "PayDate"}) {
      if (!order.contains(key)) continue;
      const std::string date = order[key].get<std::string>();
      EXPECT_EQ(date.size(), 19u) << key;
      EXPECT_LE(date, kMoment) << key;
    }
    const bool cardSecrets = order.value("CardType", 0) == 2 && order.value("PayStatus", 0) == 2;
    if (!cardSecrets) continue;
    ASSERT_TRUE(order.contains("CardMemberList")) << "a delivered card-secret order holds its cards";
    ASSERT_FALSE(order["CardMemberList"].empty());
    EXPECT_EQ(order.value("CardStatus", 0), 1);
  }
}

}  // namespace
}  // namespace vorn::test
