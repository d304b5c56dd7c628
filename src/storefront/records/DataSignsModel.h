#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

// One guarantee or service sign of an offer: its type, its name (shown on the sign tag) and the
// explanation the detail's guarantee card shows. Main thread only.
class DataSignsModel : public BaseDataModel {
 public:
  using List = std::vector<std::shared_ptr<DataSignsModel>>;

  std::optional<long long> Id;
  std::optional<std::string> Value;
  std::optional<std::string> Key;

  // One sign filled by key from each dictionary of an array (a reply's, read in place), in order; anything that is not
  // an array gives none, an element that is not a dictionary an empty sign.
  static List modelsWithArray(const platform::Value& array);

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn
