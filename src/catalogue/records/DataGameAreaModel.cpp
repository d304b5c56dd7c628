/*
 * Converts between a list value and shared area records, and registers the record's own keys.
 * DataGameListModel uses the two list functions as a pair to fill and write its area, server and
 * camp lists.
 */
#include "catalogue/records/DataGameAreaModel.h"

#include "foundation/records/RecordLists.h"
#include "platform/core/Json.h"

namespace vorn {

DataGameAreaModel::List DataGameAreaModel::modelsWithArray(const platform::Value& array) {
  return recordsFromArray<DataGameAreaModel>(array, NonDictionary::Skip);
}

bool DataGameAreaModel::arrayWithModels(const List& list, nlohmann::json& out) {
  if (list.empty()) return false;
  out = nlohmann::json::array();
  // An empty pointer is written as null so that the other entries keep their positions.
  // modelsWithArray skips that null on reading, so three entries with one empty pointer come back
  // as two.
  for (const auto& entry : list) out.push_back(entry ? entry->toDictionary() : nlohmann::json());
  return true;
}

const platform::PropertyTable& DataGameAreaModel::staticPropertyTable() {
  static const platform::PropertyTable table = RecordProperties<DataGameAreaModel>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("Id", &DataGameAreaModel::Id)
                                                   .add("Name", &DataGameAreaModel::Name)
                                                   .add("pointFillOrderCellType", &DataGameAreaModel::pointFillOrderCellType)
                                                   .add("section", &DataGameAreaModel::section);
  return table;
}

}  // namespace vorn
