#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace vorn::sim {

class Marketplace;
class MarketplaceState;

// The orders of the marketplace, kept in the collection "orders" (sim/data/orders.json), one
// object per order under the keys of the order detail method's reply:
//   "OrderId", "BuyerId", "SellerId" (texts), "ServiceType", "BasicType", "OrderStatusValue",
//   "PayStatus", "OrderFlowStatusValue", "CardType" (numbers), "Name", "GameId", "GameName",
//   "GameAreaId", "AreaName", "GameServerId", "ServerName", "OrderFlowStatus", "TotalPrice",
//   "CreatedDate" ("yyyy/MM/dd HH:mm:ss" in the marketplace's zone), "OrderPrice", "Qty", the fees, ...
// and, never sent as they are, "Private": {"CancelAt" (seconds since 1970: an unpaid order is
// cancelled then), "RegInfoRows" (the bought account's data rows, sent enciphered),
// "GamePasspodImageUrl", "SellerQQ", "SellerMobile", "SellerTel", "SellerIdCardImageUrl",
// "SellerIdCardNo", "SellerName", "OrderImages" (the account screenshots), "ChatConfig"
// ({"IsOpen", "IsOpenOneToOne", "HuanXinKefuId"}), "Cards" (those a card-secret order holds),
// "HeldStock" (what a point-card order took of its offer's stock)}.
// Methods that create, pay or finish orders share this collection through these helpers.
namespace orders {

// Unpaid orders are cancelled this long after they were created.
constexpr double kPayWindow = 1800;

// The order with that id, or nullptr.
nlohmann::json* find(MarketplaceState& state, const std::string& orderId);
// Adds a new order of a buyer: fills in what is missing (waiting for payment, CreatedDate and
// the cancel time from `now`) and returns it as stored.
nlohmann::json& add(MarketplaceState& state, nlohmann::json order, double now);
// Marks an order paid (PayStatus 2, OrderStatusValue 1) and moves its flow on: an account order
// waits for the desk to verify the account (102 "付款完成，等待客服验证帐号"), any other for its
// delivery (201 "付款完成，等待发货"). The cards a card-secret order holds under Private.Cards
// ({"CardId", "CardNumber", "Secret", "ExpireTime"}) are delivered then: their numbers go into
// CardMemberList (CardStatus 1, flow 301 "卖家已发货，请尽快提取卡密"), their secrets stay private
// for the card-secret method.
void markPaid(nlohmann::json& order);
// Finishes a paid order whose goods the buyer has received: OrderStatusValue 5, which the app
// reads as finished for every kind of goods, flow 401 "交易成功" and FinishTime `now`.
void markFinished(nlohmann::json& order, double now);
// An id for a new order: one past the largest numeric order id held, and at least `first`.
long long newOrderId(MarketplaceState& state, long long first);
// The secret of a delivered card of the order, or "" when it holds none.
std::string cardSecretOf(const nlohmann::json& order, const std::string& cardId);
// Gives each unpaid order of a fresh seed its deadline. The seed is the marketplace as it stands
// at its moment, an unpaid order saying how long it has left to pay as its detail would
// ("CancelUnPaidTime", seconds; the pay window when it says nothing): that long after `start`,
// the moment the marketplace's clock starts, whatever day that is, it is cancelled as any order
// is. The seconds stored go, so that the detail counts them from the deadline.
void dateSeededDeadlines(MarketplaceState& state, double start);
// Cancels the unpaid orders whose cancel time has come (OrderStatusValue 2, flow 501 "交易取消"),
// giving back the stock a card order held (cards::returnHeldStock). The marketplace runs it
// before every method it serves, so that a deadline passed while nobody asked counts alike.
void expireUnpaid(MarketplaceState& state, double now);
// The client order state the app derives: 0 waiting for payment, 1 paid, 2 finished, 3 cancelled.
int clientState(const nlohmann::json& order);
// The detail reply of an order at `now` to a client that addressed `origin`: its public keys, its
// pictures as addresses (common::pictureAddress) and the seconds left to pay.
nlohmann::json detail(const nlohmann::json& order, double now, const std::string& origin);

}  // namespace orders

// The order follow-up methods: one order's detail, the buyer's orders by status group, the
// bought account's data, the account screenshots, the customer-service configuration of an
// order, and the order-centre and funds-record methods.
void registerOrderFollowMethods(Marketplace& marketplace);

}  // namespace vorn::sim
