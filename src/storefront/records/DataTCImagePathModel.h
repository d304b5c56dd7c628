#pragma once

#include <memory>
#include <vector>

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

// One picture of an offer or an order: its full-size address and thumbnails, filled by key.
class DataTCImagePathModel : public BaseDataModel {
 public:
  using List = std::vector<std::shared_ptr<DataTCImagePathModel>>;

  platform::Value OriginalUrl;
  platform::Value ThumbnailUrl;
  platform::Value ThumbnailsUrl;
  platform::Value Name;
  platform::Value TypeName;

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn
