/*
 * Builds the fee lines of an order's price row and lists the keys by which the record is filled
 * and exported. The fee lines are worked out from the price, quantity and fee fields, so those
 * must be filled before getServerFeeList is called. Its result is returned and not stored;
 * NetOrderDetailModel puts it into serveFeeList. Since serveFeeList is in the property table too,
 * the lines go along when the record is copied through a dictionary.
 */
#include "order/follow/records/OrderDetailModel.h"

#include <nlohmann/json.hpp>

#include "foundation/Money.h"

namespace vorn {

namespace {

// Fullwidth yen sign and the multiplication mark the price row shows.
constexpr const char* kYen = "\xEF\xBF\xA5";   // U+FFE5
// Both signs are written as UTF-8 bytes, so they do not depend on the encoding the source is
// compiled with.
constexpr const char* kTimes = "\xE2\x9C\x95";  // U+2715

// An amount as the server sent it, by its decimal digits ("%.2f" of a value that is no number
// is 0.00, as the platform reads it).
Money amountOf(const platform::Value& value) { return Money::fromValue(value).value_or(Money()); }

// Rounds to the fen, a hundredth of a yuan, at the moment of display; sums and tests elsewhere
// work on the amount before this step.
std::string money(Money amount) { return kYen + amount.roundedToFen().text(); }

// The inner pairs each start with a string, so the JSON library makes an object of them and not an
// array of arrays.
nlohmann::json feeLine(const char* title, std::string price) {
  return nlohmann::json{{"title", title}, {"price", std::move(price)}};
}

}  // namespace

// The result has at least one entry, the goods line, even if no fee applies. The order of the fee
// table is the order of the lines.
platform::Value OrderDetailModel::getServerFeeList() const {
  nlohmann::json list = nlohmann::json::array();
  // Shows the price and the quantity side by side and multiplies nothing: an OrderPrice of 100
  // with a Qty of 3 reads as the amount 100, the multiplication mark and 3, not as 300. An
  // OrderPrice that is no number is shown as zero, not left out.
  list.push_back(feeLine("商品金额", money(amountOf(OrderPrice)) + kTimes + std::to_string(static_cast<int>(Qty.intValue()))));
  // Holds pointers to this record's own fields to avoid copying the values; they are used within
  // this call and must not outlive the record. A new fee takes an entry here, besides its field
  // and its line in the property table.
  const std::pair<const char*, const platform::Value*> fees[] = {
      {"交易保险", &PostSaleIndemnityFee}, {"客服服务", &VipKefuFee},   {"增值服务", &IncrementFee},
      {"流程服务", &AdditionalServiceFee}, {"活动服务费", &ActivityServiceFee}, {"快速发货", &FastShipFee},
      {"议价费", &BargainFee},
  };
  for (const auto& [title, fee] : fees) {
    // A fee that is absent, zero or not a number gets no line, as amountOf turns text that is no
    // number into zero. With VipKefuFee 5 and the other fees 0 or absent, the list has two
    // entries: goods and customer service.
    if (fee->isNilOrNull() || amountOf(*fee).isZero()) continue;
    list.push_back(feeLine(title, money(amountOf(*fee))));
  }
  return platform::Value(std::move(list));
}

const platform::PropertyTable& OrderDetailModel::staticPropertyTable() {
  using M = OrderDetailModel;
  // Besides the server's keys, the table lists the client's own orderType, serveFeeList,
  // ErrorMessage and isSuccessd, so a copy made through a dictionary keeps them. It also means
  // that a reply using one of these names would set the field, so computed values have to be
  // assigned after the reply has been read in. accountImagesList is not listed and therefore does
  // not travel with such a copy; it has to be set on the copy separately.
  static const platform::PropertyTable table = RecordProperties<M>()
                                                   .add("AreaName", &M::AreaName)
                                                   .add("BasicType", &M::BasicType)
                                                   .add("BizOfferContent", &M::BizOfferContent)
                                                   .add("BuyerCancelReason", &M::BuyerCancelReason)
                                                   .add("BuyerId", &M::BuyerId)
                                                   .add("CardType", &M::CardType)
                                                   .add("CardStatus", &M::CardStatus)
                                                   .add("CancelUnPaidTime", &M::CancelUnPaidTime)
                                                   .add("CreatedDate", &M::CreatedDate)
                                                   .add("FinishTime", &M::FinishTime)
                                                   .add("GameAreaId", &M::GameAreaId)
                                                   .add("GameId", &M::GameId)
                                                   .add("GameName", &M::GameName)
                                                   .add("GameServerId", &M::GameServerId)
                                                   .add("Name", &M::Name)
                                                   .add("OrderFlowStatus", &M::OrderFlowStatus)
                                                   .add("OrderFlowStatusValue", &M::OrderFlowStatusValue)
                                                   .add("OrderId", &M::OrderId)
                                                   .add("OrderStatusValue", &M::OrderStatusValue)
                                                   .add("PayStatus", &M::PayStatus)
                                                   .add("PayDate", &M::PayDate)
                                                   .add("Qty", &M::Qty)
                                                   .add("SellerCancelReason", &M::SellerCancelReason)
                                                   .add("SellerId", &M::SellerId)
                                                   .add("ServerName", &M::ServerName)
                                                   .add("ServiceType", &M::ServiceType)
                                                   .add("TotalPrice", &M::TotalPrice)
                                                   .add("OrderPrice", &M::OrderPrice)
                                                   .add("BuyerBattleNetId", &M::BuyerBattleNetId)
                                                   .add("BuyerGameAccount", &M::BuyerGameAccount)
                                                   .add("BuyerGameRole", &M::BuyerGameRole)
                                                   .add("RoleName", &M::RoleName)
                                                   .add("DeliverPlaceImageUrl", &M::DeliverPlaceImageUrl)
                                                   .add("DeliverPlaceName", &M::DeliverPlaceName)
                                                   .add("orderType", &M::orderType)
                                                   .add("ActivityServiceFee", &M::ActivityServiceFee)
                                                   .add("AdditionalServiceFee", &M::AdditionalServiceFee)
                                                   .add("IncrementFee", &M::IncrementFee)
                                                   .add("PostSaleIndemnityFee", &M::PostSaleIndemnityFee)
                                                   .add("FastShipFee", &M::FastShipFee)
                                                   .add("VipKefuFee", &M::VipKefuFee)
                                                   .add("BargainFee", &M::BargainFee)
                                                   .add("IsQuickPublishOrder", &M::IsQuickPublishOrder)
                                                   .add("KefuLoginId", &M::KefuLoginId)
                                                   .add("KefuName", &M::KefuName)
                                                   .add("KefuQQ", &M::KefuQQ)
                                                   .add("KefuTel", &M::KefuTel)
                                                   .add("WeiXin", &M::WeiXin)
                                                   .add("PaySumPrice", &M::PaySumPrice)
                                                   .add("BuyerName", &M::BuyerName)
                                                   .add("SellerName", &M::SellerName)
                                                   .add("CardMemberList", &M::CardMemberList)
                                                   .add("serveFeeList", &M::serveFeeList)
                                                   .add("ErrorMessage", &M::ErrorMessage)
                                                   .add("isSuccessd", &M::isSuccessd);
  // A reference to the one static table; it stays valid until the program ends and callers need
  // not copy it.
  return table;
}

}  // namespace vorn
