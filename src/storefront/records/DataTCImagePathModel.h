#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

// One picture of an offer or an order: the full-size and small addresses, its name, and the
// screenshot group of an account offer it belongs to. Main thread only.
class DataTCImagePathModel : public BaseDataModel {
 public:
  using List = std::vector<std::shared_ptr<DataTCImagePathModel>>;

  std::optional<std::string> OriginalUrl;
  std::optional<std::string> ThumbnailUrl;
  std::optional<std::string> ThumbnailsUrl;
  std::optional<std::string> Name;
  std::optional<std::string> TypeName;

  // One picture filled by key from each element of an array (a reply's, read in place), in order;
  // anything that is not an array gives none.
  static List modelsWithArray(const platform::Value& array);

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn
