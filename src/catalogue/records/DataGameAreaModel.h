#pragma once

#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

// One entry of an area, server or camp list, and one kind of goods in the game chooser's kind
// list. Filled by key from the server's dictionaries. Main thread only.
class DataGameAreaModel : public BaseDataModel {
 public:
  // Absent on the leading entries that stand for all ("全区", "全服", "全部").
  platform::Value Id;
  platform::Value Name;
  // Which cell of the point-card order form the entry belongs to (that form's own use).
  platform::Value pointFillOrderCellType;
  // Group index; left for the screens that group entries.
  long long section = 0;

  using List = std::vector<std::shared_ptr<DataGameAreaModel>>;
  // One entry per dictionary of a list, in order (anything else is skipped; a value that is no
  // list gives none).
  static List modelsWithArray(const platform::Value& array);
  // The entries as a list of dictionaries; false (nothing written) for an empty list.
  static bool arrayWithModels(const List& list, nlohmann::json& out);

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn
