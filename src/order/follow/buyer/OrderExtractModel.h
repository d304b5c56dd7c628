#pragma once

#include <string>
#include <vector>

#include "foundation/records/BaseDataModel.h"

namespace vorn {

// One row of a bought account's data: title, text and, on picture rows, the picture's address
// with the addresses of all pictures of the data.
class OrderExtractModel : public BaseDataModel {
 public:
  std::string Key;
  std::string Value;
  std::string imageUrl;
  std::vector<std::string> imageUrlList;

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn
