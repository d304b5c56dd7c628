#include "order/place/records/OrderConfigModel.h"

namespace vorn {

const platform::PropertyTable& OrderConfigModel::staticPropertyTable() {
  static const platform::PropertyTable table = RecordProperties<OrderConfigModel>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("serial", &OrderConfigModel::serial)
                                                   .add("ReceivingRole", &OrderConfigModel::ReceivingRole)
                                                   .add("RoleGrade", &OrderConfigModel::RoleGrade)
                                                   .add("BuyerTel", &OrderConfigModel::BuyerTel)
                                                   .add("BuyerQQ", &OrderConfigModel::BuyerQQ)
                                                   .add("GameAccount", &OrderConfigModel::GameAccount)
                                                   .add("BattleNetId", &OrderConfigModel::BattleNetId)
                                                   .add("RoleId", &OrderConfigModel::RoleId)
                                                   .add("RoleReputation", &OrderConfigModel::RoleReputation)
                                                   .add("BattleNickName", &OrderConfigModel::BattleNickName)
                                                   .add("isSeleted", &OrderConfigModel::isSeleted)
                                                   .add("GameId", &OrderConfigModel::GameId)
                                                   .add("ServiceId", &OrderConfigModel::ServiceId)
                                                   .add("AreaId", &OrderConfigModel::AreaId)
                                                   .add("userId", &OrderConfigModel::userId)
                                                   .addDictionary("inputDict", &OrderConfigModel::inputDict);
  return table;
}

}  // namespace vorn
