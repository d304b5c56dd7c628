/*
 * Ties the keys of a category dictionary to the record's fields. NetBizcategoryCateModel relies on
 * this when it fills a new record from each object in its reply, and the table is built once and
 * shared by all records.
 */
#include "catalogue/records/DataCategoryCateModel.h"

namespace vorn {

const platform::PropertyTable& DataCategoryCateModel::staticPropertyTable() {
  // The quoted names have to match the reply's keys letter for letter, IsSuspent included;
  // changing one here alone would leave its field unfilled. The base record's entries are
  // inherited, so keys it declares are still accepted.
  static const platform::PropertyTable table = RecordProperties<DataCategoryCateModel>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("BasicType", &DataCategoryCateModel::BasicType)
                                                   .add("BizOfferTypeId", &DataCategoryCateModel::BizOfferTypeId)
                                                   .add("Id", &DataCategoryCateModel::Id)
                                                   .add("GameId", &DataCategoryCateModel::GameId)
                                                   .add("IsDiffGameArea", &DataCategoryCateModel::IsDiffGameArea)
                                                   .add("IsDiffGameRace", &DataCategoryCateModel::IsDiffGameRace)
                                                   .add("IsDiffGameServer", &DataCategoryCateModel::IsDiffGameServer)
                                                   .add("IsSuspent", &DataCategoryCateModel::IsSuspent)
                                                   .add("IsDeleted", &DataCategoryCateModel::IsDeleted)
                                                   .add("Name", &DataCategoryCateModel::Name);
  return table;
}

}  // namespace vorn
