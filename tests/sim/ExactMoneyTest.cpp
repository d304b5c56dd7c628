// The marketplace works money out in whole fen (or 1/10000 yuan): totals, insurance, balances
// and prices come out to the fen where binary fractions miss it, and an amount with more
// decimals than its unit holds, or beyond any amount, is refused rather than rounded or wrapped.
#include <string>
#include <vector>

#include "MethodFixture.h"
#include "platform/crypto/Crypto.h"
#include "sim/MarketplaceState.h"

namespace vorn::test {
namespace {

using nlohmann::json;

// buyer01's seeded order waiting for payment (0.69), paid with the payment password.
const char* const kOrderToPay = "2026121300104";
const char* const kPayPassword = "135790";

class ExactMoneyTest : public TwoUserMethodTest {
 protected:
  // A copy of the seeded consignment offer YX26010004 (game 101) with its own number and title,
  // and the fields given.
  void addOffer(const std::string& offerNo, const json& fields) {
    marketplace->withState([&](sim::MarketplaceState& state) {
      auto& offers = state.collection("offers");
      json offer;
      for (const auto& seeded : offers)
        if (seeded.value("OfferNo", "") == "YX26010004") offer = seeded;
      ASSERT_TRUE(offer.is_object());
      offer["OfferNo"] = offerNo;
      offer["Title"] = "整数 " + offerNo;
      offer["Quantity"] = 100;
      offer.update(fields);
      offers.push_back(offer);
    });
  }
  json consign(const std::string& offerNo, long long quantity, bool insured) {
    return call("Zamet.trade.order.gold.post",
                {{"bizofferId", offerNo}, {"Quantity", quantity}, {"buyerGameRole", "霜月"}, {"isPostSaleIndemnity", insured}},
                buyer, "2.0")["BizResult"];
  }
  json storedOrder(const json& id) {
    json order;
    marketplace->withState([&](sim::MarketplaceState& state) {
      if (const json* found = state.orderById(id.is_string() ? id.get<std::string>() : std::to_string(id.get<long long>())))
        order = *found;
    });
    return order;
  }
  // Sets buyer01's balance and the total of the order to pay.
  void seed(const json& balance, const json& total) {
    marketplace->withState([&](sim::MarketplaceState& state) {
      (*state.userById("10001"))["Balance"] = balance;
      (*state.orderById(kOrderToPay))["TotalPrice"] = total;
    });
  }
  json storedBalance() {
    json balance;
    marketplace->withState([&](sim::MarketplaceState& state) { balance = (*state.userById("10001"))["Balance"]; });
    return balance;
  }
  json paymentInfo() { return call("zamet.lokit.hardinfo.get", {{"OrderId", kOrderToPay}, {"ServiceType", 1}}, buyer)["BizResult"]; }
  json payFromBalance() {
    const std::string key = seeded("payment").value("EncrKey", "");
    const std::string code = platform::crypto::base64Encode(platform::crypto::rc4(kPayPassword, key).value_or(""));
    return call("zamet.lokit.hardpay.post",
                {{"OrderId", kOrderToPay}, {"ServiceType", 1}, {"ValidateType", 5}, {"mobilePassword", code}}, buyer)["BizResult"];
  }
  json alipay(const json& moneyRequest) {
    return call("Zamet.lokit.pay.direct.post", {{"orderId", kOrderToPay}, {"servicetype", 1}, {"moneyRequest", moneyRequest}},
                buyer)["BizResult"];
  }
};

TEST_F(ExactMoneyTest, OrderTotalsAndTheirInsuranceComeOutToTheFen) {
  struct Case {
    const char* what;
    long long units;  // the unit price in 1/10000 yuan
    long long quantity;
    bool insured;
    const char* fee;  // PostSaleIndemnityFee as stored
    const char* total;
  };
  const Case cases[] = {
      {"19.99 three times", 199900, 3, false, "0.0", "59.97"},
      {"0.10 three times", 1000, 3, false, "0.0", "0.30"},
      {"5 % of 59.97 is 2.9985, raised", 199900, 3, true, "3.0", "62.97"},
      {"5 % of 10.00 is below the least fee", 100000, 1, true, "1.0", "11.00"},
      {"5 % of 20.00 is the least fee", 200000, 1, true, "1.0", "21.00"},
      {"5 % of 20.10 is 1.005: half a fen raises it", 201000, 1, true, "1.01", "21.11"},
      {"5 % of 123.45 is 6.1725", 1234500, 1, true, "6.18", "129.63"},
      {"5 % of 1999.99 is 99.9995, raised to the most", 19999900, 1, true, "100.0", "2099.99"},
      {"5 % of 2000.00 is the most fee", 20000000, 1, true, "100.0", "2100.00"},
      {"5 % of 5000.00 is above the most fee", 50000000, 1, true, "100.0", "5100.00"},
      {"1.005: half a fen goes up", 10050, 1, false, "0.0", "1.01"},
      {"1.005 and the least fee", 10050, 1, true, "1.0", "2.01"},
      {"1.015 twice", 10150, 2, false, "0.0", "2.03"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string offerNo = "EM" + std::to_string(++n);
    addOffer(offerNo, {{"UnitPrice", c.units}});
    const json created = consign(offerNo, c.quantity, c.insured);
    ASSERT_EQ(created["ErrMessage"], "") << created;
    const json order = storedOrder(created["ObjectData"]["OrderId"]);
    EXPECT_EQ(order["PostSaleIndemnityFee"].dump(), c.fee);
    EXPECT_EQ(order["TotalPrice"], c.total);
  }
}

TEST_F(ExactMoneyTest, ABalancePaymentLeavesTheExactBalance) {
  struct Case {
    json balance;
    const char* total;
    const char* shown;  // AvailMny as the payment information sends it
    const char* left;   // the balance stored after the payment
  };
  const Case cases[] = {
      {100, "88.88", "100.0", "11.12"},
      {0.3, "0.1", "0.3", "0.2"},
      {1288.5, "0.69", "1288.5", "1287.81"},
      {12.35, "12.341", "12.35", "0.0"},  // a third decimal raises the amount due
      {2000000, "1048577.12", "2000000.0", "951422.88"},
      {8087479.48, "4755245.73", "8087479.48", "3332233.75"},
      {9999999999999.99, "0.01", "9999999999999.99", "9999999999999.98"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.balance.dump() + " less " + c.total);
    marketplace->withState([](sim::MarketplaceState& state) {
      json& order = *state.orderById(kOrderToPay);
      order["PayStatus"] = 0;
      order["OrderStatusValue"] = 0;
    });
    seed(c.balance, c.total);
    EXPECT_EQ(paymentInfo()["AvailMny"].dump(), c.shown);
    const json paid = payFromBalance();
    EXPECT_EQ(paid["Status"], 0) << paid;
    EXPECT_EQ(storedBalance().dump(), c.left);
  }
}

TEST_F(ExactMoneyTest, AlipayIsSignedForExactlyTheAmountDue) {
  struct Case {
    const char* total;
    json moneyRequest;
    const char* fee;  // total_fee of the signed order string; "" when the amount is refused
  };
  const Case cases[] = {
      {"0.69", "0.69", "0.69"},
      {"0.69", 0.69, "0.69"},
      {"0.69", "0.690", "0.69"},
      {"0.691", "0.70", "0.70"},
      {"1048577.12", "1048577.12", "1048577.12"},
      {"0.69", "0.691", ""},  // three decimals
      {"0.69", "0.6901", ""},
      {"0.69", "0.70", ""},
      {"0.69", "99999999999999999999.99", ""},
      {"0.69", 1e300, ""},
      {"0.69", "abc", ""},
      {"100000000000000.00", "100000000000000.00", ""},  // beyond any amount
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.total) + " asked as " + c.moneyRequest.dump());
    seed(0, c.total);
    const json signedString = alipay(c.moneyRequest);
    if (*c.fee == '\0') {
      EXPECT_EQ(signedString["Status"], 5) << signedString;
      continue;
    }
    EXPECT_EQ(signedString["Status"], 0) << signedString;
    const std::string fee = std::string("total_fee%3D%22") + c.fee + "%22";
    EXPECT_NE(signedString.value("InterfaceInfo", "").find(fee), std::string::npos) << signedString;
  }
}

TEST_F(ExactMoneyTest, AmountsBeyondTheirUnitOrAnyAmountAreRefused) {
  addOffer("EMHUGE", {{"UnitPrice", 900'000'000'000'000'000LL}, {"Quantity", 1000}});
  EXPECT_EQ(consign("EMHUGE", 20, false), (json{{"ErrMessage", "购买数量不正确"}, {"ObjectData", nullptr}}))
      << "90,000,000,000,000 yuan twenty times";
  EXPECT_EQ(consign("EMHUGE", 1, false)["ErrMessage"], "") << "once is an amount";

  marketplace->withState([](sim::MarketplaceState& state) {
    for (auto& offer : state.collection("pointcards")["Offers"])
      if (offer["BizOfferId"] == "DK26010002") offer["Price"] = "27.905";
  });
  const json card = call("Zamet.trade.order.card.post", {{"bizofferId", "DK26010002"}, {"BuyNum", "1"}, {"Tel", "13800138000"}},
                         buyer)["BizResult"];
  EXPECT_EQ(card, (json{{"Status", 1}, {"FeedBackResult", "商品不存在或已下架"}})) << "a price with a part of a fen";
}

TEST_F(ExactMoneyTest, TheGoodsListComparesAndDividesPricesExactly) {
  // 0.30 yuan for 3 and 0.10 for 1 cost the same per unit: the newer comes first.
  addOffer("EMSHARE1", {{"UnitPrice", 3000}, {"GameMoneyAmount", 3}, {"PublishTime", "2026/01/01 08:00:00"}});
  addOffer("EMSHARE2", {{"UnitPrice", 1000}, {"GameMoneyAmount", 1}, {"PublishTime", "2026/01/02 08:00:00"}});
  // 33 for 17.60 yuan is 1.875 for a yuan.
  addOffer("EMSHARE3", {{"UnitPrice", 176000}, {"GameMoneyAmount", 33}, {"UnitName", "金"}, {"PublishTime", "2026/01/03 08:00:00"}});
  const json list = call("zamet.trade.bizoffer.get", {{"gm", "101"}, {"keyword", "整数 EMSHARE"}, {"sort", "oneunitprice_asc"}},
                         "", "3.2")["BizResult"]["OfferList"];
  std::vector<std::string> order;
  for (const auto& row : list) order.push_back(row["Id"]);
  EXPECT_EQ(order, (std::vector<std::string>{"EMSHARE2", "EMSHARE1", "EMSHARE3"}));
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[2]["PriceDescribe"], "1元=1.88金");
}

// A client may send an amount as a JSON number with more digits than a binary double holds: it is
// read by its digits all the same, up to the last 1/10000 below 10^14 yuan.
TEST_F(ExactMoneyTest, AmountsSentAsLongJsonNumbersAreReadByTheirDigits) {
  // Alipay is asked for exactly the amount due.
  struct Asked {
    const char* total;
    const char* moneyRequest;  // as the client writes it in paraInfo
    const char* fee;           // "" when refused
  };
  const Asked asked[] = {
      {"99999999999999.99", "99999999999999.99", "99999999999999.99"},
      {"99999999999999.99", "99999999999999.98", ""},
      {"1234567890123.45", "1234567890123.45", "1234567890123.45"},
      {"1234567890123.45", "1234567890123.4500", "1234567890123.45"},
      {"0.69", "0.69", "0.69"},
      {"99999999999999.99", "100000000000000", ""},  // beyond any amount
  };
  for (const auto& c : asked) {
    SCOPED_TRACE(std::string(c.total) + " asked as " + c.moneyRequest);
    seed(0, c.total);
    const json signedString = envelope(callRest([&] {
      RestDoInput input = restInput(access, "Zamet.lokit.pay.direct.post",
                                    std::string(R"({"orderId":")") + kOrderToPay + R"(","servicetype":1,"moneyRequest":)" +
                                        c.moneyRequest + "}");
      input.token = buyer;
      return input;
    }()))["BizResult"];
    if (*c.fee == '\0') {
      EXPECT_EQ(signedString["Status"], 5) << signedString;
      continue;
    }
    EXPECT_EQ(signedString["Status"], 0) << signedString;
    EXPECT_NE(signedString.value("InterfaceInfo", "").find(std::string("total_fee%3D%22") + c.fee + "%22"), std::string::npos)
        << signedString;
  }

  // The goods list's lower bound, to the 1/10000 yuan: only the offer at the very top is at or above it.
  addOffer("EMTOP", {{"UnitPrice", 999'999'999'999'999'999LL}});
  addOffer("EMBELOW", {{"UnitPrice", 999'999'999'999'999'998LL}});
  struct Bound {
    const char* lp;
    std::vector<std::string> offers;
  };
  const Bound bounds[] = {
      {"99999999999999.9999", {"EMTOP"}},
      {"99999999999999.9998", {"EMBELOW", "EMTOP"}},
      {"\"99999999999999.9999\"", {"EMTOP"}},
  };
  for (const auto& c : bounds) {
    SCOPED_TRACE(c.lp);
    RestDoInput input = restInput(access, "zamet.trade.bizoffer.get",
                                  std::string(R"({"gm":"101","keyword":"整数 EM","sort":"UnitPrice_asc","lp":)") + c.lp + "}");
    input.vers = "3.2";
    std::vector<std::string> offers;
    const json reply = envelope(callRest(input));
    for (const auto& row : reply["BizResult"]["OfferList"]) offers.push_back(row.value("Id", ""));
    EXPECT_EQ(offers, c.offers) << reply;
  }
}

}  // namespace
}  // namespace vorn::test
