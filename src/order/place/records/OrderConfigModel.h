#pragma once

#include "foundation/records/BaseDataModel.h"
#include "platform/core/Value.h"

namespace vorn {

// One order while it is placed, and the record of one saved receiving role (the in-game role,
// phone, QQ number and account that receive bought goods). Filled by key from server replies
// and stored rows; keys without a property are ignored. Main thread only.
class OrderConfigModel : public BaseDataModel {
 public:
  // The server's id of the saved role; the key of its stored row.
  platform::Value serial;
  platform::Value ReceivingRole;
  platform::Value RoleGrade;
  platform::Value BuyerTel;
  platform::Value BuyerQQ;
  platform::Value GameAccount;
  platform::Value BattleNetId;
  platform::Value RoleId;
  platform::Value RoleReputation;
  platform::Value BattleNickName;
  // 0 or 1: the role chosen for its game, area and server.
  platform::Value isSeleted;
  platform::Value GameId;
  platform::Value ServiceId;
  platform::Value AreaId;
  // The user who owns the role.
  platform::Value userId;
  // Which role fields the order asks for: field name to label (or, for a stored role, to value).
  platform::Value inputDict;

  static const platform::PropertyTable& staticPropertyTable();
  const platform::PropertyTable& propertyTable() const override { return staticPropertyTable(); }
};

}  // namespace vorn
