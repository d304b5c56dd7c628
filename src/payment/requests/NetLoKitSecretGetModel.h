#pragma once

#include "net/NetRestDoBaseModel.h"

namespace vorn {

// The payment-information method with the base's reply reading only; nothing sends it.
class NetLoKitSecretGetModel : public NetRestDoBaseModel {
 public:
  void configMutablePamas() override;
};

}  // namespace vorn
