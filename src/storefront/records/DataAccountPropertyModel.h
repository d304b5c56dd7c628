#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

// One attribute of an offered game account ("等级：90级"). Main thread only.
class DataAccountPropertyModel : public BaseDataModel {
 public:
  using List = std::vector<std::shared_ptr<DataAccountPropertyModel>>;

  std::optional<std::string> Name;
  std::optional<std::string> UnitName;
  std::optional<double> Value;

  // One attribute filled by key from each element of an array (a reply's, read in place); none
  // for a non-array.
  static List modelsWithArray(const platform::Value& array);

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn
