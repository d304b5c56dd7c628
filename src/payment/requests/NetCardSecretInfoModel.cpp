/*
 * Asks for the password of one delivered card by order and card id; the reply is read through the
 * fields inherited from NetCardOrderReplyModel.
 */
#include "payment/requests/NetCardSecretInfoModel.h"

#include "platform/core/Json.h"

namespace vorn {

void NetCardSecretInfoModel::configMutablePamas() {
  method = "zamet.trade.order.card.secret.get";
  vers = "1.0";
}

platform::Value NetCardSecretInfoModel::getCardSecretParaInfo(const platform::Value& orderId,
                                                              const platform::Value& cardId) {
  platform::Json params = platform::Json::object();
  // A nil id leaves its key out instead of sending an empty value.
  if (!orderId.isNil()) params["OrderId"] = orderId.json();
  if (!cardId.isNil()) params["CardId"] = cardId.json();
  return params;
}

}  // namespace vorn
