// An order's life as the marketplace leads it, step by step as a server does: paid orders move
// their flow on, a confirmed card order is finished, and an unpaid order past its deadline is
// cancelled before any method sees it, giving back the stock it held.
#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "MethodFixture.h"
#include "sim/MarketplaceState.h"
#include "sim/SeedTimes.h"
#include "sim/methods/OrderFollowMethods.h"

namespace vorn::test {
namespace {

using nlohmann::json;

const char* const kList = "zamet.trade.order.get";
const char* const kDetail = "Zamet.trade.order.detail.get";
const char* const kConfirm = "Zamet.trade.order.card.rcv.confirm";
const char* const kCardPost = "Zamet.trade.order.card.post";
const char* const kCardMethods = "zamet.trade.order.card.fast2.get";

// Seeded orders of the buyer: a paid card-secret order with two delivered cards, and paid
// equipment (no cards).
const char* const kCardOrder = "2026121300107";
const char* const kEquipment = "DD2601150002";

class OrderLifeTest : public TwoUserMethodTest {
 protected:
  // The ids of the buyer's orders in the status groups `oc` of the order list.
  std::vector<std::string> listed(const std::string& groups) {
    std::vector<std::string> ids;
    const json reply = call(kList, {{"oc", groups}, {"ps", "50"}, {"p", "1"}, {"ordertype", "buyer"}}, buyer);
    for (const auto& row : reply["BizResult"]["OrderList"]) ids.push_back(row["Id"].get<std::string>());
    return ids;
  }
  bool lists(const std::string& groups, const std::string& orderId) {
    const auto ids = listed(groups);
    return std::find(ids.begin(), ids.end(), orderId) != ids.end();
  }
  json detail(const std::string& orderId) {
    return call(kDetail, {{"OrderId", orderId}, {"ServiceType", 4}}, buyer, "4.0")["BizResult"];
  }
  json stockOf(const std::string& offerId) {
    json stock;
    marketplace->withState([&](sim::MarketplaceState& state) {
      for (const auto& offer : state.collection("pointcards")["Offers"]) {
        if (offer["BizOfferId"] == offerId) stock = offer["Stock"];
      }
    });
    return stock;
  }
  json stored(const std::string& orderId) {
    json order;
    marketplace->withState([&](sim::MarketplaceState& state) { order = *state.orderById(orderId); });
    return order;
  }
};

TEST_F(OrderLifeTest, AConfirmedCardOrderLeavesThePaidOrdersForTheFinishedOnes) {
  ASSERT_TRUE(lists("2|3", kCardOrder));
  ASSERT_FALSE(lists("4", kCardOrder));
  const json confirmed = call(kConfirm, {{"OrderId", kCardOrder}}, buyer)["BizResult"];
  EXPECT_EQ(confirmed, (json{{"Status", 0}, {"FeedBackResult", "收货成功"}}));

  EXPECT_FALSE(lists("2|3", kCardOrder)) << "no longer paid and waiting";
  EXPECT_TRUE(lists("4", kCardOrder)) << "where a finished order shows";
  const json shown = detail(kCardOrder);
  EXPECT_EQ(shown["CardStatus"], 2);
  EXPECT_EQ(shown["OrderStatusValue"], 5) << "finished for a point card too (4 is still paid there)";
  EXPECT_EQ(shown["OrderFlowStatus"], "交易成功");
  EXPECT_EQ(shown["OrderFlowStatusValue"], 401);
  EXPECT_EQ(shown.value("FinishTime", "").size(), 19u) << "yyyy/MM/dd HH:mm:ss";
  EXPECT_EQ(shown.value("ConfirmDate", ""), shown.value("FinishTime", ""));
  EXPECT_EQ(shown["CardMemberList"].size(), 2u) << "the cards stay readable";

  // Once only, and only for an order whose cards were delivered.
  EXPECT_EQ(call(kConfirm, {{"OrderId", kCardOrder}}, buyer)["BizResult"]["Status"], 3);
  EXPECT_EQ(call(kConfirm, {{"OrderId", kEquipment}}, buyer)["BizResult"]["Status"], 3);
  EXPECT_TRUE(lists("2|3", kEquipment)) << "paid equipment is not finished by a card receipt";
}

TEST_F(OrderLifeTest, PaymentMovesEachKindOfOrderOnToItsNextStep) {
  const json cardPost = call(kCardPost, {{"bizofferId", "DK26010002"}, {"BuyNum", "1"}, {"Tel", "13800138000"}}, buyer);
  ASSERT_EQ(cardPost["BizResult"]["Status"], 0) << cardPost;
  const std::string cardOrder = std::to_string(cardPost["BizResult"]["Key"].get<long long>());
  struct Case {
    std::string orderId;
    int flowValue;
    const char* flow;
  };
  const Case cases[] = {
      {"2026121300101", 201, "付款完成，等待发货"},              // gold
      {"2026121300102", 102, "付款完成，等待客服验证帐号"},      // an account, verified by the desk next
      {cardOrder, 301, "卖家已发货，请尽快提取卡密"},            // card secrets, delivered at once
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.orderId);
    marketplace->withState([&](sim::MarketplaceState& state) { sim::orders::markPaid(*state.orderById(c.orderId)); });
    const json shown = detail(c.orderId);
    EXPECT_EQ(shown["PayStatus"], 2);
    EXPECT_EQ(shown["OrderStatusValue"], 1);
    EXPECT_EQ(shown["OrderFlowStatusValue"], c.flowValue);
    EXPECT_EQ(shown["OrderFlowStatus"], c.flow);
    EXPECT_TRUE(lists("2|3", c.orderId));
  }
}

TEST_F(OrderLifeTest, AnUnpaidCardOrderPastItsDeadlineIsCancelledForEveryMethodAndGivesItsStockBack) {
  // DK26010010 has 5 cards and sells one an order: five unpaid orders take them all.
  const json para = {{"bizofferId", "DK26010010"}, {"BuyNum", "1"}, {"Tel", "13800138000"}};
  std::vector<std::string> made;
  for (int i = 0; i < 5; ++i) {
    const json reply = call(kCardPost, para, buyer)["BizResult"];
    ASSERT_EQ(reply["Status"], 0) << reply;
    made.push_back(std::to_string(reply["Key"].get<long long>()));
  }
  const json methodsAsked = {{"gm", "105"}, {"ga", ""}, {"subCateId", "10504"}};
  const auto offered = [&] {
    std::vector<std::string> ids;
    const json reply = call(kCardMethods, methodsAsked);
    for (const auto& offer : reply["BizResult"]) ids.push_back(offer["BizOfferId"]);
    return ids;
  };
  EXPECT_EQ(offered(), (std::vector<std::string>{"DK26010009"})) << "sold out while the orders wait";
  EXPECT_EQ(call(kCardPost, para, buyer)["BizResult"]["Status"], 1);

  marketplace->advanceClock(sim::orders::kPayWindow);
  access = exchange();  // the app's pair has lapsed meanwhile
  // The first method asked after the deadline, whichever it is, finds the orders cancelled.
  EXPECT_EQ(offered(), (std::vector<std::string>{"DK26010009", "DK26010010"}));
  EXPECT_EQ(stockOf("DK26010010"), 5);
  for (const auto& id : made) {
    SCOPED_TRACE(id);
    const json order = stored(id);
    EXPECT_EQ(order["OrderStatusValue"], 2);
    EXPECT_EQ(order["OrderFlowStatusValue"], 501);
    EXPECT_EQ(order["OrderFlowStatus"], "交易取消");
  }
  // Given back once: later reads change nothing.
  EXPECT_EQ(offered().size(), 2u);
  EXPECT_EQ(stockOf("DK26010010"), 5);
}

// Whatever day the marketplace starts on, each unpaid order of the seed has as long left to pay
// as the seed says, counts down and is cancelled at its end, as an order placed that day would be.
TEST_F(OrderLifeTest, EachSeededUnpaidOrderIsCancelledWhenItsTimeToPayRunsOutOnAnyDay) {
  struct Case {
    const char* orderId;
    long long left;  // seconds to pay at the start
  };
  const Case cases[] = {
      {"DD2601150008", 1200},
      {"DD2601150001", 1500},
      {"2026121300101", 1800},
      {"2026121300104", 1800},
      {"2026121300105", static_cast<long long>(sim::orders::kPayWindow)},  // the seed says nothing
      {"2026121300102", 3600},
  };
  constexpr double kDay = 24 * 3600;
  // The seed's day, and a later one at a part of a second, as a start on the real clock may be.
  for (const double start : {sim::seed::kSeedMoment, sim::seed::kSeedMoment + 335 * kDay + 0.25}) {
    SCOPED_TRACE(start);
    sim::Marketplace::Options options;
    options.clockStart = start;
    options.manualClock = true;
    restartMarketplace(options);
    access = exchange();
    marketplace->withState([&](sim::MarketplaceState& state) { buyer = state.logIn("10001"); });
    for (const auto& c : cases) {
      SCOPED_TRACE(c.orderId);
      EXPECT_EQ(detail(c.orderId)["CancelUnPaidTime"], c.left);
    }
    // Each deadline in turn, for the orders whose end it is: a second before, half a second before
    // (said as a second, so that a countdown of what is said ends no earlier than the deadline and
    // the reload then finds the order closed), and at it.
    std::set<long long> ends;
    for (const auto& c : cases) ends.insert(c.left);
    for (const long long end : ends) {
      const auto atEnd = [&](double before, const std::function<void(const char*)>& check) {
        marketplace->setClock(start + end - before);
        access = exchange();  // the pair may have lapsed meanwhile
        for (const auto& c : cases) {
          SCOPED_TRACE(c.orderId);
          if (c.left == end) check(c.orderId);
        }
      };
      for (const double before : {1.0, 0.5}) {
        atEnd(before, [&](const char* orderId) {
          EXPECT_EQ(detail(orderId)["CancelUnPaidTime"], 1) << before;
          EXPECT_EQ(stored(orderId)["OrderStatusValue"], 0);
        });
      }
      atEnd(0, [&](const char* orderId) {
        const json closed = detail(orderId);
        EXPECT_EQ(closed["OrderStatusValue"], 2) << closed;
        EXPECT_EQ(closed["OrderFlowStatusValue"], 501);
        EXPECT_EQ(closed["CancelUnPaidTime"], 0) << "no countdown starts again";
      });
    }
  }
}

}  // namespace
}  // namespace vorn::test
