#pragma once

#include <string>

namespace vorn::sim {

class Marketplace;
class MarketplaceState;

// The goods list of one game (zamet.trade.bizoffer.get 3.2): one page of the seeded offers
// that match a browse selection, in the shape the goods list reads ("OfferList" of offers with
// Id, Name, Price, PriceDescribe, names, ids, ImgIco, RetrieveIco, BizofferBasicType,
// ServiceType).
void registerGoodsMethods(Marketplace& marketplace);

namespace goods {

// How an offer's "Price" text is written by the goods list and the guarantee and consignment
// details: with two decimals (the default), or with every decimal of its 1/10000 yuan.
enum class PriceDigits {
  kTwo,    // "1.00" for 1.005 yuan: two decimals of the binary fraction
  kExact,  // "1.005"
};

// Test hooks, for use inside Marketplace::withState.
void setPriceDigits(MarketplaceState& state, PriceDigits digits);
// A price of that many 1/10000 yuan as the "Price" text of the goods list and the details.
std::string priceText(MarketplaceState& state, long long units);

}  // namespace goods

}  // namespace vorn::sim
