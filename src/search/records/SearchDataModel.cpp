#include "search/records/SearchDataModel.h"

namespace vorn {

const platform::PropertyTable& SearchDataModel::staticPropertyTable() {
  static const platform::PropertyTable table = RecordProperties<SearchDataModel>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("keyword", &SearchDataModel::keyword)
                                                   .add("GameName", &SearchDataModel::GameName)
                                                   .add("GameId", &SearchDataModel::GameId)
                                                   .add("GameAreaId", &SearchDataModel::GameAreaId)
                                                   .add("GameServerId", &SearchDataModel::GameServerId)
                                                   .add("GameAreaName", &SearchDataModel::GameAreaName)
                                                   .add("GameServerName", &SearchDataModel::GameServerName)
                                                   .add("tradingType", &SearchDataModel::tradingType);
  return table;
}

}  // namespace vorn
