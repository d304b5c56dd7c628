/*
 * Sets the method name and version that this request model carries.
 */
#include "payment/requests/NetLoKitSecretGetModel.h"

namespace vorn {

void NetLoKitSecretGetModel::configMutablePamas() {
  method = "zamet.lokit.hardinfo.get";
  vers = "1.0";
}

}  // namespace vorn
