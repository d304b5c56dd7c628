// The digits of an offer's "Price" text in the goods list and the guarantee detail: two decimals
// of the binary fraction by default, or every decimal the price has in 1/10000 yuan.
#include <string>

#include "MethodFixture.h"
#include "sim/MarketplaceState.h"
#include "sim/methods/GoodsMethods.h"

namespace vorn::test {
namespace {

using nlohmann::json;

// Adds offers with chosen prices to the marketplace state and reads their price text back through
// the list and the detail call.
class PriceDigitsTest : public MethodTest {
 protected:
  // A guarantee offer of game 101 at that many 1/10000 yuan, titled to be found alone.
  void addOffer(const std::string& offerNo, long long units) {
    marketplace->withState([&](sim::MarketplaceState& state) {
      auto& offers = state.collection("offers");
      json offer;
      // There is no break, so the last matching offer becomes the pattern. The changed copy is
      // pushed after the loop, as growing offers while walking it would invalidate the iterators.
      for (const auto& seeded : offers)
        if (seeded.value("TradingType", 0) == 1 && seeded.value("GameRealId", json()) == json(101)) offer = seeded;
      ASSERT_TRUE(offer.is_object());
      offer["OfferNo"] = offerNo;
      offer["Title"] = "价位 " + offerNo;
      offer["UnitPrice"] = units;
      offer["IsOffline"] = 0;
      offers.push_back(offer);
    });
  }
  std::string listed(const std::string& offerNo) {
    const json reply = call("zamet.trade.bizoffer.get", {{"gm", "101"}, {"keyword", "价位 " + offerNo}}, "", "3.2");
    const json& list = reply["BizResult"]["OfferList"];
    // Anything but a single hit returns a text such as "(0 offers)", which fails the comparison
    // and tells the count.
    return list.size() == 1 ? list[0]["Price"].get<std::string>() : "(" + std::to_string(list.size()) + " offers)";
  }
  std::string detailed(const std::string& offerNo) {
    return call("zamet.trade.db.bizoffer.get", {{"BizOfferId", offerNo}})["BizResult"].value("Price", "");
  }
};

TEST_F(PriceDigitsTest, TheGoodsListAndTheDetailWriteThePriceWithTwoDecimalsOrEveryOne) {
  struct Case {
    const char* offerNo;
    long long units;
    const char* two;
    const char* exact;
  };
  // Two decimals follow the binary value: 10050 units are 1.005 yuan, held as slightly less, so
  // the text is 1.00 and not 1.01. The exact text drops trailing zeros but keeps two decimals, so
  // 125000 gives 12.50.
  const Case cases[] = {
      {"PD001", 10050, "1.00", "1.005"},
      {"PD002", 26750, "2.67", "2.675"},
      {"PD003", 12345678900, "1234567.89", "1234567.89"},
      {"PD004", 125000, "12.50", "12.50"},
      {"PD005", 10000, "1.00", "1.00"},
      {"PD006", 12345, "1.23", "1.2345"},
      {"PD007", 5, "0.00", "0.0005"},
  };
  for (const auto& c : cases) addOffer(c.offerNo, c.units);
  // The setting also applies to offers added before it, so one set of offers serves both rounds.
  for (const auto digits : {sim::goods::PriceDigits::kExact, sim::goods::PriceDigits::kTwo}) {
    marketplace->withState([&](sim::MarketplaceState& state) { sim::goods::setPriceDigits(state, digits); });
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.offerNo) + (digits == sim::goods::PriceDigits::kExact ? " exact" : " two"));
      const std::string expected = digits == sim::goods::PriceDigits::kExact ? c.exact : c.two;
      EXPECT_EQ(listed(c.offerNo), expected);
      EXPECT_EQ(detailed(c.offerNo), expected);
    }
  }
}

}  // namespace
}  // namespace vorn::test
