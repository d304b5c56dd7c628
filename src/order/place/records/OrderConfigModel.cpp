/*
 * Holds the arithmetic and the role handling of an order record. Amounts are computed from the
 * current fields at each call and not stored, so they follow a change of quantity or rate. The
 * role methods work on one group of fields: a saved role is copied in or the group is emptied, and
 * a check against inputDict tells whether the order has what it asks for. The property table at
 * the end decides which fields can be filled by key.
 */
#include "order/place/records/OrderConfigModel.h"

namespace vorn {

namespace {

// Absent and empty texts both count as no text here, although the record keeps them apart.
bool hasText(const platform::Value& value) {
  auto text = value.string();
  return text && !text->empty();
}

}  // namespace

Money OrderConfigModel::goodsAmount() const { return singlePrice.times(Quantity.intValue()); }

Money OrderConfigModel::countIndemnityPrice(Money amount) const {
  // The maximum is applied after the minimum, and that order matters: with a share of 6 yuan, a
  // minimum of 8 and a maximum of 5, the fee goes up to 8 and then down to 5. Rounding comes last,
  // so it also acts on a fee taken from a bound.
  Money fee = amount.share(IndemnityRate.millionths());
  if (MinIndemnityPrice && fee < *MinIndemnityPrice) fee = *MinIndemnityPrice;
  if (MaxIndemnityPrice && fee > *MaxIndemnityPrice) fee = *MaxIndemnityPrice;
  return fee.roundedUpToFen();
}

bool OrderConfigModel::authenticationReceiveInfo() const {
  // Without a dictionary nothing is asked for, so the order passes.
  if (!inputDict.isObject()) return true;
  const std::pair<const char*, const platform::Value*> asked[] = {
      {"ReceivingRole", &ReceivingRole}, {"RoleGrade", &RoleGrade},           {"GameAccount", &GameAccount},
      {"BattleNetId", &BattleNetId},     {"RoleId", &RoleId},                 {"RoleReputation", &RoleReputation},
      {"BattleNickName", &BattleNickName}};
  for (const auto& [key, value] : asked) {
    // The presence of the key decides, not its label. If inputDict holds only "RoleGrade", an
    // empty RoleGrade fails the check, while an empty GameAccount goes unnoticed.
    if (!inputDict[key].isNil() && !hasText(*value)) return false;
  }
  return true;
}

void OrderConfigModel::respondReceiveInfoWithModel(const std::shared_ptr<OrderConfigModel>& role) {
  // No role leaves the order as it was; it does not clear it.
  if (!role) return;
  // inputDict is not copied: what the order asks for depends on its offer, not on the chosen role.
  RoleGrade = role->RoleGrade;
  BuyerQQ = role->BuyerQQ;
  BuyerTel = role->BuyerTel;
  RoleId = role->RoleId;
  BattleNickName = role->BattleNickName;
  GameAccount = role->GameAccount;
  ReceivingRole = role->ReceivingRole;
  BattleNetId = role->BattleNetId;
  serial = role->serial;
  userId = role->userId;
  isSeleted = role->isSeleted;
}

void OrderConfigModel::clearReceiveInfo() {
  // serial, userId, isSeleted and inputDict survive. An order whose inputDict asks for one of the
  // emptied role fields, such as RoleGrade, therefore fails authenticationReceiveInfo until it is
  // filled again.
  RoleGrade = {};
  BuyerQQ = {};
  BuyerTel = {};
  RoleId = {};
  BattleNickName = {};
  GameAccount = {};
  ReceivingRole = {};
  BattleNetId = {};
}

const platform::PropertyTable& OrderConfigModel::staticPropertyTable() {
  // The names are the keys looked up in replies and stored rows, so renaming one stops its field
  // from being filled. A field left out here, such as singlePrice or loginSmsCode, has to be
  // assigned in code.
  static const platform::PropertyTable table = RecordProperties<OrderConfigModel>()
                                                   .inherit(BaseDataModel::staticPropertyTable())
                                                   .add("BizOfferId", &OrderConfigModel::BizOfferId)
                                                   .add("ServiceType", &OrderConfigModel::ServiceType)
                                                   .add("commodityTitle", &OrderConfigModel::commodityTitle)
                                                   .add("gameInfo", &OrderConfigModel::gameInfo)
                                                   .add("Quantity", &OrderConfigModel::Quantity)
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
