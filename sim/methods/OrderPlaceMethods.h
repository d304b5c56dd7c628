#pragma once

namespace vorn::sim {

class Marketplace;

// Order placement: the order configuration of an offer by trading mode, the three order
// creation methods (new orders join the collection "orders", where the order detail method
// reads them) and the buyer's saved receiving roles (collection "receiverinfos").
void registerOrderPlaceMethods(Marketplace& marketplace);

}  // namespace vorn::sim
