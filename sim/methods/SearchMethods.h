#pragma once

namespace vorn::sim {

class Marketplace;
class MarketplaceState;

// Offer search and keyword suggestions over the "offers" and "searchwords" collections
// (sim/data/offers.json, sim/data/searchwords.json).
void registerSearchMethods(Marketplace& marketplace);

namespace search {

// A fault hook, for use inside Marketplace::withState: with `ignored` set, the search lets
// offers of every trading mode through whatever the body's trading-mode group asks for, so
// that the app meets offers it cannot trade.
void setTradingModeFilterIgnored(MarketplaceState& state, bool ignored);

}  // namespace search
}  // namespace vorn::sim
