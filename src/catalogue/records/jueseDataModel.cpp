/*
 * Ties the seven members of a role record to their keys, on top of the entries inherited from
 * BaseDataModel. The key strings differ from other records here, such as "Gameid" beside "GameId",
 * so they cannot be swapped between tables.
 */
#include "catalogue/records/jueseDataModel.h"

namespace vorn {

const platform::PropertyTable& jueseDataModel::staticPropertyTable() {
  // Built once, on the first call; later calls return the same table.
  static const platform::PropertyTable table = RecordProperties<jueseDataModel>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("Rolesname", &jueseDataModel::Rolesname)
                                                   .add("Gamename", &jueseDataModel::Gamename)
                                                   .add("Areaname", &jueseDataModel::Areaname)
                                                   .add("Servername", &jueseDataModel::Servername)
                                                   .add("Gameid", &jueseDataModel::Gameid)
                                                   .add("Areaid", &jueseDataModel::Areaid)
                                                   .add("Serverid", &jueseDataModel::Serverid);
  return table;
}

}  // namespace vorn
