#pragma once

namespace vorn::sim {

class Marketplace;

// Order placement: the order configuration of an offer by trading mode (with the role fields and
// value-added services of OrderTerms.h) and the three order creation methods (new orders join
// the collection "orders", where the order detail method reads them).
void registerOrderPlaceMethods(Marketplace& marketplace);

}  // namespace vorn::sim
