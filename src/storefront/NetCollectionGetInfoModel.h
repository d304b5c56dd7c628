#pragma once

#include "net/NetRestDoBaseModel.h"

namespace vorn {

// One favourite's details (zamet.mobileservice.collection.info.get). Kept for the protocol; no
// screen sends it. Main run loop only.
class NetCollectionGetInfoModel : public NetRestDoBaseModel {
 public:
  void configMutablePamas() override;
};

}  // namespace vorn
