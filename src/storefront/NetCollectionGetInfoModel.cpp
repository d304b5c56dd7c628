#include "storefront/NetCollectionGetInfoModel.h"

namespace vorn {

void NetCollectionGetInfoModel::configMutablePamas() {
  method = "zamet.mobileservice.collection.info.get";
  vers = "1.0";
}

}  // namespace vorn
