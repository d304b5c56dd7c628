/*
 * Pays an order from the balance and decides from the reply whether it went through.
 * getPayParaInfoWithOrderId builds the parameters, getDataWithParaInfo passes them to the base
 * loader, and downFinishConfigDataWith reads the outer status, then BizResult's own status and pay
 * status. Callers read isLokitOk for the outcome and the mapped fields for the details.
 */
#include "payment/requests/NetDirectLokit.h"

#include "platform/core/Json.h"

namespace vorn {

void NetDirectLokit::configMutablePamas() {
  method = "zamet.lokit.hardpay.post";
  changesState = true;
  vers = "1.0";
}

platform::Value NetDirectLokit::getPayParaInfoWithOrderId(const std::string& orderId, const std::string& serviceType,
                                                          unsigned long long validateType,
                                                          const std::string& validateCode) {
  platform::Json params = {{"OrderId", orderId}, {"ServiceType", serviceType}, {"ValidateType", validateType}};
  // The validate type picks the key: 5 sends the code as mobilePassword, 1 as SmsCode. With any
  // other type the code is dropped and only the three common entries remain.
  if (validateType == 5) params["mobilePassword"] = validateCode;
  else if (validateType == 1) params["SmsCode"] = validateCode;
  return params;
}

void NetDirectLokit::getDataWithParaInfo(const platform::Value& paraInfo, CallBack success, CallBack failure) {
  modelLoadInfoWithPamaInfo(paraInfo, std::move(success), std::move(failure));
}

void NetDirectLokit::downFinishConfigDataWith(const platform::Value& reply) {
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  const platform::Value biz = reply["BizResult"];
  const platform::Value status = reply["Status"];
  // A missing outer status counts as a failure, not as 0. This return also skips the field mapping
  // at the end.
  if (status.isNilOrNull() || status.intValue() != 0 || biz.isNilOrNull()) {
    isLokitOk = false;
    return;
  }
  // Two levels must agree: outer Status 0 with BizResult Status 0 and PayStatus 2 means paid,
  // while BizResult Status 19 gives false.
  if (biz["Status"].intValue() != 0) isLokitOk = false;
  else if (biz["PayStatus"].intValue() == 2) isLokitOk = true;
  // Runs for refused payments too, so FeedBackResult and the other fields can be read when
  // isLokitOk is false.
  if (biz.isObject()) setValuesForKeysWithDictionary(biz);
}

const platform::PropertyTable& NetDirectLokit::propertyTable() const {
  using M = NetDirectLokit;
  static const platform::PropertyTable table = platform::PropertyTable::of<M>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("PayStatus", &M::PayStatus)
                                                   .add("FeedBackResult", &M::FeedBackResult)
                                                   .add("OrderStatus", &M::OrderStatus)
                                                   .add("Key", &M::Key)
                                                   .add("ReceiveTime", &M::ReceiveTime)
                                                   .add("ChargeTime", &M::ChargeTime)
                                                   .add("DelayCompensation", &M::DelayCompensation)
                                                   .add("ErrorCompensation", &M::ErrorCompensation)
                                                   .add("PayDate", &M::PayDate);
  return table;
}

}  // namespace vorn
