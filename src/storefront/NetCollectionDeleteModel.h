#pragma once

#include <string>
#include <vector>

#include "net/NetRestDoBaseModel.h"

namespace vorn {

// Deletes favourites of the logged-in user (zamet.mobileservice.collection.delete); a reply of
// Status 0 alone counts as done. Main run loop only.
class NetCollectionDeleteModel : public NetRestDoBaseModel {
 public:
  void configMutablePamas() override;
  // {"Ids": the favourites' ids, "UId": the user's id}.
  static platform::Value getPamaInfoWithIdsArr(const std::vector<platform::Value>& ids, const std::string& uid);
};

}  // namespace vorn
