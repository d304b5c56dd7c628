#pragma once

namespace vorn::sim {

class Marketplace;

// The detail of one offer, by trading mode: guarantee (zamet.trade.db.bizoffer.get),
// consignment (Zamet.trade.bizoffer.detail.get, version 4.0) and account trade
// (zamet.trade.id.gooddetail.get). Built from the "offers" collection, with the description,
// signs, pictures and account attributes of the "offerdetails" collection where it has them.
void registerDetailMethods(Marketplace& marketplace);

}  // namespace vorn::sim
