/*
 * Builds and describes the request for an order's signed Alipay string.
 * getAliPayParamInfoWithOrderId prepares the parameters without needing an instance,
 * configMutablePamas names the service method, and the property table lets the reply's keys land
 * on the fields.
 */
#include "payment/requests/NetAliPayModel.h"

#include "platform/core/Json.h"

namespace vorn {

void NetAliPayModel::configMutablePamas() {
  method = "Zamet.lokit.pay.direct.post";
  changesState = true;
  vers = "1.0";
}

platform::Value NetAliPayModel::getAliPayParamInfoWithOrderId(const platform::Value& orderId,
                                                              const platform::Value& serviceType,
                                                              const platform::Value& payMoney,
                                                              const platform::Value& aliChannelId) {
  platform::Json params = platform::Json::object();
  // Nil arguments leave their key out. This check does not cover JSON null, which only the channel
  // test below also filters.
  if (!orderId.isNil()) params["orderId"] = orderId.json();
  if (!serviceType.isNil()) params["servicetype"] = serviceType.json();
  if (!payMoney.isNil()) params["moneyRequest"] = payMoney.json();
  // A channel counts as absent when it is nil, null or an empty string, so the server gets no
  // channelId key instead of an empty one. A number is kept, even 0.
  const bool noChannel = aliChannelId.isNilOrNull() || (aliChannelId.isString() && aliChannelId.stringValue().empty());
  if (!noChannel) params["channelId"] = aliChannelId.json();
  params["validatetype"] = "0";
  params["couponNo"] = "";
  params["SecurityInfo"] = "";
  return params;
}

const platform::PropertyTable& NetAliPayModel::propertyTable() const {
  using M = NetAliPayModel;
  static const platform::PropertyTable table = platform::PropertyTable::of<M>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("FeedBackResult", &M::FeedBackResult)
                                                   .add("InterfaceInfo", &M::InterfaceInfo)
                                                   .add("Key", &M::Key);
  return table;
}

}  // namespace vorn
