/*
 * Fetches a server parameter and keeps the first entry of the returned list as a DataPayModel. The
 * reply handler fills keyModel and isKeyOk together, so callers test isKeyOk before they use the
 * key.
 */
#include "payment/requests/NetEncrKeyModel.h"

namespace vorn {

void NetEncrKeyModel::configMutablePamas() {
  method = "Zamet.cbo.para.get";
  vers = "1.0";
}

void NetEncrKeyModel::getDataWithParaInfo(const platform::Value& paraInfo, CallBack success, CallBack failure) {
  modelLoadInfoWithPamaInfo(paraInfo, std::move(success), std::move(failure));
}

void NetEncrKeyModel::downFinishConfigDataWith(const platform::Value& reply) {
  OpenAPIStatus = reply["Status"];
  const platform::Value biz = reply["BizResult"];
  const platform::Value status = reply["Status"];
  // Cleared first, so the early returns below report no key. They leave keyModel untouched, which
  // is why the flag and not the pointer tells the outcome.
  isKeyOk = false;
  // BizResult must be a non-empty list: an empty list with Status 0 still means no key.
  if (status.isNilOrNull() || status.intValue() != 0 || !biz.isArray() || biz.count() == 0) return;
  // An entry that is no dictionary carries no key.
  const platform::Value first = biz[std::size_t{0}];
  if (!first.isObject()) return;
  keyModel = std::make_shared<DataPayModel>();
  keyModel->setValuesForKeysWithDictionary(first);
  isKeyOk = true;
}

}  // namespace vorn
