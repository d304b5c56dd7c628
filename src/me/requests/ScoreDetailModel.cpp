/*
 * Turns the elements of a score list into records, matching JSON keys to fields through a property
 * table. The table is a function-local static, built on the first call and then shared by the
 * instances.
 */
#include "me/requests/ScoreDetailModel.h"

#include "foundation/records/RecordLists.h"
#include "platform/core/Json.h"

namespace vorn {

ScoreDetailModel::List ScoreDetailModel::modelsWithArray(const platform::Value& list) {
  // Skip drops an element that is no dictionary, so the result can be shorter than the list and an
  // index in one need not fit the other.
  return recordsFromArray<ScoreDetailModel>(list, NonDictionary::Skip);
}

const platform::PropertyTable& ScoreDetailModel::staticPropertyTable() {
  static const platform::PropertyTable table = platform::PropertyTable::of<ScoreDetailModel>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("Score", &ScoreDetailModel::Score)
                                                   .add("ScoreDetailNo", &ScoreDetailModel::ScoreDetailNo)
                                                   .add("ScoreType", &ScoreDetailModel::ScoreType)
                                                   .add("ScoreChangeDateTime", &ScoreDetailModel::ScoreChangeDateTime);
  return table;
}

}  // namespace vorn
