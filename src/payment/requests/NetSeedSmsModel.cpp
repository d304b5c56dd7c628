/*
 * Asks the server to text a payment code and turns the reply into isSmsOk and a message for the
 * buyer. The static builder makes the parameters, the base class sends them, and
 * downFinishConfigDataWith judges the answer twice: by the outer Status, then by the Status inside
 * BizResult. Each way out of it sets both results, so neither keeps a value from an earlier reply.
 */
#include "payment/requests/NetSeedSmsModel.h"

#include "platform/core/Json.h"

namespace vorn {

void NetSeedSmsModel::configMutablePamas() {
  method = "Zamet.lokit.sms.post";
  changesState = true;
  vers = "1.0";
}

platform::Value NetSeedSmsModel::getSmsParamInfoWithOrderId(const platform::Value& orderId,
                                                            const platform::Value& serviceType) {
  platform::Json params = platform::Json::object();
  if (!orderId.isNil()) params["OrderId"] = orderId.json();
  if (!serviceType.isNil()) params["ServiceType"] = serviceType.json();
  return params;
}

void NetSeedSmsModel::getDataWithParaInfo(const platform::Value& paraInfo, CallBack success, CallBack failure) {
  modelLoadInfoWithPamaInfo(paraInfo, std::move(success), std::move(failure));
}

void NetSeedSmsModel::downFinishConfigDataWith(const platform::Value& reply) {
  NetRestDoBaseModel::downFinishConfigDataWith(reply);
  const platform::Value biz = reply["BizResult"];
  const platform::Value status = reply["Status"];
  // A BizResult that is no dictionary says as little as a missing one.
  if (!biz.isObject() || status.isNilOrNull() || status.intValue() != 0) {
    // payModel is not touched on this path, so it may still hold an earlier reply.
    isSmsOk = false;
    FeedBackResult = "发送失败";
    return;
  }
  payModel = std::make_shared<DataPayModel>();
  payModel->setValuesForKeysWithDictionary(biz);
  if (payModel->Status.intValue() != 0) {
    isSmsOk = false;
    // Here the server's own reason is shown; a reply refused above gets the fixed text.
    FeedBackResult = payModel->FeedBackResult;
    return;
  }
  isSmsOk = true;
  FeedBackResult = "短信验证码已发送,有效期15分钟!";
}

const platform::PropertyTable& NetSeedSmsModel::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetSeedSmsModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("FeedBackResult", &NetSeedSmsModel::FeedBackResult);
  return table;
}

}  // namespace vorn
