/*
 * Ties the fields of a list order to their keys, adding them to those of the base record. The
 * order screen passes such a record on to the detail screen, and takes Id and ServiceType from it
 * to ask for the detail before a chat.
 */
#include "order/follow/records/OrderListDataModel.h"

namespace vorn {

const platform::PropertyTable& OrderListDataModel::staticPropertyTable() {
  // Built once, on the first call. The names differ from those of OrderDetailModel: the order's
  // number is Id here and OrderId there, the quantity Quantity here and Qty there, so a dictionary
  // of one record does not fill the other completely.
  static const platform::PropertyTable table =
      RecordProperties<OrderListDataModel>()
          .inherit(BaseDataModel::staticPropertyTable())
          .add("Id", &OrderListDataModel::Id)
          .add("Name", &OrderListDataModel::Name)
          .add("RawSum", &OrderListDataModel::RawSum)
          .add("Quantity", &OrderListDataModel::Quantity)
          .add("OrderFlowStatus", &OrderListDataModel::OrderFlowStatus)
          .add("GameId", &OrderListDataModel::GameId)
          .add("AreaId", &OrderListDataModel::AreaId)
          .add("ServerId", &OrderListDataModel::ServerId)
          .add("GameName", &OrderListDataModel::GameName)
          .add("AreaName", &OrderListDataModel::AreaName)
          .add("ServerName", &OrderListDataModel::ServerName)
          .add("BasicType", &OrderListDataModel::BasicType)
          .add("ServiceType", &OrderListDataModel::ServiceType)
          .add("OrderFlowStatusValue", &OrderListDataModel::OrderFlowStatusValue)
          .add("CardType", &OrderListDataModel::CardType)
          .add("CancelUnPaidTime", &OrderListDataModel::CancelUnPaidTime)
          .add("PayStatus", &OrderListDataModel::PayStatus)
          .add("OrderPayStatusValue", &OrderListDataModel::OrderPayStatusValue)
          .add("EnsureType", &OrderListDataModel::EnsureType)
          .add("CreatedDate", &OrderListDataModel::CreatedDate)
          .add("RoleName", &OrderListDataModel::RoleName)
          .add("rechargeMoney", &OrderListDataModel::rechargeMoney)
          .add("rechargeType", &OrderListDataModel::rechargeType)
          .add("pointCardTel", &OrderListDataModel::pointCardTel);
  return table;
}

}  // namespace vorn
