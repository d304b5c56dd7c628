/*
 * Describes the request for an order's customer service settings and maps its reply. The
 * parameters come from getParaInfoWithOrderId, the method name and version from
 * configMutablePamas, and propertyTable links reply keys to members. The three flags pass through
 * a pair of converters, while the other two fields stay raw values.
 */
#include "order/follow/detail/NetCSRchxOpenModel.h"

#include <nlohmann/json.hpp>

#include "order/follow/detail/NetIDGetOrderImagesModel.h"

namespace vorn {

namespace {

// A flag from the reply: null and anything not true-ish read as NO.
std::function<void(NetCSRchxOpenModel&, const platform::Value&)> flag(bool NetCSRchxOpenModel::*member) {
  // Capturing the member pointer lets one converter serve all three flags.
  return [member](NetCSRchxOpenModel& model, const platform::Value& value) { model.*member = value.boolValue(); };
}

std::function<bool(const NetCSRchxOpenModel&, nlohmann::json&)> flagOut(bool NetCSRchxOpenModel::*member) {
  return [member](const NetCSRchxOpenModel& model, nlohmann::json& out) {
    return platform::kvc::toJson(model.*member, out);
  };
}

}  // namespace

// Shares its parameters with the order images request, so a change to that builder changes this
// request too.
platform::Value NetCSRchxOpenModel::getParaInfoWithOrderId(const platform::Value& orderId) {
  return NetIDGetOrderImagesModel::getOrderImagesParamterWithOrderId(orderId);
}

void NetCSRchxOpenModel::configMutablePamas() {
  method = "zamet.trade.tcrchuanxinopenconfig.get";
  vers = "1.0";
}

const platform::PropertyTable& NetCSRchxOpenModel::propertyTable() const {
  using M = NetCSRchxOpenModel;
  // Built once and shared by all instances, so it may hold member pointers but nothing that
  // belongs to a single model.
  static const platform::PropertyTable table = platform::PropertyTable::of<M>()
                                                   .inherit(NetRestDoBaseModel::staticPropertyTable())
                                                   .add("HuanXinKefuId", &M::HuanXinKefuId)
                                                   .add("IsOpen", flag(&M::IsOpen), flagOut(&M::IsOpen))
                                                   .add("IsOpenOneToOne", flag(&M::IsOpenOneToOne), flagOut(&M::IsOpenOneToOne))
                                                   .add("IsSucceed", flag(&M::IsSucceed), flagOut(&M::IsSucceed))
                                                   .add("ErrorMessage", &M::ErrorMessage);
  return table;
}

}  // namespace vorn
