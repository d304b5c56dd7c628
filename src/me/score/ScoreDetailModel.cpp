/*
 * Builds score records straight from a JSON array, one for each dictionary in it, with the
 * property table deciding which key fills which field. Order is kept and nothing is shared between
 * records.
 */
#include "me/score/ScoreDetailModel.h"

#include "platform/core/Json.h"

namespace vorn {

ScoreDetailModel::List ScoreDetailModel::modelsWithArray(const platform::Value& list) {
  List models;
  // Nil, null or a dictionary gives an empty list, which callers can't tell from an empty array.
  if (!list.isArray()) return models;
  for (const auto& element : list.json()) {
    // Of {..}, null, {..} two records remain, the second one from the third element.
    if (!element.is_object()) continue;
    auto model = std::make_shared<ScoreDetailModel>();
    model->setValuesForKeysWithDictionary(element);
    models.push_back(std::move(model));
  }
  return models;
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
