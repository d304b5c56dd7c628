#include "payment/requests/NetLokitGetModel.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "platform/core/Json.h"

namespace vorn {

namespace {

// Truncation toward zero to a 32-bit integer, kept defined for amounts outside its range.
std::int32_t truncated(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

std::string twoDecimals(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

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
  if (!biz.isObject() || status.isNilOrNull() || status.intValue() != 0) {
    isLokitOk = false;
    const auto text = reply["FeedBackResult"].string();
    FeedBackResult = text && !text->empty() ? *text : std::string("支付信息请求失败");
    return;
  }
  getPayModel = std::make_shared<PaymentInfoModel>();
  getPayModel->setValuesForKeysWithDictionary(biz);
  if (getPayModel->Status.intValue() != 0) {
    isLokitOk = false;
    FeedBackResult = getPayModel->FeedBackResult;
    return;
  }
  isLokitOk = true;
  codeChannelid();
  getPayModel->AvailMny = calculateFundPrice(getPayModel->AvailMny.doubleValue());
  getPayModel->TotalPrice = twoDecimals(calculateFundPrice(getPayModel->TotalPrice.doubleValue()));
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
    if (settings["enable"].boolValue()) getPayModel->aliPayChannelid = settings["channelid"];
  }
}

double NetLokitGetModel::calculateFundPrice(double amount) {
  const std::int32_t whole = truncated(amount);
  const double fraction = amount - whole;
  const std::int32_t cents = truncated(fraction * 100);
  const std::int32_t tenThousandths = truncated(fraction * 10000);
  double result = whole + cents / 100.0;
  if (static_cast<std::int64_t>(cents) * 100 != tenThousandths) result += 0.01;
  return result;
}

const platform::PropertyTable& NetLokitGetModel::propertyTable() const {
  static const platform::PropertyTable table = platform::PropertyTable::of<NetLokitGetModel>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("FeedBackResult", &NetLokitGetModel::FeedBackResult);
  return table;
}

}  // namespace vorn
