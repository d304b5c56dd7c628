#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace vorn::sim {

class Marketplace;
class MarketplaceState;
struct Call;
struct Reply;

// The card orders of the recharge pages (point cards, and the phone-credit, mobile-data and QQ
// orders of the mobile recharge methods): amounts in whole fen, orders in the shared collection
// "orders" (trading mode 4), waiting for payment.
namespace cards {

// Card orders are numbered from here (one past the largest order id held, when that is larger).
constexpr long long kFirstOrderId = 2026300001;
// The trading mode of every card order.
constexpr int kServiceType = 4;

// Stores a new card order of the call's user (the keys of the order detail; the buyer, the
// vendor, the trading mode and the wait for payment are filled in) and answers the post's
// success: {"Status": 0, "FeedBackResult", "Key": the order id, "ServiceType": 4}.
Reply placeOrder(Call& call, nlohmann::json order);
// A refusal of the post: Status 0 at the top, BizResult {"Status": 1, "FeedBackResult": text}.
Reply refusal(const std::string& text);
// Gives the offer of a point-card order back the stock the order took from it at the post
// (Private.HeldStock), once: for an order cancelled unpaid.
void returnHeldStock(MarketplaceState& state, nlohmann::json& order);

}  // namespace cards

// The point-card methods: the games that sell point cards, the face values of a game, the
// recharge methods of a face value, an offer's order-form description, and the card-order post
// (its point-card orders here; those of the mobile recharge offers in MobileRechargeMethods). Seed data:
// sim/data/pointcards.json.
void registerPointCardMethods(Marketplace& marketplace);

}  // namespace vorn::sim
