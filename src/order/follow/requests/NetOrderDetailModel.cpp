/*
 * Requests one order's detail and turns the reply into an OrderDetailModel that is ready for
 * display. The reply is read in first, then the fee lines and the client state are derived from
 * it, and last the user's id is compared with buyer and seller. The outcome is left in isSuccessd
 * and ErrorMessage, which a screen checks before it uses the rest of the model.
 */
#include "order/follow/requests/NetOrderDetailModel.h"

#include "foundation/OperationHelp.h"
#include "net/records/LoginUser.h"
#include "session/NetCenter.h"
#include "order/follow/requests/OrderSession.h"
#include "platform/core/Json.h"

namespace vorn {

namespace {

// Says that the order detail could not be obtained; used for a reply without an order object and
// for an order without an id.
constexpr const char* kLoadFailed = "订单详情获取失败";
// Says that the user cannot pay for this order; the same text serves another buyer's order and the
// user's own sale.
constexpr const char* kNotYours = "抱歉，该订单您无法支付";

}  // namespace

platform::Value NetOrderDetailModel::getPamaInfoWithOrderId(const platform::Value& orderId,
                                                            const platform::Value& serviceType) {
  // Starts as an empty object, so that with both arguments absent the result is still an object
  // and not a JSON null.
  platform::Json params = platform::Json::object();
  if (!orderId.isNilOrNull()) params["OrderId"] = orderId.json();
  if (!serviceType.isNilOrNull()) params["ServiceType"] = serviceType.json();
  return params;
}

void NetOrderDetailModel::configMutablePamas() {
  method = "Zamet.trade.order.detail.get";
  vers = "4.0";
  feild = "";
}

void NetOrderDetailModel::downFinishConfigDataWith(const platform::Value& reply) {
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  // Each reply gets a new model, so one handed out earlier is not changed by a later reply. It is
  // stored before it is filled, so orderDetailModel is set on the failure paths too and carries
  // the message there.
  auto model = std::make_shared<OrderDetailModel>();
  orderDetailModel = model;
  const platform::Value biz = reply["BizResult"];
  // Anything but an object, such as a missing result, null or an array, ends here as a failed load
  // with the order fields unset.
  if (!biz.isObject()) {
    model->isSuccessd = false;
    model->ErrorMessage = kLoadFailed;
    return;
  }
  // This must come before the two lines below: both derive their value from the fields filled
  // here, and keys named serveFeeList or orderType in the reply would otherwise overwrite the
  // computed values.
  model->setValuesForKeysWithDictionary(biz);
  model->serveFeeList = model->getServerFeeList();
  model->orderType = OperationHelp::orderStateWithOrderDetailModel(*model);

  // Who may see and pay: anybody but another buyer and the order's own seller. An order may
  // name no seller (the marketplace sells point cards and recharges itself) or no buyer.
  const std::optional<std::string> userId = OrderSession::userId();
  const std::string buyer = model->BuyerId.stringValue();
  const std::string seller = model->SellerId.stringValue();
  // Without a known user, an order that names a buyer counts as somebody else's. With buyer "7",
  // user "7" passes while user "8" or no user is refused; an empty buyer refuses nobody.
  const bool anotherBuyer = !buyer.empty() && (!userId || buyer != *userId);
  // Needs a known user: with seller "7", user "7" is refused as the seller, and a missing user is
  // not.
  const bool ownSale = !seller.empty() && userId && seller == *userId;
  // Tested before the ownership result, so an order without an id is reported as a failed load
  // even when its buyer is another user. The fields already filled stay in the model in both
  // refusals, so isSuccessd has to be checked, not whether the fields are present.
  if (model->OrderId.isNilOrNull()) {
    model->isSuccessd = false;
    model->ErrorMessage = kLoadFailed;
  } else if (anotherBuyer || ownSale) {
    model->isSuccessd = false;
    model->ErrorMessage = kNotYours;
  } else {
    model->isSuccessd = true;
  }
}

const platform::PropertyTable& NetOrderDetailModel::propertyTable() const {
  using M = NetOrderDetailModel;
  // These are fields of the request object itself, apart from the OrderDetailModel filled above.
  // The two lists are not the same: BizofferTypeId, ConfirmDate, InternalSiteId,
  // OrderPayStatusValue and BuyerRoleId are listed here and not there, so adding a key to one does
  // not add it to the other.
  static const platform::PropertyTable table = platform::PropertyTable::of<M>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("AreaName", &M::AreaName)
                                                   .add("BasicType", &M::BasicType)
                                                   .add("BizOfferContent", &M::BizOfferContent)
                                                   .add("BizofferTypeId", &M::BizofferTypeId)
                                                   .add("BuyerCancelReason", &M::BuyerCancelReason)
                                                   .add("BuyerId", &M::BuyerId)
                                                   .add("CardType", &M::CardType)
                                                   .add("CancelUnPaidTime", &M::CancelUnPaidTime)
                                                   .add("ConfirmDate", &M::ConfirmDate)
                                                   .add("CreatedDate", &M::CreatedDate)
                                                   .add("FinishTime", &M::FinishTime)
                                                   .add("GameAreaId", &M::GameAreaId)
                                                   .add("GameId", &M::GameId)
                                                   .add("GameName", &M::GameName)
                                                   .add("GameServerId", &M::GameServerId)
                                                   .add("InternalSiteId", &M::InternalSiteId)
                                                   .add("Name", &M::Name)
                                                   .add("OrderFlowStatus", &M::OrderFlowStatus)
                                                   .add("OrderFlowStatusValue", &M::OrderFlowStatusValue)
                                                   .add("OrderId", &M::OrderId)
                                                   .add("OrderPayStatusValue", &M::OrderPayStatusValue)
                                                   .add("OrderStatusValue", &M::OrderStatusValue)
                                                   .add("PayDate", &M::PayDate)
                                                   .add("Qty", &M::Qty)
                                                   .add("RoleName", &M::RoleName)
                                                   .add("SellerCancelReason", &M::SellerCancelReason)
                                                   .add("SellerId", &M::SellerId)
                                                   .add("ServerName", &M::ServerName)
                                                   .add("ServiceType", &M::ServiceType)
                                                   .add("TotalPrice", &M::TotalPrice)
                                                   .add("PayStatus", &M::PayStatus)
                                                   .add("CardStatus", &M::CardStatus)
                                                   .add("CardMemberList", &M::CardMemberList)
                                                   .add("BuyerGameRole", &M::BuyerGameRole)
                                                   .add("BuyerGameAccount", &M::BuyerGameAccount)
                                                   .add("BuyerBattleNetId", &M::BuyerBattleNetId)
                                                   .add("BuyerRoleId", &M::BuyerRoleId)
                                                   .add("DeliverPlaceImageUrl", &M::DeliverPlaceImageUrl)
                                                   .add("DeliverPlaceName", &M::DeliverPlaceName);
  return table;
}

}  // namespace vorn
