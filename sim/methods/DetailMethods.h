#pragma once

#include <string>
#include <vector>

namespace vorn::sim {

class Marketplace;
class MarketplaceState;

// The detail of one offer, by trading mode: guarantee (zamet.trade.db.bizoffer.get),
// consignment (Zamet.trade.bizoffer.detail.get, version 4.0) and account trade
// (zamet.trade.id.gooddetail.get). Built from the "offers" collection, with the description,
// signs, pictures and account attributes of the "offerdetails" collection where it has them.
void registerDetailMethods(Marketplace& marketplace);

namespace detail {

// The pictures the detail of an offer lists, by their names in images/ (each with its "-small"
// thumbnail), in place of those its "offerdetails" entry names (an entry is made when it has none).
void setPictures(MarketplaceState& state, const std::string& offerNo, const std::vector<std::string>& names);

}  // namespace detail

}  // namespace vorn::sim
