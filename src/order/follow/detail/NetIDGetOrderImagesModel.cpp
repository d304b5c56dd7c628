/*
 * Requests an order's account screenshots and, once the reply reports success, turns the raw
 * OrderImages value into typed picture models in OrderIDImages.
 */
#include "order/follow/detail/NetIDGetOrderImagesModel.h"

#include "platform/core/Json.h"

namespace vorn {

platform::Value NetIDGetOrderImagesModel::getOrderImagesParamterWithOrderId(const platform::Value& orderId) {
  platform::Json params = platform::Json::object();
  // A missing id leaves the key out altogether, so no null is sent.
  if (!orderId.isNilOrNull()) params["OrderId"] = orderId.json();
  return params;
}

void NetIDGetOrderImagesModel::configMutablePamas() {
  method = "zamet.trade.id.orderimages.get";
  vers = "1.0";
}

void NetIDGetOrderImagesModel::downFinishConfigDataWith(const platform::Value& reply) {
  // The base class handles the reply first; the members read below are looked at only afterwards.
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  // Only the value 1 counts as success. With a missing, null or other value, OrderIDImages is not
  // assigned, which callers can tell apart from an empty list.
  if (IsSucceed.isNilOrNull() || IsSucceed.intValue() != 1) return;
  OrderIDImages = DataTCImagePathModel::modelsWithArray(OrderImages);
}

const platform::PropertyTable& NetIDGetOrderImagesModel::propertyTable() const {
  using M = NetIDGetOrderImagesModel;
  static const platform::PropertyTable table = platform::PropertyTable::of<M>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("ErrorMessage", &M::ErrorMessage)
                                                   .add("IsSucceed", &M::IsSucceed)
                                                   .add("OrderImages", &M::OrderImages);
  return table;
}

}  // namespace vorn
