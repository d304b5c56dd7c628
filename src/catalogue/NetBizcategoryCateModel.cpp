/*
 * Asks for the business categories of a game and turns the BizResult array of the reply into
 * DataCategoryCateModel records, one for each object in it.
 */
#include "catalogue/NetBizcategoryCateModel.h"

#include "platform/core/Json.h"

namespace vorn {

void NetBizcategoryCateModel::configMutablePamas() {
  method = "zamet.lm.new.bizcategorys.get";
  vers = "1.0";
}

platform::Value NetBizcategoryCateModel::getParaInfoWithGameID(const platform::Value& gameId) const {
  platform::Json params = platform::Json::object();
  if (!gameId.isNil()) params["gm"] = gameId.json();
  return params;
}

void NetBizcategoryCateModel::downFinishConfigDataWith(const platform::Value& reply) {
  OpenAPIStatus = reply["Status"];
  const platform::Value biz = reply["BizResult"];
  // The status is already stored at this point, but on failure or a non-array result cateArr keeps
  // its previous list.
  if (OpenAPIStatus.isNilOrNull() || OpenAPIStatus.intValue() != 0 || !biz.isArray()) return;
  std::vector<std::shared_ptr<DataCategoryCateModel>> list;
  for (const auto& entry : biz.json()) {
    // Entries that are not objects are skipped: an array of two objects and a null gives two
    // records.
    if (!entry.is_object()) continue;
    auto model = std::make_shared<DataCategoryCateModel>();
    model->setValuesForKeysWithDictionary(entry);
    list.push_back(std::move(model));
  }
  // The finished list replaces the old one in a single step, so an empty array clears it.
  cateArr = std::move(list);
}

}  // namespace vorn
