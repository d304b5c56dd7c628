#pragma once

namespace vorn {

// Registers the trade-password scenes of "MyVorn": "TradePassWordManagerController",
// "TradePassWordValPhoneNumController" and "SetTradePassWordControllerViewController".
void registerTradePassWordScenes();

}  // namespace vorn
