#pragma once

#include <memory>
#include <string>

namespace vorn {

class SetTradePassWordControllerViewController;

// What the trade-password screens share: the logged-in user's token and the entry screen made
// from its scene. Main run loop only.
namespace tradeflow {

// The logged-in user's token ("" when nobody is logged in).
std::string userToken();
bool isLoggedIn();
// A new entry screen of scene "SetTradePassWordControllerViewController" of "MyVorn".
std::shared_ptr<SetTradePassWordControllerViewController> makeEntryScreen(long long type);

}  // namespace tradeflow
}  // namespace vorn
