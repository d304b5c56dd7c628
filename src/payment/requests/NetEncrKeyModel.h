#pragma once

#include <memory>

#include "net/NetRestDoBaseModel.h"
#include "payment/records/DataPayModel.h"

namespace vorn {

// A server parameter (Zamet.cbo.para.get), asked for with {"key": name}; the payment sheet
// asks for "LoKit.EncrKey", the key that protects a payment code. keyModel is the first entry
// of the reply's list; isKeyOk says whether one came. The key is a secret: callers keep it in
// the keychain and never show or log it. Main run loop only.
class NetEncrKeyModel : public NetRestDoBaseModel {
 public:
  bool isKeyOk = false;
  std::shared_ptr<DataPayModel> keyModel;

  void configMutablePamas() override;
  void getDataWithParaInfo(const platform::Value& paraInfo, CallBack success, CallBack failure);
  void downFinishConfigDataWith(const platform::Value& reply) override;
};

}  // namespace vorn
