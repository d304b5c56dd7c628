/*
 * Turns an order's id and service type into a request, and the reply into either a filled
 * getPayModel or a text saying why nothing can be shown. The reply passes three gates in turn: the
 * outer Status with BizResult, the Status inside BizResult, then a readable amount and balance.
 * Past the third, the channel id and the rounded total are written into the model.
 */
#include "payment/requests/NetLokitGetModel.h"

#include "platform/core/Json.h"

namespace vorn {

namespace {

constexpr const char* kUnusable = "支付信息请求失败";

}  // namespace

void NetLokitGetModel::configMutablePamas() {
  method = "zamet.lokit.hardinfo.get";
  vers = "1.0";
}

platform::Value NetLokitGetModel::getLoKitParaInfo(const platform::Value& orderId, const platform::Value& serviceType) {
  platform::Json params = platform::Json::object();
  if (!orderId.isNil()) params["OrderId"] = orderId.json();
  if (!serviceType.isNil()) params["ServiceType"] = serviceType.json();
  return params;
}

void NetLokitGetModel::getDataWithParaInfo(const platform::Value& paraInfo, CallBack success, CallBack failure) {
  modelLoadInfoWithPamaInfo(paraInfo, std::move(success), std::move(failure));
}

void NetLokitGetModel::downFinishConfigDataWith(const platform::Value& reply) {
  OpenAPIStatus = reply["Status"];
  const platform::Value biz = reply["BizResult"];
  const platform::Value status = reply["Status"];
  // A missing Status is refused along with a non-zero one, so success needs an explicit 0.
  if (!biz.isObject() || status.isNilOrNull() || status.intValue() != 0) {
    isLokitOk = false;
    const auto text = reply["FeedBackResult"].string();
    FeedBackResult = text && !text->empty() ? *text : std::string(kUnusable);
    return;
  }
  getPayModel = std::make_shared<PaymentInfoModel>();
  getPayModel->setValuesForKeysWithDictionary(biz);
  // getPayModel is already set when this check or the next one fails, so callers must test
  // isLokitOk before using it.
  if (getPayModel->Status.intValue() != 0) {
    isLokitOk = false;
    FeedBackResult = getPayModel->FeedBackResult;
    return;
  }
  const auto total = getPayModel->amountDue();
  if (!total || !getPayModel->balance()) {
    isLokitOk = false;
    FeedBackResult = kUnusable;
    return;
  }
  isLokitOk = true;
  codeChannelid();
  // The rounded amount replaces the server's as text: 10.001 becomes 10.01, while 10.00 stays as
  // it is.
  getPayModel->TotalPrice = calculateFundPrice(*total).text();
}

void NetLokitGetModel::codeChannelid() {
  if (!getPayModel) return;
  const platform::Value& channels = getPayModel->Channels;
  if (!channels.isArray()) return;
  for (std::size_t i = 0; i < channels.count(); ++i) {
    const platform::Value entry = channels[i];
    const auto key = entry["Key"].string();
    if (!key || *key != "ChargeConfig.alipay") continue;
    // The channel's settings come as JSON text; anything else names no channel.
    const auto text = entry["Value"].string();
    if (!text) continue;
    const auto config = platform::parseJson(*text);
    if (!config || !config->is_object()) continue;
    const platform::Value settings(*config);
    // The loop goes on after a match; a disabled entry leaves an id found earlier in place.
    if (settings["enable"].boolValue()) getPayModel->aliPayChannelid = settings["channelid"];
  }
}

Money NetLokitGetModel::calculateFundPrice(Money amount) { return amount.roundedUpToFen(); }

const platform::PropertyTable& NetLokitGetModel::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetLokitGetModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("FeedBackResult", &NetLokitGetModel::FeedBackResult);
  return table;
}

}  // namespace vorn
